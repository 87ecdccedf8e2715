// The three links end to end against the device emulator: TCP over loopback,
// the serial link over a pseudo-terminal, and USB over the fake HID backend.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>

#include "device/LComm.h"
#include "device/LUsb.h"
#include "device/UsbHost.h"
#include "device/qt/FHidData.h"
#include "device/qt/LinkDispatcherQt.h"
#include "device/qt/NetSocket.h"
#include "platform/Timings.h"
#include "tests/device/link_frames.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The three transports each end-to-end test runs over.
enum class Medium { Tcp, Pty, Hid };

using linktest::cmd;
using linktest::gain;
using linktest::reply;

// Runs the Qt event loop until pred holds or the limit passes; pred is checked after each pump, so
// it sees what handlers did in that pass, and the 200-microsecond sleep keeps the wait from
// spinning.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds limit = 3000ms) {
  const auto end = Clock::now() + limit;
  for (;;) {
    QCoreApplication::processEvents();
    if (pred()) return true;
    if (Clock::now() >= end) return false;
    QThread::usleep(200);
  }
}
// The predicate is never true, so this pumps events for the whole duration.
void pumpFor(std::chrono::milliseconds d) {
  pumpUntil([] { return false; }, d);
}

// Each test runs once per medium, against a fresh emulator and a fresh Qt dispatcher.
class LinkE2E : public ::testing::TestWithParam<Medium> {
 protected:
  // The keep-alive delay is pushed to 60 s so that no poll interferes unless a test lowers it;
  // each event is stamped with its arrival time for the timing checks.
  void SetUp() override {
    saved_ = platform::timings();
    platform::timings().keepAliveIdleMs = 60000;
    disp = std::make_unique<LinkDispatcherQt>();
    disp->onCmdReceived = [this](const ByteSeq& f, std::uint32_t) { frames.push_back(f); };
    disp->onLinkEvent = [this](int code, std::uint8_t param) {
      events.emplace_back(code, param);
      eventTime = Clock::now();
    };
  }
  // The link is closed and destroyed before the host, backend and socket it holds by reference,
  // and each medium drops its link pointer first, so none of them hands bytes to a freed link.
  void TearDown() override {
    if (link) link->Close();
    if (host) host->SetLink(nullptr);
    if (sock) sock->SetLink(nullptr);
    link.reset();
    host.reset();
    hid.reset();
    sock.reset();
    em.stop();
    platform::timings() = saved_;
  }

  // On a failed assertion this returns early with no link set up, and the test's own checks then
  // fail.
  void openLink() {
    switch (GetParam()) {
      // Port 0 lets the emulator take any free port, which is then read back; the link is made
      // only once the socket is connected.
      case Medium::Tcp: {
        ASSERT_TRUE(em.startTcp(0));
        sock = std::make_unique<NetSocket>();
        ASSERT_TRUE(sock->SetAddress(QStringLiteral("127.0.0.1"), em.tcpPort()));
        sock->Open();
        ASSERT_TRUE(pumpUntil([&] { return sock->IsConnected(); }));
        link = std::make_unique<LNetProc>(*disp, *sock);
        sock->SetLink(link.get());
        ASSERT_TRUE(static_cast<LNetProc&>(*link).Open());
        break;
      }
      // The serial link opens the emulator's pseudo-terminal at 115200 with 8 data bits.
      case Medium::Pty: {
        ASSERT_TRUE(em.startPty());
        auto l = std::make_unique<LCommProc>(*disp);
        ASSERT_TRUE(l->Open(em.ptyPath(), 115200, 8, 0, 1));
        link = std::move(l);
        break;
      }
      // The host must claim the fake device during enumeration before the USB link can use it.
      case Medium::Hid: {
        hid = std::make_unique<emu::FakeHidBackend>(em);
        host = std::make_unique<UsbHost>(*hid);
        host->Enumerate();
        ASSERT_TRUE(host->HasHidDevice());
        link = std::make_unique<LUsbProc>(*disp, *host);
        host->SetLink(link.get());
        ASSERT_TRUE(static_cast<LUsbProc&>(*link).Open());
        break;
      }
    }
    // The 5 s time-out and single retry apply to every medium unless a test changes them.
    link->SetReplyTimeout(5000);
    link->SetRetryLimit(1);
  }
  emu::Device& dev() { return em.device(); }

  emu::Emulator em;
  platform::Timings saved_;
  std::unique_ptr<LinkDispatcherQt> disp;
  std::unique_ptr<emu::FakeHidBackend> hid;
  std::unique_ptr<UsbHost> host;
  std::unique_ptr<NetSocket> sock;
  std::unique_ptr<LinkCore> link;
  std::vector<ByteSeq> frames;
  std::vector<std::pair<int, std::uint8_t>> events;
  Clock::time_point eventTime;
};

// Alternates gain frames on even steps with identify commands on odd steps, all appended, so none
// replaces another.
TEST_P(LinkE2E, AppendedFramesAreAnsweredInOrderOneInFlight) {
  openLink();
  constexpr int kFrames = 200;
  for (int i = 0; i < kFrames; ++i)
    link->Post(i % 2 ? cmd(0x13) : gain(static_cast<std::uint8_t>(i % 8), static_cast<std::uint16_t>(i)), true);
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == kFrames; }, 20s)) << frames.size();
  // Replies come back in posting order: 0x01 for each gain and 0x13 for each identify.
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(LCmd(frames[i], 1).Code(), i % 2 ? 0x13 : 0x01) << i;
  const emu::Counters c = dev().counters();
  EXPECT_EQ(c.commands, static_cast<std::size_t>(kFrames));
  // No overlap means each command reached the device only after the previous one had its reply.
  EXPECT_EQ(c.overlaps, 0u);
  EXPECT_EQ(c.faulty, 0u);
  // Only the even entries are checked, since those are the gain frames, which must arrive
  // unchanged.
  const auto rx = dev().received();
  for (int i = 0; i < kFrames; i += 2)
    EXPECT_EQ(rx[i].bytes, gain(static_cast<std::uint8_t>(i % 8), static_cast<std::uint16_t>(i)));
  EXPECT_TRUE(events.empty());
}

// With the device holding its reply, the poll stays in flight and every later replaceable post
// only waits.
TEST_P(LinkE2E, HeldReplyLeavesOneWaitingFramePerChannel) {
  openLink();
  dev().setHold(true);
  link->Post(cmd(0x40), false);
  ASSERT_TRUE(pumpUntil([&] { return dev().commandCount() == 1; }));
  // Fifty posts for channel 0 collapse into one waiting frame that holds the last value, 149.
  for (int i = 0; i < 50; ++i) link->Post(gain(0, static_cast<std::uint16_t>(100 + i)), false);
  EXPECT_EQ(link->QueuedFrames(), std::vector<ByteSeq>{gain(0, 149)});
  for (int i = 0; i < 50; ++i) {
    link->Post(gain(0, static_cast<std::uint16_t>(200 + i)), false);
    link->Post(gain(1, static_cast<std::uint16_t>(300 + i)), false);
  }
  // Interleaving two channels keeps one frame per channel, each with its last value: 249 and 349.
  EXPECT_EQ(link->QueuedFrames(), (std::vector<ByteSeq>{gain(0, 249), gain(1, 349)}));
  dev().setHold(false);
  dev().releaseHeld();
  // Three commands in all reach the device: the held poll and the two surviving gain frames.
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 3; }));
  EXPECT_EQ(dev().commandCount(), 3u);
  EXPECT_EQ(dev().param16(emu::block::recordOffset(0) + emu::block::in::kGain), 249);
  EXPECT_EQ(dev().param16(emu::block::recordOffset(1) + emu::block::in::kGain), 349);
  EXPECT_EQ(dev().counters().overlaps, 0u);
}

// The device drops everything, so the frame goes out once and is resent three times before the
// no-reply event.
TEST_P(LinkE2E, SilentDeviceGetsFourWritesThenNoReply) {
  openLink();
  dev().setDropAll(true);
  link->SetReplyTimeout(100);
  link->SetRetryLimit(3);
  const auto start = Clock::now();
  link->Post(cmd(0x10), true);
  // The event is code 0 with the destination 1 as its parameter.
  ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }, 3s));
  const auto waited = eventTime - start;
  ASSERT_TRUE(dev().waitForCommands(4, 10s));
  pumpFor(30ms);
  const auto rx = dev().received();
  ASSERT_EQ(rx.size(), 4u);
  for (const auto& r : rx) EXPECT_EQ(r.bytes, cmd(0x10));
  EXPECT_EQ(events[0], std::make_pair(0, std::uint8_t{1}));
  // Four 100 ms time-outs pass before the error, or eight for USB, which first lets four more
  // silent time-outs go by; the bounds of 350 and 700 ms leave some slack.
  EXPECT_GE(waited, GetParam() == Medium::Hid ? 700ms : 350ms);
  pumpFor(150ms);
  EXPECT_EQ(dev().commandCount(), 4u);
  // Three resends and the error's time-out; USB waits four more first.
  EXPECT_EQ(link->AwaitedTimeouts(), GetParam() == Medium::Hid ? 8 : 4);
}

// Replies that arrive split, with garbage before them, two to a read, or after invalid frames must
// each still deliver every valid frame exactly once.
TEST_P(LinkE2E, BrokenUpAndDamagedRepliesDeliverEveryValidFrame) {
  openLink();
  // The identify reply carries the first 15 bytes of the emulator's default identification text.
  const ByteSeq ident = reply(0x13, ByteSeq(emu::kDefaultIdentText, emu::kDefaultIdentText + 15));
  // A zero length leaves no room for a code, so the assembler must drop this frame.
  const ByteSeq zeroLen{0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10};
  ByteSeq badTrailer = reply(0x14, {3});
  // The third byte from the end is the 10 of the trailer, so the trailer becomes 11 03.
  badTrailer[badTrailer.size() - 3] = 0x11;
  // TCP and the serial link deliver a byte stream, while USB delivers whole reports, so the two
  // groups get different cases.
  const bool stream = GetParam() != Medium::Hid;
  std::vector<ByteSeq> expect;

  if (stream) {
    if (GetParam() == Medium::Tcp) {
      // A reply in two reads of more than 5 bytes (a read of 5 bytes or
      // fewer is a lost frame: TcpShortReadSendsTheLastFrameAgain), to a
      // command the emulator leaves unanswered.
      link->Post(cmd(0x7D), true);
      ASSERT_TRUE(pumpUntil([&] { return dev().commandCount() == 1; }));
      // The first read carries 7 bytes and the second carries the remaining 17, both above the
      // 5-byte short-read limit.
      dev().sendRaw(ByteSeq(ident.begin(), ident.begin() + 7));
      pumpFor(20ms);
      dev().sendRaw(ByteSeq(ident.begin() + 7, ident.end()));
    } else {
      // In split mode the emulator sends the reply in pieces with no gap between them.
      dev().setSplit(true);
      dev().setSplitGap(0ms);
      link->Post(cmd(0x13), true);
      ASSERT_TRUE(pumpUntil([&] { return frames.size() == 1; }));
      dev().setSplit(false);
    }
    expect.push_back(ident);
    ASSERT_TRUE(pumpUntil([&] { return frames.size() == expect.size(); }));
    // Garbage bytes go out ahead of the next reply and must be skipped.
    dev().setGarbage({0xAA, 0x10, 0x55, 0x03});
    link->Post(cmd(0x13), true);
    expect.push_back(ident);
    ASSERT_TRUE(pumpUntil([&] { return frames.size() == expect.size(); }));
    dev().setGarbage({});
    // Two replies in one read; a length-0 frame and a damaged one before a good one.
    ByteSeq two = reply(0x01);
    // Both replies arrive in one raw send and must come out as two frames in order.
    const ByteSeq second = reply(0x14, {2});
    two.insert(two.end(), second.begin(), second.end());
    dev().sendRaw(two);
    expect.push_back(reply(0x01));
    expect.push_back(second);
    ASSERT_TRUE(pumpUntil([&] { return frames.size() == expect.size(); }));
    // Only the identify reply at the end of this send is valid.
    ByteSeq mixed = zeroLen;
    mixed.insert(mixed.end(), badTrailer.begin(), badTrailer.end());
    mixed.insert(mixed.end(), ident.begin(), ident.end());
    dev().sendRaw(mixed);
    expect.push_back(ident);
  } else {
    link->Post(cmd(0x13), true);
    expect.push_back(ident);
    ASSERT_TRUE(pumpUntil([&] { return frames.size() == expect.size(); }));
    // Every report carries at most one frame from its start.
    dev().sendRaw(zeroLen);
    dev().sendRaw(badTrailer);
    dev().sendRaw({0x10, 0x02, 0x01});  // a report shorter than a frame header
    dev().sendRaw(ident);
    expect.push_back(ident);
  }
  // After the expected frames arrive, the extra 30 ms lets any surplus frame show up before the
  // comparison.
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == expect.size(); }));
  pumpFor(30ms);
  EXPECT_EQ(frames, expect);
}

// Closing the link from inside the reply handler must not block, and must stop the second appended
// command from being sent.
TEST_P(LinkE2E, ClosingWhileAReplyIsHandledReturnsPromptly) {
  openLink();
  Clock::duration closeTime{};
  // The first reply closes the link and times how long the close takes.
  disp->onCmdReceived = [&](const ByteSeq& f, std::uint32_t) {
    frames.push_back(f);
    const auto t0 = Clock::now();
    link->Close();
    closeTime = Clock::now() - t0;
  };
  link->Post(cmd(0x13), true);
  link->Post(cmd(0x13), true);
  ASSERT_TRUE(pumpUntil([&] { return !frames.empty(); }));
  EXPECT_LT(closeTime, 1s);
  EXPECT_FALSE(link->IsOpen());
  pumpFor(50ms);
  // Exactly one frame and one command, so the second post never left after the close.
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(dev().commandCount(), 1u);
}

// With a 150 ms idle delay, the open link sends a single poll and then raises its reply time-out.
TEST_P(LinkE2E, IdleLinkPollsOnceAndRaisesTheTimeout) {
  platform::timings().keepAliveIdleMs = 150;
  openLink();
  // The poll goes out 150 ms after opening; how soon it arrives depends on
  // the load. A second one could only follow its reply and another 150 ms.
  ASSERT_TRUE(pumpUntil([&] { return dev().commandCount() >= 1; }));
  // Exactly one poll went out, and it has the same bytes as a code-0x12 frame to device 1.
  const auto rx = dev().received();
  ASSERT_EQ(rx.size(), 1u);
  EXPECT_EQ(rx[0].bytes, (ByteSeq{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
  // The raised time-out is 2000 ms on the serial link and 5000 ms on the other two.
  EXPECT_EQ(link->GetReplyTimeout(), GetParam() == Medium::Pty ? 2000 : 5000);
  EXPECT_TRUE(pumpUntil([&] { return frames.size() == 1; }));
}

// Traffic lines reach the monitor only while it is shown.
TEST_P(LinkE2E, TrafficLinesWhileTheMonitorIsOpen) {
  openLink();
  // The monitor is attached but still hidden, so the first exchange adds no lines.
  TfmHidData mon;
  mon.Attach(*disp);
  link->Post(cmd(0x12), true);  // while closed: no lines
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 1; }));
  mon.show();
  link->Post(cmd(0x12), true);
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 2; }));
  // Waits up to 500 ms for the write line and the read line, then compares whatever has arrived.
  pumpUntil([&] { return mon.hbHidData->count() >= 2; }, 500ms);
  const std::string pollHex = "10 02 00 01 01 12 10 03 13 ";
  const std::string ackHex = hexBytes(reply(0x01));
  std::vector<std::string> expect;
  switch (GetParam()) {
    case Medium::Tcp: expect = {"NET W " + pollHex, "NET R " + ackHex}; break;
    case Medium::Pty: expect = {"COM W " + pollHex, "COM R " + ackHex}; break;
    // Each line is the medium's prefix, W or R, and the frame in hex; USB lines have an extra 00
    // field before the frame.
    case Medium::Hid: expect = {"USB W 00  " + pollHex, "USB R 00  " + ackHex}; break;
  }
  std::vector<std::string> got;
  for (int i = 0; i < mon.hbHidData->count(); ++i) got.push_back(mon.hbHidData->item(i)->text().toStdString());
  EXPECT_EQ(got, expect);
  // The selection follows the newest line.
  EXPECT_EQ(mon.hbHidData->currentRow(), mon.hbHidData->count() - 1);
  mon.hide();
  link->Post(cmd(0x12), true);
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 3; }));
  pumpFor(20ms);
  // Hidden again, so the third exchange leaves the count at 2; Clear then empties the list.
  EXPECT_EQ(mon.hbHidData->count(), 2);
  mon.bnClearClick();
  EXPECT_EQ(mon.hbHidData->count(), 0);
}

// TCP: bytes that arrive while no link exists are dropped and send nothing
// again. A read of 5 bytes or fewer is the device's sign of a lost frame: it
// is not handed to the link, and the last frame goes out again at once, with
// its "NET RW" line.
TEST_P(LinkE2E, TcpShortReadSendsTheLastFrameAgain) {
  // The short-read rule applies to TCP only.
  if (GetParam() != Medium::Tcp) GTEST_SKIP() << "TCP only";
  openLink();
  std::vector<std::string> lines;
  disp->setTrafficWanted(true);
  disp->onTraffic = [&lines](LinkKind, const std::string& line) { lines.push_back(line); };
  link->Post(cmd(0x12), true);
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 1; }));
  // With the link detached, the stray frame and the three-byte read are counted by the socket but
  // dropped.
  sock->SetLink(nullptr);
  const std::size_t before = sock->BytesReceived();
  const ByteSeq stray = reply(0x14, {9});
  dev().sendRaw(stray);
  dev().sendRaw({0x10, 0x02, 0x01});
  // The wait ends once every sent byte has reached the socket, even though none of them is handed
  // on.
  ASSERT_TRUE(pumpUntil([&] { return sock->BytesReceived() == before + stray.size() + 3; }));
  pumpFor(20ms);
  // The three-byte read came with no link attached, so nothing was sent again.
  EXPECT_EQ(dev().commandCount(), 1u);
  sock->SetLink(link.get());

  // The identify reply comes as its first 4 bytes alone. With the reply
  // time-out this long only the short read can send the command again.
  link->SetReplyTimeout(60000);
  // The identify reply is cut to its first 4 bytes once; with the 60 s time-out, only the
  // short-read rule can resend the command.
  dev().setShortReplies(0x13, 1);
  link->Post(cmd(0x13), true);
  ASSERT_TRUE(pumpUntil([&] { return frames.size() == 2; }));
  EXPECT_EQ(frames[1], reply(0x13, ByteSeq(emu::kDefaultIdentText, emu::kDefaultIdentText + 15)));
  const auto rx = dev().received();
  // The device received the poll and two identify commands, one original and one resent.
  ASSERT_EQ(rx.size(), 3u);
  EXPECT_EQ(rx[1].bytes, cmd(0x13));
  EXPECT_EQ(rx[2].bytes, cmd(0x13));
  pumpFor(20ms);
  // The resend is logged as exactly one NET RW line.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "NET RW " + hexBytes(cmd(0x13))), 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(frames.size(), 2u);
}

// Readable test names per medium, such as Tcp.
INSTANTIATE_TEST_SUITE_P(Media, LinkE2E, ::testing::Values(Medium::Tcp, Medium::Pty, Medium::Hid),
                         [](const auto& info) {
                           switch (info.param) {
                             case Medium::Tcp: return std::string("Tcp");
                             case Medium::Pty: return std::string("Pty");
                             case Medium::Hid: return std::string("Hid");
                           }
                           // Keeps every path of the lambda returning a string.
                           return std::string();
                         });

// The serial link's uncounted resends: retry limit 1 and one granted resend
// write the frame three times before LinkError 0.
TEST(SerialLink, PendingResendIsNotCounted) {
  emu::Emulator em;
  ASSERT_TRUE(em.startPty());
  em.device().setDropAll(true);
  LinkDispatcherQt disp;
  std::vector<int> events;
  disp.onLinkEvent = [&](int code, std::uint8_t) { events.push_back(code); };
  LCommProc link(disp);
  ASSERT_TRUE(link.Open(em.ptyPath()));
  link.SetReplyTimeout(40);
  link.SetRetryLimit(1);
  // One granted resend is not counted against the retry limit of 1, so three writes occur before
  // error 0.
  link.SetPendingResend(1);
  link.Post(cmd(0x10), true);
  ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
  ASSERT_TRUE(em.device().waitForCommands(3, 10s));
  pumpFor(50ms);
  EXPECT_EQ(em.device().commandCount(), 3u);
  EXPECT_EQ(events[0], 0);
  // A rate of 300 is refused at open.
  EXPECT_FALSE(LCommProc(disp).Open(em.ptyPath(), 300)) << "rate out of range";
}

// The terminal going away ends the worker with LinkError 1.
TEST(SerialLink, HangUpEndsTheWorker) {
  emu::Emulator em;
  ASSERT_TRUE(em.startPty());
  LinkDispatcherQt disp;
  std::vector<int> events;
  disp.onLinkEvent = [&](int code, std::uint8_t) { events.push_back(code); };
  LCommProc link(disp);
  ASSERT_TRUE(link.Open(em.ptyPath()));
  // The emulator hangs up its terminal when the next command arrives.
  em.device().setHangUpOnNextCommand(true);
  link.Post(cmd(0x10), true);
  ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<int>{1});
  EXPECT_TRUE(pumpUntil([&] { return !link.IsOpen(); }));
  // By now the link has closed itself, so this post sends nothing.
  link.Post(cmd(0x10), true);  // does nothing
  pumpFor(20ms);
  EXPECT_EQ(em.device().commandCount(), 1u);
}

TEST(SerialLink, PortThatCannotOpen) {
  LinkDispatcherQt disp;
  LCommProc link(disp);
  // A path that does not exist fails the open and leaves the link closed.
  EXPECT_FALSE(link.Open("/nonexistent/tty"));
  EXPECT_FALSE(link.IsOpen());
}

TEST(NetSocketAddress, NumericIpv4Only) {
  NetSocket s;
  EXPECT_FALSE(s.HasIpAddress());
  // Rejects host names, too few or too many octets, an octet over 255, an empty string, an empty
  // octet and IPv6.
  for (const char* bad : {"localhost", "1.2.3", "256.1.1.1", "1.2.3.4.5", "", "1..2.3", "::1"})
    EXPECT_FALSE(s.SetAddress(QString::fromLatin1(bad))) << bad;
  ASSERT_TRUE(s.SetAddress(QStringLiteral("127.0.0.1"), 4000));
  EXPECT_EQ(s.Address(), 0x7F000001u);
  EXPECT_EQ(s.Port(), 4000);
  ASSERT_TRUE(s.SetAddress(QStringLiteral("0.0.0.0")));
  EXPECT_FALSE(s.HasIpAddress());
  EXPECT_EQ(s.Port(), NetSocket::kDefaultPort);
  s.Open();  // no candidate: nothing happens
  EXPECT_FALSE(s.IsConnected());
}

TEST(TrafficMonitor, KeepsTheNewestLines) {
  TfmHidData mon;
  EXPECT_EQ(mon.windowTitle(), QStringLiteral("Hid Data"));
  EXPECT_EQ(mon.bnClear->text(), QStringLiteral("Clear"));
  // A hidden monitor drops each line it is given.
  mon.AddLine(LinkKind::Usb, "hidden");
  EXPECT_EQ(mon.hbHidData->count(), 0);
  mon.show();
  EXPECT_EQ(mon.MaxLines(), TfmHidData::kMaxLines);
  mon.SetMaxLines(50);
  for (int i = 0; i < 55; ++i) mon.AddLine(LinkKind::Net, std::to_string(i));
  EXPECT_EQ(mon.hbHidData->count(), 50);
  EXPECT_EQ(mon.hbHidData->item(0)->text(), QStringLiteral("5"));
  EXPECT_EQ(mon.hbHidData->currentRow(), 49);
}

// The main window's half of the USB link.
TEST(UsbHostTest, ClaimsReadErrorsAndUnplug) {
  emu::Emulator em;
  emu::FakeHidBackend hid(em);
  UsbHost host(hid);
  std::vector<std::string> status, errors;
  int broken = 0;
  host.onStatus = [&](const std::string& s) { status.push_back(s); };
  host.onReadError = [&](const std::string& s) { errors.push_back(s); };
  host.onLinkBroken = [&] { ++broken; };

  // A device with the loader product id is not claimed; only hid::kProductId is.
  hid.setProductId(hid::kLoaderProductId);
  host.Enumerate();
  EXPECT_FALSE(host.HasHidDevice()) << "another product is not claimed";
  hid.setProductId(hid::kProductId);
  host.Enumerate();
  ASSERT_TRUE(host.HasHidDevice());
  // The claim reports "Detect HID" once.
  EXPECT_EQ(status, std::vector<std::string>{"Detect HID"});

  hid.injectReadError("Input/output error");
  hid.injectReadError("Input/output error");
  ASSERT_TRUE(pumpUntil([&] { return errors.size() >= 2; }));
  pumpFor(20ms);
  // Each read error is reported once, prefixed with READ ERROR:.
  EXPECT_EQ(errors, std::vector<std::string>(2, "READ ERROR: Input/output error"));

  LinkDispatcherQt disp;
  LUsbProc link(disp, host);
  host.SetLink(&link);
  ASSERT_TRUE(link.Open());
  // Unplugging reports a broken link once, drops the device, sets the status to OffLine and adds
  // no read error.
  hid.unplug();
  ASSERT_TRUE(pumpUntil([&] { return broken == 1; }));
  EXPECT_FALSE(host.HasHidDevice());
  EXPECT_EQ(status.back(), "OffLine");
  EXPECT_EQ(errors.size(), 2u) << "an unplug is not a read error";
  // Writes without a device do nothing.
  link.Post(cmd(0x12), true);
  // With no device, the posted frame reaches the emulator as no command.
  pumpFor(20ms);
  EXPECT_EQ(em.device().commandCount(), 0u);
  link.Close();
  host.SetLink(nullptr);
  // Back again: claimed anew, and its read errors are shown.
  hid.plug();
  // Plugging the device back in makes the host claim it again, with no further enumerate call.
  ASSERT_TRUE(pumpUntil([&] { return host.HasHidDevice(); }));
  hid.injectReadError("again");
  ASSERT_TRUE(pumpUntil([&] { return errors.size() >= 3; }));
  pumpFor(20ms);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors.back(), "READ ERROR: again");
}

}  // namespace
