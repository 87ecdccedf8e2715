// The device's update side: the running device's answers to the updater, the
// update loader with its flash, the DSP store and the restarts between them.
#include "tools/emulator/UpdateSide.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <map>
#include <mutex>

namespace emu {

namespace updateside {

// Codes the running device answers here; the loader codes are read from byte 0 of its raw packets.
constexpr std::uint8_t kIapReset = 0x08;
constexpr std::uint8_t kMcuReset = 0x04;
constexpr std::uint8_t kDspBlock = 0x53;
constexpr std::uint8_t kLoaderStart = 0x85;
constexpr std::uint8_t kLoaderData = 0x00;
constexpr std::uint8_t kLoaderReset = 0x86;
// A start packet's length is clamped to this flash size.
constexpr std::size_t kFlashBytes = 0x11000;
// DSP blocks reaching past this are not stored but are still acknowledged.
constexpr std::size_t kDspStoreLimit = 1 << 20;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putLe32(ByteSeq& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace updateside

// The device handlers and the HID tap hold this state by shared pointer, so it can outlive the
// UpdateSide. The destructor clears hid and timers so that late callbacks stop.
struct UpdateSide::State {
  // Guards every field; the tap, the handlers, the main-thread callbacks and the accessors all
  // take it.
  std::mutex m;
  FakeHidBackend* hid = nullptr;
  QObject* timers = nullptr;  // main thread only
  std::chrono::milliseconds absent{5};
  UpdateSide::LoaderTimes times;
  bool answerRestart = false;
  std::chrono::milliseconds leaveAfter{0};
  std::uint32_t loaderId = 0x2A5C0001, config1 = 0xFFFF30FF, config2 = 0x00000F87;
  std::uint8_t firmwareVersion = 0x13;
  struct Knob {
    Fault fault = Fault::BadSum;
    int nth = 0;
  };
  std::map<std::uint8_t, Knob> faults;
  // Count of loader packets per code, out-of-turn ones included, which fault knobs match against.
  std::map<std::uint8_t, std::size_t> packets;
  int dropDspAck = 0;
  std::size_t dspBlocks = 0;

  std::vector<std::uint8_t> flash = std::vector<std::uint8_t>(updateside::kFlashBytes, 0xFF);
  std::uint32_t flashStart = 0, flashLength = 0, writePos = 0;
  bool started = false;
  std::size_t loaderFaults = 0;
  std::uint32_t lastReplyNo = 0;  // the number the loader's last answer carried

  ByteSeq dsp;
  std::size_t dspEnd = 0;

  std::vector<UpdateSide::Event> log;

  void record(Kind kind, std::uint16_t pid, std::uint8_t code, ByteSeq bytes) {
    log.push_back(Event{Clock::now(), kind, pid, code, std::move(bytes)});
  }

  // The packet number the loader takes for this packet: the connect starts
  // at 1 and a sync at the number it carries in byte 8; the other commands
  // carry the number of the loader's last answer, and from the start packet
  // on each packet counts one more, in all four bytes.
  bool numberInTurn(const ByteSeq& packet) const {
    const std::uint32_t no = updateside::le32(&packet[4]);
    switch (packet[0]) {
      case 0x80: return no == 1;
      case 0x81: return no == packet[8];
      case 0x82:
      case 0x83:
      case 0x84: return no == lastReplyNo;
      case updateside::kLoaderStart:
      case updateside::kLoaderData:
      case updateside::kLoaderReset: return no == lastReplyNo + 1;
      default: return true;
    }
  }

  // Loader flash: `n` image bytes at the write position, within the length
  // the start packet gave.
  void store(const std::uint8_t* p, std::size_t n) {
    // A write before a start packet, or one beginning past the length, counts as a loader fault
    // but still advances the write position.
    if (!started || writePos >= flashLength) ++loaderFaults;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = static_cast<std::size_t>(flashStart) + writePos + i;
      // Bytes beyond the length or past the flash are dropped.
      if (started && writePos + i < flashLength && at < flash.size()) flash[at] = p[i];
    }
    writePos += static_cast<std::uint32_t>(n);
  }
};

UpdateSide::UpdateSide(Emulator& em, FakeHidBackend& hid) : s_(std::make_shared<State>()), hid_(hid) {
  // timers_ is owned raw and deleted in the destructor.
  timers_ = new QObject();
  s_->hid = &hid;
  s_->timers = timers_;
  std::shared_ptr<State> s = s_;

  Device& dev = em.device();
  dev.setHandler(MCS_CONNECT, [](DeviceState&, const LCmd&, std::uint32_t*) {
    LCmd r(0, MCS_CONNECT);
    r.Payload().push_back('1');  // the device accepts
    return std::vector<LCmd>{r};
  });
  // The restart into the loader: the device leaves (see the tap).
  dev.setHandler(updateside::kIapReset, [s](DeviceState&, const LCmd&, std::uint32_t*) {
    std::lock_guard<std::mutex> lk(s->m);
    // With answerRestart off, nothing is sent back; the restart itself comes from the report tap.
    if (!s->answerRestart) return std::vector<LCmd>{};
    return std::vector<LCmd>{LCmd(0, updateside::kIapReset)};
  });
  dev.setHandler(updateside::kDspBlock, [s](DeviceState&, const LCmd& c, std::uint32_t* f) {
    std::lock_guard<std::mutex> lk(s->m);
    const ByteSeq& p = c.Payload();
    if (p.size() < 2) {
      *f |= kFaultBadPayload;
      return std::vector<LCmd>{};
    }
    // The block number is big-endian in bytes 0..1 and each block holds 32 bytes, so block 3 lands
    // at byte 96.
    const std::size_t block = (static_cast<std::size_t>(p[0]) << 8) | p[1];
    const std::size_t at = block * 32;
    const std::size_t n = std::min<std::size_t>(32, p.size() - 2);
    if (at + n <= updateside::kDspStoreLimit) {
      if (s->dsp.size() < at + n) s->dsp.resize(at + n, 0);
      std::copy_n(p.begin() + 2, n, s->dsp.begin() + static_cast<std::ptrdiff_t>(at));
      s->dspEnd = std::max(s->dspEnd, at + n);
    }
    // Every block is counted, stored or not, and the nth (1-based) goes unanswered; 0 never
    // matches.
    if (static_cast<int>(++s->dspBlocks) == s->dropDspAck) return std::vector<LCmd>{};
    LCmd r(0, updateside::kDspBlock);
    // The acknowledgement echoes the two block-number bytes.
    r.Payload().assign(p.begin(), p.begin() + 2);
    return std::vector<LCmd>{r};
  });

  hid.setReportTap([s](std::uint16_t pid, const std::uint8_t* report, std::size_t n) {
    if (n < 2) return false;
    // Report byte 0 is skipped; the packet data starts at report[1].
    const std::uint8_t* data = report + 1;
    const std::size_t len = std::min<std::size_t>(n - 1, kHidReportSize);
    std::lock_guard<std::mutex> lk(s->m);
    if (pid != kLoaderProduct) {
      // The running device: its answers are the emulator's; the restarts are ours.
      if (len >= 6 && data[0] == 0x10 && data[1] == 0x02) {
        // Framed packets start 0x10 0x02, byte 5 holds the code, and the frame is byte 4 plus 8
        // bytes long, capped at len.
        const std::size_t flen = std::min<std::size_t>(len, static_cast<std::size_t>(data[4]) + 8);
        s->record(Kind::Framed, pid, data[5], ByteSeq(data, data + flen));
        if (data[5] == updateside::kIapReset || data[5] == updateside::kMcuReset) {
          const std::uint16_t next = data[5] == updateside::kIapReset ? kLoaderProduct : kRunningProduct;
          s->record(Kind::Restart, next, data[5], {});
          // Only the restart into the loader waits leaveAfter; an MCU reset re-enumerates at once.
          const auto after = data[5] == updateside::kIapReset ? s->leaveAfter : std::chrono::milliseconds(0);
          if (after.count() <= 0) {
            s->hid->reenumerate(next, s->absent);
          } else {
            const auto absent = s->absent;
            // The delayed re-enumeration is set up on the main thread with a timer parented to
            // timers, so deleting timers cancels it.
            s->hid->runOnMain([s, next, after, absent] {
              std::lock_guard<std::mutex> l(s->m);
              if (!s->timers || !s->hid) return;
              FakeHidBackend* hid = s->hid;
              QTimer::singleShot(after, s->timers, [hid, next, absent] { hid->reenumerate(next, absent); });
            });
          }
        }
      }
      // For the running device the tap only watches and returns false; loader packets return true.
      return false;
    }

    // The update loader: raw packets of 64 bytes.
    ByteSeq packet(data, data + len);
    packet.resize(kHidReportSize, 0);
    const std::uint8_t code = packet[0];
    s->record(Kind::Raw, pid, code, packet);
    // Counted before the turn check, so out-of-turn packets still advance nth.
    const std::size_t nth = ++s->packets[code];
    // A packet out of turn is a fault the loader does not act on: no answer,
    // nothing stored, no restart.
    if (!s->numberInTurn(packet)) {
      ++s->loaderFaults;
      return true;
    }
    std::uint32_t sum = 0;
    // The sum covers every packet byte and goes into reply bytes 0..3.
    for (const std::uint8_t b : packet) sum += b;
    ByteSeq reply(kHidReportSize, 0);
    // The reply number is the packet's number plus one, and later packets are checked against it.
    s->lastReplyNo = updateside::le32(&packet[4]) + 1;
    updateside::putLe32(reply, 4, s->lastReplyNo);
    switch (code) {
      case 0x82: reply[8] = s->firmwareVersion; break;
      case 0x83: updateside::putLe32(reply, 8, s->loaderId); break;
      case 0x84:
        updateside::putLe32(reply, 8, s->config1);
        updateside::putLe32(reply, 12, s->config2);
        break;
      case updateside::kLoaderStart:
        std::fill(s->flash.begin(), s->flash.end(), std::uint8_t{0xFF});
        s->flashStart = updateside::le32(&packet[8]);
        s->flashLength = std::min<std::uint32_t>(updateside::le32(&packet[12]), updateside::kFlashBytes);
        s->writePos = 0;
        s->started = true;
        // A start packet carries 48 image bytes from byte 16, a data packet 56 from byte 8.
        s->store(&packet[16], 48);
        break;
      case updateside::kLoaderData:
        s->store(&packet[8], 56);
        break;
      case updateside::kLoaderReset:
        // The loader starts the new firmware: no answer, the running device returns.
        s->started = false;
        s->record(Kind::Restart, kRunningProduct, code, {});
        // Returns before any fault knob is consulted.
        s->hid->reenumerate(kRunningProduct, s->absent);
        return true;
      default:
        break;
    }
    std::chrono::milliseconds delay = s->times.command;
    if (code == updateside::kLoaderStart) delay = s->times.erase;
    if (code == updateside::kLoaderData)
      delay = s->flashLength - std::min(s->writePos, s->flashLength) <= 56 ? s->times.finish : s->times.write;
    auto knob = s->faults.find(code);
    // nth is compared with the per-code count, so a knob with nth 0 never fires.
    if (knob != s->faults.end() && static_cast<std::size_t>(knob->second.nth) == nth) {
      switch (knob->second.fault) {
        case Fault::BadSum: ++sum; break;
        // Drop sends nothing, but lastReplyNo has already advanced.
        case Fault::Drop: return true;
        case Fault::Early: delay = std::chrono::milliseconds(0); break;
      }
    }
    updateside::putLe32(reply, 0, sum);
    // The answer is timed on the main thread, where the updater times its
    // pacing.
    s->hid->runOnMain([s, reply, delay] {
      // The pointers are copied under the lock, and delivery runs without holding it.
      QObject* timers;
      FakeHidBackend* hid;
      {
        std::lock_guard<std::mutex> l(s->m);
        timers = s->timers;
        hid = s->hid;
      }
      if (!timers || !hid) return;
      if (delay.count() <= 0) {
        hid->deliverNow(reply);
        return;
      }
      // Each delayed answer gets its own timer, parented to timers and deleted once it fires.
      auto* t = new QTimer(timers);
      t->setSingleShot(true);
      t->setTimerType(Qt::PreciseTimer);
      QObject::connect(t, &QTimer::timeout, t, [t, hid, reply] {
        hid->deliverNow(reply);
        t->deleteLater();
      });
      t->start(static_cast<int>(delay.count()));
    });
    return true;
  });
}

UpdateSide::~UpdateSide() {
  // The tap is removed first so no new reports reach the state; callbacks already queued then find
  // null pointers and return.
  hid_.setReportTap(nullptr);
  {
    std::lock_guard<std::mutex> lk(s_->m);
    s_->timers = nullptr;
    s_->hid = nullptr;
  }
  // Deleting timers_ also destroys any pending timers parented to it.
  delete timers_;
}

void UpdateSide::setAbsent(std::chrono::milliseconds ms) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->absent = ms;
}

void UpdateSide::setRestartAnswer(bool answer, std::chrono::milliseconds leaveAfter) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->answerRestart = answer;
  s_->leaveAfter = leaveAfter;
}

void UpdateSide::setLoaderTimes(const LoaderTimes& t) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->times = t;
}

void UpdateSide::setLoaderReplyDelay(std::chrono::milliseconds ms) {
  // Uses one delay for all four loader times.
  setLoaderTimes(LoaderTimes{ms, ms, ms, ms});
}

void UpdateSide::setLoaderWords(std::uint32_t deviceId, std::uint32_t config1, std::uint32_t config2,
                                std::uint8_t firmwareVersion) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->loaderId = deviceId;
  s_->config1 = config1;
  s_->config2 = config2;
  s_->firmwareVersion = firmwareVersion;
}

void UpdateSide::setLoaderFault(Fault f, std::uint8_t code, int nth) {
  std::lock_guard<std::mutex> lk(s_->m);
  // Replaces any earlier knob for the same code.
  s_->faults[code] = State::Knob{f, nth};
}

void UpdateSide::setDropDspAck(int nth) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->dropDspAck = nth;
}

std::vector<UpdateSide::Event> UpdateSide::log() const {
  std::lock_guard<std::mutex> lk(s_->m);
  return s_->log;
}

ByteSeq UpdateSide::flash() const {
  std::lock_guard<std::mutex> lk(s_->m);
  // Returns only the range the start packet named, clamped to the flash.
  const std::size_t from = std::min<std::size_t>(s_->flashStart, s_->flash.size());
  const std::size_t n = std::min<std::size_t>(s_->flashLength, s_->flash.size() - from);
  return ByteSeq(s_->flash.begin() + static_cast<std::ptrdiff_t>(from),
                 s_->flash.begin() + static_cast<std::ptrdiff_t>(from + n));
}

ByteSeq UpdateSide::dspStore() const {
  std::lock_guard<std::mutex> lk(s_->m);
  // dspEnd is the furthest byte any stored block reached.
  return ByteSeq(s_->dsp.begin(), s_->dsp.begin() + static_cast<std::ptrdiff_t>(s_->dspEnd));
}

std::size_t UpdateSide::loaderPackets(std::uint8_t code) const {
  std::lock_guard<std::mutex> lk(s_->m);
  auto it = s_->packets.find(code);
  return it == s_->packets.end() ? 0 : it->second;
}

std::size_t UpdateSide::loaderFaults() const {
  std::lock_guard<std::mutex> lk(s_->m);
  return s_->loaderFaults;
}

}  // namespace emu
