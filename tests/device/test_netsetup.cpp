// The network setup dialog against a recording host: the ID range 1..250,
// the octet clamps on leaving an edit, on Enter and on Set, empty entries,
// and when Set applies, refuses and closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "device/qt/FNetworkSetup.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

namespace {

// 0.0.0.0: no network candidate; tests never point the dialog anywhere else
// than loopback or nowhere.
constexpr std::uint32_t kNowhere = 0;
constexpr std::uint32_t kLoopback = 0x7F000001;

// Host for the dialog that logs every ID and address it is told to set and every information text.
// It also feeds the last value set back to its getters, so a later Show or Exit reads what Set
// applied.
struct Recorder {
  int deviceId = 1;
  bool online = false;
  std::uint32_t ip = kNowhere;
  std::vector<int> idsSet;
  std::vector<std::uint32_t> ipsSet;
  QStringList informations;

  // By their signatures, the six callbacks read the ID, set the ID, give the online flag, read the
  // address, set the address and show an information text. They capture this, so they must not
  // outlive the Recorder.
  NetworkSetupHost Host() {
    return {[this] { return deviceId; },
            [this](int id) {
              idsSet.push_back(id);
              deviceId = id;
            },
            [this] { return online; },
            [this] { return ip; },
            [this](std::uint32_t a) {
              ipsSet.push_back(a);
              ip = a;
            },
            [this](const QString& t) { informations << t; }};
  }
};

class NetworkSetup : public ::testing::Test {
 protected:
  // Texts and host go in before any Show, because Show takes the captions from the texts and the
  // octets from the host.
  void SetUp() override {
    dlg.SetLangText(texts.Lookup());
    dlg.SetHost(rec.Host());
  }
  void Show() { forms::ShowModal(&dlg); }
  // Clears the edit first and then types key by key, so the edit's input limits act as they do on
  // a user's typing. For example, "1a2.34" loses the letter and the dot and stops at three digits,
  // "123".
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // The four octet edits, most significant first.
  QStringList Octets() const {
    return {dlg.edIp1->text(), dlg.edIp2->text(), dlg.edIp3->text(), dlg.edIp4->text()};
  }
  LangTexts texts;
  // Declared before dlg, so it is destroyed after dlg; the host callbacks point into it.
  Recorder rec;
  TfmNetworkSetup dlg;
};

TEST_F(NetworkSetup, ShowTakesTextsAndTheAddressAndKeepsTheIdEdit) {
  rec.ip = kLoopback;
  dlg.edId->setText("37");
  Show();
  EXPECT_EQ(dlg.windowTitle(), texts.Text("SID_SET_NETWORK"));
  EXPECT_EQ(dlg.gbIdSetting->title(), texts.Text("SID_INPUT_ID"));
  EXPECT_EQ(dlg.lbMessage->text(), texts.Text("SID_NUMBER"));
  EXPECT_EQ(dlg.gbIpSetting->title(), texts.Text("SID_IP_ADDRESS"));
  EXPECT_EQ(dlg.bnSet->text(), "Set");
  EXPECT_EQ(Octets(), (QStringList{"127", "0", "0", "1"}));
  // Show fills the octets but leaves the ID edit as it was: 37, not the host's 1.
  EXPECT_EQ(dlg.edId->text(), "37");
  EXPECT_EQ(TfmNetworkSetup::IpAddressText(0x7F010A05), "127.1.10.5");
  EXPECT_EQ(TfmNetworkSetup::IpAddressText(kNowhere), "0.0.0.0");

  // Typing is digits only, at most 3 characters.
  Type(dlg.edIp2, "1a2.34");
  EXPECT_EQ(dlg.edIp2->text(), "123");
}

TEST_F(NetworkSetup, LeavingOrEnterCorrectsTheId) {
  Show();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Out-of-range IDs go to the nearest end: 251 and 999 become 250, 0 and 000 become 1. An empty
  // entry is left empty rather than corrected.
  for (const Case& c : {Case{"251", "250"}, Case{"999", "250"}, Case{"0", "1"},
                        Case{"000", "1"}, Case{"37", "37"}, Case{"250", "250"},
                        Case{"1", "1"}, Case{"", ""}}) {
    Type(dlg.edId, c.typed);
    dlg.edIdExit();
    EXPECT_EQ(dlg.edId->text(), c.shown) << c.typed;
    Type(dlg.edId, c.typed);
    QTest::keyClick(dlg.edId, Qt::Key_Return);
    EXPECT_EQ(dlg.edId->text(), c.shown) << c.typed;
    // Enter also selects the whole corrected text.
    EXPECT_EQ(dlg.edId->selectedText(), c.shown) << c.typed;
  }
  // Leaving the edit (Tab, a click elsewhere) runs the same correction.
  Type(dlg.edId, "251");
  // A focus-out event sent straight to the edit, so the test needs no real keyboard focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(dlg.edId, &out);
  EXPECT_EQ(dlg.edId->text(), "250");
  EXPECT_TRUE(dlg.isVisible());  // Enter applies nothing
  EXPECT_TRUE(rec.idsSet.empty());
}

TEST_F(NetworkSetup, LeavingOrEnterClampsAnOctet) {
  Show();
  // Only the first and last octet edits are tried. edIp1Exit takes the edit it corrects, so the
  // one handler serves any octet.
  for (QLineEdit* e : {dlg.edIp1, dlg.edIp4}) {
    for (auto [typed, shown] : {std::pair{"256", "255"}, std::pair{"999", "255"},
                                std::pair{"255", "255"}, std::pair{"0", "0"}}) {
      Type(e, typed);
      dlg.edIp1Exit(e);
      EXPECT_EQ(e->text(), shown);
      Type(e, typed);
      // The keypad Enter key here and Return for the ID: each runs the correction.
      QTest::keyClick(e, Qt::Key_Enter);
      EXPECT_EQ(e->text(), shown);
      EXPECT_EQ(e->selectedText(), shown);
    }
  }
  EXPECT_TRUE(rec.ipsSet.empty());
}

TEST_F(NetworkSetup, SetWhileOfflineAppliesIdAndClampedAddressAndCloses) {
  Show();
  Type(dlg.edId, "7");
  Type(dlg.edIp1, "127");
  Type(dlg.edIp2, "0");
  Type(dlg.edIp3, "300");  // not left: Set clamps it as leaving would
  Type(dlg.edIp4, "1");
  dlg.bnSet->click();
  EXPECT_EQ(rec.idsSet, std::vector<int>{7});
  EXPECT_EQ(rec.ipsSet, std::vector<std::uint32_t>{0x7F00FF01});
  EXPECT_EQ(dlg.edIp3->text(), "255");
  EXPECT_TRUE(rec.informations.isEmpty());
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(NetworkSetup, SetRefusesIdsOutsideTheRange) {
  rec.deviceId = 5;
  rec.online = true;
  Show();
  // Online, each refused ID puts the host's ID 5 back in the edit and shows one "ID Setting
  // Error". Nothing is applied, and the empty entry is refused as well.
  for (const char* bad : {"0", "251", "999", ""}) {
    Type(dlg.edId, bad);
    dlg.bnSet->click();
    EXPECT_EQ(dlg.edId->text(), "5") << bad;
    EXPECT_TRUE(dlg.isVisible()) << bad;  // online: nothing applied, stays open
  }
  EXPECT_EQ(rec.informations, QStringList(4, "ID Setting Error"));
  EXPECT_TRUE(rec.idsSet.empty());
  EXPECT_TRUE(rec.ipsSet.empty());  // the address is left alone while online

  for (const char* good : {"1", "250"}) {
    // Each good ID closes the dialog, so the dialog is shown again for the next one.
    Show();
    Type(dlg.edId, good);
    dlg.bnSet->click();
    EXPECT_FALSE(dlg.isVisible()) << good;
  }
  EXPECT_EQ(rec.idsSet, (std::vector<int>{1, 250}));
  EXPECT_TRUE(rec.ipsSet.empty());
}

TEST_F(NetworkSetup, BadIdOfflineStillAppliesTheAddressAndCloses) {
  Show();
  Type(dlg.edId, "300");
  Type(dlg.edIp1, "127");
  Type(dlg.edIp4, "9");
  dlg.bnSet->click();
  EXPECT_EQ(rec.informations, QStringList{"ID Setting Error"});
  EXPECT_EQ(dlg.edId->text(), "1");
  EXPECT_EQ(rec.ipsSet, std::vector<std::uint32_t>{0x7F000009});
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(NetworkSetup, AnEmptyOctetRefusesTheAddress) {
  rec.ip = kLoopback;
  Show();
  Type(dlg.edIp2, "");
  Type(dlg.edId, "0");
  // The host is offline here, yet an empty octet and a bad ID together keep the dialog open. The
  // octets are shown again from the host's loopback address.
  dlg.bnSet->click();
  EXPECT_TRUE(rec.ipsSet.empty());
  EXPECT_EQ(Octets(), (QStringList{"127", "0", "0", "1"}));  // shown again
  EXPECT_TRUE(dlg.isVisible());  // neither ID nor address applied

  // With a good ID the ID is applied and the dialog closes; the address stays.
  Type(dlg.edIp4, "");
  Type(dlg.edId, "3");
  dlg.bnSet->click();
  EXPECT_EQ(rec.idsSet, std::vector<int>{3});
  EXPECT_TRUE(rec.ipsSet.empty());
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(NetworkSetup, ExitRestoresTheIdAndConnectedLookGreysTheAddress) {
  rec.deviceId = 12;
  Show();
  Type(dlg.edId, "99");
  // Exit closes without setting anything and puts the host's ID 12 back in the edit.
  dlg.bnExit->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.edId->text(), "12");
  EXPECT_TRUE(rec.idsSet.empty());

  // The connected look disables the address group and its edits, but keeps the ID edit enabled
  // with a grey (192,192,192) base. false enables them again and drops the grey.
  dlg.SetConnectedLook(true);
  EXPECT_FALSE(dlg.gbIpSetting->isEnabled());
  EXPECT_FALSE(dlg.edIp1->isEnabled());
  EXPECT_TRUE(dlg.edId->isEnabled());
  EXPECT_EQ(dlg.edId->palette().color(QPalette::Base), QColor(192, 192, 192));
  dlg.SetConnectedLook(false);
  EXPECT_TRUE(dlg.gbIpSetting->isEnabled());
  EXPECT_TRUE(dlg.edIp4->isEnabled());
  EXPECT_NE(dlg.edIp4->palette().color(QPalette::Base), QColor(192, 192, 192));
}

}  // namespace
