// The link engine against an in-test medium: the test thread plays the main
// thread (PumpDispatcher) and the device (it answers by handing bytes to the
// link as the HID device or socket would).

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "device/LUsb.h"
#include "link_pump.h"
#include "platform/Timings.h"
#include "tests/device/link_frames.h"

using namespace std::chrono_literals;

namespace {

struct RecordingWriter : LinkWriter {
  void WriteLinkFrame(LinkCore&, std::span<const std::uint8_t> f) override {
    std::lock_guard g(lock);
    writes.emplace_back(f.begin(), f.end());
  }
  std::size_t count() {
    std::lock_guard g(lock);
    return writes.size();
  }
  std::vector<ByteSeq> all() {
    std::lock_guard g(lock);
    return writes;
  }
  std::mutex lock;
  std::vector<ByteSeq> writes;
};

using linktest::cmd;
using linktest::gain;
using linktest::peq;
using linktest::reply;

class LinkCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::timings();
    platform::timings().keepAliveIdleMs = 60000;  // out of the way unless a test wants it
  }
  void TearDown() override { platform::timings() = saved_; }

  template <class L>
  std::unique_ptr<L> open() {
    auto l = std::make_unique<L>(disp, writer);
    l->SetReplyTimeout(60000);
    EXPECT_TRUE(l->Open());
    return l;
  }
  bool waitWrites(std::size_t n) {
    return disp.pumpUntil([&] { return writer.count() >= n; });
  }

  platform::Timings saved_;
  PumpDispatcher disp;
  RecordingWriter writer;
};

TEST_F(LinkCoreTest, RepliesReleaseQueuedFramesInOrder) {
  auto link = open<LNetProc>();
  for (std::uint8_t i = 0; i < 5; ++i) link->Post(cmd(0x29, {i}), true);
  EXPECT_TRUE(link->Busy());
  for (std::uint8_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(waitWrites(i + 1u));
    disp.pumpFor(5ms);
    EXPECT_EQ(writer.count(), i + 1u) << "one frame in flight";
    const ByteSeq r = reply(0x29, {i});
    link->OnInput(r);
    ASSERT_TRUE(disp.pumpUntil([&] { return disp.frames.size() == i + 1u; }));
    EXPECT_EQ(disp.frames.back(), r);
  }
  EXPECT_TRUE(disp.pumpUntil([&] { return !link->Busy(); }));
  const auto w = writer.all();
  for (std::uint8_t i = 0; i < 5; ++i) EXPECT_EQ(w[i], cmd(0x29, {i}));
}

// Two replies in one read (a duplicated or a late reply with the real one)
// each release a waiting frame: both are written, in order, and neither is
// lost to the other.
TEST_F(LinkCoreTest, TwoRepliesInOneReadWriteBothWaitingFrames) {
  auto link = open<LNetProc>();
  link->Post(cmd(0x29, {0}), true);
  link->Post(gain(0, 1), true);
  link->Post(gain(2, 5), true);
  ASSERT_TRUE(waitWrites(1));
  ByteSeq both = reply(0x01);
  const ByteSeq again = reply(0x01);
  both.insert(both.end(), again.begin(), again.end());
  link->OnInput(both);
  ASSERT_TRUE(waitWrites(3));
  disp.pumpFor(20ms);
  EXPECT_EQ(writer.all(), (std::vector<ByteSeq>{cmd(0x29, {0}), gain(0, 1), gain(2, 5)}));
}

// With a frame in flight, posts for replacement replace a waiting frame of
// the same code and target; appended frames neither replace nor are replaced.
TEST_F(LinkCoreTest, ReplacementRule) {
  struct Case {
    const char* name;
    std::vector<std::pair<ByteSeq, bool>> posts;  // frame, append
    std::vector<ByteSeq> waiting;
  };
  std::vector<std::pair<ByteSeq, bool>> interleaved;
  for (int i = 0; i < 50; ++i) {
    interleaved.push_back({gain(0, 100 + i), false});
    interleaved.push_back({gain(1, 200 + i), false});
  }
  const std::vector<Case> cases = {
      {"three moves of one channel", {{gain(0, 1), false}, {gain(0, 2), false}, {gain(0, 3), false}}, {gain(0, 3)}},
      {"appended frame between", {{gain(0, 1), false}, {cmd(0x3D, {0}), true}, {gain(0, 2), false}},
       {gain(0, 1), cmd(0x3D, {0}), gain(0, 2)}},
      {"gain then two PEQ moves", {{gain(0, 1), false}, {peq(0, 3, 1), false}, {peq(0, 3, 2), false}},
       {gain(0, 1), peq(0, 3, 2)}},
      {"interleaved channels", interleaved, {gain(0, 149), gain(1, 249)}},
      {"two channels, not merged", {{gain(0, 1), false}, {gain(2, 1), false}}, {gain(0, 1), gain(2, 1)}},
      {"PEQ bands apart", {{peq(0, 1, 1), false}, {peq(0, 2, 1), false}, {peq(0, 1, 9), false}},
       {peq(0, 1, 9), peq(0, 2, 1)}},
      {"mix inputs apart", {{cmd(0x41, {2, 0, 1, 0}), false}, {cmd(0x41, {2, 1, 1, 0}), false}},
       {cmd(0x41, {2, 0, 1, 0}), cmd(0x41, {2, 1, 1, 0})}},
      {"level polls by code", {{cmd(0x40, {}), false}, {cmd(0x40, {}), false}}, {cmd(0x40, {})}},
      {"appended never replaced", {{gain(0, 1), true}, {gain(0, 2), false}}, {gain(0, 1), gain(0, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto link = open<LNetProc>();
    link->Post(cmd(0x12, {}), false);  // in flight, never answered here
    for (const auto& [f, append] : c.posts) link->Post(f, append);
    EXPECT_EQ(link->QueuedFrames(), c.waiting);
    link->Close();
  }
}

TEST_F(LinkCoreTest, ReplacementAfterTheMatchIsWrittenGoesToTheBack) {
  auto link = open<LNetProc>();
  link->Post(cmd(0x12, {}), false);
  link->Post(gain(0, 1), false);
  ASSERT_TRUE(waitWrites(1));
  link->OnInput(reply(0x01));  // the gain frame goes out
  ASSERT_TRUE(waitWrites(2));
  link->Post(gain(0, 2), false);
  EXPECT_EQ(link->QueuedFrames(), std::vector<ByteSeq>{gain(0, 2)});
  EXPECT_EQ(writer.all()[1], gain(0, 1));
}

// No reply: the frame is written once and resent at the first `retries`
// time-outs, then LinkError 0 carries its destination; USB lets four more
// silent time-outs pass first.
TEST_F(LinkCoreTest, SilentDeviceResendsThenReportsNoReply) {
  for (bool usb : {false, true}) {
    SCOPED_TRACE(usb ? "usb" : "net");
    disp.events.clear();
    disp.eventTimes.clear();
    writer.writes.clear();
    std::unique_ptr<LinkCore> link;
    if (usb) {
      auto l = std::make_unique<LUsbProc>(disp, writer);
      ASSERT_TRUE(l->Open());
      link = std::move(l);
    } else {
      auto l = std::make_unique<LNetProc>(disp, writer);
      ASSERT_TRUE(l->Open());
      link = std::move(l);
    }
    link->SetReplyTimeout(20);
    link->SetRetryLimit(3);
    const auto start = PumpDispatcher::Clock::now();
    link->Post(cmd(0x10, {}, 7), true);
    ASSERT_TRUE(disp.pumpUntil([&] { return !disp.events.empty(); }));
    const auto waited = disp.eventTimes[0] - start;
    EXPECT_EQ(writer.count(), 4u);
    for (const ByteSeq& w : writer.all()) EXPECT_EQ(w, cmd(0x10, {}, 7));
    EXPECT_EQ(disp.events[0], std::make_pair(0, std::uint8_t{7}));
    EXPECT_GE(waited, usb ? 140ms : 70ms);
    // The link stays silent afterwards.
    disp.pumpFor(60ms);
    EXPECT_EQ(writer.count(), 4u);
    // Three resends, then the error at the next time-out; USB first waits
    // four more.
    EXPECT_EQ(link->AwaitedTimeouts(), usb ? 8 : 4);
    link->Close();
  }
}

// An answered frame is not resent and a healthy idle link reports nothing.
TEST_F(LinkCoreTest, IdleLinkCountsNoTimeouts) {
  auto link = open<LNetProc>();
  // The reply comes well within the time-out however late this thread runs;
  // then the link idles for several time-outs.
  link->SetReplyTimeout(150);
  link->SetRetryLimit(1);
  link->Post(cmd(0x13, {}), true);
  ASSERT_TRUE(waitWrites(1));
  link->OnInput(reply(0x13, {'K'}));
  ASSERT_TRUE(disp.pumpUntil([&] { return !link->Busy(); }));
  disp.pumpFor(500ms);
  EXPECT_EQ(writer.count(), 1u);
  EXPECT_TRUE(disp.events.empty());
}

TEST_F(LinkCoreTest, AssemblerDeliversValidFramesOnly) {
  const ByteSeq a = reply(0x01);
  const ByteSeq b = reply(0x13, {'K', 'T', 0x10, 0x03});  // 10 03 inside the payload
  ByteSeq zeroLen{0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00};
  ByteSeq badTrailer = reply(0x14, {1, 2});
  badTrailer[badTrailer.size() - 2] = 0x04;
  auto cat = [](std::initializer_list<ByteSeq> parts) {
    ByteSeq out;
    for (const ByteSeq& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* name;
    std::vector<ByteSeq> chunks;
    std::vector<ByteSeq> expect;
  };
  std::vector<ByteSeq> singles;
  for (std::uint8_t x : cat({a, b})) singles.push_back({x});
  const std::vector<Case> cases = {
      {"single bytes", singles, {a, b}},
      {"two in one read", {cat({a, b})}, {a, b}},
      {"garbage before", {cat({{0xAA, 0x03, 0x10, 0x55, 0x00}, a})}, {a}},
      {"length 0 then a frame", {cat({zeroLen, a})}, {a}},
      {"damaged trailer then a frame", {cat({badTrailer, b})}, {b}},
      {"lone 10 waits for 02", {{0x10, 0x55}, ByteSeq(a.begin() + 1, a.end())}, {a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disp.frames.clear();
    auto link = open<LNetProc>();
    link->Post(cmd(0x12, {}), false);
    for (const ByteSeq& ch : c.chunks) link->OnInput(ch);
    disp.pumpUntil([&] { return disp.frames.size() >= c.expect.size(); });
    disp.pumpFor(10ms);
    EXPECT_EQ(disp.frames, c.expect);
    link->Close();
  }
}

TEST_F(LinkCoreTest, OverfullReceiveBufferDropsAndRecovers) {
  auto link = open<LNetProc>();
  link->Post(cmd(0x12, {}), false);
  // The worker is held in the reply handler while the flood arrives.
  bool flooded = false;
  disp.onCmdReceived = [&](const ByteSeq& f, std::uint32_t) {
    disp.frames.push_back(f);
    if (!flooded) {
      flooded = true;
      link->OnInput(ByteSeq(LinkCore::kRxBufferLimit + 10, 0x55));
      link->OnInput(reply(0x02));
    }
  };
  link->OnInput(reply(0x01));
  ASSERT_TRUE(disp.pumpUntil([&] { return flooded; }));
  link->OnInput(reply(0x03));
  ASSERT_TRUE(disp.pumpUntil([&] { return disp.frames.size() == 3; }));
  EXPECT_EQ(disp.frames[2], reply(0x03));
}

TEST_F(LinkCoreTest, CloseFromAReplyHandlerReturnsPromptly) {
  auto link = open<LNetProc>();
  link->Post(cmd(0x12, {}), false);
  link->Post(cmd(0x13, {}), true);
  PumpDispatcher::Clock::duration closeTime{};
  disp.onCmdReceived = [&](const ByteSeq& f, std::uint32_t) {
    disp.frames.push_back(f);
    const auto t0 = PumpDispatcher::Clock::now();
    link->Close();
    closeTime = PumpDispatcher::Clock::now() - t0;
  };
  ASSERT_TRUE(waitWrites(1));
  link->OnInput(reply(0x01));
  ASSERT_TRUE(disp.pumpUntil([&] { return !disp.frames.empty(); }));
  EXPECT_LT(closeTime, 1s);
  EXPECT_FALSE(link->IsOpen());
  disp.pumpFor(20ms);
  EXPECT_EQ(writer.count(), 1u) << "nothing is sent after the close";
}

TEST_F(LinkCoreTest, EventsOfAClosedLinkNeverReachANewerOne) {
  auto old = open<LNetProc>();
  old->SetReplyTimeout(5);
  old->SetRetryLimit(0);
  old->Post(cmd(0x10, {}), true);
  // Wait for the write without pumping: a drain here could hand the old
  // link's no-reply event (due 5 ms after the write) to the handlers while
  // the old link is still attached.
  const auto writeEnd = std::chrono::steady_clock::now() + 3s;
  while (writer.count() < 1 && std::chrono::steady_clock::now() < writeEnd) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(writer.count(), 1u);
  old->OnInput(reply(0x01));
  // Let the worker post the frame (and, if the reply is taken after the
  // time-out, the no-reply event) without the test thread draining them.
  // Close always leaves the frame in the inbox: the worker handles received
  // bytes before the stop.
  std::this_thread::sleep_for(50ms);
  old->Close();
  auto fresh = open<LNetProc>();
  EXPECT_GE(disp.drain(), 1u) << "the old link's frame was posted";
  disp.pumpFor(30ms);
  EXPECT_TRUE(disp.frames.empty());
  EXPECT_TRUE(disp.events.empty());
  EXPECT_TRUE(fresh->IsOpen());
}

TEST_F(LinkCoreTest, KeepAlivePollsOnceWhenIdle) {
  platform::timings().keepAliveIdleMs = 80;
  platform::timings().keepAliveReplyMs = 5000;
  auto link = open<LUsbProc>();
  link->SetReplyTimeout(100);
  link->SetDeviceId(1);
  ASSERT_TRUE(waitWrites(1));
  EXPECT_EQ(writer.all()[0], (ByteSeq{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
  EXPECT_EQ(link->GetReplyTimeout(), 5000);
  // In flight: no further poll.
  disp.pumpFor(100ms);
  EXPECT_EQ(writer.count(), 1u);
  // Paused: none either.
  link->OnInput(reply(0x01));
  link->SetKeepAlivePaused(true);
  disp.pumpFor(200ms);
  EXPECT_EQ(writer.count(), 1u);
}

TEST_F(LinkCoreTest, PostOnAClosedLinkDoesNothing) {
  LNetProc link(disp, writer);
  link.Post(cmd(0x12, {}), true);
  link.OnInput(reply(0x01));
  disp.pumpFor(10ms);
  EXPECT_EQ(writer.count(), 0u);
  EXPECT_TRUE(link.Open());
  link.Close();
  EXPECT_FALSE(link.Open()) << "a link object is opened once";
}

// A medium whose write blocks until the test lets it go.
struct BlockingWriter : LinkWriter {
  void WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t>) override {
    std::unique_lock l(lock);
    ++blocked;
    cv.notify_all();
    cv.wait(l, [this] { return released; });
    // What a medium does after its write: ask for a traffic line.
    l.unlock();
    if (link.TrafficWanted()) link.PostTraffic("after");
  }
  void release() {
    std::lock_guard g(lock);
    released = true;
    cv.notify_all();
  }
  std::mutex lock;
  std::condition_variable cv;
  int blocked = 0;
  bool released = false;
};

TEST_F(LinkCoreTest, CloseLeavesABlockedWorkerBehindAndReportsIt) {
  platform::timings().workerStopWaitMs = 50;
  BlockingWriter medium;
  auto* link = new LUsbProc(disp, medium);
  ASSERT_TRUE(link->Open());
  disp.setTrafficWanted(true);
  link->Post(cmd(0x12), true);
  {
    std::unique_lock l(medium.lock);
    ASSERT_TRUE(medium.cv.wait_for(l, 5s, [&] { return medium.blocked == 1; }));
  }
  const auto t0 = std::chrono::steady_clock::now();
  link->Close();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
  EXPECT_TRUE(link->WorkerLeftBehind());
  // Delivered although the link is detached: the window sees it.
  ASSERT_TRUE(disp.pumpUntil([&] { return !disp.events.empty(); }));
  EXPECT_EQ(disp.events, (std::vector<std::pair<int, std::uint8_t>>{{kLinkStopTimeout, 0}}));
  DeleteLink(link);  // returns at once; frees the link when the worker ends
  medium.release();
  disp.pumpFor(100ms);
  EXPECT_TRUE(disp.lines.empty()) << "a worker left behind reaches no dispatcher";
}

}  // namespace

namespace {

TEST(WaitSet, LowestSignalledIndexFirstEachConsumedOnce) {
  links::Event a, b, c;
  c.signal();
  b.signal();
  using W = links::Waitable;
  EXPECT_EQ(links::waitAny({W::event(a), W::event(b), W::event(c)}, 0), 1);
  EXPECT_EQ(links::waitAny({W::event(a), W::event(b), W::event(c)}, 0), 2);
  EXPECT_EQ(links::waitAny({W::event(a), W::event(b), W::event(c)}, 20), links::kWaitTimeout);
}

TEST(TrafficText, FirstFrameExtentNeverPastTheData) {
  ByteSeq report(64, 0);
  report[4] = 1;
  EXPECT_EQ(firstFrameExtent(report), 9u);
  report[4] = 200;
  EXPECT_EQ(firstFrameExtent(report), 64u);
  EXPECT_EQ(firstFrameExtent(ByteSeq{0x10, 0x02, 0x01}), 3u);
  EXPECT_EQ(firstFrameExtent(ByteSeq{}), 0u);
  EXPECT_EQ(hexBytes(ByteSeq{0x00, 0xAB, 0x10}), "00 AB 10 ");
}

}  // namespace
