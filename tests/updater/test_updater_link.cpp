// The updater's USB link against a stand-in owner: the test thread plays the
// main thread (it posts, hands in reports and runs the "handled" step), the
// owner records what the worker writes and delivers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "updater/LCmd.h"
#include "updater/LUsb.h"

namespace {

using namespace upd;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class Owner : public LUsbOwner {
 public:
  struct Delivered {
    std::uint64_t generation;
    Bytes reply;
  };
  struct LinkEvent {
    int code;
    std::uint8_t value;
    int timeouts;  // time-outs counted by the worker when it posted
  };

  UsbReport UsbWrite(LUsb&, const std::uint8_t* bytes, std::size_t count) override {
    std::lock_guard l(m_);
    writes_.emplace_back(bytes, bytes + count);
    timeoutsAtWrite_ = link ? link->TimeoutsCounted() : -1;
    cv_.notify_all();
    return {device, {}};
  }
  void PostCommandReceived(std::uint64_t generation, ByteSeq reply, std::uint32_t) override {
    std::lock_guard l(m_);
    delivered_.push_back({generation, std::move(reply)});
    cv_.notify_all();
  }
  void PostLinkEvent(std::uint64_t, int code, std::uint8_t value) override {
    std::lock_guard l(m_);
    events_.push_back({code, value, link ? link->TimeoutsCounted() : -1});
    cv_.notify_all();
  }
  void StartKeepAlive(LUsbProc&, int ms) override { keepAliveMs = ms; }
  void StopKeepAlive(LUsbProc&) override { keepAliveMs = -1; }

  // Waits until p() holds; also re-checks every few ms for state the owner
  // is not told about (the link's busy flag).
  template <class Pred>
  bool waitFor(Pred p, std::chrono::milliseconds t = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + t;
    std::unique_lock l(m_);
    while (!p()) {
      if (std::chrono::steady_clock::now() > end) return false;
      cv_.wait_for(l, 2ms);
    }
    return true;
  }
  std::size_t writes() {
    std::lock_guard l(m_);
    return writes_.size();
  }
  Bytes write(std::size_t i) {
    std::lock_guard l(m_);
    return writes_.at(i);
  }
  std::size_t delivered() {
    std::lock_guard l(m_);
    return delivered_.size();
  }
  Bytes reply(std::size_t i) {
    std::lock_guard l(m_);
    return delivered_.at(i).reply;
  }
  std::vector<LinkEvent> events() {
    std::lock_guard l(m_);
    return events_;
  }

  LUsb* link = nullptr;
  int keepAliveMs = 0;  // test thread only
  std::shared_ptr<HidDevice> device;  // where the link writes, if anywhere

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Bytes> writes_;
  std::vector<Delivered> delivered_;
  std::vector<LinkEvent> events_;
  int timeoutsAtWrite_ = 0;  // time-outs counted when the last write went out
};

Bytes framed(std::uint8_t code) { return BuildFrame(CM_MCS_CMD(1, code), 1); }
// A reply as the device's report carries it: from address 1 to the PC.
Bytes reply(std::uint8_t code) {
  Bytes f{0x10, 0x02, 0x01, 0x00, 0x01, code, 0x10, 0x03, 0};
  for (std::size_t i = 0; i + 1 < f.size(); ++i) f.back() ^= f[i];
  return f;
}

struct Fixture : ::testing::Test {
  Owner owner;
  LUsbTimings timings;
  std::unique_ptr<LUsbProc> link;
  void open(int replyWaitMs = 5000) {
    timings.replyWaitMs = replyWaitMs;
    link = std::make_unique<LUsbProc>(owner, timings);
    owner.link = link.get();
    ASSERT_TRUE(link->Open());
  }
  void input(const Bytes& b) { link->OnInput(b.data(), b.size()); }
  // Plays the main thread's part of one delivered reply.
  void handled(std::size_t n) {
    ASSERT_TRUE(owner.waitFor([&] { return owner.delivered_.size() >= n; })) << "reply " << n << " not delivered";
    link->ReplyHandled();
  }
  void TearDown() override {
    if (link) link->Close();
    owner.link = nullptr;
  }
};

TEST_F(Fixture, OneFrameInFlightTheReplyReleasesTheNextInOrder) {
  open();
  EXPECT_EQ(owner.keepAliveMs, 3000);
  link->Post(framed(MCS_CONNECT), true);
  link->Post(framed(MCS_IDENTIFY), true);
  link->Post(framed(MCS_POLL), true);
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 1; }));
  EXPECT_TRUE(link->Busy());
  EXPECT_EQ(link->QueueLength(), 2u);

  input(reply(MCS_CONNECT));
  handled(1);
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 2; }));
  input(reply(MCS_IDENTIFY));
  handled(2);
  input(reply(MCS_POLL));
  handled(3);
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 3; }));
  EXPECT_EQ(owner.write(0), framed(MCS_CONNECT));
  EXPECT_EQ(owner.write(1), framed(MCS_IDENTIFY));
  EXPECT_EQ(owner.write(2), framed(MCS_POLL));
  ASSERT_TRUE(owner.waitFor([&] { return !link->Busy(); }));
  EXPECT_EQ(owner.reply(0), reply(MCS_CONNECT));
}

TEST_F(Fixture, AReplacingPostOverwritesItsEntryWhileItWaits) {
  open();
  link->Post(framed(MCS_CONNECT), true);
  link->Post(framed(MCS_POLL), false);
  link->Post(framed(MCS_IDENTIFY), false);  // replaces the waiting poll
  link->Post(framed(MCS_DISCONNECT), true);
  EXPECT_EQ(link->QueueLength(), 2u);
  for (std::size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == i; }));
    input(reply(0x10));
    handled(i);
  }
  EXPECT_EQ(owner.write(1), framed(MCS_IDENTIFY));
  EXPECT_EQ(owner.write(2), framed(MCS_DISCONNECT));
}

TEST_F(Fixture, FramedRepliesSkipLeadingBytesAndRawRepliesNeedSixtyFourBytes) {
  open();
  link->Post(framed(MCS_CONNECT), true);
  Bytes noisy{0x00, 0x55, 0x10, 0x44};  // 0x10 then not 0x02: that byte is dropped
  const Bytes r = reply(MCS_CONNECT);
  noisy.insert(noisy.end(), r.begin() + 1, r.end());
  input(noisy);
  handled(1);
  EXPECT_EQ(owner.reply(0), r);

  // A raw packet switches the link to raw replies: complete at 64 bytes only.
  Bytes packet(70, 0);
  packet[0] = 0x80;
  link->Post(packet, true);
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 2; }));
  EXPECT_TRUE(link->RawMode());
  EXPECT_EQ(owner.write(1), packet);  // the owner cuts the report; the link hands all 70 bytes
  input(Bytes(63, 0x11));
  input(Bytes(64, 0x22));
  handled(2);
  EXPECT_EQ(owner.reply(1), Bytes(64, 0x22));
  EXPECT_EQ(owner.delivered(), 2u);
}

TEST_F(Fixture, EachReportStartsTheReplyAfresh) {
  open();
  link->Post(framed(MCS_CONNECT), true);
  // A report whose frame claims 40 payload bytes but ends early: without a
  // fresh start the next report's reply would be swallowed by it.
  Bytes damaged{0x10, 0x02, 0x01, 0x00, 0x29, 0x10, 0x01, 0x02};
  input(damaged);
  input(reply(MCS_CONNECT));
  handled(1);
  EXPECT_EQ(owner.reply(0), reply(MCS_CONNECT));
}

TEST_F(Fixture, KeepAlivePollsOnlyWhenIdleUnpausedAndQuiet) {
  timings.keepAliveMs = 30;
  open();
  // Not yet idle: the next check comes when the interval is up.
  const int wait = link->OnKeepAliveTimer();
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 30);
  std::this_thread::sleep_for(35ms);
  link->SetKeepAlivePaused(true);
  EXPECT_EQ(link->OnKeepAliveTimer(), 30);
  EXPECT_FALSE(link->Busy());

  link->SetKeepAlivePaused(false);
  link->Post(framed(MCS_CONNECT), true);  // in flight
  std::this_thread::sleep_for(35ms);
  link->OnKeepAliveTimer();
  EXPECT_EQ(link->QueueLength(), 0u);

  input(reply(MCS_CONNECT));
  handled(1);
  ASSERT_TRUE(owner.waitFor([&] { return !link->Busy(); }));
  std::this_thread::sleep_for(35ms);
  link->OnKeepAliveTimer();
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 2; }));
  EXPECT_EQ(owner.write(1), framed(MCS_POLL));
}

// Counted from the send: the worker may time out before the test posts.
TEST_F(Fixture, TimeoutsAreCountedNeverResentAndReportedAtTheSeventh) {
  open(3);
  link->Post(framed(MCS_CONNECT), true);
  ASSERT_TRUE(owner.waitFor([&] { return !owner.events_.empty(); }));
  const auto ev = owner.events();
  EXPECT_EQ(ev[0].code, kLinkNoReply);
  EXPECT_EQ(ev[0].value, 1);       // byte 3 of the frame: the device ID
  EXPECT_EQ(ev[0].timeouts - owner.timeoutsAtWrite_, 7);
  EXPECT_EQ(owner.writes(), 1u);  // nothing resent

  // While the last frame was code 5, the third time-out reports.
  link->Close();
  link.reset();
  owner.events_.clear();
  open(3);
  link->Post(framed(0x05), true);
  ASSERT_TRUE(owner.waitFor([&] { return !owner.events_.empty(); }));
  EXPECT_EQ(owner.events()[0].timeouts - owner.timeoutsAtWrite_, 3);
}

TEST_F(Fixture, EveryCloseIsReportedByTheEndingWorkerAndDoesNotWaitForTheHandler) {
  open();
  link->Post(framed(MCS_CONNECT), true);
  ASSERT_TRUE(owner.waitFor([&] { return owner.writes_.size() == 1; }));
  input(reply(MCS_CONNECT));
  ASSERT_TRUE(owner.waitFor([&] { return owner.delivered_.size() == 1; }));
  // The worker now waits for the main thread, which closes instead.
  const auto t0 = std::chrono::steady_clock::now();
  link->Close();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
  EXPECT_FALSE(link->IsOpen());
  EXPECT_EQ(owner.keepAliveMs, -1);
  const auto ev = owner.events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].code, kLinkWorkerEnded);
  EXPECT_EQ(ev[0].value, 1);
  // Posts on a closed link do nothing.
  link->Post(framed(MCS_POLL), true);
  EXPECT_EQ(owner.writes(), 1u);
}

// A device whose writes block until it is let go (one that takes no output
// report).
class BlockingDevice : public HidDevice {
 public:
  const HidDeviceInfo& info() const override { return info_; }
  std::size_t outputReportLength() const override { return 65; }
  bool writeReport(std::span<const std::uint8_t>) override {
    std::unique_lock l(m_);
    ++waiting_;
    cv_.notify_all();
    cv_.wait(l, [this] { return released_; });
    --waiting_;
    ++done_;
    cv_.notify_all();
    return false;
  }
  void close() override {}
  bool waitFor(std::function<bool()> p) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, 10s, [&] { return p(); });
  }
  void release() {
    std::lock_guard l(m_);
    released_ = true;
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  int waiting_ = 0, done_ = 0;
  bool released_ = false;

 private:
  HidDeviceInfo info_{"blocking", 0x0168, 0x0821, {}, {}};
};

TEST_F(Fixture, AWriteThatBlocksIsLeftBehindCutOffAndFreedWhenItEnds) {
  auto dev = std::make_shared<BlockingDevice>();
  owner.device = dev;
  timings.stopWaitMs = 20;
  open();
  link->Post(framed(MCS_CONNECT), true);
  ASSERT_TRUE(dev->waitFor([&] { return dev->waiting_ == 1; }));
  link->Post(framed(MCS_POLL), true);  // queued behind the blocked one

  // Close returns with the write still blocked; the stop is reported once.
  link->Close();
  EXPECT_TRUE(link->WorkerLeftBehind());
  EXPECT_FALSE(link->IsOpen());
  {
    std::lock_guard l(dev->m_);
    EXPECT_EQ(dev->waiting_, 1);
  }
  auto codes = [&] {
    std::vector<int> c;
    for (const auto& e : owner.events()) c.push_back(e.code);
    return c;
  };
  EXPECT_EQ(codes(), std::vector<int>{kLinkStopTimeout});
  link->Close();  // again: nothing more
  EXPECT_EQ(codes(), std::vector<int>{kLinkStopTimeout});

  // The write ends and the worker with it (freeing the link joins it):
  // nothing more of it reached the owner, no end report, no further write.
  link->OnInput(reply(MCS_CONNECT).data(), 9);
  dev->release();
  link.reset();
  EXPECT_TRUE(dev->waitFor([&] { return dev->done_ == 1; }));
  EXPECT_EQ(codes(), std::vector<int>{kLinkStopTimeout});
  EXPECT_EQ(owner.writes(), 1u);
  EXPECT_EQ(owner.delivered(), 0u);
}

TEST_F(Fixture, DeleteLinkFreesALinkLeftBehindOnceItsWriteEnds) {
  auto dev = std::make_shared<BlockingDevice>();
  owner.device = dev;
  timings.stopWaitMs = 20;
  open();
  link->Post(framed(MCS_CONNECT), true);
  ASSERT_TRUE(dev->waitFor([&] { return dev->waiting_ == 1; }));
  owner.link = nullptr;
  DeleteLink(std::move(link));  // returns with the write still blocked
  EXPECT_TRUE(dev->waitFor([&] { return dev->waiting_ == 1 && dev->done_ == 0; }));
  // The write ends; the link is freed on its own thread (the sanitizer
  // builds check that nothing is left and nothing is touched after).
  dev->release();
  ASSERT_TRUE(dev->waitFor([&] { return dev->done_ == 1; }));
}

TEST_F(Fixture, NothingIsAReplyBeforeTheFirstSend) {
  open();
  input(reply(MCS_CONNECT));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(owner.delivered(), 0u);
}

}  // namespace
