#pragma once
// The device emulator: the device side of the command protocol, for tests and
// for trying the editor without hardware.
//
//   emu::Device    the protocol core: parameter block, command table keyed by
//                  code, frame checks, fault knobs, frame log. Transport-free
//                  and thread-safe: every public member may be called from any
//                  thread.
//   emu::Emulator  a Device served from its own thread (std::thread + poll)
//                  over TCP on 127.0.0.1 and/or a pseudo-terminal. The fake
//                  HID backend (FakeHid.h) serves the same Device.
//
// Typical test use:
//   emu::Emulator em;
//   ASSERT_TRUE(em.startTcp(0));           // any free port on 127.0.0.1
//   link.connectTo("127.0.0.1", em.tcpPort());
//   em.device().setHold(true);             // replies wait for releaseHeld()
//   ... post moves ...
//   EXPECT_EQ(em.device().commandCount(), 1u);
//   em.device().releaseHeld();
//
// Replies are written in "writes": one write is one send() on TCP, one write()
// on the pseudo-terminal, one or more 64-byte input reports on HID (a frame
// starts each report only when writes hold one frame: split and garbage are
// meant for the stream transports). The knobs shape how reply frames are cut
// into writes.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/Commands.h"
#include "device/LCmd.h"

namespace emu {

using Clock = std::chrono::steady_clock;

// Command and reply codes the emulator answers (the protocol's codes).
namespace code {
constexpr std::uint8_t kAck = MCS_ACK;
constexpr std::uint8_t kConnect = MCS_CONNECT;
constexpr std::uint8_t kDisconnect = MCS_DISCONNECT;
constexpr std::uint8_t kPoll = MCS_POLL;
constexpr std::uint8_t kIdentify = MCS_IDENTIFY;
constexpr std::uint8_t kDelayUnit = MCS_DELAYUNIT;
constexpr std::uint8_t kLockStatus = MCS_LOCK_STATUS;
constexpr std::uint8_t kComp = MCS_COMP;
constexpr std::uint8_t kLowPass = MCS_LOW_PASS;
constexpr std::uint8_t kHighPass = MCS_HIGH_PASS;
constexpr std::uint8_t kPeq = MCS_PEQ;
constexpr std::uint8_t kGain = MCS_GAIN;
constexpr std::uint8_t kMute = MCS_MUTE;
constexpr std::uint8_t kPolarity = MCS_POLARITY;
constexpr std::uint8_t kDelay = MCS_DELAY;
constexpr std::uint8_t kWorkMode = MCS_WORK_MODE;
constexpr std::uint8_t kMatrix = MCS_MATRIX;
constexpr std::uint8_t kSetLink = MCS_SET_LINK;
constexpr std::uint8_t kSetEqBypass = MCS_SET_EQ_BYPASS;
constexpr std::uint8_t kChannelName = MCS_CHANNEL_NAME;
constexpr std::uint8_t kLimit = MCS_LIMIT;
constexpr std::uint8_t kLevels = MCS_LEVELS;
constexpr std::uint8_t kMix = MCS_MIX;
constexpr std::uint8_t kFir = MCS_FIR;
constexpr std::uint8_t kSetOutputMode = MCS_SET_OUTPUT_MODE;
constexpr std::uint8_t kSetIoMode = MCS_SET_IO_MODE;
constexpr std::uint8_t kSetInputFirBypass = MCS_SET_INPUT_FIR_BYPASS;
constexpr std::uint8_t kSetSource = MCS_SET_SOURCE;
constexpr std::uint8_t kCopyChannel = MCS_COPY_CHANNEL;
}  // namespace code

// The identification text a genuine unit answers with.
inline constexpr const char* kDefaultIdentText = "KT-41R V012 EMU";

// Which transport a frame came in on (replies go back the same way).
enum class Transport : std::uint8_t { None, Tcp, Pty, Hid };

enum class Dir : std::uint8_t {
  In,       // PC -> device
  Out,      // device -> PC, written (logged as its write begins)
  Dropped,  // device -> PC, swallowed by a drop knob, or its write failed
};

// Faults found in a received frame (bit mask).
enum Fault : std::uint32_t {
  kFaultNone = 0,
  kFaultGarbage = 1u << 0,       // bytes were skipped before this frame's 10 02
  kFaultTrailer = 1u << 1,       // 10 03 not in its place (length byte wrong?)
  kFaultCheck = 1u << 2,         // check byte is not the XOR of the bytes before it
  kFaultLength = 1u << 3,        // length byte 0, or a HID report shorter than the frame
  kFaultSource = 1u << 4,        // source address is not the PC's (0)
  kFaultDestination = 1u << 5,   // destination is not this device's ID
  kFaultOverlap = 1u << 6,       // arrived while the previous command was unanswered
  kFaultUnknownCode = 1u << 7,   // no handler for this code (not answered)
  kFaultBadPayload = 1u << 8,    // payload too short or a value out of range (not stored)
  kFaultReportId = 1u << 9,      // HID output report with a report ID other than 0
  kFaultHeader = 1u << 10,       // a HID report whose data does not start with 10 02
};

struct FrameRecord {
  Clock::time_point time;
  Dir dir = Dir::In;
  Transport transport = Transport::None;
  ByteSeq bytes;          // the whole frame as it was on the wire
  std::uint8_t code = 0;  // byte 5 (0 when shorter)
  std::uint32_t faults = kFaultNone;  // for Dir::In
  std::size_t skipped = 0;            // garbage bytes skipped before it (Dir::In)
};

// The device's parameter block (the wire image), with the device's own
// offsets. All multi-byte fields are little-endian.
namespace block {
constexpr std::size_t kSize = 824;
constexpr std::size_t kPresetName = 2;        // 14 bytes
constexpr std::size_t kInputRecord = 16;      // + 104 * ch, ch 0..1
constexpr std::size_t kInputRecordSize = 104;
constexpr std::size_t kOutputRecord = 224;    // + 94 * (ch - 2), ch 2..7
constexpr std::size_t kOutputRecordSize = 94;
constexpr std::size_t kInputMute = 788;
constexpr std::size_t kOutputMute = 790;
constexpr std::size_t kSourceMask = 792;
constexpr std::size_t kBandBypass = 794;      // + 2 * ch
constexpr std::size_t kTestSource = 810;
constexpr std::size_t kTestSine = 812;        // byte
constexpr std::size_t kTestLevel = 813;       // byte
constexpr std::size_t kDelayUnit = 814;
constexpr std::size_t kInputMode = 816;
constexpr std::size_t kOutputMode = 818;
constexpr std::size_t kInputEqBypass = 820;
constexpr std::size_t kOutputEqBypass = 822;
// Within an input record.
namespace in {
constexpr std::size_t kName = 0, kPeq = 8, kFirTaps = 92, kFirBypass = 94, kGain = 96,
                      kPolarity = 98, kDelay = 100, kLink = 102;
constexpr int kBands = 14;
}  // namespace in
// Within an output record.
namespace out {
constexpr std::size_t kName = 0, kRoute = 8, kMix = 10, kMode = 14, kHpFreq = 16, kLpFreq = 18,
                      kHpSlope = 20, kLpSlope = 21, kFir = 22, kPeq = 30, kComp = 66,
                      kLimit = 76, kGain = 86, kPolarity = 88, kDelay = 90, kLink = 92;
constexpr int kBands = 6;
}  // namespace out
constexpr std::size_t recordOffset(int ch) {
  return ch < 2 ? kInputRecord + kInputRecordSize * static_cast<std::size_t>(ch)
                : kOutputRecord + kOutputRecordSize * static_cast<std::size_t>(ch - 2);
}
}  // namespace block

using Block = std::array<std::uint8_t, block::kSize>;

class Device;

// What a handler sees and changes: the device's own state. Handlers run with
// the device's lock held; they must not call Device's public members.
struct DeviceState {
  std::uint8_t deviceId = 1;
  Block params{};
  std::string identText = kDefaultIdentText;
  bool locked = false;             // lock-status byte 5
  bool lockModeAvailable = false;  // lock-status byte 6
  // The unlock password (Lock.cpp): set by the lock command, checked by the
  // password submit.
  std::array<std::uint8_t, 4> lockPassword{'5', '0', '9', '3'};
  std::array<std::uint8_t, 26> levels{};  // the level report's payload
  // Preset slots: slot n (0..19) is preset n + 1; its name, 14 bytes.
  std::array<bool, 20> presetStored{};
  std::array<std::array<std::uint8_t, 14>, 20> presetNames{};
  std::uint8_t currentPreset = 0;  // 0 = the factory preset, 1..20
  // FIR flash: 21 regions of 64 KB (0 = working set, 1..20 = the presets),
  // 4 KB sectors; an erased byte reads 0xFF. Each region holds 8 channels of
  // 2048 words (float32, low byte first).
  std::vector<std::uint8_t> firStore;
  // Preset memory (Presets.cpp): each stored preset's whole parameter block
  // (byte 0 is 0xFF while the slot is stored), the preset the preset chunks
  // read, the unit data EEPROM, and the MCU resets received.
  std::array<Block, 20> presetBlocks{};
  std::uint8_t selectedPreset = 0;
  std::array<std::uint8_t, 256> eeprom{};
  std::size_t mcuResets = 0;
};

// A handler answers one command: it reads cmd (code, payload; Address() is the
// destination the frame carried) and returns the reply frames' code+payload
// (usually one; none leaves the command unanswered). Reply addressing and
// framing is the device's job. Set *faults to flag the command.
using Handler = std::function<std::vector<LCmd>(DeviceState& state, const LCmd& cmd,
                                                std::uint32_t* faults)>;

// Counters (a snapshot). A write is counted, and its frames logged, as it
// begins, before a byte of it can reach the peer; one that then fails is
// taken back out of writes, replies and hang-ups, its frames counted as
// dropped.
struct Counters {
  std::size_t commands = 0;      // complete frames received
  std::size_t faulty = 0;        // ... with any fault other than kFaultUnknownCode
  std::size_t overlaps = 0;      // ... flagged kFaultOverlap
  std::size_t replies = 0;       // reply frames written
  std::size_t dropped = 0;       // reply frames swallowed, or whose write failed
  std::size_t garbageBytes = 0;  // input bytes skipped outside frames
  std::size_t writes = 0;        // writes made on a transport
  std::size_t hangUps = 0;
};

class Device {
 public:
  Device();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // ---- state -------------------------------------------------------------
  // Back to the power-on state: default parameter block, ID 1, unlocked,
  // genuine identification, all knobs off, log and counters cleared.
  void reset();
  void setDeviceId(std::uint8_t id);  // the device's own address
  std::uint8_t deviceId() const;
  Block params() const;               // a copy of the parameter block
  std::uint16_t param16(std::size_t offset) const;  // 0 past the end
  std::uint8_t param8(std::size_t offset) const;
  void setParams(const Block& b);
  void setLevels(const std::array<std::uint8_t, 26>& payload);
  // The default parameter block (power-on image).
  static Block defaultParams();

  // Runs f on the device's state under the device's lock (test fixtures);
  // f must not call the Device's members.
  void withState(const std::function<void(DeviceState&)>& f);

  // Extends or replaces the command table (later issues plug in their
  // transfer commands here).
  void setHandler(std::uint8_t code, Handler h);

  // ---- fault knobs (take effect for the next reply) -----------------------
  void setIdentText(std::string text);  // wrong identification text
  void setLocked(bool locked);
  void setLockModeAvailable(bool on);
  // Source address written into replies (another device answering);
  // std::nullopt = the device ID.
  void setReplySource(std::optional<std::uint8_t> src);
  void setDelay(std::chrono::milliseconds d);  // each write waits this long
  void setDropNext(int n);        // swallow the next n reply frames
  void setDropAll(bool on);       // swallow every reply (a mute device)
  void setDuplicateNext(int n);   // the next n reply frames go out twice
  // The next n replies to commands of `code` are lost but for their first
  // 4 bytes, which go out alone (a short read, the sign of a lost frame).
  void setShortReplies(std::uint8_t code, int n);
  void setSplit(bool on);         // replies go out one byte per write
  void setSplitGap(std::chrono::milliseconds gap);  // pause between those writes (1 ms)
  // Replies go out two frames per write: a lone reply waits for the next one
  // (a duplicate, a released held reply, the answer to a resend); flush() or
  // setCoalesce(false) sends it alone.
  void setCoalesce(bool on);
  void setGarbage(ByteSeq bytes); // written before each reply frame, same write
  // Hold: replies wait until releaseHeld(); the command stays unanswered.
  void setHold(bool on);
  std::size_t releaseHeld(std::size_t max = SIZE_MAX);  // returns frames released
  std::size_t heldCount() const;
  // Hang up: the transport drops its peer (TCP: closes the connection; pty:
  // closes the terminal; HID: the device is unplugged).
  void hangUp();                  // at once
  void setHangUpOnNextCommand(bool on);  // instead of answering the next command
  // Writes whatever is waiting in the coalesce buffer.
  void flush();
  // Writes these bytes as they stand (a stray frame, a damaged one, noise)
  // on transport t, or on the one the last command came in on; after what is
  // already queued, with no knob applied.
  void sendRaw(ByteSeq bytes, Transport t = Transport::None);

  // ---- inspection ----------------------------------------------------------
  std::vector<FrameRecord> frames() const;       // the whole log
  std::vector<FrameRecord> received() const;     // Dir::In only
  std::vector<FrameRecord> sent() const;         // Dir::Out only
  std::size_t commandCount() const;              // frames received
  Counters counters() const;
  bool awaitingReply() const;  // a command has come and its reply is not written
  void clearLog();             // frames and counters
  // Blocks until at least n frames were received (any transport) or the time
  // is up. Meant for tests whose main thread has no event loop to serve.
  bool waitForCommands(std::size_t n, std::chrono::milliseconds timeout) const;
  bool waitForReplies(std::size_t n, std::chrono::milliseconds timeout) const;

  // ---- transport side (used by Emulator and FakeHidBackend) ---------------
  // Bytes arriving on a stream transport (TCP, pty).
  void feed(Transport t, const std::uint8_t* data, std::size_t n);
  // One HID output report as written: report ID, then the data bytes.
  void feedReport(const std::uint8_t* report, std::size_t n);
  struct Write {
    Clock::time_point due;
    Transport transport = Transport::None;
    ByteSeq bytes;
    std::vector<ByteSeq> frames;  // the reply frames inside (for the log)
    bool hangUp = false;          // drop the peer instead of writing
    std::size_t answers = 0;      // bookkeeping: commands this write answers
    // Bookkeeping of sending(): the log's generation (clearLog and reset
    // start a new one) and the index of its first frame in that log.
    std::uint64_t logGeneration = 0;
    std::size_t logIndex = 0;
  };
  // Removes and returns the writes that are due at `now`, in order.
  std::vector<Write> takeDue(Clock::time_point now);
  // When the next write falls due, if any is waiting.
  std::optional<Clock::time_point> nextDue() const;
  // Called (without the lock) whenever new output is queued or a knob changed.
  void setWakeup(std::function<void()> wake);
  // The transport is about to make write w: its frames are logged as sent
  // and it is counted now, before a byte can reach the peer, so a peer that
  // has read a reply always finds it in the log and the counters.
  void sending(Write& w);
  // Write w (after sending(w)) did not go out: no peer, or the transport
  // failed. Its frames become Dir::Dropped and it leaves writes and replies.
  void notSent(const Write& w);
  // The transport's peer went away: the stream assembler starts afresh.
  void peerGone(Transport t);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// A Device served from its own thread over TCP (loopback only) and/or a
// pseudo-terminal.
class Emulator {
 public:
  Emulator();
  ~Emulator();  // stop()
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  Device& device() { return device_; }

  // Listens on 127.0.0.1:port (0 = any free port). One peer at a time; a
  // new connection replaces the old one. False when the socket cannot be
  // bound (error() tells why). Another IPv4 address is taken only when it
  // sits on a loopback interface (as the device's LAN address does inside a
  // private network namespace that put it on its loopback), so the emulator
  // never serves a real network.
  bool startTcp(std::uint16_t port = 0, const std::string& address = "127.0.0.1");
  std::uint16_t tcpPort() const;  // the bound port, 0 when not listening
  // Opens a pseudo-terminal (raw, no echo); the peer opens ptyPath() with
  // open() and termios (libserialport refuses pseudo-terminals: they have no
  // sysfs entry). A hang-up closes the terminal for good.
  bool startPty();
  std::string ptyPath() const;    // the slave's path, empty when none
  // Stops the thread and closes every socket and terminal. Idempotent.
  void stop();
  bool running() const;
  std::string error() const;

  // Delivery of HID input reports (FakeHidBackend installs it); called on
  // the emulator's thread with each 64-byte report.
  void setHidSink(std::function<void(const ByteSeq& report)> sink);
  void setHidHangUp(std::function<void()> onHangUp);
  // Starts the serving thread without any socket (HID only).
  bool startThread();

 private:
  struct Impl;
  Device device_;
  std::unique_ptr<Impl> d_;
};

// Size of one HID input report (data bytes, without report ID).
constexpr std::size_t kHidReportSize = 64;

}  // namespace emu
