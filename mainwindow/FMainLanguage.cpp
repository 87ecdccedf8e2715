// Language texts of the main window: the lookup, the captions written from
// the table, and the (hidden) language menu.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

#include "mainwindow/FMain.h"
#include "mainwindow/LangTable.h"

namespace {

// Writes the text into whichever caption the object's type has: the text of a label, button or
// action, or the title of a group box. Any other type returns false, which the callers treat the
// same as a missing control.
bool setCaption(QObject* o, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
  else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
  else return false;
  return true;
}

}  // namespace

// Returns an empty string while no text tables are loaded. A name in FLanguage that
// LanguageFromName does not recognise falls back to English. Only ChineseGB reads the Simplified
// table; every other language reads the English one.
QString TfmMain::LangText(const QString& key) const {
  if (!FTexts) return QString();
  const auto lang = LangTexts::LanguageFromName(FLanguage).value_or(LangTexts::Language::English);
  const LangTable& table =
      lang == LangTexts::Language::ChineseGB ? FTexts->Simplified() : FTexts->English();
  return table.Text(key);
}

// Captions are written in a fixed order, and the first control that is not found (or cannot take a
// caption) ends the pass. Everything after it keeps its old text, so a new control belongs at a
// point where its predecessors always exist.
void TfmMain::ApplyLanguage() {
  // Sets the caption of one control; false (the pass ends) when it is missing.
  auto set = [this](const QString& name, const char* key) {
    // Fails both when no object has this name and when setCaption refuses the object's type.
    QObject* o = platform::findControlObject(this, name);
    return o && setCaption(o, LangText(QString::fromLatin1(key)));
  };
  // A phase button's caption follows its own state: SID_PHASE_ON when it is checked, SID_PHASE_OFF
  // otherwise. The caption only changes when this pass runs again.
  auto setPhase = [this](const QString& name) {
    auto* b = Find<QAbstractButton>(name);
    if (!b) return false;
    b->setText(LangText(b->isChecked() ? "SID_PHASE_ON" : "SID_PHASE_OFF"));
    return true;
  };

  // 1. Menu.
  const std::pair<const char*, const char*> menu[] = {
      {"File", "SID_FILE"}, {"Open", "SID_OPEN"}, {"Save", "SID_SAVE"},
      {"Upload", "SID_UPLOAD"}, {"Download", "SID_DOWNLOAD"},
      {"FactoryDefault", "SID_RETRUN_FACTORY"}, {"Exit", "SID_EXIT"},
      {"BlockDiagram", "SID_BLOCK"},
      {"Connected", FConnected == 1 ? "SID_DISCONNECT" : "SID_CONNECT"},
      {"Connect", "SID_CONNECT"}, {"ConnectHelp", "SID_CONNECT_HELP"}, {"Lock", "SID_LOCK"},
      {"Unit", "SID_UNIT"}, {"InFir", "SID_IN_FIR"}, {"LockMode", "SID_LOCK_MODE_SETUP"},
      {"LockSetup", "SID_LOCK_SETUP"}, {"SettingID", "SID_SET_ID"},
      {"SourceSelect", "SID_SOURCE_SELECT"}, {"InSelect", "SID_IN_SELECT"},
      {"InAnalog", "SID_ANALOG"}, {"InDigital", "SID_DIGITAL"}, {"OutSelect", "SID_OUT_SELECT"},
      {"OutAnalog", "SID_ANALOG"}, {"OutDigital", "SID_DIGITAL"},
      {"NetworkSetup", "SID_SET_NETWORK"}, {"TestTone", "SID_TEST_TONE"}, {"Link", "SID_LINK"},
      {"Copy", "SID_COPY"}, {"ChNameList", "SID_CH_NAME_LIST"},
      {"LimitCalculate", "SID_LMT_CALCULATE"}, {"LanguageSel", "SID_LANGUAGE"},
      {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
      {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"}, {"English", "SID_ENGLISH"},
      {"Help", "SID_HELP"}, {"Rs232Code", "SID_RS232_CODE"}, {"About", "SID_ABOUT"}};
  // The "Connected" item reads SID_DISCONNECT when FConnected is 1 and SID_CONNECT otherwise; the
  // choice is made when this call runs.
  for (auto [name, key] : menu)
    if (!set(name, key)) return;

  // 2. Connect button and preset strip.
  if (!set("rzbMenuLink", FConnected == 1 ? "SID_ONLINE" : "SID_OFFLINE")) return;
  // The connect button above follows FConnected the same way; these four are the preset strip's
  // labels and buttons.
  for (auto [name, key] : {std::pair{"lPreset", "SID_PRESET"}, {"lAddress", "SID_ADDRESS"},
                           {"bStore", "SID_BT_STORE"}, {"bRecall", "SID_BT_RECALL"}})
    if (!set(name, key)) return;

  // 3. Gain page strips.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    // Each of the 8 channels has a mute and a phase backup button on the gain page.
    if (!set("rzbMuteBackup" + s, "SID_MUTE") || !setPhase("rzbPhaseBackup" + s)) return;
  }

  // 4. Page headings.
  const std::pair<const char*, const char*> headings[] = {
      {"lbGainInput", "SID_IN"},        {"lbGainOutput", "SID_OUT"},
      {"lbDelayInput", "SID_IN"},       {"lbDelayOutput", "SID_OUT"},
      {"lbDelayUnit", "SID_DELAY_UNIT"}, {"lbFftDelayIn", "SID_IN_DELAY"},
      {"lbFftDelayOut", "SID_OUT_DELAY"}, {"rzbUnit0", "SID_UNIT_MS"},
      {"rzbUnit1", "SID_UNIT_M"},       {"rzbUnit2", "SID_UNIT_FT"},
      {"lbFftGainIn", "SID_IN"},        {"lbFftGainOut", "SID_OUT"}};
  // Covers the gain, delay and FFT page headings as well as the three delay unit buttons.
  for (auto [name, key] : headings)
    if (!set(name, key)) return;

  // 5, 6. Channel pages.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    // Channels 0 and 1 are inputs, 2 to 7 outputs. For example, ch 3 gets the output EQ title, the
    // FIR design labels and the comp and limit labels.
    const bool out = ch >= 2;
    // A null key marks the phase button, which takes its caption from setPhase instead of a fixed
    // key.
    std::vector<std::pair<QString, const char*>> items = {
        {"lbFftParam", "SID_PARAM_KEY"}, {"lbGain", "SID_GAIN"},
        {"rzbMute", "SID_MUTE"},         {"rzbPhase", nullptr},
        {"lbEqParam", "SID_EQ_PARAM"},   {"lbEqFreq", "SID_EQ_FREQ"},
        {"lbEqBw", "SID_EQ_BW"},         {"lbEqGain", "SID_EQ_GAIN"},
        {"lbEq", out ? "SID_EQ_PARAM_TITLE" : "SID_IN_EQ_PARAM_TITLE"},
        {"lbLowCutFreq", "SID_HPF"},     {"lbLowCutSlop", "SID_HLP_SLOP"},
        {"rzbLowCutBypass", "SID_HLP_BYPASS"}, {"lbHighCutFreq", "SID_LPF"},
        {"lbHighCutSlop", "SID_HLP_SLOP"}, {"rzbHighCutBypass", "SID_HLP_BYPASS"}};
    // Labels for the FIR design settings, present only on output pages.
    if (out) {
      for (auto it : std::initializer_list<std::pair<QString, const char*>>{
               {"lbMode", "SID_DEQ_MODE"}, {"lbFirLowCut", "SID_HPF"},
               {"lbFirHighCut", "SID_LPF"}, {"lbFirType", "SID_DEQ_TYPE"},
               {"lbFirWin", "SID_FIR_WIN"}, {"lbFirTaps", "SID_FIR_TAPS"}})
        items.push_back(it);
    }
    // FIR display labels and EQ buttons, present on every channel page.
    for (auto it : std::initializer_list<std::pair<QString, const char*>>{
             {"lbFirBypass", "SID_HLP_BYPASS"}, {"lbShowFirTaps", "SID_FIR_TAPS"},
             {"lbShowFirName", "SID_FIR_NAME"}, {"vrbEqShowAll", "SID_SHOW_ALL_EQ"},
             {"vrbEqReset", "SID_RESET_EQ"}, {"vrbEqBypass", "SID_BYPASS_EQ"}})
      items.push_back(it);
    if (out) {
      // Builds names such as lbCompRatio and lbLimitKnee: 2 kinds times 5 fields gives 10 labels,
      // and both kinds share the SID_COMP_* keys.
      for (const char* kind : {"Comp", "Limit"})
        for (auto [f, key] : {std::pair{"Ratio", "SID_COMP_RATIO"},
                              {"Threshold", "SID_COMP_THRESHOLD"}, {"Attack", "SID_COMP_ATTACK"},
                              {"Release", "SID_COMP_RELEASE"}, {"Knee", "SID_COMP_KNEE"}})
          items.push_back({QString("lb") + kind + f, key});
    }
    // lbFftParam is already the first item, so it is written twice with the same key.
    items.push_back({"lbFftParam", "SID_PARAM_KEY"});
    for (const auto& [base, key] : items) {
      // The channel suffix is appended to each base name, so every page's controls are looked up
      // by base name plus suffix.
      const bool ok = key ? set(base + s, key) : setPhase(base + s);
      if (!ok) return;
    }
    // A false result from the PEQ table ends the pass like a missing control.
    if (!ApplyPeqTableLanguage(ch)) return;
  }

  // 7. Dynamics page titles.
  if (auto* l = Find<QLabel>("lbGateName"))
    l->setText("In A  " + LangText("SID_GATE"));
  else
    return;
  // The gate title always names input A. The comp and limit titles show their channel number less
  // one, e.g. an FCompChannel of 3 gives "Out 2" followed by the comp text.
  if (auto* l = Find<QLabel>("lbCompName"))
    l->setText("Out " + QString::number(FCompChannel - 1) + "  " + LangText("SID_COMP"));
  else
    return;
  if (auto* l = Find<QLabel>("lbLimitName"))
    l->setText("Out " + QString::number(FLimitChannel - 1) + "  " + LangText("SID_LIMIT"));
}

// The tag indexes names. Only 0 (simplified) and 2 (English) are acted on; tag 1 and any other
// value return with nothing changed.
void TfmMain::LanguageMenuClick(int tag) {
  const char* names[] = {"ChineseSimplified", "ChineseTraditional", "English"};
  if (tag != 0 && tag != 2) return;
  QAction* clicked = Find<QAction>(names[tag]);
  if (!clicked) return;
  // FLanguage is written before the repeat check, so even a click on the item that is already
  // ticked rewrites it.
  FLanguage = tag == 0 ? "ChineseGB" : "English";
  // A triggered checkable action has toggled already: "already ticked" means
  // it was ticked before this click.
  const bool wasTicked = clicked->property("ticked").toBool();
  // Re-ticks the clicked item, so clicking the ticked item never leaves it unticked.
  clicked->setChecked(true);
  if (wasTicked) return;
  // Ticks only the chosen item and records that in "ticked", which the next click reads as the
  // state before it.
  for (int i = 0; i < 3; ++i)
    if (QAction* a = Find<QAction>(names[i])) {
      a->setChecked(i == tag);
      a->setProperty("ticked", i == tag);
    }
  // Re-captions every control, then repaints the PEQ plot.
  ApplyLanguage();
  if (auto* t = Find<QWidget>("peqPeqInA")) t->update();
}
