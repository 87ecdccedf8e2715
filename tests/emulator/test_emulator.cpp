// The emulator as the editor's links meet it: over a raw TCP socket and a
// pseudo-terminal, and its frame checks and setters through the core.
#include "tools/emulator/Emulator.h"
#include "tools/emulator/Handlers.h"
#include "device/ParameterBlock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using emu::Clock;

namespace {

ByteSeq command(std::uint8_t code, ByteSeq payload = {}, std::uint8_t dst = 1) {
  LCmd c(dst, code);
  c.Payload() = std::move(payload);
  return c.BuildFrame(1);
}

ByteSeq withCheck(ByteSeq f) {
  f.back() = frame::checkByte(std::span(f.data(), f.size() - 1));
  return f;
}

// Cuts a byte stream into frames (10 02 ... by the length byte).
std::vector<ByteSeq> framesIn(const ByteSeq& s) {
  std::vector<ByteSeq> out;
  std::size_t i = 0;
  while (i + 5 <= s.size()) {
    if (s[i] != 0x10 || s[i + 1] != 0x02) {
      ++i;
      continue;
    }
    const std::size_t n = static_cast<std::size_t>(s[i + 4]) + 8;
    if (i + n > s.size()) break;
    out.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(i),
                     s.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n;
  }
  return out;
}

// A byte-stream peer on a file descriptor (socket or terminal).
class Peer {
 public:
  explicit Peer(int fd = -1) : fd_(fd) {}
  ~Peer() {
    if (fd_ >= 0) ::close(fd_);
  }
  static Peer tcp(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      return Peer(-1);
    }
    return Peer(fd);
  }
  Peer(Peer&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  bool ok() const { return fd_ >= 0; }
  void send(const ByteSeq& b) const { ASSERT_EQ(::write(fd_, b.data(), b.size()), ssize_t(b.size())); }
  // One read: whatever arrives first within `wait`; empty on time-out, and
  // eof set when the peer closed.
  ByteSeq readOnce(std::chrono::milliseconds wait, bool* eof = nullptr) const {
    pollfd p{fd_, POLLIN, 0};
    if (eof) *eof = false;
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return {};
    std::uint8_t buf[512];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {
      if (eof) *eof = true;
      return {};
    }
    return ByteSeq(buf, buf + n);
  }
  // Reads until `count` frames have come or the time is up.
  std::vector<ByteSeq> frames(std::size_t count, std::chrono::milliseconds wait = 2000ms) const {
    ByteSeq all;
    const auto end = Clock::now() + wait;
    while (framesIn(all).size() < count && Clock::now() < end) {
      const ByteSeq b = readOnce(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
      all.insert(all.end(), b.begin(), b.end());
    }
    return framesIn(all);
  }

 private:
  int fd_;
};

std::uint8_t payloadByte(const ByteSeq& f, std::size_t i) { return f.size() > 6 + i ? f[6 + i] : 0xEE; }
std::string payloadText(const ByteSeq& f) {
  return f.size() >= 9 ? std::string(f.begin() + 6, f.end() - 3) : std::string();
}

class EmulatorTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(em.startTcp(0)) << em.error();
    ASSERT_NE(em.tcpPort(), 0);
    peer = std::make_unique<Peer>(Peer::tcp(em.tcpPort()));
    ASSERT_TRUE(peer->ok());
  }
  emu::Device& dev() { return em.device(); }
  emu::Emulator em;
  std::unique_ptr<Peer> peer;
};

TEST_F(EmulatorTcp, AnswersTheConnectHandshake) {
  peer->send(command(MCS_CONNECT));
  auto r = peer->frames(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], (ByteSeq{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11}));

  peer->send(command(MCS_IDENTIFY));
  r = peer->frames(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][5], MCS_IDENTIFY);
  EXPECT_EQ(payloadText(r[0]).substr(0, 11), "KT-41R V012");

  peer->send(command(MCS_LOCK_STATUS));
  r = peer->frames(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][5], MCS_LOCK_STATUS);
  EXPECT_EQ(payloadByte(r[0], 5), 0);
  EXPECT_EQ(payloadByte(r[0], 6), 0);

  for (std::uint8_t code : {MCS_POLL, MCS_DISCONNECT}) {
    peer->send(command(code));
    r = peer->frames(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (ByteSeq{0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00}));
  }

  peer->send(command(MCS_LEVELS));
  r = peer->frames(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][4], 27);  // 26 payload bytes

  // The log holds both directions in order, with rising timestamps.
  ASSERT_TRUE(dev().waitForReplies(6, 1000ms));
  const auto log = dev().frames();
  ASSERT_EQ(log.size(), 12u);
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].dir, i % 2 ? emu::Dir::Out : emu::Dir::In) << i;
    EXPECT_EQ(log[i].transport, emu::Transport::Tcp);
    EXPECT_EQ(log[i].faults, 0u) << i;
    if (i) {
      EXPECT_LE(log[i - 1].time, log[i].time);
    }
  }
  EXPECT_EQ(dev().counters().faulty, 0u);
}

TEST_F(EmulatorTcp, TellsWhatItsKnobsSay) {
  dev().setDeviceId(7);
  dev().setIdentText("KT-41R V011");
  dev().setLocked(true);
  dev().setLockModeAvailable(true);
  peer->send(command(MCS_IDENTIFY, {}, 7));
  peer->send(command(MCS_LOCK_STATUS, {}, 7));
  auto r = peer->frames(2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][2], 7);  // source: the device's ID
  EXPECT_EQ(payloadText(r[0]), "KT-41R V011");
  EXPECT_EQ(payloadByte(r[1], 5), 1);
  EXPECT_EQ(payloadByte(r[1], 6), 1);

  // Another device answering: the source address is not the ID asked for.
  dev().setReplySource(9);
  peer->send(command(MCS_CONNECT, {}, 7));
  r = peer->frames(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][2], 9);
  EXPECT_EQ(r[0].back(), frame::checkByte(std::span(r[0].data(), r[0].size() - 1)));
}

TEST_F(EmulatorTcp, ShapesRepliesAsTheKnobsSay) {
  // Drop: the first poll goes unanswered, the second is answered.
  dev().setDropNext(1);
  peer->send(command(MCS_POLL));
  EXPECT_TRUE(peer->frames(1, 150ms).empty());
  peer->send(command(MCS_POLL));
  EXPECT_EQ(peer->frames(1).size(), 1u);
  EXPECT_EQ(dev().counters().dropped, 1u);
  EXPECT_FALSE(dev().received()[1].faults & emu::kFaultOverlap);  // a dropped reply is an answer

  // Duplicate + coalesce: two copies in one write.
  dev().setDuplicateNext(1);
  dev().setCoalesce(true);
  peer->send(command(MCS_POLL));
  ByteSeq one = peer->readOnce(1000ms);
  EXPECT_EQ(framesIn(one).size(), 2u);
  dev().setCoalesce(false);

  // Split: the reply comes a byte at a time, 30 ms apart. How the reads
  // merge depends on when the reader runs, so count the emulator's writes
  // (counted before their bytes leave: the pair just read is in).
  dev().setSplit(true);
  dev().setSplitGap(30ms);
  const emu::Counters beforeSplit = dev().counters();
  EXPECT_EQ(beforeSplit.replies, 3u);
  const auto sentAt = Clock::now();
  peer->send(command(MCS_POLL));
  ByteSeq bytes;
  const auto splitEnd = Clock::now() + 5000ms;
  while (bytes.size() < 9 && Clock::now() < splitEnd) {
    const ByteSeq b = peer->readOnce(1000ms);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  EXPECT_EQ(framesIn(bytes).size(), 1u);
  EXPECT_GE(Clock::now() - sentAt, 8 * 30ms);  // the last byte is due 8 gaps after the first
  EXPECT_EQ(dev().counters().replies, beforeSplit.replies + 1);
  EXPECT_EQ(dev().counters().writes - beforeSplit.writes, 9u) << "one write per byte";
  dev().setSplit(false);

  // Raw bytes go out untouched, on the transport last used.
  dev().sendRaw({0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x04, 0x00});
  ByteSeq raw;
  for (int i = 0; i < 20 && raw.size() < 9; ++i) {
    const ByteSeq b = peer->readOnce(200ms);
    raw.insert(raw.end(), b.begin(), b.end());
  }
  EXPECT_EQ(raw, (ByteSeq{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x04, 0x00}));

  // Delay.
  dev().setDelay(150ms);
  const auto t0 = Clock::now();
  peer->send(command(MCS_POLL));
  EXPECT_EQ(peer->frames(1).size(), 1u);
  EXPECT_GE(Clock::now() - t0, 140ms);
}

TEST_F(EmulatorTcp, GarbageGoesOutBeforeTheReply) {
  dev().setGarbage({0xAA, 0x10, 0x55});
  peer->send(command(MCS_POLL));
  ByteSeq all;
  for (int i = 0; i < 20 && all.size() < 12; ++i) {
    const ByteSeq b = peer->readOnce(200ms);
    all.insert(all.end(), b.begin(), b.end());
  }
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all[0], 0xAA);
  EXPECT_EQ(all[1], 0x10);
  EXPECT_EQ(all[2], 0x55);
  EXPECT_EQ(framesIn(ByteSeq(all.begin() + 3, all.end())).size(), 1u);
}

TEST_F(EmulatorTcp, HeldRepliesWaitForRelease) {
  dev().setHold(true);
  peer->send(command(MCS_GAIN, {0, 0x18, 0x01}));
  ASSERT_TRUE(dev().waitForCommands(1, 1000ms));
  EXPECT_TRUE(peer->frames(1, 100ms).empty());
  EXPECT_EQ(dev().heldCount(), 1u);
  EXPECT_TRUE(dev().awaitingReply());

  EXPECT_EQ(dev().releaseHeld(), 1u);
  EXPECT_EQ(peer->frames(1).size(), 1u);
  EXPECT_FALSE(dev().awaitingReply());
  EXPECT_EQ(dev().counters().overlaps, 0u);
}

TEST_F(EmulatorTcp, HangUpClosesThePeerAndTheNextIsServed) {
  dev().setHangUpOnNextCommand(true);
  peer->send(command(MCS_CONNECT));
  bool eof = false;
  for (int i = 0; i < 20 && !eof; ++i) peer->readOnce(100ms, &eof);
  EXPECT_TRUE(eof);

  Peer again = Peer::tcp(em.tcpPort());
  ASSERT_TRUE(again.ok());
  again.send(command(MCS_CONNECT));
  EXPECT_EQ(again.frames(1).size(), 1u);
  EXPECT_EQ(dev().counters().hangUps, 1u);
}

TEST(Emulator, StopsCleanlyWithRepliesPending) {
  auto em = std::make_unique<emu::Emulator>();
  ASSERT_TRUE(em->startTcp(0));
  Peer p = Peer::tcp(em->tcpPort());
  em->device().setDelay(5000ms);
  p.send(command(MCS_POLL));
  ASSERT_TRUE(em->device().waitForCommands(1, 1000ms));
  const auto t0 = Clock::now();
  em->stop();
  EXPECT_FALSE(em->running());
  EXPECT_EQ(em->tcpPort(), 0);
  em.reset();
  EXPECT_LT(Clock::now() - t0, 1000ms);
  bool eof = false;
  p.readOnce(1000ms, &eof);
  EXPECT_TRUE(eof);
}

TEST(Emulator, RefusesAPortInUse) {
  emu::Emulator a, b;
  ASSERT_TRUE(a.startTcp(0));
  EXPECT_FALSE(b.startTcp(a.tcpPort()));
  EXPECT_FALSE(b.error().empty());
  EXPECT_EQ(b.tcpPort(), 0);
}

// Only loopback addresses are served: any of 127/8, and no other unless it
// sits on a loopback interface (none does here).
TEST(Emulator, ListensOnlyOnLoopbackAddresses) {
  emu::Emulator loop;
  EXPECT_TRUE(loop.startTcp(0, "127.0.0.2")) << loop.error();
  EXPECT_NE(loop.tcpPort(), 0);
  for (const char* address : {"192.0.2.1", "0.0.0.0", "localhost", "::1", ""}) {
    emu::Emulator em;
    EXPECT_FALSE(em.startTcp(0, address)) << address;
    EXPECT_FALSE(em.error().empty()) << address;
    EXPECT_EQ(em.tcpPort(), 0) << address;
  }
}

TEST(EmulatorPty, ServesARawTerminal) {
  emu::Emulator em;
  ASSERT_TRUE(em.startPty()) << em.error();
  const std::string path = em.ptyPath();
  ASSERT_FALSE(path.empty());
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  Peer p(fd);

  // A name full of bytes a cooked terminal would change: CR, LF, XON, XOFF, ^C.
  const ByteSeq name = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x10, 0x7F, 0xFF};
  ByteSeq payload = {2};
  payload.insert(payload.end(), name.begin(), name.end());
  p.send(command(MCS_CHANNEL_NAME, payload));
  p.send(command(MCS_IDENTIFY));  // answered even though sent before the first reply
  const auto r = p.frames(2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][5], MCS_ACK);
  EXPECT_EQ(payloadText(r[1]).substr(0, 6), "KT-41R");
  const emu::Block b = em.device().params();
  EXPECT_TRUE(std::equal(name.begin(), name.end(), b.begin() + emu::block::recordOffset(2)));
  EXPECT_EQ(em.device().received()[0].transport, emu::Transport::Pty);
}

// ---- the log as a peer finds it ----------------------------------------------

// What a peer had in hand when it got a reply: the reply's bytes, and the
// emulator's log of sent frames and its counters looked up at that moment.
struct Receipt {
  ByteSeq reply;
  std::vector<emu::FrameRecord> sent;
  emu::Counters counters;
};

// Receipts handed over from the thread the peer reads on.
struct Receipts {
  std::mutex m;
  std::condition_variable cv;
  std::vector<Receipt> got;
  void add(Receipt r) {
    {
      std::lock_guard<std::mutex> l(m);
      got.push_back(std::move(r));
    }
    cv.notify_all();
  }
  bool waitFor(std::size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, 5s, [&] { return got.size() >= n; });
  }
};

Receipt lookNow(emu::Emulator& em, ByteSeq reply) {
  return {std::move(reply), em.device().sent(), em.device().counters()};
}

ByteSeq report(const ByteSeq& frame) {
  ByteSeq r(1 + emu::kHidReportSize, 0);  // report ID 0, then the data
  std::copy(frame.begin(), frame.end(), r.begin() + 1);
  return r;
}

// A reply is logged and counted before a byte of it can reach the peer: a
// peer that has just read one (and, like a test whose editor reacted to it,
// looks at once) always finds it among the frames sent. Over HID the peer
// looks from inside the delivery, on the emulator's own thread.
TEST(EmulatorLog, APeerThatHasReadAReplyFindsItLogged) {
  static constexpr std::size_t kPolls = 20;
  struct Case {
    const char* transport;
    // Serves the transport, sends kPolls polls one after the other and adds
    // a receipt as each reply is read.
    std::function<void(emu::Emulator&, Receipts&)> exchange;
  };
  const auto overStream = [](emu::Emulator& em, Receipts& out, const Peer& peer) {
    for (std::size_t i = 0; i < kPolls; ++i) {
      peer.send(command(MCS_POLL));
      const auto r = peer.frames(1);
      ASSERT_EQ(r.size(), 1u) << i;
      out.add(lookNow(em, r[0]));
    }
  };
  const Case cases[] = {
      {"hid",
       [](emu::Emulator& em, Receipts& out) {
         em.setHidSink([&em, &out](const ByteSeq& r) { out.add(lookNow(em, r)); });
         ASSERT_TRUE(em.startThread());
         const ByteSeq poll = report(command(MCS_POLL));
         for (std::size_t i = 0; i < kPolls; ++i) {
           em.device().feedReport(poll.data(), poll.size());
           ASSERT_TRUE(out.waitFor(i + 1)) << i;
         }
       }},
      {"tcp",
       [&](emu::Emulator& em, Receipts& out) {
         ASSERT_TRUE(em.startTcp(0)) << em.error();
         const Peer peer = Peer::tcp(em.tcpPort());
         ASSERT_TRUE(peer.ok());
         overStream(em, out, peer);
       }},
      {"pty",
       [&](emu::Emulator& em, Receipts& out) {
         ASSERT_TRUE(em.startPty()) << em.error();
         const int fd = ::open(em.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         termios t{};
         ::tcgetattr(fd, &t);
         ::cfmakeraw(&t);
         ::tcsetattr(fd, TCSANOW, &t);
         overStream(em, out, Peer(fd));
       }},
  };
  // Each receipt finds its reply last in the log and counted (a row stops
  // at its first miss).
  const auto check = [](const std::vector<Receipt>& got) {
    ASSERT_EQ(got.size(), kPolls);
    for (std::size_t i = 0; i < kPolls; ++i) {
      const Receipt& r = got[i];
      ASSERT_EQ(r.sent.size(), i + 1) << "reply " << i << " not logged when the peer had it";
      const ByteSeq& logged = r.sent.back().bytes;
      ASSERT_GE(r.reply.size(), logged.size());
      EXPECT_TRUE(std::equal(logged.begin(), logged.end(), r.reply.begin())) << i;
      ASSERT_EQ(r.counters.replies, i + 1) << i;
      ASSERT_EQ(r.counters.writes, i + 1) << i;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transport);
    Receipts out;  // outlives the emulator, whose thread adds to it
    emu::Emulator em;
    c.exchange(em, out);
    em.stop();
    check(out.got);
  }
}

// A reply whose write fails (here: HID with no one to take its reports) is
// not left in the log as sent: it is logged as dropped, and counted as
// neither a write nor a reply.
TEST(EmulatorLog, AReplyThatCannotBeWrittenIsLoggedAsDropped) {
  emu::Emulator em;
  ASSERT_TRUE(em.startThread());
  const ByteSeq poll = report(command(MCS_POLL));
  em.device().feedReport(poll.data(), poll.size());
  const auto end = Clock::now() + 5s;
  const auto dropped = [&] { return em.device().counters().dropped; };
  while (dropped() == 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
  const auto log = em.device().frames();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].dir, emu::Dir::In);
  EXPECT_EQ(log[1].dir, emu::Dir::Dropped);
  EXPECT_EQ(log[1].code, emu::code::kAck);
  const emu::Counters c = em.device().counters();
  EXPECT_EQ(c.dropped, 1u);
  EXPECT_EQ(c.replies, 0u);
  EXPECT_EQ(c.writes, 0u);
  EXPECT_TRUE(em.device().sent().empty());
}

// ---- the core, without a transport -----------------------------------------

std::vector<emu::Device::Write> drain(emu::Device& d) { return d.takeDue(Clock::now() + 10s); }

TEST(EmulatorChecks, FlagsEachFaultOfAReceivedFrame) {
  const ByteSeq good = command(MCS_POLL);
  ByteSeq badCheck = good;
  badCheck.back() ^= 0x5A;
  ByteSeq badTrailer = good;
  badTrailer[7] = 0x04;
  badTrailer = withCheck(badTrailer);
  ByteSeq fromOther = good;
  fromOther[2] = 5;
  fromOther = withCheck(fromOther);
  ByteSeq withGarbage = {0xAA, 0x10, 0x55};
  withGarbage.insert(withGarbage.end(), good.begin(), good.end());
  struct Case {
    const char* what;
    ByteSeq bytes;
    std::uint32_t faults;
    bool answered;
  } cases[] = {
      {"good", good, 0, true},
      {"garbage before", withGarbage, emu::kFaultGarbage, true},
      {"check byte", badCheck, emu::kFaultCheck, false},
      {"trailer", badTrailer, emu::kFaultTrailer, false},
      {"source", fromOther, emu::kFaultSource, true},
      {"destination", command(MCS_POLL, {}, 2), emu::kFaultDestination, true},
      {"unknown code", command(0x7E), emu::kFaultUnknownCode, false},
      {"short setter", command(MCS_GAIN, {0, 0x18}), emu::kFaultBadPayload, true},
      {"channel out of range", command(MCS_GAIN, {8, 0x18, 1}), emu::kFaultBadPayload, true},
  };
  for (const Case& c : cases) {
    emu::Device d;
    d.feed(emu::Transport::Tcp, c.bytes.data(), c.bytes.size());
    const auto in = d.received();
    ASSERT_EQ(in.size(), 1u) << c.what;
    EXPECT_EQ(in[0].faults, c.faults) << c.what;
    EXPECT_EQ(!drain(d).empty(), c.answered) << c.what;
  }

  // A length byte of 0 never completes a frame: flagged, and the next frame
  // right behind it is still found.
  emu::Device d;
  ByteSeq zero = {0x10, 0x02, 0x00, 0x01, 0x00};
  zero.insert(zero.end(), good.begin(), good.end());
  d.feed(emu::Transport::Tcp, zero.data(), zero.size());
  const auto in = d.received();
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].faults, emu::kFaultLength);
  EXPECT_EQ(in[1].faults, 0u);
  EXPECT_EQ(drain(d).size(), 1u);
}

TEST(EmulatorChecks, FlagsACommandSentBeforeThePreviousWasAnswered) {
  emu::Device d;
  const ByteSeq poll = command(MCS_POLL);
  d.setHold(true);
  d.feed(emu::Transport::Tcp, poll.data(), poll.size());
  d.feed(emu::Transport::Tcp, poll.data(), poll.size());  // reply still held
  EXPECT_EQ(d.heldCount(), 2u);
  EXPECT_EQ(d.releaseHeld(), 2u);
  for (auto& w : drain(d)) d.sending(w);
  d.feed(emu::Transport::Tcp, poll.data(), poll.size());  // after both were written
  const auto in = d.received();
  ASSERT_EQ(in.size(), 3u);
  EXPECT_FALSE(in[0].faults & emu::kFaultOverlap);
  EXPECT_TRUE(in[1].faults & emu::kFaultOverlap);
  EXPECT_FALSE(in[2].faults & emu::kFaultOverlap);
  EXPECT_EQ(d.counters().overlaps, 1u);
}

TEST(EmulatorChecks, ReadsAHidReportAsOneFrame) {
  emu::Device d;
  ByteSeq report(65, 0xCC);  // filler after the frame is not read
  report[0] = 0;
  const ByteSeq f = command(MCS_CONNECT);
  std::copy(f.begin(), f.end(), report.begin() + 1);
  d.feedReport(report.data(), report.size());
  drain(d);
  report[0] = 3;  // another report ID
  d.feedReport(report.data(), report.size());
  drain(d);
  ByteSeq truncated = {0, 0x10, 0x02, 0x00, 0x01, 0x30, 0x02};  // claims 55 bytes
  d.feedReport(truncated.data(), truncated.size());
  const auto in = d.received();
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0].bytes, f);
  EXPECT_EQ(in[0].faults, 0u);
  EXPECT_EQ(in[1].faults, emu::kFaultReportId);
  EXPECT_EQ(in[2].faults & emu::kFaultLength, emu::kFaultLength);
}

// ---- setters -----------------------------------------------------------------

TEST(EmulatorSetters, StartFromTheDefaultBlock) {
  emu::Device d;
  const emu::Block b = d.params();
  EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 16), "Default Preset");
  EXPECT_EQ(emu::get16(b, emu::block::recordOffset(1) + emu::block::in::kLink), 0x0002);
  EXPECT_EQ(emu::get16(b, emu::block::recordOffset(7) + emu::block::out::kLink), 0x0020);
  EXPECT_EQ(emu::get16(b, emu::block::recordOffset(3) + emu::block::out::kRoute), 0x0002);
  EXPECT_EQ(emu::get16(b, emu::block::recordOffset(2) + emu::block::out::kLimit), 15);
  EXPECT_EQ(emu::get16(b, emu::block::recordOffset(0) + emu::block::in::kPeq + 6 * 13 + 2), 290);
}

// The two sides keep their own tables; their power-on images must agree.
TEST(EmulatorSetters, DefaultBlockMatchesTheEditorsDefaultImage) {
  const emu::Block mine = emu::Device::defaultParams();
  const auto editor = ::block::bytes(::block::defaults());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    EXPECT_EQ(int(mine[i]), int(editor[i])) << "offset " << i;
  }
}

TEST(EmulatorSetters, StoreWhereTheDeviceKeepsThem) {
  using namespace emu::block;
  struct Case {
    const char* what;
    ByteSeq frame;
    std::size_t offset;
    std::uint16_t value;
  } cases[] = {
      {"gain InB", command(MCS_GAIN, {1, 0x2C, 0x01}), recordOffset(1) + in::kGain, 300},
      {"delay Out6", command(MCS_DELAY, {7, 0x80, 0x7F}), recordOffset(7) + out::kDelay, 32640},
      {"polarity Out1", command(MCS_POLARITY, {2, 1}), recordOffset(2) + out::kPolarity, 1},
      {"mute Out2", command(MCS_MUTE, {3, 1}), kOutputMute, 0x0002},
      {"mute InB", command(MCS_MUTE, {1, 1}), kInputMute, 0x0002},
      {"matrix Out2", command(MCS_MATRIX, {3, 3}), recordOffset(3) + out::kRoute, 3},
      {"mix Out4 InB", command(MCS_MIX, {5, 1, 0x10, 0x00}), recordOffset(5) + out::kMix + 2, 16},
      {"peq InB band 3 freq", command(MCS_PEQ, {1, 3, 0x05, 0x01, 0xAA, 0x00, 40, 2, 1}),
       recordOffset(1) + in::kPeq + 6 * 3 + 2, 0xAA},
      {"peq InB band 3 bypass", command(MCS_PEQ, {1, 3, 0x05, 0x01, 0xAA, 0x00, 40, 2, 1}),
       kBandBypass + 2, 0x0008},
      {"high pass Out3", command(MCS_HIGH_PASS, {4, 50, 0, 7}), recordOffset(4) + out::kHpFreq, 50},
      {"low pass slope Out3", command(MCS_LOW_PASS, {4, 250, 0, 9}), recordOffset(4) + out::kLpSlope, 9},
      {"limiter threshold", command(MCS_LIMIT, {2, 1, 0, 2, 0, 3, 0, 4, 0, 200, 0}),
       recordOffset(2) + out::kLimit + 8, 200},
      {"fir taps", command(MCS_FIR, {2, 1, 6, 110, 0, 44, 1, 24, 0}), recordOffset(2) + out::kFir + 6, 24},
      {"delay unit", command(MCS_DELAYUNIT, {2}), kDelayUnit, 2},
      {"output io mode", command(MCS_SET_IO_MODE, {1, 1}), kOutputMode, 1},
      {"source bit 3", command(MCS_SET_SOURCE, {3, 1}), kSourceMask, 0x0008},
      {"eq bypass Out1", command(MCS_SET_EQ_BYPASS, {2, 1}), kOutputEqBypass, 0x0001},
      {"link Out1", command(MCS_SET_LINK, {2, 5}), recordOffset(2) + out::kLink, 5},
  };
  for (const Case& c : cases) {
    emu::Device d;
    d.feed(emu::Transport::Tcp, c.frame.data(), c.frame.size());
    EXPECT_EQ(d.param16(c.offset), c.value) << c.what;
    const auto w = drain(d);
    ASSERT_EQ(w.size(), 1u) << c.what;
    EXPECT_EQ(w[0].bytes[5], MCS_ACK) << c.what;
    EXPECT_EQ(d.received()[0].faults, 0u) << c.what;
  }
}

TEST(EmulatorSetters, GroupedValuesReachEveryLinkedChannel) {
  using namespace emu::block;
  emu::Device d;
  for (const ByteSeq& f : {command(MCS_SET_LINK, {2, 0x05}), command(MCS_SET_LINK, {4, 0x00}),
                           command(MCS_GAIN, {4, 0x10, 0x01}), command(MCS_MUTE, {4, 1})}) {
    d.feed(emu::Transport::Tcp, f.data(), f.size());
  }
  EXPECT_EQ(d.param16(recordOffset(2) + out::kGain), 0x0110);  // Out1, the master
  EXPECT_EQ(d.param16(recordOffset(4) + out::kGain), 0x0110);  // Out3, edited
  EXPECT_EQ(d.param16(recordOffset(3) + out::kGain), 280);     // Out2, not linked
  EXPECT_EQ(d.param16(kOutputMute), 0x0004);                   // mute: Out3 alone
}

}  // namespace
