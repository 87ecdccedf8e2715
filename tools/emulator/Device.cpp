// The emulator's protocol core: frame assembly and checks, the command table,
// the reply pipeline with its fault knobs, and the frame log.
#include <algorithm>
#include <cstring>

#include "tools/emulator/Emulator.h"
#include "tools/emulator/Handlers.h"
#include "tools/emulator/Upload.h"

namespace emu {

namespace {

// Builds one reply frame: DLE STX, source, PC address, a length byte equal to payload length plus
// one (the code byte counts), the code, the payload cut to kMaxPayload, DLE ETX, and a check byte.
// For example, a 3-byte payload gets the length byte 4.
ByteSeq frameReply(std::uint8_t src, const LCmd& reply) {
  const ByteSeq& p = reply.Payload();
  const std::size_t n = std::min(p.size(), frame::kMaxPayload);
  ByteSeq f;
  f.reserve(n + frame::kOverhead + 1);
  f.push_back(frame::kDle);
  f.push_back(frame::kStx);
  f.push_back(src);
  f.push_back(frame::kPcAddress);
  f.push_back(static_cast<std::uint8_t>(n + 1));
  f.push_back(reply.Code());
  f.insert(f.end(), p.begin(), p.begin() + static_cast<std::ptrdiff_t>(n));
  f.push_back(frame::kDle);
  f.push_back(frame::kEtx);
  // The check byte covers every byte pushed so far, trailer included; handleFrame verifies the
  // same span, which is all bytes but the last.
  f.push_back(frame::checkByte(f));
  return f;
}

}  // namespace

// All state here is guarded by m. Input flows feedStream or feedReport → handleFrame → handler →
// fault knobs → hold or pipeline → emit → out. The serving thread drains out with takeDue and
// reports each write back through sending or notSent.
struct Device::Impl {
  // One reply frame on its way out.
  struct OutFrame {
    Transport transport = Transport::None;
    ByteSeq bytes;
    // Only these frames raise unanswered. Duplicates and short fragments carry false, so they
    // never count as answering a command.
    bool answers = false;  // the first frame answering a command (not a duplicate)
  };

  mutable std::mutex m;
  // Signalled by feed, feedReport and sending, which wakes waitForCommands and waitForReplies.
  mutable std::condition_variable cv;

  DeviceState st;
  // Indexed by the command code byte f[5]. An empty entry makes the command count as an unknown
  // code.
  std::array<Handler, 256> handlers;

  // knobs
  std::optional<std::uint8_t> replySource;
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds splitGap{1};
  // Counts reply frames to drop, not commands; dropAll drops regardless of this count.
  int dropNext = 0;
  int duplicateNext = 0;
  std::uint8_t shortCode = 0;
  // While positive, the answering reply to a command with code shortCode is cut to its first 4
  // bytes.
  int shortNext = 0;
  bool dropAll = false;
  bool split = false;
  bool coalesce = false;
  bool hold = false;
  bool hangUpNext = false;
  // Inserted by emit before every frame of a write. It is not part of the logged frame bytes.
  ByteSeq garbage;

  // stream assemblers, one per transport
  struct Assembler {
    ByteSeq buf;
    // Bytes thrown away before the frame now in buf. When nonzero, handleFrame flags
    // kFaultGarbage.
    std::size_t skipped = 0;
  };
  // Indexed by the transport value masked with 3. Partial frames persist across feed calls until a
  // frame completes or peerGone resets the slot.
  std::array<Assembler, 4> asms;
  // The transport of the last frame handled. hangUp, and sendRaw given Transport::None, use it.
  Transport lastTransport = Transport::None;

  // outgoing
  std::deque<OutFrame> held;
  // Holds at most one frame between calls, because pipeline emits as soon as two are pending.
  std::vector<OutFrame> coalesced;
  // Ordered by due time: nextSlot and sendRaw never pick a time before the tail, and split parts
  // only move later. This lets takeDue stop at the first write that is not yet due.
  std::deque<Write> out;
  std::size_t unanswered = 0;  // answering frames produced and not yet handed out

  std::vector<FrameRecord> log;
  // Lets notSent tell whether a write's logIndex still points into the current log.
  std::uint64_t logGeneration = 0;  // one more at each clear of the log and counters
  Counters c;
  std::function<void()> wake;

  void resetLocked() {
    st = DeviceState{};
    st.params = Device::defaultParams();
    st.levels.fill(0);
    for (int i = 0; i < 8; ++i) st.levels[static_cast<std::size_t>(i)] = 0x80;  // no signal
    // 8181 is stored little-endian: low byte 245 at index 22, high byte 31 at index 23.
    st.levels[22] = 8181 & 0xFF;  // free DSP resource: idle
    st.levels[23] = 8181 >> 8;
    resetPresetsAndFir(st);
    // Clears handlers installed with setHandler before the defaults are put back.
    handlers = {};
    installDefaultHandlers(handlers);
    replySource.reset();
    delay = std::chrono::milliseconds(0);
    splitGap = std::chrono::milliseconds(1);
    dropNext = duplicateNext = shortNext = 0;
    dropAll = split = coalesce = hold = hangUpNext = false;
    garbage.clear();
    for (auto& a : asms) a = Assembler{};
    lastTransport = Transport::None;
    held.clear();
    coalesced.clear();
    out.clear();
    unanswered = 0;
    // Also bumps logGeneration, so notSent ignores writes that were logged before the reset.
    clearLogLocked();
  }

  void clearLogLocked() {
    log.clear();
    ++logGeneration;
    c = Counters{};
  }

  // A new write is due after the reply delay, but never before the queue tail. For example, with a
  // 50 ms delay and the tail due at now+80 ms, the new write is due at now+80 ms.
  Clock::time_point nextSlot(Clock::time_point now) const {
    Clock::time_point due = now + delay;
    if (!out.empty() && out.back().due > due) due = out.back().due;
    return due;
  }

  // Cuts frames into writes and queues them.
  void emit(std::vector<OutFrame> frames, Clock::time_point now) {
    if (frames.empty()) return;
    ByteSeq bytes;
    Write w;
    // The transport is taken from the first frame; pipeline only ever groups frames of one
    // transport.
    w.transport = frames.front().transport;
    for (auto& f : frames) {
      if (f.answers) ++w.answers;
      bytes.insert(bytes.end(), garbage.begin(), garbage.end());
      bytes.insert(bytes.end(), f.bytes.begin(), f.bytes.end());
      w.frames.push_back(f.bytes);
    }
    const Clock::time_point due = nextSlot(now);
    // Split mode turns every byte into its own write, spaced splitGap apart. A 10-byte frame with
    // a 1 ms gap leaves at due, due+1 ms, and so on up to due+9 ms. A single byte stays whole.
    if (split && bytes.size() > 1) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        Write part;
        part.transport = w.transport;
        part.due = due + splitGap * static_cast<int>(i);
        part.bytes = {bytes[i]};
        // Only the final part carries frames and answers. Logging, the replies count and the
        // unanswered decrement therefore happen only when the last byte leaves.
        if (i + 1 == bytes.size()) {  // logged and counted once complete
          part.frames = std::move(w.frames);
          part.answers = w.answers;
        }
        out.push_back(std::move(part));
      }
    } else {
      w.due = due;
      w.bytes = std::move(bytes);
      out.push_back(std::move(w));
    }
  }

  // Passes frames through coalescing into writes.
  void pipeline(std::vector<OutFrame> frames, Clock::time_point now) {
    for (auto& f : frames) {
      if (!coalesce) {
        emit({f}, now);
        continue;
      }
      if (!coalesced.empty() && coalesced.front().transport != f.transport) {
        emit(std::move(coalesced), now);
        // The vector was moved from, so clear() puts it back into a known empty state.
        coalesced.clear();
      }
      coalesced.push_back(std::move(f));
      if (coalesced.size() >= 2) {
        emit(std::move(coalesced), now);
        coalesced.clear();
      }
    }
  }

  void record(Dir dir, Transport t, const ByteSeq& bytes, std::uint32_t faults,
              std::size_t skipped) {
    FrameRecord r;
    r.time = Clock::now();
    r.dir = dir;
    r.transport = t;
    r.bytes = bytes;
    // The command code sits at index 5. Frames of 5 bytes or fewer log code 0.
    r.code = bytes.size() > 5 ? bytes[5] : 0;
    r.faults = faults;
    r.skipped = skipped;
    log.push_back(std::move(r));
  }

  // One complete frame received (stream or HID). `faults` holds what the
  // transport already found. Returns true when output was queued.
  bool handleFrame(Transport t, const ByteSeq& f, std::uint32_t faults, std::size_t skipped) {
    const Clock::time_point now = Clock::now();
    lastTransport = t;
    if (skipped) faults |= kFaultGarbage;
    // A length or header fault means the bytes cannot be parsed as a frame, so the trailer and
    // check byte are not tested.
    bool answerable = (faults & (kFaultLength | kFaultHeader)) == 0;
    const std::size_t n = f.size();
    if (answerable) {
      // The trailer is expected at n-3 and n-2, and the check byte at n-1.
      if (n < frame::kMinFrame || f[n - 3] != frame::kDle || f[n - 2] != frame::kEtx) {
        faults |= kFaultTrailer;
        answerable = false;
      }
      if (n >= 1 && frame::checkByte(std::span(f.data(), n - 1)) != f[n - 1]) {
        faults |= kFaultCheck;
        answerable = false;
      }
    }
    // A wrong source or destination is only flagged; the command is still answered.
    if (n > 3) {
      if (f[2] != frame::kPcAddress) faults |= kFaultSource;
      if (f[3] != st.deviceId) faults |= kFaultDestination;
    }
    // A command arriving while an earlier answer has not yet left through takeDue (including held
    // answers) is flagged as an overlap.
    if (unanswered > 0) faults |= kFaultOverlap;

    std::vector<LCmd> replies;
    bool hangUpNow = false;
    // A pending hang-up is used up by the first parsable frame. No handler runs for that frame.
    if (answerable && hangUpNext) {
      hangUpNext = false;
      hangUpNow = true;
    } else if (answerable) {
      LCmd cmd(f[3], f[5]);
      // The length byte counts the code byte, so the payload is one byte shorter. The frame was
      // sized from this same byte, so the range stays inside f.
      const std::size_t plen = static_cast<std::size_t>(f[4]) - 1;
      cmd.Payload().assign(f.begin() + 6, f.begin() + 6 + static_cast<std::ptrdiff_t>(plen));
      const Handler& h = handlers[f[5]];
      if (h) {
        std::uint32_t hf = 0;
        // The handler may add its own fault bits through hf. Its returned commands become reply
        // frames.
        replies = h(st, cmd, &hf);
        faults |= hf;
      } else {
        faults |= kFaultUnknownCode;
      }
    }

    ++c.commands;
    // An unknown code on its own does not make a command faulty.
    if (faults & ~static_cast<std::uint32_t>(kFaultUnknownCode)) ++c.faulty;
    if (faults & kFaultOverlap) ++c.overlaps;
    // Logged after the handler runs, so the record includes the handler's faults.
    record(Dir::In, t, f, faults, skipped);

    if (hangUpNow) {
      queueHangUp(t, now);
      return true;
    }
    if (replies.empty()) return false;

    const std::uint8_t src = replySource.value_or(st.deviceId);
    std::vector<OutFrame> frames;
    // Only the first reply of a command is flagged as answering. This holds even if that frame is
    // later dropped.
    bool first = true;
    for (const LCmd& r : replies) {
      OutFrame of{t, frameReply(src, r), first};
      first = false;
      if (dropAll || dropNext > 0) {
        if (!dropAll) --dropNext;
        ++c.dropped;
        record(Dir::Dropped, t, of.bytes, 0, 0);
        continue;
      }
      // The full frame is logged as Dropped, and only its first 4 bytes go out. The fragment is
      // not answering, so it does not raise unanswered.
      if (of.answers && shortNext > 0 && f[5] == shortCode) {
        --shortNext;
        ++c.dropped;
        record(Dir::Dropped, t, of.bytes, 0, 0);
        frames.push_back(OutFrame{t, ByteSeq(of.bytes.begin(), of.bytes.begin() + 4), false});
        continue;
      }
      // The copy follows the original in the same batch and is marked non-answering, so only the
      // original counts.
      if (duplicateNext > 0) {
        --duplicateNext;
        OutFrame dup = of;
        dup.answers = false;
        frames.push_back(std::move(of));
        frames.push_back(std::move(dup));
      } else {
        frames.push_back(std::move(of));
      }
    }
    // Counted before the hold step. Held answers therefore keep awaitingReply true and make later
    // commands register as overlaps.
    for (const auto& of : frames)
      if (of.answers) ++unanswered;
    if (frames.empty()) return false;
    // Held frames wait in held, in order, until setHold(false) or releaseHeld. Nothing is queued,
    // so this returns false.
    if (hold) {
      for (auto& of : frames) held.push_back(std::move(of));
      return false;
    }
    pipeline(std::move(frames), now);
    return true;
  }

  // A hang-up write carries no bytes. Its slot comes from nextSlot, so replies queued before it
  // leave first.
  void queueHangUp(Transport t, Clock::time_point now) {
    Write w;
    w.due = nextSlot(now);
    w.transport = t;
    w.hangUp = true;
    out.push_back(std::move(w));
  }

  // Stream assembler: finds frames by 10 02 and the length byte.
  bool feedStream(Transport t, const std::uint8_t* data, std::size_t n) {
    Assembler& a = asms[static_cast<std::size_t>(t) & 3];
    bool queued = false;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t b = data[i];
      if (a.buf.empty()) {
        if (b == frame::kDle) {
          a.buf.push_back(b);
        } else {
          ++a.skipped;
          ++c.garbageBytes;
        }
        continue;
      }
      if (a.buf.size() == 1) {
        if (b == frame::kStx) {
          a.buf.push_back(b);
        } else if (b != frame::kDle) {  // a repeated 10 may still start a frame
          a.buf.clear();
          a.skipped += 2;
          c.garbageBytes += 2;
        } else {
          ++a.skipped;
          ++c.garbageBytes;
        }
        continue;
      }
      a.buf.push_back(b);
      if (a.buf.size() == 5 && a.buf[4] == 0) {
        // A length byte of 0 can never complete a frame: flag it and resync.
        handleFrame(t, a.buf, kFaultLength, a.skipped);
        a.buf.clear();
        a.skipped = 0;
        continue;
      }
      if (a.buf.size() >= frame::kMinFrame &&
          a.buf.size() == static_cast<std::size_t>(a.buf[4]) + frame::kOverhead) {
        queued |= handleFrame(t, a.buf, 0, a.skipped);
        a.buf.clear();
        a.skipped = 0;
      }
    }
    return queued;
  }

  std::vector<FrameRecord> filtered(std::optional<Dir> dir) const {
    std::vector<FrameRecord> r;
    for (const auto& f : log)
      if (!dir || f.dir == *dir) r.push_back(f);
    // An empty dir returns the whole log.
    return r;
  }
};

// The state starts out the same as after reset().
Device::Device() : d_(std::make_unique<Impl>()) { d_->resetLocked(); }
Device::~Device() = default;

// Runs f under the lock, then wakes the serving thread.
#define EMU_LOCKED_WAKE(body)                      \
  std::function<void()> wake;                      \
  {                                                \
    std::lock_guard<std::mutex> lk(d_->m);         \
    body;                                          \
    wake = d_->wake;                               \
  }                                                \
  if (wake) wake();

void Device::reset() { EMU_LOCKED_WAKE(d_->resetLocked()); }

void Device::setDeviceId(std::uint8_t id) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.deviceId = id;
}
std::uint8_t Device::deviceId() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->st.deviceId;
}
Block Device::params() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->st.params;
}
std::uint16_t Device::param16(std::size_t offset) const {
  std::lock_guard<std::mutex> lk(d_->m);
  // Reads two bytes little-endian and returns 0 if either lies past the block. For example,
  // params[10]=0x34 and params[11]=0x12 give 0x1234.
  if (offset + 1 >= block::kSize) return 0;
  return static_cast<std::uint16_t>(d_->st.params[offset] | (d_->st.params[offset + 1] << 8));
}
std::uint8_t Device::param8(std::size_t offset) const {
  std::lock_guard<std::mutex> lk(d_->m);
  return offset < block::kSize ? d_->st.params[offset] : 0;
}
void Device::setParams(const Block& b) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.params = b;
}
void Device::setLevels(const std::array<std::uint8_t, 26>& payload) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.levels = payload;
}
// f runs while m is held, so calling back into this Device from f would lock m again.
void Device::withState(const std::function<void(DeviceState&)>& f) {
  std::lock_guard<std::mutex> lk(d_->m);
  if (f) f(d_->st);
}
void Device::setHandler(std::uint8_t code, Handler h) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->handlers[code] = std::move(h);
}

void Device::setIdentText(std::string text) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.identText = std::move(text);
}
void Device::setLocked(bool locked) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.locked = locked;
}
void Device::setLockModeAvailable(bool on) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->st.lockModeAvailable = on;
}
void Device::setReplySource(std::optional<std::uint8_t> src) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->replySource = src;
}
void Device::setDelay(std::chrono::milliseconds dl) {
  std::lock_guard<std::mutex> lk(d_->m);
  // Negative delays are clamped to zero, which keeps nextSlot from placing writes in the past.
  d_->delay = std::max(dl, std::chrono::milliseconds(0));
}
void Device::setDropNext(int n) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->dropNext = std::max(n, 0);
}
void Device::setDropAll(bool on) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->dropAll = on;
}
void Device::setDuplicateNext(int n) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->duplicateNext = std::max(n, 0);
}
// Sets both the code to match and how many answering replies to cut short.
void Device::setShortReplies(std::uint8_t code, int n) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->shortCode = code;
  d_->shortNext = std::max(n, 0);
}
void Device::setSplit(bool on) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->split = on;
}
void Device::setSplitGap(std::chrono::milliseconds gap) {
  std::lock_guard<std::mutex> lk(d_->m);
  // Clamped to zero so split parts never become due before the first part.
  d_->splitGap = std::max(gap, std::chrono::milliseconds(0));
}
void Device::setCoalesce(bool on) {
  // Turning coalescing off emits any lone pending frame, so it is not stranded in coalesced.
  EMU_LOCKED_WAKE({
    d_->coalesce = on;
    if (!on && !d_->coalesced.empty()) {
      d_->emit(std::move(d_->coalesced), Clock::now());
      d_->coalesced.clear();
    }
  });
}
void Device::setGarbage(ByteSeq bytes) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->garbage = std::move(bytes);
}
void Device::setHold(bool on) {
  // Releasing the hold sends every held frame, in arrival order, through the pipeline.
  EMU_LOCKED_WAKE({
    d_->hold = on;
    if (!on) {
      std::vector<Impl::OutFrame> frames(std::make_move_iterator(d_->held.begin()),
                                         std::make_move_iterator(d_->held.end()));
      d_->held.clear();
      d_->pipeline(std::move(frames), Clock::now());
    }
  });
}
// Releases at most max held frames, oldest first, and returns how many were released. With nothing
// held, the pipeline gets an empty batch and does nothing.
std::size_t Device::releaseHeld(std::size_t max) {
  std::size_t n = 0;
  EMU_LOCKED_WAKE({
    std::vector<Impl::OutFrame> frames;
    while (!d_->held.empty() && n < max) {
      frames.push_back(std::move(d_->held.front()));
      d_->held.pop_front();
      ++n;
    }
    d_->pipeline(std::move(frames), Clock::now());
  });
  return n;
}
std::size_t Device::heldCount() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->held.size();
}
// lastTransport is None before any frame arrives, and the emulator's hangUpTransport treats None
// as every transport.
void Device::hangUp() { EMU_LOCKED_WAKE(d_->queueHangUp(d_->lastTransport, Clock::now())); }
void Device::setHangUpOnNextCommand(bool on) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->hangUpNext = on;
}
void Device::flush() {
  EMU_LOCKED_WAKE({
    if (!d_->coalesced.empty()) {
      d_->emit(std::move(d_->coalesced), Clock::now());
      d_->coalesced.clear();
    }
  });
}

// Raw bytes are not logged as frames and answer nothing. They are queued at the tail time or now,
// without the reply delay.
void Device::sendRaw(ByteSeq bytes, Transport t) {
  EMU_LOCKED_WAKE({
    Write w;
    w.transport = t == Transport::None ? d_->lastTransport : t;
    w.due = d_->out.empty() ? Clock::now() : std::max(Clock::now(), d_->out.back().due);
    w.bytes = std::move(bytes);
    d_->out.push_back(std::move(w));
  });
}

std::vector<FrameRecord> Device::frames() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->log;
}
std::vector<FrameRecord> Device::received() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->filtered(Dir::In);
}
std::vector<FrameRecord> Device::sent() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->filtered(Dir::Out);
}
std::size_t Device::commandCount() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->c.commands;
}
Counters Device::counters() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->c;
}
bool Device::awaitingReply() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->unanswered > 0;
}
void Device::clearLog() {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->clearLogLocked();
}
// Returns false if the timeout passes before n commands have been handled.
bool Device::waitForCommands(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lk(d_->m);
  return d_->cv.wait_for(lk, timeout, [&] { return d_->c.commands >= n; });
}
bool Device::waitForReplies(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lk(d_->m);
  return d_->cv.wait_for(lk, timeout, [&] { return d_->c.replies >= n; });
}

void Device::feed(Transport t, const std::uint8_t* data, std::size_t n) {
  if (!data || n == 0) return;
  // feed() itself does not wake the serving thread after feedStream; only the wakeup in
  // EMU_LOCKED_WAKE does that.
  EMU_LOCKED_WAKE(d_->feedStream(t, data, n));
  // Notified after the lock is released, so waiters can see the new command count.
  d_->cv.notify_all();
}

// Byte 0 is the report id, and a nonzero id is flagged. A header fault keeps up to 16 bytes for
// the log. A length fault keeps at most the bytes present. A good frame is trimmed to its exact
// length, which drops the zero padding.
void Device::feedReport(const std::uint8_t* report, std::size_t n) {
  if (!report || n == 0) return;
  EMU_LOCKED_WAKE({
    std::uint32_t faults = report[0] != 0 ? static_cast<std::uint32_t>(kFaultReportId) : 0u;
    const std::uint8_t* data = report + 1;
    const std::size_t avail = n - 1;
    ByteSeq f;
    if (avail < 5 || data[0] != frame::kDle || data[1] != frame::kStx) {
      faults |= kFaultHeader;
      f.assign(data, data + std::min<std::size_t>(avail, 16));
    } else {
      const std::size_t want = static_cast<std::size_t>(data[4]) + frame::kOverhead;
      if (data[4] == 0 || want > avail) {
        faults |= kFaultLength;
        f.assign(data, data + std::min(want, avail));
      } else {
        f.assign(data, data + want);
      }
    }
    d_->handleFrame(Transport::Hid, f, faults, 0);
  });
  d_->cv.notify_all();
}

// Pops writes in queue order and stops at the first that is not yet due. unanswered drops by each
// write's answers, clamped so it cannot go below zero.
std::vector<Device::Write> Device::takeDue(Clock::time_point now) {
  std::vector<Write> r;
  std::lock_guard<std::mutex> lk(d_->m);
  while (!d_->out.empty() && d_->out.front().due <= now) {
    // A command counts as answered once the write holding its reply leaves.
    r.push_back(std::move(d_->out.front()));
    d_->out.pop_front();
  }
  for (const Write& w : r) d_->unanswered -= std::min(d_->unanswered, w.answers);
  return r;
}

// The front is the earliest write because out is kept in due order.
std::optional<Clock::time_point> Device::nextDue() const {
  std::lock_guard<std::mutex> lk(d_->m);
  if (d_->out.empty()) return std::nullopt;
  return d_->out.front().due;
}

void Device::setWakeup(std::function<void()> wake) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->wake = std::move(wake);
}

// Saves the log position and generation before recording, so notSent can find exactly these
// entries later.
void Device::sending(Write& w) {
  {
    std::lock_guard<std::mutex> lk(d_->m);
    w.logGeneration = d_->logGeneration;
    w.logIndex = d_->log.size();
    ++d_->c.writes;
    for (const ByteSeq& f : w.frames) {
      d_->record(Dir::Out, w.transport, f, 0, 0);
      ++d_->c.replies;
    }
    if (w.hangUp) ++d_->c.hangUps;
  }
  d_->cv.notify_all();
}

// Turns the write's log entries into Dropped and moves their counts from replies to dropped.
// unanswered was already reduced in takeDue.
void Device::notSent(const Write& w) {
  std::lock_guard<std::mutex> lk(d_->m);
  // Log and counters cleared since: nothing of this write is left to correct.
  if (w.logGeneration != d_->logGeneration) return;
  --d_->c.writes;
  if (w.hangUp) --d_->c.hangUps;
  for (std::size_t i = 0; i < w.frames.size(); ++i) {
    d_->log[w.logIndex + i].dir = Dir::Dropped;
    --d_->c.replies;
    ++d_->c.dropped;
  }
}

// Throws away any partial frame buffered for this transport, so a new peer starts clean.
void Device::peerGone(Transport t) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->asms[static_cast<std::size_t>(t) & 3] = Impl::Assembler{};
}

}  // namespace emu
