// The preset lists and the name dialog: the 25-character rows, the store and
// recall flows through a recording host, Cancel, list updates and the cut of
// typed names to the 14-byte field.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "mainwindow/PresetRows.h"

namespace {

// Copies the text's bytes, embedded NULs and bytes above 0x7F included, into the form that SetName
// and SetPresetNameInLists take.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
// Keeps every byte of the 14-byte name, padding blanks included, so the checks see the stored
// padding.
std::string str(const PresetRows::Name& n) { return {n.begin(), n.end()}; }

// A row is five blanks, the three-character label, '=', two blanks and the name padded with blanks
// or cut to 14 bytes, 25 characters in all. Store row r is U(r+1); recall row 0 is F00 and recall
// row r is Ur. Bytes above 0x7F are kept as they are.
TEST(PresetRows, RowTexts) {
  struct Case {
    PresetRows::Kind kind;
    int row;
    std::string name;  // empty: the row keeps its start name
    std::string text;
  } cases[] = {
      {PresetRows::Kind::Store, 0, "", "     U01=  Default Preset"},
      {PresetRows::Kind::Store, 19, "", "     U20=  Default Preset"},
      {PresetRows::Kind::Recall, 0, "", "     F00=  Default Preset"},
      {PresetRows::Kind::Recall, 20, "", "     U20=  Default Preset"},
      {PresetRows::Kind::Store, 6, "abc", "     U07=  abc           "},
      {PresetRows::Kind::Recall, 7, "abc           ", "     U07=  abc           "},
      {PresetRows::Kind::Store, 1, "Fourteen chars", "     U02=  Fourteen chars"},
      {PresetRows::Kind::Store, 2, "A name far too long", "     U03=  A name far too"},
      {PresetRows::Kind::Recall, 3, "Caf\xE9 \xDC\x80", "     U03=  Caf\xE9 \xDC\x80       "},
      // A NUL ends the name; line ends and other control bytes show as blanks.
      {PresetRows::Kind::Recall, 4, std::string("Hall\0junk", 9), "     U04=  Hall          "},
      {PresetRows::Kind::Store, 4, "Two\r\nlines", "     U05=  Two  lines    "},
  };
  for (const Case& c : cases) {
    PresetRows rows(c.kind);
    if (!c.name.empty()) {
      EXPECT_TRUE(rows.SetName(c.row, bytes(c.name)));
    }
    const std::string row = rows.Row(c.row);
    EXPECT_EQ(row, c.text) << c.row << " " << c.name;
    // Key is the first 8 characters, Value is everything after the '=', and NameOf is the padded
    // name from index 11.
    EXPECT_EQ(rows.Key(c.row), row.substr(0, 8));
    EXPECT_EQ(rows.Value(c.row), row.substr(9));
    EXPECT_EQ(str(rows.NameOf(c.row)), row.substr(11));
    // Every other row is untouched and 25 characters long.
    for (int r = 0; r < rows.Count(); ++r) {
      EXPECT_EQ(rows.Row(r).size(), 25u);
      if (r != c.row) {
        EXPECT_EQ(rows.Row(r).substr(11), "Default Preset");
      }
    }
  }
}

TEST(PresetRows, CountsLabelsAndRowsOutside) {
  PresetRows store(PresetRows::Kind::Store), recall(PresetRows::Kind::Recall);
  EXPECT_EQ(store.Count(), 20);
  EXPECT_EQ(recall.Count(), 21);
  // In the store list the row is the preset number minus 1, in the recall list it is the preset
  // number itself, and -1 means no row.
  EXPECT_EQ(store.RowOfPreset(7), 6);
  EXPECT_EQ(recall.RowOfPreset(7), 7);
  EXPECT_EQ(store.RowOfPreset(0), -1);  // no factory row in the store list
  EXPECT_EQ(recall.RowOfPreset(21), -1);
  EXPECT_EQ(PresetLabel(0), "F00");
  EXPECT_EQ(PresetLabel(1), "U01");
  EXPECT_EQ(PresetLabel(20), "U20");
  // Rows -1 and 20 lie outside the store list: SetName refuses them, Row and Value are empty, and
  // NameOf gives 14 blanks.
  for (int bad : {-1, 20}) {
    EXPECT_FALSE(store.SetName(bad, bytes("x"))) << bad;
    EXPECT_EQ(store.Row(bad), "");
    EXPECT_EQ(store.Value(bad), "");
    EXPECT_EQ(str(store.NameOf(bad)), std::string(14, ' '));
  }
}

// What the name dialog asked of the main window.
struct NameRecorder {
  std::vector<std::pair<int, std::string>> stores;
  std::vector<int> recalls;
  // The lambdas capture this, so the host is usable only while the recorder lives; each call
  // records a copy of what it was given.
  PresetHost Host() {
    return {[this](int slot, const PresetRows::Name& n) { stores.emplace_back(slot, str(n)); },
            [this](int preset) { recalls.push_back(preset); }};
  }
};

class PresetDialogs : public ::testing::Test {
 protected:
  // Both lists and the name dialog get the same language table, and the host and Connect tie the
  // name dialog to the recorder and to both lists.
  void SetUp() override {
    for (TfmPresetList* list : {static_cast<TfmPresetList*>(&store), static_cast<TfmPresetList*>(&recall)})
      list->SetLangText(texts.Lookup());
    name.SetLangText(texts.Lookup());
    name.SetHost(rec.Host());
    presetdialogs::Connect(store, recall, name);
  }

  // Clicks a row of a list shown modally, as the main window shows it.
  void Choose(TfmPresetList& list, int row, int column = 1) {
    // Scrolling first keeps the clicked cell inside the viewport, so the click point taken from
    // visualItemRect hits it even for far rows such as row 20.
    forms::ShowModal(&list);
    QTableWidget* t = list.vledPresetName;
    t->scrollToItem(t->item(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, column)).center());
  }

  // Column 1 shows the row's Value, which is the name after two blanks.
  static QString Cell(TfmPresetList& list, int row) { return list.vledPresetName->item(row, 1)->text(); }

  LangTexts texts;
  TfmStorePreset store;
  TfmRecallPreset recall;
  TfmStoreName name;
  NameRecorder rec;
};

// Store row 6 is preset U07, yet the host gets slot 6, the row index, with the name padded to 14
// bytes. Both lists update: store row 6 and recall row 7.
TEST_F(PresetDialogs, StoreAsksForTheNameAndStoresItPaddedIntoBothLists) {
  Choose(store, 6);
  ASSERT_TRUE(name.isVisible());
  EXPECT_TRUE(store.isVisible());
  EXPECT_EQ(name.lTitle->text(), "U07 : ");
  EXPECT_EQ(name.edName->text(), "Default Preset");
  EXPECT_TRUE(name.edName->isEnabled());
  EXPECT_EQ(name.edName->selectedText(), "Default Preset");
  EXPECT_EQ(name.windowTitle(), "Name");
  EXPECT_EQ(name.btnOK->text(), "OK");
  EXPECT_EQ(name.bnCancel->text(), "Cancel");

  QTest::keyClicks(name.edName, "abc");  // replaces the selected text
  name.btnOK->click();
  ASSERT_EQ(rec.stores.size(), 1u);
  EXPECT_EQ(rec.stores[0].first, 6);
  EXPECT_EQ(rec.stores[0].second, "abc           ");
  EXPECT_TRUE(rec.recalls.empty());
  EXPECT_FALSE(name.isVisible());
  EXPECT_FALSE(store.isVisible());
  EXPECT_EQ(store.Rows().Row(6), "     U07=  abc           ");
  EXPECT_EQ(recall.Rows().Row(7), "     U07=  abc           ");
  EXPECT_EQ(Cell(store, 6), "  abc           ");
  EXPECT_EQ(Cell(recall, 7), "  abc           ");
  EXPECT_EQ(Cell(recall, 6), "  Default Preset");

  // Shown again, the stored name appears without its padding.
  Choose(recall, 7);
  EXPECT_EQ(name.edName->text(), "abc");
  name.bnCancel->click();
}

TEST_F(PresetDialogs, EnterInTheEditClicksOkOnce) {
  // Row 0 of the store list is U01, and it reaches the host as slot 0.
  Choose(store, 0);
  QTest::keyClicks(name.edName, "Live");
  QTest::keyClick(name.edName, Qt::Key_Return);
  ASSERT_EQ(rec.stores.size(), 1u);
  EXPECT_EQ(rec.stores[0], (std::pair<int, std::string>{0, "Live          "}));
  EXPECT_FALSE(name.isVisible());
}

// Recall rows are clicked in column 0. The host gets the preset number, which in the recall list
// equals the row, and the edit stays disabled while the name is shown.
TEST_F(PresetDialogs, RecallShowsTheNameDisabledAndRecallsThePreset) {
  const std::pair<int, QString> cases[] = {{0, "F00 : "}, {20, "U20 : "}};
  for (const auto& [row, title] : cases) {
    Choose(recall, row, 0);
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.lTitle->text(), title);
    EXPECT_EQ(name.edName->text(), "Default Preset");
    EXPECT_FALSE(name.edName->isEnabled());
    name.btnOK->click();
    EXPECT_FALSE(name.isVisible());
    EXPECT_FALSE(recall.isVisible());
  }
  EXPECT_EQ(rec.recalls, (std::vector<int>{0, 20}));
  EXPECT_TRUE(rec.stores.empty());
  EXPECT_EQ(recall.Rows().Row(0), "     F00=  Default Preset");

  // The edit is enabled again for the next store.
  Choose(store, 1);
  EXPECT_TRUE(name.edName->isEnabled());
}

TEST_F(PresetDialogs, CancelStartsNothing) {
  // Store mode: back to the list for another choice, by button and by Esc.
  Choose(store, 3);
  QTest::keyClicks(name.edName, "gone");
  name.bnCancel->click();
  EXPECT_FALSE(name.isVisible());
  EXPECT_TRUE(store.isVisible());
  Choose(store, 4);
  QTest::keyClick(&name, Qt::Key_Escape);
  EXPECT_FALSE(name.isVisible());
  EXPECT_TRUE(store.isVisible());
  store.bnCancel->click();
  EXPECT_FALSE(store.isVisible());

  // Recall mode: both windows close.
  Choose(recall, 2);
  name.bnCancel->click();
  EXPECT_FALSE(name.isVisible());
  EXPECT_FALSE(recall.isVisible());

  // The typed text "gone" reached neither the host nor the store list.
  EXPECT_TRUE(rec.stores.empty());
  EXPECT_TRUE(rec.recalls.empty());
  EXPECT_EQ(store.Rows().Row(3), "     U04=  Default Preset");
}

TEST_F(PresetDialogs, ListsShowTextsAndNamesFromTheUpdateCalls) {
  forms::ShowModal(&store);
  EXPECT_EQ(store.windowTitle(), "Store Preset");
  EXPECT_EQ(store.lPresetSelect->text(), "Store Preset");
  EXPECT_EQ(store.bnCancel->text(), "Cancel");
  EXPECT_EQ(store.vledPresetName->horizontalHeaderItem(0)->text(), "Number");
  EXPECT_EQ(store.vledPresetName->horizontalHeaderItem(1)->text(), "Name");
  store.bnCancel->click();
  forms::ShowModal(&recall);
  EXPECT_EQ(recall.lPresetSelect->text(), "Recall Preset");
  // Column 0 shows the row's Key: five blanks and the label.
  EXPECT_EQ(recall.vledPresetName->item(0, 0)->text(), "     F00");
  EXPECT_EQ(recall.vledPresetName->item(20, 0)->text(), "     U20");
  recall.bnCancel->click();

  // SetPresetNameInLists takes a preset number, so preset 3 lands on store row 2 and recall row 3;
  // byte 0xB2 shows as ².
  presetdialogs::SetPresetNameInLists(&store, &recall, 3, bytes("Concert\xB2"));
  EXPECT_EQ(Cell(store, 2), QString::fromUtf8("  Concert²      "));
  EXPECT_EQ(Cell(recall, 3), QString::fromUtf8("  Concert²      "));
  // SetPresetName on a list takes a row, so recall row 0 is the factory preset and store row 20
  // lies past the last store row.
  recall.SetPresetName(0, QByteArray("Factory"));
  EXPECT_EQ(Cell(recall, 0), "  Factory       ");
  store.SetPresetName(20, QByteArray("nowhere"));  // outside: ignored

  presetdialogs::SetDefaultPresetNames(&store, &recall);
  EXPECT_EQ(Cell(store, 2), "  Default Preset");
  EXPECT_EQ(Cell(recall, 3), "  Default Preset");
  EXPECT_EQ(Cell(recall, 0), "  Factory       ");  // the factory row is not a user preset
}

// The edit holds at most 14 characters while typing. The stored bytes follow a fixed code page: Ü
// becomes 0xDC and € becomes 0x80, while 中, which lies outside that code page, becomes '?'.
TEST_F(PresetDialogs, TypedNamesAreCutToTheFieldInTheFixedCodePage) {
  Choose(store, 9);
  QTest::keyClicks(name.edName, "A name much longer than fourteen");
  EXPECT_EQ(name.edName->text(), "A name much lo");
  name.btnOK->click();

  // Characters of the code page keep their byte; others become '?'.
  Choose(store, 10);
  name.edName->setText(QString::fromUtf8("Ü€中 x"));
  name.btnOK->click();

  // A text set longer than the field (a paste) is cut too.
  Choose(store, 11);
  // SetName with 18 bytes leaves only the first 14 in the edit, as the final check shows.
  name.SetName(QByteArray("0123456789ABCDEFGH"));
  name.btnOK->click();

  ASSERT_EQ(rec.stores.size(), 3u);
  EXPECT_EQ(rec.stores[0].second, "A name much lo");
  // Rows 9, 10 and 11 were stored in that order, and the second name is padded to 14 bytes after
  // its five characters.
  EXPECT_EQ(rec.stores[1].second, "\xDC\x80? x" + std::string(9, ' '));
  EXPECT_EQ(rec.stores[2].second, "0123456789ABCD");
  EXPECT_EQ(Cell(store, 10), QString::fromUtf8("  Ü€? x         "));
  EXPECT_EQ(name.edName->text(), "0123456789ABCD");
}

}  // namespace
