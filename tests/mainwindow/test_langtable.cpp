// Language tables: the lookup rule on small fixtures, and the two tables the
// editor ships (same keys, every key the editor names present, no text that
// reads as a key).
#include "mainwindow/LangTable.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Both shipped tables begin with this line (checked at 306), so it is also what a missing key
// yields in either language (290, 298).
const char* const kMenuComment = "//---------------------- Menu ------------------------";

// Every key that some part of the editor asks for.
const char* const kNamedKeys[] = {
    "SID_FILE", "SID_OPEN", "SID_SAVE", "SID_UPLOAD", "SID_DOWNLOAD", "SID_RETRUN_FACTORY",
    "SID_EXIT", "SID_SET", "SID_BLOCK", "SID_DISCONNECT", "SID_CONNECT", "SID_CONNECT_HELP",
    "SID_LOCK", "SID_UNIT", "SID_IN_FIR", "SID_LOCK_SETUP", "SID_LOCK_MODE_SETUP",
    "SID_LOCK_ONE_TIME", "SID_LOCK_PERMANENT", "SID_LOCK_MODE", "SID_SET_ID_TITLE",
    "SID_INPUT_ID", "SID_SET_ID", "SID_ID_NUMBER_ERROR", "SID_SET_NETWORK", "SID_MANU_NETWORK",
    "SID_AUTO_NETWORK", "SID_IP_ADDRESS", "SID_NUMBER", "SID_CH_NAME_LIST", "SID_IN_SELECT",
    "SID_OUT_SELECT", "SID_ANALOG", "SID_DIGITAL", "SID_SOURCE_SELECT", "SID_TEST_TONE",
    "SID_TEST_TITLE", "SID_ANALOG_IN", "SID_PINK_IN", "SID_WHITE_IN", "SID_SINE_IN", "SID_LINK",
    "SID_LINK_TITLE", "SID_COPY", "SID_COPY_TITLE", "SID_LMT_CALCULATE", "SID_LANGUAGE",
    "SID_CHINESE_SIMPLIFIED", "SID_CHINESE_TRODITIONAL", "SID_ENGLISH", "SID_HELP",
    "SID_INFRARED_CODE", "SID_RS232_CODE", "SID_ABOUT", "SID_ONLINE", "SID_OFFLINE",
    "SID_DEQ_TYPE", "SID_DEQ_MODE", "SID_FIR_WIN", "SID_FIR_TAPS", "SID_FIR_NAME",
    "SID_ADDRESS", "SID_PRESET", "SID_PST_NAME", "SID_PST_NUM", "SID_BT_STORE", "SID_BT_RECALL",
    "SID_CH_NAME", "SID_PANEL_INA", "SID_PANEL_INB", "SID_PANEL_INC", "SID_PANEL_IND",
    "SID_PARAM_KEY", "SID_GAIN", "SID_PHASE_ON", "SID_PHASE_OFF", "SID_EQ_PARAM", "SID_EQ_FREQ",
    "SID_EQ_BW", "SID_EQ_GAIN", "SID_IN_EQ_PARAM_TITLE", "SID_EQ_PARAM_TITLE", "SID_HPF",
    "SID_HLP_SLOP", "SID_HLP_BYPASS", "SID_LPF", "SID_SHOW_ALL_EQ", "SID_MUTE", "SID_RESET_EQ",
    "SID_BYPASS_EQ", "SID_IN", "SID_OUT", "SID_DELAY_UNIT", "SID_UNIT_MS", "SID_UNIT_M",
    "SID_UNIT_FT", "SID_IN_DELAY", "SID_OUT_DELAY", "SID_LIMIT", "SID_GATE", "SID_GATE_HOLD",
    "SID_COMP", "SID_COMP_THRESHOLD", "SID_COMP_ATTACK", "SID_COMP_RELEASE", "SID_COMP_RATIO",
    "SID_COMP_KNEE", "SID_EQ_TYPE0", "SID_EQ_TYPE1", "SID_EQ_TYPE2", "SID_EQ_TYPE3",
    "SID_EQ_TYPE4", "SID_EQ_TYPE5", "SID_EQ_TYPE6", "SID_EQ_TYPE7", "SID_EQ_TYPE8",
    "SID_EQ_BYPASS", "SID_PROCESS", "SID_UPLOAD_PRESET", "SID_DOWNLOAD_PRESET",
    "SID_STORE_PRESET", "SID_LOAD_PRESET", "SID_UPLOAD_PARAMETER", "SID_DOWNLOAD_PARAMETER",
    "SID_UPLOAD_FIR_COEFFICIENT", "SID_READ_UNIT_FILE", "SID_START_SCAN", "SID_DEMO",
    "SID_SCAN_NET", "SID_SCAN_USB", "SID_SCAN", "SID_NO_DEVICE", "SID_LINK_BROKEN",
    "SID_EXIT_QUIT", "SID_EXIT_OK", "SID_EXIT_CANCEL", "SID_PEQRST", "SID_PEQRST_RESET",
    "SID_PEQRST_OK", "SID_PEQRST_CANCEL", "SID_NAME", "SID_RECALL_PRESET", "SID_SAVE_PRESET",
    "SID_CANCEL", "SID_LOCK_TITLE", "SID_LOCK_PASSWORD", "SID_IN_FIR_TITLE", "SID_UNLOCK_TITLE",
    "SID_IN_FIR_PASSWORD", "SID_UNLOCK_PASSWORD", "SID_INFO_TITLE", "SID_INFO_CON_FIRST",
    "SID_INFO_NO_SAVE_EXIST", "SID_INFO_ERROR_CMD", "SID_INFO_ERROR_FILE",
    "SID_INFO_ERROR_UNIT", "SID_INFO_ERROR_VERSION", "SID_INFO_ERROR_DOWNLAOD",
    "SID_FACTORY_DEFAULT", "SID_INFO_ERROR_MIPS", "SID_INFO_ERROR_FIR_TAPS",
    "SID_INFO_ERROR_FIR_COEFF", "SID_INFO_ERROR_TAP_OVER_2048", "SID_INFO_ERROR_TAP_OVER_1024",
};

// Mixes CR LF and LF line ends and comment lines. It has a text line with leading blanks, a second
// key that differs from SID_A only in letter case, and a last key with nothing after it, so each
// rule in LookupRule has a line to hit.
LangTable Fixture() {
  return LangTable::FromUtf8(
      "//-- first --\r\n"
      "SID_A\r\n"
      "Alpha\r\n"
      "// comment\n"
      "SID_B\n"
      "  Beta with blanks\n"
      "sid_a\n"
      "Second alpha\n"
      "SID_LAST\n");
}

// Text() finds the first line equal to the key, ignoring case, and returns the line after it.
// Without such a pair it returns the table's first line, so "Sid_a" gives "Alpha" and never
// "Second alpha".
TEST(LangTable, LookupRule) {
  const LangTable t = Fixture();
  // Each case is a key and the exact string Text() must return, leading blanks included.
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"SID_A", "Alpha"},                // exact
      {"Sid_a", "Alpha"},                // letter case ignored, first match wins
      {"SID_B", "  Beta with blanks"},   // the text line as it stands (CR LF and LF both)
      {"SID_MISSING", "//-- first --"},  // missing key: the first line
      {"SID_LAST", "//-- first --"},     // key without a text line: treated as missing
      {"SID_", "//-- first --"},         // whole lines only, no prefix match
      {"SID_A ", "//-- first --"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Text(QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;
  // Keys() lists every key line in file order with its own case. Both spellings of SID_A are kept,
  // and SID_LAST is included even though looking it up falls back to the first line.
  EXPECT_EQ(t.Keys(), (QStringList{"SID_A", "SID_B", "sid_a", "SID_LAST"}));
  // A default-built table has no lines and so no first line to fall back on; a file that cannot be
  // opened also yields zero lines.
  EXPECT_EQ(LangTable().Text("SID_A"), QString());
  EXPECT_EQ(LangTable::FromFile("/nonexistent/table.txt").Lines().size(), 0);
}

// The function from Lookup() is taken while English is current, yet after SetLanguage it answers
// from the Chinese table. It therefore reads the current language at each call. A missing key then
// gives the Chinese table's first line, "//c".
TEST(LangTexts, CurrentLanguageSelectsTheTable) {
  LangTexts texts(LangTable::FromUtf8("//e\nSID_X\nEnglish X\n"), LangTable::FromUtf8("//c\nSID_X\n中文 X\n"));
  EXPECT_EQ(texts.CurrentLanguage(), LangTexts::Language::English);
  const LangTextFn lookup = texts.Lookup();
  EXPECT_EQ(lookup("sid_x"), "English X");
  texts.SetLanguage(LangTexts::Language::ChineseGB);
  EXPECT_EQ(lookup("SID_X"), QString::fromUtf8("中文 X"));
  EXPECT_EQ(lookup("SID_Y"), "//c");

  // Language names convert both ways and must match in letter case exactly: "english" is unknown
  // and gives std::nullopt.
  EXPECT_EQ(LangTexts::LanguageFromName("ChineseGB"), LangTexts::Language::ChineseGB);
  EXPECT_EQ(LangTexts::LanguageFromName("English"), LangTexts::Language::English);
  EXPECT_EQ(LangTexts::LanguageFromName("english"), std::nullopt);
  EXPECT_EQ(LangTexts::LanguageName(LangTexts::Language::ChineseGB), "ChineseGB");
}

// A default LangTexts loads the shipped tables with English current. The cases pin down the first
// of two SID_EXIT entries, texts with leading and inner blanks kept as written, and an
// English-table entry whose text is Chinese.
TEST(ShippedTables, EnglishTexts) {
  const LangTexts texts;
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"sid_exit", "Exit"},  // first of the two SID_EXIT lines
      {"SID_NUMBER", "Number :"},
      {"SID_LOCK_MODE", "Select Lock Mode!"},
      {"SID_INFO_TITLE", "Information"},
      {"SID_EXIT_QUIT", "Are you sure to quit ?"},
      {"SID_INPUT_ID", " Input ID Number"},
      {"SID_PARAM_KEY", "Frequency  ( ← / → )      Q(+/-)     Gain (  ↑ / ↓  )"},
      {"SID_LANGUAGE", "语言"},
      {"SID_INFO_ERROR_TAP_OVER_1024", "Taps Over Maximum 1024!!"},
      {"SID_NOT_A_KEY", kMenuComment},
  };
  for (const Case& c : cases) EXPECT_EQ(texts.Text(c.key), QString::fromUtf8(c.text)) << c.key;
}

// Same fallback rule in the Chinese table: an unknown key returns its first line, which is the
// same comment line as in English.
TEST(ShippedTables, ChineseTexts) {
  LangTexts texts;
  texts.SetLanguage(LangTexts::Language::ChineseGB);
  EXPECT_EQ(texts.Text("SID_EXIT"), QString::fromUtf8("退出"));
  EXPECT_EQ(texts.Text("SID_INFO_TITLE"), QString::fromUtf8("信息"));
  EXPECT_EQ(texts.Text("SID_MISSING"), kMenuComment);
}

// Checks both tables for size, the shared first line and the presence of every key in kNamedKeys
// with non-blank text. It then checks the line structure and finally compares the two tables' key
// sets.
TEST(ShippedTables, SameKeysEverythingNamedNoTextReadsAsKey) {
  const LangTexts texts;
  for (const LangTable* t : {&texts.English(), &texts.Simplified()}) {
    SCOPED_TRACE(t == &texts.English() ? "English" : "Simplified");
    // Guards against a table that failed to load, which would have zero lines and pass the
    // structure loop vacuously.
    ASSERT_GT(t->Lines().size(), 300);
    EXPECT_EQ(t->Lines().front(), kMenuComment);
    for (const char* key : kNamedKeys) {
      EXPECT_TRUE(t->Has(key)) << key;
      // Trimmed, so a text of only blanks fails too, while " Input ID Number" still passes.
      EXPECT_FALSE(t->Text(key).trimmed().isEmpty()) << key;
    }
    // Every line is a comment, a key or the text line after a key, and no
    // text line could be found as a key.
    const QStringList& lines = t->Lines();
    // Keys are case-folded because lookup ignores case; a text line equal to any key in another
    // case could be matched as that key.
    QSet<QString> keys;
    for (const QString& k : t->Keys()) keys.insert(k.toCaseFolded());
    // Walks the table in pairs: a key line is consumed together with the following text line by
    // the ++i at the end of the body, so a comment line is never mistaken for text.
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].startsWith("//")) continue;
      ASSERT_TRUE(lines[i].startsWith("SID_")) << "line " << i << ": " << lines[i].toStdString();
      // A key on the last line would have no text line, the SID_LAST case of the fixture.
      ASSERT_LT(i + 1, lines.size());
      EXPECT_FALSE(keys.contains(lines[i + 1].toCaseFolded())) << lines[i + 1].toStdString();
      // Beyond exact keys, no text may even begin like a key, which would mislead both lookup and
      // this pairing walk.
      EXPECT_FALSE(lines[i + 1].startsWith("SID_", Qt::CaseInsensitive)) << lines[i + 1].toStdString();
      ++i;
    }
  }
  // Compared as sets, so duplicate keys are allowed and may differ in count: SID_EXIT appears
  // twice in each table, SID_NUMBER twice in the Chinese one.
  const QStringList en = texts.English().Keys();
  const QStringList zh = texts.Simplified().Keys();
  EXPECT_EQ(QSet<QString>(en.begin(), en.end()), QSet<QString>(zh.begin(), zh.end()));
  EXPECT_EQ(en.count("SID_EXIT"), 2);
  EXPECT_EQ(zh.count("SID_EXIT"), 2);
  EXPECT_EQ(zh.count("SID_NUMBER"), 2);
}

}  // namespace
