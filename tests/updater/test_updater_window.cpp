// The updater's window end to end against the emulator's update side: whole
// runs, the identification checks, the failures of the programming exchange,
// lost replies, unplugs, a second device and the images' checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/updater/updater_rig.h"
#include "updater/FHidData.h"

namespace {

using namespace updtest;
using namespace upd;
using ::testing::ElementsAreArray;
using Bytes = std::vector<std::uint8_t>;
using LCmdEditor = ::LCmd;  // the emulator's handlers speak the device's command object

// Runs until the window shows a running device with Start enabled.
void waitReady(Rig& r) {
  UPD_WAIT_FOR(r.panel1() == kDetectRunHid && r.w->btnStartProgram->isEnabled(), 5000);
}

std::vector<std::string> repeat(const std::string& token, std::size_t n) { return std::vector<std::string>(n, token); }

TEST(UpdaterRun, WholeRunProgramsBothImagesInTheExchangesOrder) {
  BoxRecorder boxes;
  Rig r;
  const HexImage hex = smallImage(200);  // start packet 48 bytes, then 56, 56, 40
  const auto words = dspWords();
  r.start(fastTimings(), images(hex, words));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);

  EXPECT_EQ(r.side->flash(), hex.bytes);
  const Bytes store = r.side->dspStore();
  ASSERT_EQ(store.size(), 813u * 32);  // blocks 0 to 812: the last one past the image
  EXPECT_EQ(Bytes(store.begin(), store.begin() + 26004), dspImage(words));
  EXPECT_TRUE(std::all_of(store.begin() + 26004, store.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(r.side->loaderFaults(), 0u);
  EXPECT_EQ(r.em.device().counters().faulty, 0u);
  EXPECT_EQ(r.w->FRunStep, 0);
  EXPECT_FALSE(r.w->FMcuProgramming);
  EXPECT_EQ(r.w->pbProgress->value(), 0);
  EXPECT_FALSE(r.w->sbStatus->Red());
  EXPECT_EQ(r.w->sbStatus->Panel(0), kDisconnect);
  // The MCU reset waits until the box is closed.
  qtpump::pumpFor(20);
  EXPECT_EQ(r.count("F04"), 0u);
  EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
  boxes.close(boxes.boxes.size() - 1);
  UPD_WAIT_FOR(r.count("F04") == 1 && r.w->btnStartProgram->isEnabled() && r.panel1() == kDetectRunHid, 5000);

  std::vector<std::string> expected{"F10", "F13",                       // identification
                                    "F10", "F08", "S0904",              // restart into the loader
                                    "R80", "R81", "R82", "R83", "R84", "R81", "R85"};
  const auto data = repeat("R00", 3);
  expected.insert(expected.end(), data.begin(), data.end());
  for (const char* t : {"R86", "S0821", "F10"}) expected.emplace_back(t);  // the loader starts the new firmware
  const auto blocks = repeat("F53", 813);
  expected.insert(expected.end(), blocks.begin(), blocks.end());
  for (const char* t : {"F12", "F04", "S0821"}) expected.emplace_back(t);  // final poll, restart
  EXPECT_EQ(r.wire(), expected);
  ASSERT_EQ(boxes.boxes.size(), 1u);
}

// The device may come back with its new firmware before the wait for its
// restart is over: the wait's end must not close the DSP download's link.
TEST(UpdaterRun, ADeviceThatRestartsBeforeTheWaitEndsStillGetsItsDspProgram) {
  BoxRecorder boxes;
  Rig r;
  UpdateTimings t = fastTimings();
  t.waitDisconnectMs = 600;
  r.start(t, images(smallImage(200), dspWords()));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);
  qtpump::pumpFor(t.waitDisconnectMs + 100);  // the wait is over
  EXPECT_EQ(r.side->dspStore().size(), 813u * 32);
  boxes.close(boxes.boxes.size() - 1);
  UPD_WAIT_FOR(r.count("F04") == 1, 5000);  // the link is still there for the reset
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(UpdaterRun, ADeviceAlreadyInItsLoaderIsProgrammedAfterTheWait) {
  BoxRecorder boxes;
  Rig r;
  r.hid->setProductId(emu::UpdateSide::kLoaderProduct);
  UpdateTimings t = fastTimings();
  t.autoUpdateMs = 30;
  const HexImage hex = smallImage(100);
  r.start(t, images(hex));
  UPD_WAIT_FOR(r.panel1() == kDetectUpdateHid && r.w->btnStartProgram->isEnabled(), 5000);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);
  const auto wire = r.wire();
  ASSERT_GE(wire.size(), 3u);
  EXPECT_EQ(wire[0], "R80");  // nothing framed before: the loader is programmed without identification
  EXPECT_EQ(r.side->flash(), hex.bytes);
}

// A real-shaped image end to end: 66,732 bytes in 1,191 data packets (the
// last of 44 bytes) after the start packet's 48.
TEST(UpdaterRun, RealShapedImageGoesOutWhole) {
  BoxRecorder boxes;
  Rig r;
  r.side->setLoaderReplyDelay(1ms);
  UpdateTimings t = fastTimings();
  t.pacing = {1, 1, 1};
  const HexImage hex = realShapedImage();
  r.start(t, images(hex));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.side->loaderPackets(0x85) == 1, 5000);
  EXPECT_EQ(r.w->FImageLength, 66732);
  EXPECT_EQ(r.w->pbProgress->maximum(), 1192);
  // A packet out of turn (past 255 packets, the numbers need more than a
  // byte) is ignored by the loader: the run would never come back.
  UPD_WAIT_FOR(boxes.shown(kProgramOk) || r.side->loaderFaults() > 0, 60000);
  EXPECT_EQ(r.side->loaderFaults(), 0u);
  EXPECT_EQ(r.side->loaderPackets(0x00), 1191u);
  EXPECT_EQ(r.side->loaderPackets(0x86), 1u);
  EXPECT_EQ(r.side->flash(), hex.bytes);
  for (const auto& e : r.side->log()) {
    if (e.kind == emu::UpdateSide::Kind::Raw && e.code == 0x85) {
      EXPECT_THAT(Bytes(e.bytes.begin() + 8, e.bytes.begin() + 16),
                  ElementsAreArray({0, 0, 0, 0, 0xAC, 0x04, 0x01, 0x00}));
    }
  }
}

// At the program's own timings the loader's answers are taken: it answers
// each packet once its work is done (the flash erased at the start packet,
// each data packet's bytes written), which is never before the window's
// pacing (20 ms, 1 s after the start packet) has run out. The connect, the
// commands, the start packet and the first data packets go through.
TEST(UpdaterRun, TheLoaderIsAnsweredAtTheProgramsOwnTimings) {
  BoxRecorder boxes;
  Rig r;
  r.side.reset();
  r.side = std::make_unique<emu::UpdateSide>(r.em, *r.hid);  // the loader's own times
  const HexImage hex = smallImage(600);  // the start packet's 48 bytes, then ten data packets
  r.start(UpdateTimings{}, images(hex));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.side->loaderPackets(0x00) >= 4 || !boxes.boxes.empty(), 30000);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(r.side->loaderFaults(), 0u);
  EXPECT_EQ(r.w->FUpdateState, usProgramData);
  const std::vector<std::string> exchange{"R80", "R81", "R82", "R83", "R84", "R81", "R85", "R00", "R00", "R00", "R00"};
  const auto wire = r.wire();
  ASSERT_GE(wire.size(), exchange.size());
  EXPECT_EQ(std::vector<std::string>(wire.end() - static_cast<std::ptrdiff_t>(exchange.size()), wire.end()), exchange);
  const std::size_t written = 48 + 3 * 56;  // the start packet's and three data packets'
  const Bytes flash = r.side->flash();
  EXPECT_EQ(Bytes(flash.begin(), flash.begin() + written), Bytes(hex.bytes.begin(), hex.bytes.begin() + written));
}

// A second update in the same session paces the loader's commands as the
// first did: the image position of the finished run does not carry over, so
// a loader that answers its commands sooner than the last packet's wait is
// still heard.
TEST(UpdaterRun, ASecondUpdateInTheSameSessionPacesItsCommandsAsTheFirst) {
  BoxRecorder boxes;
  Rig r;
  emu::UpdateSide::LoaderTimes lt;
  lt.command = lt.erase = lt.write = 5ms;
  lt.finish = 150ms;
  r.side->setLoaderTimes(lt);
  UpdateTimings t = fastTimings();
  t.pacing = {2, 1, 100};  // commands wait 1 ms, the last data packet 100 ms
  const HexImage hex = smallImage(60);
  r.start(t, images(hex));
  for (std::size_t run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(boxes.boxes.size() == run, 20000);
    ASSERT_EQ(boxes.boxes.back().text, kProgramOk);
    EXPECT_EQ(r.side->loaderFaults(), 0u);
    EXPECT_EQ(r.side->flash(), hex.bytes);
    boxes.close(boxes.boxes.size() - 1);
    UPD_WAIT_FOR(r.count("F04") == run, 5000);
  }
}

// A running device that acknowledges the loader restart and leaves a moment
// later also answers the connect sent before it: that answer must not start
// a second identification (and a second restart).
TEST(UpdaterRun, IdentificationRepliesAreIgnoredOnceProgrammingStarted) {
  BoxRecorder boxes;
  Rig r;
  r.side->setRestartAnswer(true, 40ms);
  r.start(fastTimings(), images(smallImage(60)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);
  EXPECT_EQ(r.count("F13"), 1u);
  EXPECT_EQ(r.count("F08"), 1u);
  EXPECT_EQ(r.count("R80"), 1u);
}

// ---- identification ---------------------------------------------------------------

TEST(UpdaterIdent, FailuresDisconnectAndNeverRestartTheDevice) {
  struct Case {
    const char* name;
    std::string ident;           // identification text
    std::optional<Bytes> connect;  // the connect reply's payload, when not '1'
    const char* message;
  };
  const Case cases[] = {
      {"too new", "KT-41R V013", std::nullopt, kTooNewVersion},
      {"too old", "KT-41R V010", std::nullopt, kTooOldVersion},
      {"another model", "KT-42R V012", std::nullopt, kInvalidUnitType},
      {"short text", "KT-41R", std::nullopt, kTooOldVersion},
      {"connect without '1'", "KT-41R V012", Bytes{'0'}, kInvalidUnitType},
      {"connect with an empty payload", "KT-41R V012", Bytes{}, kInvalidUnitType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    Rig r;
    r.em.device().setIdentText(c.ident);
    if (c.connect) {
      const Bytes payload = *c.connect;
      r.em.device().setHandler(0x10, [payload](emu::DeviceState&, const LCmdEditor&, std::uint32_t*) {
        LCmdEditor reply(0, 0x10);
        reply.Payload() = payload;
        return std::vector<LCmdEditor>{reply};
      });
    }
    r.start(fastTimings(), images(smallImage(60)));
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(!boxes.boxes.empty(), 5000);
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(boxes.boxes[0].kind, "information");
    UPD_WAIT_FOR(r.count("F11") == 1, 5000);  // the disconnect
    EXPECT_EQ(r.count("F13"), c.connect ? 0u : 1u);
    EXPECT_EQ(r.count("F08"), 0u);
    // Start comes back, and the link goes, once the box is closed.
    qtpump::pumpFor(20);
    EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
    EXPECT_TRUE(r.w->FUsbLink != nullptr);
    boxes.close(0);
    EXPECT_TRUE(r.w->FVersionError);
    EXPECT_TRUE(r.w->btnStartProgram->isEnabled());
    UPD_WAIT_FOR(r.w->FUsbLink == nullptr, 5000);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

TEST(UpdaterIdent, AcceptedVersionElevenRestartsIntoTheLoader) {
  BoxRecorder boxes;
  Rig r;
  r.em.device().setIdentText("KT-41R V011");
  r.start(fastTimings(), images(smallImage(60)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.count("R80") == 1, 5000);
  EXPECT_EQ(r.count("F08"), 1u);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(UpdaterIdent, ASilentRunningDeviceGetsNothingAndStartComesBack) {
  BoxRecorder boxes;
  Rig r;
  r.em.device().setDropAll(true);
  UpdateTimings t = fastTimings();
  t.autoUpdateMs = 40;
  r.start(t, images(smallImage(60)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(!boxes.boxes.empty(), 5000);
  EXPECT_EQ(boxes.boxes[0].text, kNoReply);
  EXPECT_TRUE(r.w->btnStartProgram->isEnabled());
  EXPECT_TRUE(r.w->FUsbLink == nullptr);
  EXPECT_FALSE(r.w->FMcuProgramming);
  qtpump::pumpFor(30);
  EXPECT_EQ(r.wire(), std::vector<std::string>{"F10"});
}

TEST(UpdaterIdent, AfterAFailedIdentificationASilentDeviceOnlyGetsStartBack) {
  BoxRecorder boxes;
  Rig r;
  r.em.device().setIdentText("KT-41R V013");
  UpdateTimings t = fastTimings();
  // The start watchdog ends when the test says: the refusal never races it.
  t.autoUpdateMs = 600000;
  r.start(t, images(smallImage(60)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(!boxes.boxes.empty(), 5000);
  // The disconnect's answer taken by its own link: a late one would reach
  // the next run's link as an answer to its connect.
  UPD_WAIT_FOR(r.count("F11") == 1 && r.w->FUsbLink && !r.w->FUsbLink->Busy(), 5000);
  boxes.close(0);
  UPD_WAIT_FOR(r.w->FUsbLink == nullptr, 5000);
  r.em.device().setDropAll(true);
  r.w->btnStartProgram->click();
  EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
  UPD_WAIT_FOR(r.count("F10") == 2, 5000);
  auto* watchdog = r.w->findChild<QTimer*>("tmAutoUpdate");
  ASSERT_TRUE(watchdog && watchdog->isActive());
  watchdog->start(0);
  UPD_WAIT_FOR(r.w->btnStartProgram->isEnabled(), 5000);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(r.count("F08"), 0u);
}

// ---- the programming exchange's failures ---------------------------------------------

TEST(UpdaterIsp, ABadSumStopsTheExchangeWithTheStatesMessage) {
  struct Case {
    std::uint8_t code;
    int nth;
    const char* message;
    bool closes;
    TUpdateState state;
  };
  const Case cases[] = {
      {0x80, 1, "ISP Start Error !!", true, usConnect},
      {0x81, 1, "ISP Sync Error !!", true, usSyncPackage},
      {0x82, 1, "Erase All Error !!", false, usGetFirmwareVersion},
      {0x83, 1, "Get ID Error !!", true, usGetDeviceId},
      {0x84, 1, "Erase All Error !!", false, usReadConfig},
      {0x81, 2, "Erase All Error !!", false, usSyncProgram},
      {0x85, 1, "Program Start Error !!", false, usStartProgram},
      {0x00, 2, "Program Data Error !!", false, usProgramData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" at ") + std::to_string(c.state));
    BoxRecorder boxes;
    Rig r;
    r.side->setLoaderFault(emu::UpdateSide::Fault::BadSum, c.code, c.nth);
    r.start(fastTimings(), images(smallImage(200)));
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(!boxes.boxes.empty(), 10000);
    EXPECT_EQ(boxes.boxes[0].kind, "error");
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    const std::size_t packets = r.side->log().size();
    qtpump::pumpFor(40);
    EXPECT_EQ(r.side->log().size(), packets) << "nothing is sent after the bad reply";
    if (c.closes) {
      EXPECT_TRUE(r.w->FUsbLink == nullptr);
      EXPECT_EQ(r.w->FUpdateState, usIdle);
    } else {
      EXPECT_TRUE(r.w->FUsbLink != nullptr);
      EXPECT_EQ(r.w->FUpdateState, c.state);
    }
    EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
    EXPECT_TRUE(r.w->FMcuProgramming);
    EXPECT_EQ(r.w->FRunStep, 3);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

// Every awaited reply has a watchdog: a lost one ends the run with a message
// and leaves the window ready for the next run.
TEST(UpdaterIsp, LostRepliesEndTheRunInsteadOfStalling) {
  struct Case {
    const char* name;
    std::function<void(Rig&, UpdateTimings&)> arrange;
    const char* panel;  // the device the window then holds
  };
  const Case cases[] = {
      {"identification",
       [](Rig& r, UpdateTimings&) {
         r.em.device().setHandler(0x13, [](emu::DeviceState&, const LCmdEditor&, std::uint32_t*) {
           return std::vector<LCmdEditor>{};
         });
       },
       kDetectRunHid},
      {"a loader reply",
       [](Rig& r, UpdateTimings&) { r.side->setLoaderFault(emu::UpdateSide::Fault::Drop, 0x00, 2); },
       kDetectUpdateHid},
      {"an early loader reply",
       [](Rig& r, UpdateTimings& t) {
         // The first packet's reply comes at once, long before its pacing
         // runs out: it is dropped, and nothing else comes.
         t.pacing.dataMs = 400;
         r.side->setLoaderFault(emu::UpdateSide::Fault::Early, 0x80, 1);
       },
       kDetectUpdateHid},
      {"a DSP acknowledgement", [](Rig& r, UpdateTimings&) { r.side->setDropDspAck(5); }, kDetectRunHid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    Rig r;
    UpdateTimings t = fastTimings();
    t.identifyWatchdogMs = t.ispWatchdogMs = t.dspWatchdogMs = 150;
    c.arrange(r, t);
    r.start(t, images(smallImage(200)));
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(!boxes.boxes.empty(), 10000);
    EXPECT_EQ(boxes.boxes[0].text, kNoReply);
    EXPECT_TRUE(r.w->FUsbLink == nullptr);
    EXPECT_EQ(r.panel1(), c.panel);
    EXPECT_TRUE(r.w->btnStartProgram->isEnabled());
    EXPECT_EQ(r.w->FRunStep, 0);
    EXPECT_FALSE(r.w->FMcuProgramming);
    EXPECT_FALSE(r.w->sbStatus->Red());
    qtpump::pumpFor(80);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

TEST(UpdaterIsp, UnplugDuringProgrammingClosesTheLinkAndARunningDeviceGoesOn) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(400)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.side->loaderPackets(0x00) >= 2, 10000);
  r.hid->unplug();
  UPD_WAIT_FOR(r.panel1() == kNoDevice, 5000);
  EXPECT_TRUE(r.w->FUsbLink == nullptr);
  EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
  EXPECT_EQ(r.w->FRunStep, 3);
  EXPECT_TRUE(r.w->FMcuProgramming);
  qtpump::pumpFor(50);
  EXPECT_TRUE(boxes.boxes.empty());
  // The device comes back running: the run goes on with the DSP download.
  r.hid->setProductId(emu::UpdateSide::kRunningProduct);
  r.hid->plug();
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);
}

TEST(UpdaterIsp, UnplugDuringTheDspDownloadLeavesStartDisabled) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  waitReady(r);
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.side->dspStore().size() >= 10 * 32, 20000);
  r.hid->unplug();
  UPD_WAIT_FOR(r.panel1() == kNoDevice, 5000);
  EXPECT_TRUE(r.w->FUsbLink == nullptr);
  EXPECT_EQ(r.w->FRunStep, 1);
  EXPECT_TRUE(r.w->FMcuProgramming);
  r.hid->plug();
  UPD_WAIT_FOR(r.panel1() == kDetectRunHid, 5000);
  qtpump::pumpFor(50);
  EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
  EXPECT_TRUE(boxes.boxes.empty());
}

// The device leaves and comes back between the DSP download's connect and
// its first block: no reply is awaited without a link, the run is not ended,
// Start stays disabled, and the returning device gets its DSP program. It
// may be back before the first block's time or after it.
TEST(UpdaterIsp, ADeviceBackBeforeTheFirstDspBlockGetsTheDownload) {
  for (const bool backBeforeTheBlock : {true, false}) {
    SCOPED_TRACE(backBeforeTheBlock ? "back before the block's time" : "back after it");
    BoxRecorder boxes;
    Rig r;
    UpdateTimings t = fastTimings();
    t.dspProgramMs = 600000;  // the first block's time comes when the test says
    const auto words = dspWords();
    r.start(t, images(smallImage(60), words));
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(r.w->FRunStep == 1 && r.w->tmDspProgram->isActive() && r.count("F10") == 3, 10000);
    r.hid->unplug();
    UPD_WAIT_FOR(r.panel1() == kNoDevice, 5000);
    if (backBeforeTheBlock) {
      r.hid->plug();
      UPD_WAIT_FOR(r.panel1() == kDetectRunHid, 5000);
    }
    r.w->tmDspProgram->start(0);  // the first block's time
    UPD_WAIT_FOR(!r.w->tmDspProgram->isActive() || r.w->FUsbLink != nullptr, 5000);
    EXPECT_FALSE(r.w->tmReplyWatchdog->isActive() && r.w->FUsbLink == nullptr) << "a reply awaited without a link";
    if (!backBeforeTheBlock) {
      EXPECT_EQ(r.count("F53"), 0u);
      r.hid->plug();
    }
    UPD_WAIT_FOR(!boxes.boxes.empty(), 20000);
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), kProgramOk);
    const Bytes store = r.side->dspStore();
    ASSERT_EQ(store.size(), 813u * 32);
    EXPECT_EQ(Bytes(store.begin(), store.begin() + 26004), dspImage(words));
    EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

// The device comes back with its new firmware, which starts the wait for
// the DSP download's step, and leaves again before that step comes. Whether
// it is away at the step or back by then, the run goes on with the device
// that returns: it gets the whole DSP program and the run ends with its
// message, Start staying disabled meanwhile. (The ordinary order, the device
// staying until the step, is the whole-run test's.)
TEST(UpdaterIsp, ADeviceThatLeavesBeforeTheDspStepGetsTheDownloadWhenItReturns) {
  for (const bool awayAtTheStep : {true, false}) {
    SCOPED_TRACE(awayAtTheStep ? "away when the step comes" : "back before the step");
    BoxRecorder boxes;
    Rig r;
    UpdateTimings t = fastTimings();
    t.runStepMs = 600000;  // the step comes when the test says
    const auto words = dspWords();
    r.start(t, images(smallImage(60), words));
    waitReady(r);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(r.w->FRunStep == 2 && r.w->tmRunStep->isActive() && r.panel1() == kDetectRunHid, 10000);
    r.hid->unplug();
    UPD_WAIT_FOR(r.panel1() == kNoDevice, 5000);
    if (awayAtTheStep) {
      r.w->tmRunStep->start(0);  // the step comes; from here on each step comes at once
      UPD_WAIT_FOR(!r.w->tmRunStep->isActive(), 5000);
      // The step's tick has run; what it posted is handled now.
      QCoreApplication::processEvents();
      EXPECT_EQ(r.count("F53"), 0u);
      EXPECT_TRUE(r.w->FUsbLink == nullptr);
      EXPECT_TRUE(boxes.boxes.empty());
      r.hid->plug();
    } else {
      r.hid->plug();
      UPD_WAIT_FOR(r.panel1() == kDetectRunHid, 5000);
      EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
      r.w->tmRunStep->start(0);
    }
    UPD_WAIT_FOR(!boxes.boxes.empty(), 20000);
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), kProgramOk);
    EXPECT_EQ(r.count("F53"), 813u);
    const Bytes store = r.side->dspStore();
    ASSERT_EQ(store.size(), 813u * 32);
    EXPECT_EQ(Bytes(store.begin(), store.begin() + 26004), dspImage(words));
    EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
    boxes.close(0);
    UPD_WAIT_FOR(r.count("F04") == 1 && r.w->btnStartProgram->isEnabled(), 5000);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

// A device that takes no output report blocks the link's write. Closing the
// window must not wait for that write: the link is let go after its stop
// wait, with the write still blocked, and the write that ends later reaches
// nothing of the window.
TEST(UpdaterLinkClose, AWriteThatBlocksNeverHoldsTheWindow) {
  BoxRecorder boxes;
  Rig r;
  UpdateTimings t = fastTimings();
  t.link.stopWaitMs = 50;
  t.autoUpdateMs = 600000;  // the unanswered Start stays unanswered
  r.start(t, images(smallImage(60)));
  waitReady(r);
  r.hid->setWritesBlocked(true);
  r.w->btnStartProgram->click();  // the connect's write blocks
  UPD_WAIT_FOR(r.hid->blockedWrites() == 1, 5000);

  // Should the close wait for the write, this frees it so that the test
  // ends (and fails); a close that keeps to its stop wait never meets it.
  std::mutex m;
  std::condition_variable cv;
  bool closed = false, freed = false;
  std::thread rescue([&] {
    std::unique_lock l(m);
    if (!cv.wait_for(l, std::chrono::seconds(30), [&] { return closed; })) {
      freed = true;
      r.hid->setWritesBlocked(false);
    }
  });
  r.w->close();
  const std::size_t blockedAtClose = r.hid->blockedWrites();
  {
    std::lock_guard l(m);
    closed = true;
  }
  cv.notify_all();
  rescue.join();
  EXPECT_FALSE(freed) << "the window waited for the blocked write";
  EXPECT_EQ(blockedAtClose, 1u);
  EXPECT_TRUE(r.w->FUsbLink == nullptr);
  EXPECT_EQ(r.w->FUpdateState, usIdle);

  // The write ends and goes out; its answer finds no link, and nothing
  // reaches the window.
  r.hid->setWritesBlocked(false);
  UPD_WAIT_FOR(r.count("F10") == 1, 5000);
  qtpump::pumpFor(30);
  EXPECT_TRUE(r.w->FUsbLink == nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

// A second matching device: the window holds the first it finds, by its
// path; the other one's reports and its removal change nothing. (The other
// device is listed after the emulator's.)
class TwoDevices : public HidBackend, public HidListener {
 public:
  struct Other : HidDevice {
    HidDeviceInfo i{"other-hid-1", 0x0168, 0x0821, "other", ""};
    int writes = 0;
    const HidDeviceInfo& info() const override { return i; }
    std::size_t outputReportLength() const override { return 65; }
    bool writeReport(std::span<const std::uint8_t>) override { return ++writes, true; }
    void close() override {}
  };
  explicit TwoDevices(std::shared_ptr<emu::FakeHidBackend> inner) : inner_(std::move(inner)) {}
  ~TwoDevices() override { inner_->setListener(nullptr); }
  std::vector<HidDeviceInfo> enumerate(std::uint16_t v, std::uint16_t p) override {
    auto list = inner_->enumerate(v, p);
    if (otherPresent && (v == 0 || v == 0x0168) && (p == 0 || p == 0x0821)) list.push_back(other->i);
    return list;
  }
  std::shared_ptr<HidDevice> open(const HidDeviceInfo& info) override {
    return info.path == other->i.path ? other : inner_->open(info);
  }
  void setListener(HidListener* l) override {
    outer_ = l;
    inner_->setListener(l ? this : nullptr);
  }
  void hidInputReport(HidDevice& d, std::uint8_t id, std::span<const std::uint8_t> data) override {
    if (outer_) outer_->hidInputReport(d, id, data);
  }
  void hidReadError(HidDevice& d, const std::string& m) override {
    if (outer_) outer_->hidReadError(d, m);
  }
  void hidDeviceRemoved(HidDevice& d) override {
    if (outer_) outer_->hidDeviceRemoved(d);
  }
  void hidDevicesChanged() override {
    if (outer_) outer_->hidDevicesChanged();
  }
  // The other device talks and leaves.
  void otherReport(const Bytes& b) {
    if (outer_) outer_->hidInputReport(*other, 0, b);
  }
  void otherLeaves() {
    otherPresent = false;
    if (!outer_) return;
    outer_->hidDeviceRemoved(*other);
    outer_->hidDevicesChanged();
  }
  std::shared_ptr<Other> other = std::make_shared<Other>();
  bool otherPresent = true;

 private:
  std::shared_ptr<emu::FakeHidBackend> inner_;
  HidListener* outer_ = nullptr;
};

TEST(UpdaterRun, ASecondDeviceIsLeftAlone) {
  BoxRecorder boxes;
  Rig r;
  auto two = std::make_shared<TwoDevices>(r.hid);
  const HexImage hex = smallImage(200);
  r.start(fastTimings(), images(hex), two);
  waitReady(r);
  r.em.device().setHold(true);  // the connect stays unanswered for now
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.em.device().heldCount() == 1, 5000);
  // The other device answers first, with a refusal, and then leaves.
  two->otherReport({0x10, 0x02, 0x01, 0x00, 0x02, 0x10, '0', 0x10, 0x03, 0x20});
  two->otherLeaves();
  EXPECT_EQ(r.panel1(), kDetectRunHid);
  r.em.device().setHold(false);
  UPD_WAIT_FOR(boxes.shown(kProgramOk), 20000);
  EXPECT_EQ(r.side->flash(), hex.bytes);
  EXPECT_EQ(two->other->writes, 0);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

// ---- the images ------------------------------------------------------------------------

TEST(UpdaterImages, ABrokenImageIsNeverFlashedNorIsTheDeviceRestarted) {
  HexImage badSum = smallImage(100);
  badSum.lines[2].back() = badSum.lines[2].back() == '0' ? '1' : '0';
  HexImage truncated = smallImage(100);
  truncated.lines.pop_back();
  HexImage overlap = smallImage(100);
  overlap.lines.insert(overlap.lines.begin() + 3, overlap.lines[1]);
  struct Case {
    const char* name;
    std::shared_ptr<FirmwareImages> images;
    QString message;
    bool loader;  // the device is already in its loader
  };
  const Case cases[] = {
      {"checksum", images(badSum), "Check sum error!", false},
      {"checksum, loader", images(badSum), "Check sum error!", true},
      {"truncated", images(truncated), "Firmware image error: line 7: no end-of-file record", false},
      {"overlap", images(overlap), "Firmware image error: line 4: data overlap an earlier record", false},
      {"DSP table", images(smallImage(100), dspWords(6499)), "DSP program image error: 6499 words, 6500 expected",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    Rig r;
    UpdateTimings t = fastTimings();
    if (c.loader) {
      r.hid->setProductId(emu::UpdateSide::kLoaderProduct);
      t.autoUpdateMs = 20;
    }
    r.start(t, c.images);
    UPD_WAIT_FOR(r.w->btnStartProgram->isEnabled(), 5000);
    r.w->btnStartProgram->click();
    UPD_WAIT_FOR(!boxes.boxes.empty(), 5000);
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_TRUE(r.w->btnStartProgram->isEnabled());
    EXPECT_FALSE(r.w->FMcuProgramming);
    UPD_WAIT_FOR(r.w->FUsbLink == nullptr, 5000);
    qtpump::pumpFor(30);
    EXPECT_EQ(r.count("F08"), 0u);
    EXPECT_EQ(r.count("R80"), 0u);
    const std::vector<std::string> identification{"F10", "F13"};
    EXPECT_EQ(r.wire(), c.loader ? std::vector<std::string>() : identification);
  }
}

TEST(UpdaterImages, WithoutCompiledInImagesTheWindowSaysSoAndStartStaysDisabled) {
  BoxRecorder boxes;
  for (auto none : {std::shared_ptr<FirmwareImages>(), std::make_shared<FirmwareImages>()}) {
    Rig r;
    r.start(fastTimings(), none);
    UPD_WAIT_FOR(r.panel1() == kDetectRunHid, 5000);
    EXPECT_TRUE(r.w->lbNoImage->isVisibleTo(r.w.get()));
    EXPECT_EQ(r.w->lbNoImage->text(), kNoImage);
    EXPECT_FALSE(r.w->btnStartProgram->isEnabled());
    EXPECT_FALSE(r.w->ImagesPresent());
  }
}

// ---- reports ------------------------------------------------------------------------------

TEST(UpdaterReports, MalformedReportsAreNeitherHandedOnNorLogged) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  waitReady(r);
  r.w->HidData1Click();
  r.em.device().setHold(true);  // the connect stays unanswered for now
  r.w->btnStartProgram->click();
  UPD_WAIT_FOR(r.em.device().heldCount() == 1, 5000);
  QListWidget* list = r.w->fmHidData->hbHidData;
  UPD_WAIT_FOR(list->count() == 1, 5000);
  EXPECT_EQ(list->item(0)->text().toStdString(), "W 00  10 02 00 01 01 10 10 03 11 ");

  auto framed = [](std::uint8_t len) {
    Bytes b(64, 0);
    b[0] = 0x10, b[1] = 0x02, b[2] = 0x01, b[3] = 0x00, b[4] = len, b[5] = 0x10;
    return b;
  };
  Bytes shortReport = framed(1);
  shortReport.resize(32);
  for (const Bytes& bad : {framed(0xFF), framed(57), framed(0), shortReport}) r.hid->deliverNow(bad);
  EXPECT_EQ(list->count(), 1);

  r.em.device().setHold(false);
  UPD_WAIT_FOR(r.count("F13") == 1, 5000);
  EXPECT_EQ(list->item(1)->text().toStdString(), "R 00  10 02 01 00 02 10 31 10 03 23 ");
  EXPECT_EQ(list->currentRow(), list->count() - 1);
}

TEST(UpdaterReports, AReadErrorIsShown) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  waitReady(r);
  r.hid->injectReadError("Input/output error");
  UPD_WAIT_FOR(!boxes.boxes.empty(), 5000);
  EXPECT_EQ(boxes.boxes[0].text, "READ ERROR: Input/output error");
}

// The program's own message box runs its continuation only once closed.
TEST(UpdaterBoxes, TheContinuationRunsWhenTheBoxIsClosed) {
  platform::setNotifier(nullptr);
  QWidget owner;
  int ran = 0;
  platform::notifier().informationThen(&owner, "Information", kProgramOk, [&ran] { ++ran; });
  QMessageBox* box = owner.findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), kProgramOk);
  qtpump::pumpFor(10);
  EXPECT_EQ(ran, 0);
  box->button(QMessageBox::Ok)->click();
  qtpump::pumpFor(10);
  EXPECT_EQ(ran, 1);
}

}  // namespace
