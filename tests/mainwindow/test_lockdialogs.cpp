// The access dialogs: lock setup, unlock, lock mode and input-FIR access.
// A recorder host keeps the frames each dialog sends; the timers are driven
// by hand (their intervals are set long) so every tick is deterministic.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "device/LCmd.h"
#include "mainwindow/FInFirPassWord.h"
#include "mainwindow/FLockMode.h"
#include "mainwindow/FLockPassWord.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "platform/Notifier.h"
#include "platform/Timings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Complete frames as BuildFrame(1) must produce them; tests compare recorded frames byte for byte
// against these. The Mode1 frame is what lock setup's OK sends, the Mode0 frame what lock mode's
// One Time button sends.
const Bytes kLock5093Mode1 = {0x10, 0x02, 0x00, 0x07, 0x06, 0x2F, 0x35, 0x30,
                              0x39, 0x33, 0x01, 0x10, 0x03, 0x21};
const Bytes kLock5093Mode0 = {0x10, 0x02, 0x00, 0x07, 0x06, 0x2F, 0x35, 0x30,
                              0x39, 0x33, 0x00, 0x10, 0x03, 0x20};
// Sent after the lock frame by lock setup, and by the unlock prompt on timeout, Cancel, Esc or the
// close box.
const Bytes kDisconnect = {0x10, 0x02, 0x00, 0x07, 0x01, 0x11, 0x10, 0x03, 0x16};
// Sent by the unlock prompt only after a verdict of 1, with replace set.
const Bytes kPresetTable = {0x10, 0x02, 0x00, 0x07, 0x01, 0x22, 0x10, 0x03, 0x25};
// The unlock submit frame after typing "12ab", which the edit turns into "12AB".
const Bytes kSubmit12AB = {0x10, 0x02, 0x00, 0x07, 0x06, 0x2D, 0x00, 0x31,
                           0x32, 0x41, 0x42, 0x10, 0x03, 0x2D};
// A short password: the command pads it with zero bytes.
const Bytes kSubmitAB = {0x10, 0x02, 0x00, 0x07, 0x06, 0x2D, 0x00, 0x41,
                         0x42, 0x00, 0x00, 0x10, 0x03, 0x2E};

// One recorded send: the built frame and the replace flag the dialog passed. The defaulted == lets
// whole vectors of sends be compared in one EXPECT.
struct Sent {
  Bytes frame;
  bool replace;
  bool operator==(const Sent&) const = default;
};

// What a dialog did to the main window.
struct Recorder {
  // Every frame in the order the dialogs sent it.
  std::vector<Sent> sent;
  // Calls of the disconnect callback given to the lock setup and unlock hosts.
  int disconnects = 0;
  // Calls of the lock mode host's third callback.
  int lockModeHidden = 0;
  // Calls of the input-FIR host's first two callbacks.
  int firShown = 0, firItemHidden = 0;
  // Texts the input-FIR host is asked to show; that dialog reports through its host and not
  // through the platform notifier.
  QStringList informations;

  // The lambda holds this, so the Recorder must outlive every dialog given a host built from it;
  // the fixture member does, since the dialogs are locals of each test body.
  auto Send() {
    return [this](const LCmd& c, bool replace) { sent.push_back({c.BuildFrame(1), replace}); };
  }
  // Static, so it can go into the host braces as a plain function with no captured object.
  static std::uint8_t Id() { return 7; }
  // Hosts are brace-initialised in member order: id source, send, and a callback that here counts
  // disconnects.
  LockSetupHost Setup() { return {Id, Send(), [this] { ++disconnects; }}; }
  LockPassWordHost Unlock() { return {Id, Send(), [this] { ++disconnects; }}; }
  LockModeHost Mode() { return {Id, Send(), [this] { ++lockModeHidden; }}; }
  // This host has no send member: its callbacks count FIR showings and item hidings and collect
  // information texts.
  InFirPassWordHost InFir() {
    return {[this] { ++firShown; }, [this] { ++firItemHidden; },
            [this](const QString& t) { informations << t; }};
  }
};

// Collects information and error texts in order, ignoring parent and title, so the tests can check
// which messages appeared.
struct BoxRecorder : platform::Notifier {
  QStringList texts;
  void information(QWidget*, const QString&, const QString& text) override { texts << text; }
  void error(QWidget*, const QString&, const QString& text) override { texts << text; }
};

class LockDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Timings are global; the copy lets TearDown undo the long intervals so other tests see the
    // values they started with.
    saved_ = platform::timings();
    // Long enough never to fire by themselves: the tests tick by hand.
    platform::timings().lockCloseMs = 600000;
    platform::timings().unlockCheckMs = 600000;
    platform::timings().unlockCmdMs = 600000;
    platform::setNotifier(&boxes);
  }
  void TearDown() override {
    // Uninstalled before the fixture's members are destroyed, so the global notifier never points
    // at a destroyed BoxRecorder.
    platform::setNotifier(nullptr);
    platform::timings() = saved_;
  }
  LangTexts texts;
  Recorder rec;
  BoxRecorder boxes;

 private:
  platform::Timings saved_;
};

// Clears first so keyClicks replaces the shown "****" or "5093" instead of appending to it.
void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Each dialog reads its texts from the lookup at each showing, so a language change shows at the
// next ShowModal. The unlock dialog is shown through ShowPrompt rather than ShowModal.
TEST_F(LockDialogs, TextsComeFromTheLanguageTableAtEachShowing) {
  TfmLockSetup setup;
  TfmLockPassWord unlock;
  TfmLockMode mode;
  TfmInFirPassWord infir;
  setup.SetLangText(texts.Lookup());
  unlock.SetLangText(texts.Lookup());
  mode.SetLangText(texts.Lookup());
  infir.SetLangText(texts.Lookup());
  forms::ShowModal(&setup);
  unlock.ShowPrompt();
  forms::ShowModal(&mode);
  forms::ShowModal(&infir);
  EXPECT_EQ(setup.windowTitle(), "Lock Setting");
  EXPECT_EQ(setup.lblLockPassword->text(), "Lock Password");
  EXPECT_EQ(setup.btnExit->text(), "Cancel");
  // Lock setup shows its fixed password in clear; the unlock and input-FIR edits show a masked
  // "****".
  EXPECT_EQ(setup.edName->text(), "5093");  // not masked
  EXPECT_EQ(setup.edName->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(unlock.windowTitle(), "UnLock Setting");
  EXPECT_EQ(unlock.lblLockPassword->text(), "UnLock Password");
  EXPECT_EQ(unlock.btnOK->text(), "OK");
  EXPECT_EQ(unlock.edName->text(), "****");
  EXPECT_EQ(unlock.edName->echoMode(), QLineEdit::Password);
  EXPECT_EQ(mode.windowTitle(), "Lock Mode");
  EXPECT_EQ(mode.lbExit->text(), "Select Lock Mode!");
  EXPECT_EQ(mode.btnOneTime->text(), "One Time");
  EXPECT_EQ(mode.btnPermanent->text(), "Permanent");
  EXPECT_EQ(infir.windowTitle(), "Input FIR Setting");
  EXPECT_EQ(infir.lbInFirPassword->text(), "Input FIR Password");
  EXPECT_EQ(infir.bnCancel->text(), "Cancel");
  EXPECT_EQ(infir.edName->text(), "****");
  // Fully selected, so the first key typed replaces the placeholder.
  EXPECT_EQ(infir.edName->selectedText(), "****");

  // A later showing takes the current language and resets the edit.
  Type(setup.edName, "77");
  // Cancel after typing "77": the next showing below must ignore it and show the default,
  // selected.
  setup.btnExit->click();
  EXPECT_FALSE(setup.isVisible());
  texts.SetLanguage(LangTexts::Language::ChineseGB);
  forms::ShowModal(&setup);
  EXPECT_EQ(setup.windowTitle(), texts.Text("SID_LOCK_TITLE"));
  EXPECT_NE(setup.windowTitle(), "Lock Setting");
  EXPECT_EQ(setup.edName->text(), "5093");
  EXPECT_EQ(setup.edName->selectedText(), "5093");
}

// The host's disconnect is not called when the frames are sent but only when tmClose fires, which
// also hides the dialog. The test fires it by hand because its interval is set to 600000 ms.
TEST_F(LockDialogs, LockSetupSendsLockAndDisconnectThenStartsTheDisconnectTimer) {
  TfmLockSetup setup;
  setup.SetHost(rec.Setup());
  forms::ShowModal(&setup);
  // Enter in the edit clicks OK, once.
  QTest::keyClick(setup.edName, Qt::Key_Return);
  EXPECT_EQ(rec.sent, (std::vector<Sent>{{kLock5093Mode1, false}, {kDisconnect, false}}));
  EXPECT_EQ(rec.disconnects, 0);
  EXPECT_TRUE(setup.tmClose->isActive());
  EXPECT_TRUE(setup.isVisible());
  setup.tmCloseTimer();
  EXPECT_FALSE(setup.tmClose->isActive());
  EXPECT_EQ(rec.disconnects, 1);
  EXPECT_FALSE(setup.isVisible());

  // A typed password is sent in upper case; Cancel sends nothing.
  rec.sent.clear();
  forms::ShowModal(&setup);
  Type(setup.edName, "12ab");
  EXPECT_EQ(setup.edName->text(), "12AB");
  setup.btnOK->click();
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[0].frame[7], 0x32);
  EXPECT_EQ(rec.sent[0].frame[9], 0x42);
  // Closes the dialog so it can be shown again; this tick brings the disconnect count to 2, and
  // Cancel below adds none.
  setup.tmCloseTimer();
  rec.sent.clear();
  forms::ShowModal(&setup);
  setup.btnExit->click();
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_FALSE(setup.isVisible());
  EXPECT_EQ(rec.disconnects, 2);
}

// Ticks the check timer by hand while it runs; returns the number of ticks.
int RunChecks(TfmLockPassWord& dlg, int limit = 100) {
  int ticks = 0;
  while (dlg.tmCheck->isActive() && ticks < limit) {
    dlg.tmCheckTimer();
    ++ticks;
  }
  return ticks;
}

// Waiting keeps tmCheck running. After SetResult(1) the next check stops it and starts tmCmd, and
// only that timer's tick sends the preset table request and closes the dialog, with no disconnect
// and no message.
TEST_F(LockDialogs, UnlockRightPasswordRequestsThePresetTableAndCloses) {
  TfmLockPassWord unlock;
  unlock.SetHost(rec.Unlock());
  ASSERT_TRUE(unlock.ShowPrompt());
  Type(unlock.edName, "12ab");
  EXPECT_EQ(unlock.edName->text(), "12AB");
  QTest::keyClick(unlock.edName, Qt::Key_Return);
  EXPECT_EQ(rec.sent, (std::vector<Sent>{{kSubmit12AB, false}}));
  EXPECT_EQ(unlock.Verdict(), TfmLockPassWord::kVerdictWaiting);
  EXPECT_TRUE(unlock.tmCheck->isActive());

  unlock.tmCheckTimer();  // nothing yet: checks again
  EXPECT_TRUE(unlock.tmCheck->isActive());
  unlock.SetResult(1);
  unlock.tmCheckTimer();
  EXPECT_FALSE(unlock.tmCheck->isActive());
  EXPECT_TRUE(unlock.tmCmd->isActive());
  EXPECT_EQ(rec.sent.size(), 1u);
  unlock.tmCmdTimer();
  EXPECT_EQ(rec.sent.back(), (Sent{kPresetTable, true}));  // for replacement
  EXPECT_FALSE(unlock.tmCmd->isActive());
  EXPECT_FALSE(unlock.isVisible());
  EXPECT_EQ(rec.disconnects, 0);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// A verdict of 0 is handled on the first tick: one error message, the edit reset to a selected
// "****", the dialog kept open and no tmCmd.
TEST_F(LockDialogs, UnlockWrongPasswordAllowsAnotherTry) {
  TfmLockPassWord unlock;
  unlock.SetHost(rec.Unlock());
  unlock.ShowPrompt();
  Type(unlock.edName, "ab");
  unlock.btnOK->click();
  EXPECT_EQ(rec.sent, (std::vector<Sent>{{kSubmitAB, false}}));
  unlock.SetResult(0);
  EXPECT_EQ(RunChecks(unlock), 1);
  EXPECT_EQ(boxes.texts, QStringList{"Password Error!!"});
  EXPECT_EQ(unlock.edName->text(), "****");
  EXPECT_EQ(unlock.edName->selectedText(), "****");
  EXPECT_TRUE(unlock.isVisible());
  EXPECT_FALSE(unlock.tmCmd->isActive());

  // OK while a verdict is awaited sends the password again and restarts the count.
  Type(unlock.edName, "12AB");
  unlock.btnOK->click();
  EXPECT_EQ(RunChecks(unlock, 5), 5);
  EXPECT_EQ(unlock.CheckCount(), 5);
  // Pressing OK again while waiting resends the password and zeroes the check count, so sends are
  // kSubmitAB, then 12AB twice.
  unlock.btnOK->click();
  EXPECT_EQ(unlock.CheckCount(), 0);
  EXPECT_EQ(rec.sent.size(), 3u);
  EXPECT_EQ(rec.sent[2], (Sent{kSubmit12AB, false}));
  unlock.SetResult(1);
  RunChecks(unlock);
  unlock.tmCmdTimer();
  EXPECT_FALSE(unlock.isVisible());
  EXPECT_EQ(boxes.texts.size(), 1);
}

// OK with the edit untouched still submits. With no verdict the 31st tick gives up: one message, a
// disconnect frame, one host disconnect and the dialog closed.
TEST_F(LockDialogs, UnlockWithoutAVerdictTimesOutAfter31TicksAndDisconnects) {
  TfmLockPassWord unlock;
  unlock.SetHost(rec.Unlock());
  unlock.ShowPrompt();
  unlock.btnOK->click();
  EXPECT_EQ(RunChecks(unlock), 31);
  EXPECT_EQ(unlock.CheckCount(), 31);
  EXPECT_EQ(boxes.texts, QStringList{"Check Time Out!"});
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[1], (Sent{kDisconnect, false}));
  EXPECT_EQ(rec.disconnects, 1);
  EXPECT_FALSE(unlock.isVisible());
}

TEST_F(LockDialogs, UnlockCancelEscAndCloseBoxDisconnectAndStopTheChecks) {
  TfmLockPassWord unlock;
  unlock.SetHost(rec.Unlock());
  // Run in order on one dialog; each must close it, or the ShowPrompt in the next round would
  // return false.
  const std::function<void()> ways[] = {
      [&] { unlock.bnCancel->click(); },
      [&] { QTest::keyClick(&unlock, Qt::Key_Escape); },
      [&] { unlock.close(); },
  };
  for (const auto& way : ways) {
    rec.sent.clear();
    ASSERT_TRUE(unlock.ShowPrompt());
    unlock.btnOK->click();
    way();
    EXPECT_FALSE(unlock.isVisible());
    ASSERT_EQ(rec.sent.size(), 2u);
    EXPECT_EQ(rec.sent[1], (Sent{kDisconnect, false}));
    // A late verdict finds no check running: nothing more is sent or shown.
    EXPECT_FALSE(unlock.tmCheck->isActive());
  }
  // One disconnect per way of closing, and no message box from any of them.
  EXPECT_EQ(rec.disconnects, 3);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// While the prompt is visible ShowPrompt returns false and leaves the edit, the check count and
// the timer as they are.
TEST_F(LockDialogs, UnlockPromptIsNeverShownTwice) {
  TfmLockPassWord unlock;
  unlock.SetHost(rec.Unlock());
  ASSERT_TRUE(unlock.ShowPrompt());
  Type(unlock.edName, "12AB");
  unlock.btnOK->click();
  RunChecks(unlock, 3);
  // The lock status arrives again while the prompt is up.
  EXPECT_FALSE(unlock.ShowPrompt());
  EXPECT_TRUE(unlock.isVisible());
  EXPECT_EQ(unlock.edName->text(), "12AB");  // not reset by a second showing
  EXPECT_EQ(unlock.CheckCount(), 3);
  EXPECT_TRUE(unlock.tmCheck->isActive());
  EXPECT_EQ(rec.sent.size(), 1u);
  unlock.bnCancel->click();
  EXPECT_TRUE(unlock.ShowPrompt());  // once closed it may be shown again
  EXPECT_EQ(unlock.edName->text(), "****");
}

// Only One Time sends and calls the host's hide callback; Permanent and Cancel just close the
// dialog.
TEST_F(LockDialogs, LockModeOneTimeSendsTheFixedPasswordWithMode0) {
  TfmLockMode mode;
  mode.SetHost(rec.Mode());
  forms::ShowModal(&mode);
  mode.btnOneTime->click();
  EXPECT_EQ(rec.sent, (std::vector<Sent>{{kLock5093Mode0, false}}));
  EXPECT_EQ(rec.lockModeHidden, 1);
  EXPECT_FALSE(mode.isVisible());
  for (QPushButton* b : {mode.btnPermanent, mode.btnCancel}) {
    forms::ShowModal(&mode);
    b->click();
    EXPECT_FALSE(mode.isVisible());
  }
  EXPECT_EQ(rec.sent.size(), 1u);
  EXPECT_EQ(rec.lockModeHidden, 1);
}

// The edit's text is compared with "3517": each other value, the shown "****" and an empty edit
// included, gives one error text through the host and stays in the edit. The right value calls
// both FIR callbacks once and closes, sending no frame.
TEST_F(LockDialogs, InputFirAccessComparesTheShownText) {
  TfmInFirPassWord infir;
  infir.SetHost(rec.InFir());
  forms::ShowModal(&infir);
  for (const char* wrong : {"1234", "****", "351", ""}) {
    Type(infir.edName, wrong);
    infir.btnOK->click();
    EXPECT_TRUE(infir.isVisible()) << wrong;
    EXPECT_EQ(infir.edName->text(), wrong);  // kept for another try
  }
  EXPECT_EQ(rec.informations, QStringList(4, "Password Error!!"));
  EXPECT_EQ(rec.firShown, 0);
  EXPECT_EQ(rec.firItemHidden, 0);

  Type(infir.edName, "3517");
  QTest::keyClick(infir.edName, Qt::Key_Return);  // Enter clicks OK
  EXPECT_EQ(rec.firShown, 1);
  EXPECT_EQ(rec.firItemHidden, 1);
  EXPECT_FALSE(infir.isVisible());
  EXPECT_EQ(rec.informations.size(), 4);
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_TRUE(boxes.texts.isEmpty());
}

}  // namespace
