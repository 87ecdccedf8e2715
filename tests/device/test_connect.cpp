// Connecting the real main window (headless) to the emulator over each
// medium: the handshake, identification failures, a locked device, a device
// that hangs up, a foreign device ID, and the reply dispatcher's table.
// Every test points the editor at 127.0.0.1 (the emulator) or 0.0.0.0.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/Commands.h"
#include "device/LinkCore.h"
#include "device/qt/FHidData.h"
#include "device/qt/LinkDispatcherQt.h"
#include "device/qt/FNetworkSetup.h"
#include "device/qt/NetSocket.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLockMode.h"
#include "mainwindow/FLockPassWord.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Notifier.h"
#include "platform/Timings.h"
#include "platform/Widgets.h"
#include "tests/common/qt_wait.h"
#include "tests/device/link_frames.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"

namespace {

struct RecordingNotifier : platform::Notifier {
  QStringList texts;
  void information(QWidget*, const QString&, const QString& text) override { texts << text; }
  void error(QWidget*, const QString&, const QString& text) override { texts << text; }
};

enum class Medium { Tcp, Pty, Hid };

// A window's own picture, and the screen's (every shown window as drawn).
QImage Picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
QImage ScreenPicture(QWidget* on) {
  QCoreApplication::processEvents();
  return on->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of a window's own picture, placed at `at` on the screen, that
// lie outside `cover`, and how many of them the screen shows as they are.
struct Shown {
  int outside = 0, same = 0;
};
Shown ShownOutside(const QImage& screen, const QImage& own, const QRect& at, const QRect& cover) {
  Shown s;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) {
      const QPoint p = at.topLeft() + QPoint(x, y);
      if (cover.contains(p) || !screen.rect().contains(p)) continue;
      ++s.outside;
      s.same += screen.pixel(p) == own.pixel(x, y);
    }
  return s;
}

class Connect : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTimings = platform::timings();
    savedEndpoints = platform::endpoints();
    auto& t = platform::timings();
    t.startConnectMs = 20;
    t.scanStepMs = 10;
    // The network's connect reply time-out stays the program's (4000 ms): a
    // connect command that only a resend delivers would miss the watchdog.
    // The watchdogs give a loaded machine's handshake all the time it takes;
    // the tests of a scan that finds nothing shorten them.
    t.scanWatchdogMs = 15000;
    t.scanWatchdogSerialMs = 15000;
    t.disconnectCloseMs = 30;
    t.linkBrokenMs = 30;
    t.lockPromptMs = 50;
    t.unlockCheckMs = 10;
    t.unlockCmdMs = 10;
    // Reply time-outs well beyond what a loaded machine takes to answer: a
    // resend or a failed connect here would be the machine's speed, not the
    // editor's behaviour.
    t.connectReplyMs = 2000;
    t.handshakeReplyMs = 2000;
    t.identifiedReplyMs = 2000;
    t.identifiedReplyUsbMs = 2000;
    auto& e = platform::endpoints();
    e.deviceAddress = "0.0.0.0";
    e.serialPorts = [] { return std::vector<std::string>{}; };
    e.hidBackend.reset();
    platform::setNotifier(&notes);
    ASSERT_TRUE(em.startTcp(0));
  }
  void TearDown() override {
    forms.reset();
    platform::endpoints().hidBackend.reset();
    hid.reset();
    platform::setNotifier(nullptr);
    platform::timings() = savedTimings;
    platform::endpoints() = savedEndpoints;
  }

  // Points the editor at the emulator over `m` and builds the windows; the
  // start timer then starts the scan.
  void Start(Medium m) {
    auto& e = platform::endpoints();
    if (m == Medium::Tcp) {
      e.deviceAddress = "127.0.0.1";
      e.tcpPort = em.tcpPort();
    } else if (m == Medium::Pty) {
      ASSERT_TRUE(em.startPty());
      e.serialPorts = [p = em.ptyPath()] { return std::vector<std::string>{p}; };
    } else {
      hid = std::make_shared<emu::FakeHidBackend>(em);
      e.hidBackend = hid;
    }
    Build();
  }
  void Build() {
    forms = std::make_unique<AppForms>();
    main = forms->fmMain;
    scan = forms->fmNetwork;
    main->show();
  }

  // The command codes the emulator received, without keep-alive and level polls.
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const emu::FrameRecord& r : em.device().received())
      if (r.code != MCS_POLL && r.code != MCS_LEVELS) out.push_back(r.code);
    return out;
  }
  // The first n of them.
  std::vector<int> FirstCodes(std::size_t n) const {
    std::vector<int> c = Codes();
    if (c.size() > n) c.resize(n);
    return c;
  }
  bool Received(int code) const {
    for (int c : Codes())
      if (c == code) return true;
    return false;
  }
  // The disconnect delay waits for the test: a frame written before the link
  // closes is then not a race against the machine's speed.
  void HoldDisconnectDelay() { platform::timings().disconnectCloseMs = 600000; }
  // Ends the held delay now (as if it had passed); false when it is not running.
  bool EndDisconnectDelay() {
    auto* t = main->Find<QTimer>("tmDisconnect");
    if (!t || !t->isActive()) return false;
    t->start(0);
    return true;
  }
  QString ButtonText() const { return main->Find<QAbstractButton>("rzbMenuLink")->text(); }
  QString ShowIp() const { return main->Find<QLabel>("lbShowIp")->text(); }

  const std::vector<int> kHandshake{MCS_CONNECT, MCS_IDENTIFY, MCS_LOCK_STATUS, MCS_PRESET_TABLE};

  platform::Timings savedTimings;
  platform::Endpoints savedEndpoints;
  RecordingNotifier notes;
  mutable emu::Emulator em;
  std::shared_ptr<emu::FakeHidBackend> hid;
  std::unique_ptr<AppForms> forms;
  TfmMain* main = nullptr;
  TfmNetwork* scan = nullptr;
};

TEST_F(Connect, HandshakeOverEachMedium) {
  struct Case {
    Medium medium;
    const char* name;
  };
  for (const Case& c : {Case{Medium::Tcp, "tcp"}, Case{Medium::Pty, "pty"}, Case{Medium::Hid, "hid"}}) {
    SCOPED_TRACE(c.name);
    em.device().clearLog();
    if (c.medium == Medium::Hid) {
      // The network is set too, but USB is the candidate: the socket never
      // connects.
      platform::endpoints().deviceAddress = "127.0.0.1";
      platform::endpoints().tcpPort = em.tcpPort();
    }
    Start(c.medium);
    DSP_WAIT_FOR(main->FConnected == 1, 20000);
    DSP_WAIT_FOR(FirstCodes(4) == kHandshake, 3000);
    EXPECT_EQ(FirstCodes(4), kHandshake);
    DSP_WAIT_FOR(!scan->isVisible(), 20000);
    EXPECT_EQ(scan->GetConnectResult(), 1);
    EXPECT_EQ(main->FDeviceOnline, 1);
    EXPECT_EQ(main->FLinkOpening, 0);
    EXPECT_EQ(ButtonText(), "OnLine");
    for (const emu::FrameRecord& r : em.device().received()) EXPECT_EQ(r.faults, 0u) << int(r.code);
    if (c.medium == Medium::Tcp) {
      EXPECT_NE(main->FNetLink, nullptr);
      EXPECT_EQ(ShowIp(), "IP : 127.0.0.1");
    } else if (c.medium == Medium::Pty) {
      EXPECT_NE(main->FCommLink, nullptr);
      EXPECT_EQ(ShowIp(), QString::fromStdString(em.ptyPath()));
    } else {
      EXPECT_NE(main->FUsbLink, nullptr);
      EXPECT_EQ(ShowIp(), "USB");
      EXPECT_FALSE(main->Socket()->IsConnected());
      for (const emu::FrameRecord& r : em.device().received()) EXPECT_EQ(r.transport, emu::Transport::Hid);
    }
    forms.reset();
    platform::endpoints() = savedEndpoints;
    platform::endpoints().deviceAddress = "0.0.0.0";
    platform::endpoints().serialPorts = [] { return std::vector<std::string>{}; };
  }
}

TEST_F(Connect, TcpConnectCommandGoesOutOnceWithTheProgramsTimings) {
  // Every interval and time-out as the program has them. The traffic
  // monitor counts what the editor wrote (a write into a socket that is not
  // connected yet reaches no device), the emulator what arrived.
  platform::timings() = platform::Timings{};
  Start(Medium::Tcp);
  main->Find<QAction>("HidData")->trigger();
  ASSERT_TRUE(forms->fmHidData->isVisible());
  DSP_WAIT_FOR(main->FConnected == 1, 15000);
  ASSERT_EQ(main->FConnected, 1);
  const std::string connectLine = "NET W " + hexBytes(CM_MCS_CMD(1, MCS_CONNECT).BuildFrame(1));
  int written = 0;
  for (int i = 0; i < forms->fmHidData->hbHidData->count(); ++i)
    if (forms->fmHidData->hbHidData->item(i)->text().toStdString() == connectLine) ++written;
  EXPECT_EQ(written, 1) << "the connect command was written again";
  int connects = 0;
  for (const emu::FrameRecord& r : em.device().received()) {
    if (r.code == MCS_CONNECT) ++connects;
    EXPECT_EQ(r.faults, 0u) << int(r.code);
  }
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(FirstCodes(2), (std::vector<int>{MCS_CONNECT, MCS_IDENTIFY}));
}

TEST_F(Connect, UsbReadErrorsAreShownEveryTimeAndTheStatusLabelFollowsTheDevice) {
  Start(Medium::Hid);
  auto* status = main->Find<QLabel>("lbStatus");
  EXPECT_EQ(status->text(), "Detect HID");
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  notes.texts.clear();
  for (int i = 1; i <= 3; ++i) {
    hid->injectReadError("Input/output error");
    DSP_WAIT_FOR(notes.texts.size() == i, 20000);
  }
  EXPECT_EQ(notes.texts, QStringList(3, "READ ERROR: Input/output error"));
  EXPECT_EQ(main->FConnected, 1) << "the connection goes on";
  hid->unplug();
  DSP_WAIT_FOR(status->text() == "OffLine", 20000);
  EXPECT_EQ(notes.texts.size(), 3) << "an unplug is not a read error";
  hid->plug();
  DSP_WAIT_FOR(status->text() == "Detect HID", 20000);
}

TEST_F(Connect, ClosingALinkWhoseUsbWriteBlocksNeverHoldsTheWindow) {
  platform::timings().workerStopWaitMs = 200;
  Start(Medium::Hid);
  auto* button = main->Find<QAbstractButton>("rzbMenuLink");
  DSP_WAIT_FOR(main->FConnected == 1 && button->isEnabled(), 10000);  // the upload is done
  DSP_WAIT_FOR(!scan->isVisible(), 20000);
  // The link events as the window's handler gets them.
  std::vector<int> events;
  LinkDispatcherQt* d = main->Dispatcher();
  const auto handler = d->onLinkEvent;
  d->onLinkEvent = [&events, handler](int code, std::uint8_t param) {
    events.push_back(code);
    handler(code, param);
  };
  hid->setWritesBlocked(true);
  main->SendCommand(CM_MCS_CMD(1, MCS_POLL), true);
  DSP_WAIT_FOR(hid->blockedWrites() == 1, 20000);

  // Should closing the link wait for the write, a watchdog frees it so the
  // test ends (and fails).
  std::mutex m;
  std::condition_variable cv;
  bool closed = false, freedByWatchdog = false;
  std::thread watchdog([&] {
    std::unique_lock l(m);
    if (!cv.wait_for(l, std::chrono::seconds(10), [&] { return closed; })) {
      freedByWatchdog = true;
      hid->setWritesBlocked(false);
    }
  });
  button->click();  // connected: disconnect
  const bool offline = QTest::qWaitFor([&] { return main->OpenLink() == nullptr; }, 15000);
  {
    std::lock_guard g(m);
    closed = true;
  }
  cv.notify_all();
  watchdog.join();
  EXPECT_TRUE(offline);
  EXPECT_FALSE(freedByWatchdog) << "the window waited for the blocked write";
  DSP_WAIT_FOR(std::count(events.begin(), events.end(), int{kLinkStopTimeout}) == 1, 20000);
  EXPECT_EQ(ShowIp(), "Disconnected");
  EXPECT_EQ(ButtonText(), "OffLine");

  // The write ends; the worker left behind ends with it. A new connection
  // works.
  hid->setWritesBlocked(false);
  em.device().clearLog();
  button->click();
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(FirstCodes(4) == kHandshake, 20000);
  d->onLinkEvent = handler;
}

TEST_F(Connect, IdentificationFailuresShowTheMessageDisconnectAndGoOffline) {
  struct Case {
    const char* ident;
    const char* message;
  };
  for (const Case& c : {Case{"KT-41X V012", "Unit's Type Error !!"},
                        Case{"KT-41R V013 EMU", "Unit's Version Error !!"},
                        Case{"KT-41R", "Unit's Version Error !!"}, Case{"", "Unit's Type Error !!"}}) {
    SCOPED_TRACE(c.ident);
    em.device().clearLog();
    em.device().setIdentText(c.ident);
    Start(Medium::Tcp);
    TfmInformation* info = forms->fmInformation;
    DSP_WAIT_FOR(info->isVisible(), 20000);
    EXPECT_EQ(info->lbMessage->text(), c.message);
    EXPECT_EQ(main->FDeviceOnline, 0);
    EXPECT_EQ(main->FConnected, 0);
    DSP_WAIT_FOR(Received(MCS_DISCONNECT), 20000);
    EXPECT_FALSE(Received(MCS_LOCK_STATUS));
    // The link stays until the message is closed, then goes after the
    // disconnect delay.
    EXPECT_NE(main->OpenLink(), nullptr);
    EXPECT_FALSE(main->Find<QTimer>("tmDisconnect")->isActive());
    info->btnOK->click();
    EXPECT_TRUE(main->Find<QTimer>("tmDisconnect")->isActive());
    EXPECT_EQ(main->Find<QTimer>("tmDisconnect")->interval(), platform::timings().disconnectCloseMs);
    DSP_WAIT_FOR(main->OpenLink() == nullptr, 20000);
    EXPECT_EQ(ShowIp(), "Disconnected");
    EXPECT_EQ(ButtonText(), "OffLine");
    EXPECT_TRUE(main->Find<QWidget>("rzbMenuLink")->isEnabled());
    EXPECT_FALSE(scan->isVisible());
    forms.reset();
  }
}

TEST_F(Connect, LockedDeviceWrongThenRightPassword) {
  em.device().setLocked(true);
  em.device().setLockModeAvailable(true);
  Start(Medium::Tcp);
  TfmLockPassWord* lock = forms->fmLockPassWord;
  DSP_WAIT_FOR(lock->isVisible(), 20000);
  EXPECT_EQ(main->FAckState, 8);
  EXPECT_TRUE(main->Find<QAction>("LockMode")->isVisible());
  EXPECT_FALSE(Received(MCS_PRESET_TABLE));

  // A second lock status while the prompt is up does not show it again: the
  // typed text stays.
  lock->edName->setText("12");
  TMessage m;
  m.Msg = WM_CMD_RECEIVED;
  m.Frame = linktest::reply(MCS_LOCK_STATUS, {0, 0, 0, 0, 0, 1, 1, 0});
  main->Dispatch(m);
  QTest::qWait(150);
  EXPECT_EQ(lock->edName->text(), "12");

  lock->edName->setText("1234");
  lock->btnOK->click();
  DSP_WAIT_FOR(notes.texts.value(0) == QString("Password Error!!"), 20000);
  EXPECT_TRUE(lock->isVisible());
  EXPECT_FALSE(Received(MCS_PRESET_TABLE));

  lock->edName->setText("5093");
  lock->btnOK->click();
  DSP_WAIT_FOR(!lock->isVisible(), 20000);
  DSP_WAIT_FOR(Received(MCS_PRESET_TABLE), 20000);
  EXPECT_EQ(main->FConnected, 1);
  EXPECT_NE(main->OpenLink(), nullptr);
}

TEST_F(Connect, LockedDeviceThatGivesNoVerdictTimesOutAndDisconnects) {
  // One device acknowledges the password frame without a verdict, the other
  // stays mute (its link then gives up as well).
  for (bool mute : {false, true}) {
    SCOPED_TRACE(mute ? "mute" : "no verdict");
    if (!mute) HoldDisconnectDelay();
    else platform::timings().disconnectCloseMs = 30;
    em.device().clearLog();
    em.device().setLocked(true);
    em.device().setHandler(MCS_PASS_SUBMIT, [mute](emu::DeviceState&, const LCmd&, std::uint32_t*) {
      return mute ? std::vector<LCmd>{} : std::vector<LCmd>{LCmd(0, MCS_ACK)};
    });
    notes.texts.clear();
    Start(Medium::Tcp);
    TfmLockPassWord* lock = forms->fmLockPassWord;
    DSP_WAIT_FOR(lock->isVisible(), 20000);
    lock->edName->setText("5093");
    lock->btnOK->click();
    DSP_WAIT_FOR(notes.texts.contains("Check Time Out!"), 20000);
    DSP_WAIT_FOR(!lock->isVisible(), 20000);
    if (!mute) {
      DSP_WAIT_FOR(Received(MCS_DISCONNECT), 20000);
      DSP_WAIT_FOR(EndDisconnectDelay(), 20000);
    }
    DSP_WAIT_FOR(main->OpenLink() == nullptr, 20000);
    EXPECT_EQ(main->FConnected, 0);
    EXPECT_EQ(main->FDeviceOnline, 0);
    EXPECT_FALSE(Received(MCS_PRESET_TABLE));
    forms.reset();
  }
}

// No verdict: "Check Time Out!" shows over the prompt, which stays open under
// it; only once the user has closed the message does the prompt act as
// Cancel: the disconnect, then offline.
TEST_F(Connect, UnlockTimeOutShowsTheMessageBeforeItDisconnects) {
  platform::setNotifier(nullptr);  // the program's own message box
  HoldDisconnectDelay();
  em.device().setLocked(true);
  em.device().setHandler(MCS_PASS_SUBMIT, [](emu::DeviceState&, const LCmd&, std::uint32_t*) {
    return std::vector<LCmd>{LCmd(0, MCS_ACK)};
  });
  Start(Medium::Tcp);
  TfmLockPassWord* lock = forms->fmLockPassWord;
  DSP_WAIT_FOR(lock->isVisible(), 20000);
  lock->edName->setText("5093");
  QTest::mouseClick(lock->btnOK, Qt::LeftButton);
  const auto shownBox = []() -> QMessageBox* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
    return nullptr;
  };
  DSP_WAIT_FOR(shownBox(), 20000);
  QMessageBox* box = shownBox();
  EXPECT_EQ(box->text(), "Check Time Out!");
  EXPECT_TRUE(lock->isVisible());
  // On the screen: the message whole, over the prompt, which shows round it.
  const QImage screen = ScreenPicture(lock);
  const QRect boxAt(box->mapToGlobal(QPoint(0, 0)), box->size());
  const QRect lockAt(lock->mapToGlobal(QPoint(0, 0)), lock->size());
  EXPECT_EQ(screen.copy(boxAt), Picture(box));
  const Shown prompt = ShownOutside(screen, Picture(lock), lockAt, boxAt);
  EXPECT_GT(prompt.outside, 0);
  EXPECT_EQ(prompt.same, prompt.outside) << "the prompt is not on the screen round the message";
  // Everything sent so far is answered, and none of it gave the device up.
  DSP_WAIT_FOR(main->OpenLink() && !main->OpenLink()->Busy() && main->OpenLink()->QueueLength() == 0, 20000);
  EXPECT_FALSE(Received(MCS_DISCONNECT));
  EXPECT_FALSE(main->Find<QTimer>("tmDisconnect")->isActive());
  EXPECT_EQ(main->FConnected, 1);

  const QImage lockPicture = Picture(lock);
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_FALSE(lock->isVisible());
  EXPECT_NE(ScreenPicture(main).copy(lockAt), lockPicture) << "the prompt is still on the screen";
  DSP_WAIT_FOR(Received(MCS_DISCONNECT), 20000);
  DSP_WAIT_FOR(EndDisconnectDelay(), 20000);
  DSP_WAIT_FOR(main->OpenLink() == nullptr, 20000);
  EXPECT_EQ(main->FConnected, 0);
  EXPECT_EQ(ButtonText(), "OffLine");
  EXPECT_FALSE(Received(MCS_PRESET_TABLE));
}

TEST_F(Connect, LockMenusReachTheDeviceAndLockingGoesOffline) {
  em.device().setLockModeAvailable(true);
  HoldDisconnectDelay();
  Start(Medium::Tcp);
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(Received(MCS_PRESET_TABLE), 20000);
  DSP_WAIT_FOR(!scan->isVisible(), 20000);
  ASSERT_TRUE(main->Find<QAction>("LockMode")->isVisible());

  // Lock mode, One Time: the fixed password with mode 0; the item goes.
  main->Find<QAction>("LockMode")->trigger();
  DSP_WAIT_FOR(forms->fmLockMode->isVisible(), 20000);
  forms->fmLockMode->btnOneTime->click();
  DSP_WAIT_FOR(Received(MCS_SET_LOCK), 20000);
  EXPECT_FALSE(main->Find<QAction>("LockMode")->isVisible());

  // Lock, Unit: the password with mode 1, the disconnect, then offline.
  em.device().clearLog();
  main->Find<QAction>("Unit")->trigger();
  DSP_WAIT_FOR(forms->fmLockSetup->isVisible(), 20000);
  EXPECT_EQ(forms->fmLockSetup->edName->text(), "5093");
  forms->fmLockSetup->btnOK->click();
  // The lock and the disconnect go out while the link waits.
  DSP_WAIT_FOR(Received(MCS_DISCONNECT), 20000);
  DSP_WAIT_FOR(!forms->fmLockSetup->isVisible(), 20000);
  EXPECT_NE(main->OpenLink(), nullptr);
  DSP_WAIT_FOR(EndDisconnectDelay(), 20000);
  DSP_WAIT_FOR(main->OpenLink() == nullptr, 20000);
  // The lock command, then the disconnect (the upload's requests may come
  // between them).
  std::vector<emu::FrameRecord> in = em.device().received();
  auto lock = std::find_if(in.begin(), in.end(), [](const emu::FrameRecord& r) { return r.code == MCS_SET_LOCK; });
  ASSERT_NE(lock, in.end());
  EXPECT_EQ(ByteSeq(lock->bytes.begin() + 6, lock->bytes.begin() + 11), (ByteSeq{'5', '0', '9', '3', 1}));
  EXPECT_NE(std::find_if(lock, in.end(), [](const emu::FrameRecord& r) { return r.code == MCS_DISCONNECT; }),
            in.end());
  EXPECT_EQ(ShowIp(), "Disconnected");
  EXPECT_EQ(main->FConnected, 0);
  bool locked = false;
  em.device().withState([&](emu::DeviceState& st) { locked = st.locked; });
  EXPECT_TRUE(locked);
}

TEST_F(Connect, HangUpReportsTheBrokenLinkResetsTheTransferAndARescanConnects) {
  Start(Medium::Hid);
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(!scan->isVisible(), 20000);
  // A transfer is running when the device goes.
  TfmProcess* process = forms->fmProcess;
  main->FAckState = 2;
  main->FOperation = 12;
  main->FPresetUploadMode = 1;
  process->show();
  main->setEnabled(false);
  main->Find<QTimer>("tmPresetLoadCount")->start();

  em.device().hangUp();
  DSP_WAIT_FOR(scan->isVisible(), 20000);
  DSP_WAIT_FOR(scan->lblScan->text() == QString("Link Broken"), 20000);
  EXPECT_TRUE(scan->btnOK->isEnabled());
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_EQ(main->FConnected, 0);
  EXPECT_EQ(main->FDeviceOnline, 0);
  EXPECT_EQ(main->FAckState, 0);
  EXPECT_EQ(main->FOperation, 0);
  EXPECT_EQ(main->FPresetUploadMode, 0);
  EXPECT_FALSE(process->isVisible());
  EXPECT_TRUE(main->isEnabled());
  EXPECT_FALSE(main->Find<QTimer>("tmPresetLoadCount")->isActive());

  hid->plug();
  DSP_WAIT_FOR(main->HasHidDevice(), 20000);
  em.device().clearLog();
  scan->btnOK->click();
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(FirstCodes(4) == kHandshake, 20000);
  DSP_WAIT_FOR(!scan->isVisible(), 20000);
}

// The start timer and the hidden Connect > Connected item run the connect
// button's handler even while the button is disabled (the button disables
// itself until the device state is read).
TEST_F(Connect, StartTimerAndConnectedItemRunTheHandlerWhileTheButtonIsDisabled) {
  auto& t = platform::timings();
  t.handshakeReplyMs = 60000;
  t.identifiedReplyMs = 60000;
  t.scanWatchdogMs = 60000;
  em.device().setHold(true);
  Start(Medium::Tcp);
  auto* button = main->Find<QWidget>("rzbMenuLink");
  button->setEnabled(false);  // before the start timer fires
  DSP_WAIT_FOR(em.device().heldCount() > 0, 5000);
  EXPECT_TRUE(Received(MCS_CONNECT));
  // Identified; the lock status stays unanswered, the button disabled.
  while (main->FConnected == 0) {
    DSP_WAIT_FOR(em.device().heldCount() > 0 || main->FConnected == 1, 5000);
    em.device().releaseHeld(1);
    DSP_WAIT_FOR(main->FConnected == 1 || em.device().heldCount() > 0, 5000);
  }
  DSP_WAIT_FOR(Received(MCS_LOCK_STATUS), 5000);
  ASSERT_FALSE(button->isEnabled());
  main->Find<QAction>("Connected")->trigger();
  EXPECT_EQ(main->Find<QAction>("Connect")->text(), "Connect");
  DSP_WAIT_FOR(main->OpenLink() == nullptr, 5000);
  EXPECT_EQ(main->FConnected, 0);
  EXPECT_EQ(ShowIp(), "Disconnected");
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(Connect, LinkLostBeforeIdentificationLeavesTheWindowOffline) {
  // The device answers the connect command, then goes before it identifies.
  em.device().setHold(true);
  Start(Medium::Hid);
  DSP_WAIT_FOR(em.device().heldCount() > 0, 20000);
  em.device().setHangUpOnNextCommand(true);
  em.device().setHold(false);
  em.device().releaseHeld();
  DSP_WAIT_FOR(Received(MCS_IDENTIFY), 20000);
  DSP_WAIT_FOR(scan->isVisible() && scan->lblScan->text() == QString("Link Broken"), 20000);
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_EQ(main->FConnected, 0);
  EXPECT_EQ(main->FDeviceOnline, 0);
  // Offline, a recall neither waits for an answer nor shows its progress.
  main->RecallPreset(3);
  EXPECT_EQ(main->FAckState, 0);
  EXPECT_FALSE(forms->fmProcess->isVisible());
}

TEST_F(Connect, LostTcpLinkShowsTheScanAgain) {
  Start(Medium::Tcp);
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(Received(MCS_PRESET_TABLE), 20000);
  DSP_WAIT_FOR(!scan->isVisible(), 20000);
  em.device().setDropAll(true);
  // Any command now goes unanswered: the link gives up after its retries.
  main->SendCommand(CM_MCS_CMD(1, MCS_POLL), true);
  DSP_WAIT_FOR(scan->isVisible(), 20000);
  DSP_WAIT_FOR(scan->lblScan->text() == QString("Link Broken"), 20000);
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_EQ(ShowIp(), "Disconnected");
  em.device().setDropAll(false);
  em.device().clearLog();
  scan->btnOK->click();
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(FirstCodes(4) == kHandshake, 20000);
}

TEST_F(Connect, AnotherDeviceIdIsSkippedUntilTheIdIsSet) {
  em.device().setDeviceId(2);
  platform::timings().scanWatchdogMs = 1500;
  Start(Medium::Tcp);
  DSP_WAIT_FOR(scan->btnOK->isEnabled() && scan->isVisible(), 20000);
  DSP_WAIT_FOR(scan->lblScan->text() == QString("No Device found."), 20000);
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_EQ(main->FConnected, 0);
  // The scan ended on its watchdog, which says nothing of the connect's
  // arrival: wait for it.
  DSP_WAIT_FOR(!Codes().empty(), 20000);
  EXPECT_EQ(FirstCodes(1), std::vector<int>{MCS_CONNECT});
  EXPECT_FALSE(Received(MCS_IDENTIFY));

  scan->btnId->click();
  TfmNetworkSetup* setup = forms->fmNetworkSetup;
  DSP_WAIT_FOR(setup->isVisible(), 20000);
  EXPECT_EQ(setup->edIp1->text(), "127");
  setup->edId->setText("2");
  setup->bnSet->click();
  DSP_WAIT_FOR(!setup->isVisible(), 20000);
  EXPECT_EQ(main->FDeviceId, 2);
  EXPECT_EQ(main->Find<QLabel>("lbShowIdNumber")->text(), "ID : 2");

  em.device().clearLog();
  scan->btnOK->click();
  DSP_WAIT_FOR(main->FConnected == 1, 20000);
  DSP_WAIT_FOR(FirstCodes(4) == kHandshake, 20000);
  for (const emu::FrameRecord& r : em.device().received()) EXPECT_EQ(r.bytes.at(3), 2);
}

TEST_F(Connect, DemoDuringAScanStopsItAndClosesTheCandidate) {
  // A port that cannot be opened enables the buttons while the scan goes on;
  // the pseudo-terminal would be next.
  ASSERT_TRUE(em.startPty());
  platform::timings().scanWatchdogSerialMs = 1500;
  platform::endpoints().serialPorts = [p = em.ptyPath()] {
    return std::vector<std::string>{"/nonexistent/ttyS0", p};
  };
  Build();
  DSP_WAIT_FOR(scan->lblScan->text() == "Link Broken", 20000);
  EXPECT_TRUE(scan->btnExit->isEnabled());
  scan->btnExit->click();
  EXPECT_FALSE(scan->isVisible());
  EXPECT_TRUE(main->Find<QWidget>("rzbMenuLink")->isEnabled());
  QTest::qWait(platform::timings().scanWatchdogSerialMs + 300);
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_EQ(em.device().commandCount(), 0u);
  EXPECT_FALSE(scan->isVisible());
}

TEST_F(Connect, SerialPortsAreTriedInPortNumberOrder) {
  platform::endpoints().serialPorts = [] { return std::vector<std::string>{"COM12", "COM3", "COM7"}; };
  Build();
  DSP_WAIT_FOR(scan->cbCOM->count() == 3, 20000);
  EXPECT_EQ(scan->cbCOM->itemText(0), "COM3");
  EXPECT_EQ(scan->cbCOM->itemText(1), "COM7");
  EXPECT_EQ(scan->cbCOM->itemText(2), "COM12");
  EXPECT_EQ(scan->lblDeviceID->text(), "1/3");
  EXPECT_EQ(scan->lblScan->text(), main->LangText("SID_SCAN") + "COM3 ......");
  EXPECT_EQ(main->FPortName, "COM3");
  EXPECT_EQ(TfmNetwork::PortNumber("/dev/ttyUSB10"), 10);
  EXPECT_EQ(TfmNetwork::PortNumber("/dev/pts/x"), 0);
  EXPECT_EQ(TfmNetwork::PortNumber("COM99999999999999"), 999999999);
}

// ---- the reply dispatcher's table, without a link ------------------------------

// A reply from device `from`.
ByteSeq Reply(std::uint8_t from, std::uint8_t code, ByteSeq payload = {}) {
  return linktest::reply(code, std::move(payload), from);
}

class Dispatcher : public Connect {
 protected:
  void SetUp() override {
    Connect::SetUp();
    Build();
    main->Find<QTimer>("tmStartConnect")->stop();
  }
  void Deliver(const ByteSeq& frame) {
    TMessage m;
    m.Msg = WM_CMD_RECEIVED;
    m.Frame = frame;
    main->Dispatch(m);
  }
  void LinkEvent(int code) {
    TMessage m;
    m.Msg = WM_LINK_EVENT;
    m.WParam = code;
    main->Dispatch(m);
  }
  QTimer* ComScan() { return main->Find<QTimer>("tmComScan"); }
};

TEST_F(Dispatcher, ForeignAndDamagedRepliesStartComScanAndAreNotHandled) {
  ByteSeq damaged = Reply(1, MCS_CONNECT);
  damaged[damaged.size() - 2] = 0x04;  // trailer 10 04
  const std::vector<std::pair<const char*, ByteSeq>> cases{
      {"connect from 2", Reply(2, MCS_CONNECT)},
      {"ack from 2", Reply(2, MCS_ACK)},
      {"damaged trailer", damaged},
      {"address 0", Reply(0, MCS_CONNECT)},
  };
  for (const auto& [name, f] : cases) {
    SCOPED_TRACE(name);
    ComScan()->stop();
    main->FAckState = 8;
    main->FLinkOpening = 1;
    Deliver(f);
    EXPECT_TRUE(ComScan()->isActive());
    EXPECT_EQ(main->FDeviceOnline, 0);
    EXPECT_EQ(main->FLinkOpening, 1);
    EXPECT_EQ(main->FAckState, 8);
  }
  main->FLinkOpening = 0;
  main->FAckState = 0;
}

TEST_F(Dispatcher, AckStates) {
  TfmProcess* process = forms->fmProcess;
  struct Case {
    int state, operation, next;
    int barBefore, barAfter;  // -1: not looked at
  };
  const Case cases[] = {
      {0, 14, 0, 3, 4},  {0, 12, 0, 3, 4},  {0, 0, 0, 3, 3},  {8, 0, 0, -1, -1},
      {2, 0, 9, 0, 1},   {9, 0, 0, 0, 100}, {3, 0, 0, -1, -1}, {6, 0, 0, -1, -1},
      {4, 0, 0, -1, -1}, {10, 0, 5, 7, 0},  {5, 0, 0, -1, -1}, {1, 0, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " op " << c.operation);
    main->FAckState = c.state;
    main->FOperation = c.operation;
    process->ProgressBar->setRange(0, 100);
    if (c.barBefore >= 0) process->ProgressBar->setValue(c.barBefore);
    main->Find<QTimer>("tmInLevelDet")->stop();
    Deliver(Reply(1, MCS_ACK));
    EXPECT_EQ(main->FAckState, c.next);
    if (c.barAfter >= 0) {
      EXPECT_EQ(process->ProgressBar->value(), c.barAfter);
    }
    EXPECT_EQ(main->Find<QTimer>("tmInLevelDet")->isActive(), c.state == 9);
  }
  EXPECT_EQ(process->ProgressBar->maximum(), 1261);  // the last case: FIR pages follow
  main->FOperation = 0;
}

TEST_F(Dispatcher, ShortAndEdgeReplies) {
  // A lock status without payload reads as unlocked, no lock mode.
  main->Find<QAction>("LockMode")->setVisible(true);
  Deliver(Reply(1, MCS_LOCK_STATUS));
  EXPECT_EQ(main->FAckState, 0);
  EXPECT_FALSE(main->Find<QAction>("LockMode")->isVisible());
  // A lock status that stops before byte 6 but says locked.
  Deliver(Reply(1, MCS_LOCK_STATUS, {0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(main->FAckState, 8);
  main->FAckState = 0;
  main->Find<QTimer>("tmLockPrompt")->stop();
  // An unlock verdict with its verdict byte missing reads as "wrong".
  forms->fmLockPassWord->SetResult(255);
  Deliver(Reply(1, MCS_PASS_SUBMIT, {0}));
  EXPECT_EQ(forms->fmLockPassWord->Verdict(), 0);
  // Operation done while nothing runs: nothing.
  forms->fmProcess->ProgressBar->setRange(0, 10);
  forms->fmProcess->ProgressBar->setValue(3);
  Deliver(Reply(1, MCS_OPERATION_DONE, {1}));
  EXPECT_EQ(forms->fmProcess->ProgressBar->value(), 3);
  // Codes outside the table.
  Deliver(Reply(1, 0x02));
  Deliver(Reply(1, 0x77, {1, 2, 3}));
  EXPECT_FALSE(ComScan()->isActive());
  // SetDeviceId outside 1..254 changes nothing.
  for (int id : {0, 255, -1, 1000}) {
    main->SetDeviceId(id);
    EXPECT_EQ(main->FDeviceId, 1);
  }
  EXPECT_EQ(main->Find<QLabel>("lbShowIdNumber")->text(), "ID : 1");
  // No link: sends and setters do nothing.
  main->SendCommand(CM_MCS_CMD(1, MCS_POLL), true);
  main->SetLinkTimeout(10);
  main->SetKeepAlivePaused(true);
}

TEST_F(Dispatcher, LinkErrorWhileNeitherOpeningNorOnlineDoesNothing) {
  for (int code : {kLinkNoReply, kLinkWaitFailed, kLinkUnexpectedWait}) {
    LinkEvent(code);
    QTest::qWait(50);
    EXPECT_FALSE(scan->isVisible());
    EXPECT_FALSE(scan->tmConnect->isActive());
    EXPECT_EQ(main->FDeviceOnline, 0);
  }
}

}  // namespace
