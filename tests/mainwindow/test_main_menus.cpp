// The main menu: every entry opens its window (modal or not) or acts;
// hidden entries stay hidden; the interface items send their frame and set
// the model and the device; File > Open's end; the factory default; the
// traffic monitor on the open link.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/FirImage.h"
#include "device/qt/FHidData.h"
#include "mainwindow/FAbout.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FCopy.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FFactory.h"
#include "mainwindow/FInFirPassWord.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLimitCalculate.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FLockMode.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FMemo.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FSourceSelect.h"
#include "mainwindow/FTest.h"
#include "device/qt/FNetworkSetup.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

class Menus : public MainWindowTest {
 protected:
  // Records a missing action as a failure that carries its name, and still returns the pointer it
  // found, which may be null.
  QAction* action(const char* name) {
    auto* a = main->Find<QAction>(name);
    EXPECT_TRUE(a) << name;
    return a;
  }
  // Visible top-level windows other than the main window.
  int openWindows() {
    int n = 0;
    // Each visible window adds 1, since the bool converts to 0 or 1; the main window is skipped if
    // forms lists it.
    for (QWidget* w : *forms) n += w != main && w->isVisible();
    return n;
  }
};

TEST_F(Menus, EveryEntryOpensItsWindowOrActsAndHiddenOnesStayHidden) {
  start(false);
  // These actions must exist but stay out of sight. Each one is still looked up, so a renamed
  // action shows up as a failure here.
  for (const char* hidden : {"FactoryDefault", "LockMode", "SettingID", "LanguageSel", "ChineseTraditional",
                             "MemoShow", "HidData", "LockSetup", "BlockDiagram", "Connect"})
    EXPECT_FALSE(action(hidden)->isVisible()) << hidden;
  for (const char* shown : {"File", "Open", "Save", "Upload", "Download", "Exit", "Link", "Copy", "Lock", "Unit",
                            "InFir", "NetworkSetup", "InSelect", "OutSelect", "TestTone", "ChNameList",
                            "SourceSelect", "LimitCalculate", "Help", "Rs232Code", "About"})
    EXPECT_TRUE(action(shown)->isVisible()) << shown;

  // Each row gives a menu entry, the window it must open and whether that window must be modal.
  struct Row {
    const char* item;
    QWidget* window;
    bool modal;
  } rows[] = {
      {"Link", forms->fmLinkSel, true},
      {"Copy", forms->fmCopy, true},
      {"Unit", forms->fmLockSetup, true},
      {"InFir", forms->fmInFirPassWord, true},
      {"LockMode", forms->fmLockMode, true},
      {"LockSetup", forms->fmLockSetup, true},
      {"NetworkSetup", forms->fmNetworkSetup, true},
      {"TestTone", forms->fmTest, true},
      {"ChNameList", forms->fmChNameList, true},
      {"SourceSelect", forms->fmSourceSelect, true},
      {"LimitCalculate", forms->fmLimitCalculate, false},
      {"Rs232Code", forms->fmRs232CodeEnglish, true},
      {"MemoShow", forms->fmMemo, false},
      {"HidData", forms->fmHidData, false},
      {"About", forms->fmAbout, true},
      {"Exit", forms->fmExit, true},
      // Offline the factory default only says to connect first.
      {"FactoryDefault", forms->fmInformation, true},
  };
  // No window may be open before each trigger, and each one is hidden after it is checked. So a
  // count of 1 after the trigger proves that the entry opened only its own window.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    // ASSERT stops the test if an earlier row left its window showing, because every later count
    // would be off.
    ASSERT_EQ(openWindows(), 0);
    action(r.item)->trigger();
    EXPECT_TRUE(r.window->isVisible());
    EXPECT_EQ(r.window->isModal(), r.modal);
    EXPECT_EQ(openWindows(), 1);
    r.window->hide();
  }
  // FactoryDefault was the last row and ran offline. So the information window still shows its
  // message, and the factory dialog itself never appeared.
  EXPECT_EQ(forms->fmInformation->lbMessage->text(), "You Must Connect First !!");
  EXPECT_FALSE(forms->fmFactory->isVisible());
  // The code table in the other language.
  main->LanguageMenuClick(0);
  action("Rs232Code")->trigger();
  EXPECT_TRUE(forms->fmRs232Code->isVisible());
  EXPECT_TRUE(forms->fmRs232Code->isModal());
  forms->fmRs232Code->hide();
  main->LanguageMenuClick(2);
  // Entries without an action open nothing.
  for (const char* none : {"SettingID", "BlockDiagram", "ConnectHelp", "ChineseTraditional"}) {
    // Each of these is triggered with nothing open, so any window at all counts as a failure.
    action(none)->trigger();
    EXPECT_EQ(openWindows(), 0) << none;
  }
}

TEST_F(Menus, InterfaceItemsSendTheirFrameAndSetModelDeviceAndTicks) {
  ASSERT_TRUE(startUploaded());
  // Each row gives the entry, the MCS_SET_IO_MODE payload (a first byte of 0 for input or 1 for
  // output, then the mode), the device offset and value, the items that must be ticked and
  // unticked, and the badge with its expected visibility.
  struct Row {
    const char* item;
    std::vector<std::uint8_t> payload;
    std::size_t offset;
    int value;
    const char* ticked;
    const char* unticked;
    const char* badge;
    bool badgeShown;
  } rows[] = {
      {"InDigital", {0, 1}, emu::block::kInputMode, 1, "InDigital", "InAnalog", "lbInSelDigital", true},
      {"InDigital", {0, 1}, emu::block::kInputMode, 1, "InDigital", "InAnalog", "lbInSelDigital", true},
      {"InAnalog", {0, 0}, emu::block::kInputMode, 0, "InAnalog", "InDigital", "lbInSelDigital", false},
      {"OutDigital", {1, 1}, emu::block::kOutputMode, 1, "OutDigital", "OutAnalog", "lbOutSelDigital", true},
      {"OutAnalog", {1, 0}, emu::block::kOutputMode, 0, "OutAnalog", "OutDigital", "lbOutSelDigital", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    // Waiting for exactly one more frame than before shows that each trigger sends one frame. The
    // repeated InDigital row shows that choosing the ticked item again still sends it and leaves
    // it ticked.
    const int before = count(MCS_SET_IO_MODE);
    action(r.item)->trigger();  // a checkable item toggles itself first
    ASSERT_TRUE(pumpUntil([&] { return count(MCS_SET_IO_MODE) == before + 1; }, 5000));
    EXPECT_EQ(lastPayload(MCS_SET_IO_MODE), r.payload);
    // The emulator's stored parameter is checked first, then the window's model for the same
    // direction.
    EXPECT_TRUE(pumpUntil([&] { return em.device().param16(r.offset) == r.value; }, 5000));
    EXPECT_EQ(r.offset == emu::block::kInputMode ? main->FModel->InputIoMode() : main->FModel->OutputIoMode(), r.value);
    EXPECT_TRUE(action(r.ticked)->isChecked());
    EXPECT_FALSE(action(r.unticked)->isChecked());
    // isVisibleTo(main) judges the badge against the main window, whether or not the main window
    // itself is on screen.
    EXPECT_EQ(main->Find<QWidget>(r.badge)->isVisibleTo(main), r.badgeShown);
  }
}

TEST_F(Menus, FactoryDefaultOnLineAsksThenResetsAndReadsTheDeviceAgain) {
  ASSERT_TRUE(startUploaded());
  // The device gets a nonzero preset, so the F00 at the end can only come from the state read
  // after the reset.
  em.device().withState([](emu::DeviceState& s) { s.currentPreset = 4; });
  action("FactoryDefault")->trigger();
  TfmFactory* dlg = forms->fmFactory;
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->isModal());
  EXPECT_EQ(dlg->lbMessage->text(), "Are you Sure to Return Factory Default?");
  // Cancel must close the dialog without sending any reset frame.
  dlg->bnCancel->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(count(MCS_FACTORY_RESET), 0);

  action("FactoryDefault")->trigger();
  // The log is cleared before OK, so the counts below cover only the reset and the upload that
  // follows it.
  em.device().clearLog();
  dlg->btnOK->click();
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_FACTORY_RESET) == 1; }, 5000));
  // The whole upload follows and ends in the model written onto the window.
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_GET_PARAM_CHUNK) == 17 && count(MCS_LEVELS) > 0; }, 20000));
  EXPECT_EQ(count(MCS_PRESET_TABLE), 1);
  EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "F00");
}

TEST_F(Menus, FileOpenEndsWithTheFirNamesAndTheShortTimeOut) {
  ASSERT_TRUE(startUploaded());
  // The temporary directory and the preset file in it are removed when dir leaves scope.
  QTemporaryDir dir;
  const QString path = dir.filePath("set.prs");
  {
    // source only builds the file. Its gain of 150 on channel 3 is checked in the window's model
    // once loading ends.
    LUnitControl source;
    source.SetGain(3, 150);
    const std::vector<std::uint8_t> file = presetfile::build(source.Block(), fir::unitImpulses());
    ASSERT_TRUE(wintest::writeFile(path, file));
  }
  // Setting each FIR name label to "x" makes it visible when the end of File > Open writes the
  // names again.
  for (int ch = 0; ch < 8; ++ch) main->Find<QLabel>("lbNowFirName" + platform::channelSuffix(ch))->setText("x");
  // Cancelled: the end runs at once.
  dialogs.next.clear();
  action("Open")->trigger();
  EXPECT_EQ(main->OpenLink()->GetReplyTimeout(), 5000);
  EXPECT_EQ(main->Find<QLabel>("lbNowFirNameOut6")->text(), "FirFilter");

  for (int ch = 0; ch < 8; ++ch) main->Find<QLabel>("lbNowFirName" + platform::channelSuffix(ch))->setText("x");
  dialogs.next = path;
  action("Open")->trigger();
  // Sent behind the progress window with the long time-out.
  TfmProcess* p = forms->fmProcess;
  ASSERT_TRUE(p->isVisible());
  // While the progress window is up, the reply time-out is 50000 and the labels are untouched. The
  // names and the 5000 time-out return only after the progress window closes.
  EXPECT_EQ(main->OpenLink()->GetReplyTimeout(), 50000);
  EXPECT_EQ(main->Find<QLabel>("lbNowFirNameInA")->text(), "x");
  ASSERT_TRUE(pumpUntil([&] { return !p->isVisible(); }, 30000));
  for (int ch = 0; ch < 8; ++ch)
    EXPECT_EQ(main->Find<QLabel>("lbNowFirName" + platform::channelSuffix(ch))->text(), "FirFilter");
  EXPECT_EQ(main->OpenLink()->GetReplyTimeout(), 5000);
  EXPECT_EQ(main->FModel->GetGain(3), 150);
  EXPECT_EQ(main->FUpdating, 0);
}

TEST_F(Menus, TrafficMonitorListsTheOpenLinkUntilCleared) {
  ASSERT_TRUE(startUploaded());
  TfmHidData* mon = forms->fmHidData;
  // Upload traffic has already passed at this point, yet the closed monitor holds no lines.
  EXPECT_EQ(mon->hbHidData->count(), 0) << "nothing is kept while it is closed";
  action("HidData")->trigger();
  ASSERT_TRUE(mon->isVisible());
  EXPECT_FALSE(mon->isModal());
  // The monitor opens centred on the main window, within 2 pixels.
  EXPECT_LE((mon->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);
  ASSERT_TRUE(pumpUntil([&] { return mon->hbHidData->count() >= 4; }, 5000));
  // A write line must match this text exactly, trailing space included. A read line need only
  // start with its prefix.
  const QString poll = "NET W 10 02 00 01 01 40 10 03 41 ";
  bool write = false, read = false;
  for (int i = 0; i < mon->hbHidData->count(); ++i) {
    const QString line = mon->hbHidData->item(i)->text();
    write = write || line == poll;
    read = read || line.startsWith("NET R 10 02 01 00 1B 40 ");
  }
  EXPECT_TRUE(write);
  EXPECT_TRUE(read);
  // The selection follows the newest line.
  EXPECT_EQ(mon->hbHidData->currentRow(), mon->hbHidData->count() - 1);
  // Closed: the lines stay, nothing is added.
  mon->hide();
  const int kept = mon->hbHidData->count();
  const int levels = count(MCS_LEVELS);
  // Three more level reports and a 30 ms pump give traffic time to arrive. The count must still
  // not change while the monitor is closed.
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_LEVELS) >= levels + 3; }, 5000));
  pumpFor(30);
  EXPECT_EQ(mon->hbHidData->count(), kept);
  action("HidData")->trigger();
  EXPECT_GE(mon->hbHidData->count(), kept);
  mon->bnClear->click();
  // Clearing leaves at most one line, and new traffic fills the list again afterwards.
  EXPECT_LE(mon->hbHidData->count(), 1);
  ASSERT_TRUE(pumpUntil([&] { return mon->hbHidData->count() >= 2; }, 5000));
}

}  // namespace
