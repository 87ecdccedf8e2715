#pragma once
// The engine shared by the three links (serial, USB HID, TCP): one worker
// thread per open link waiting on three auto-reset events (data received,
// data to send, stop) with the reply time-out; the send queue with its
// replacement rule and one frame in flight; resends up to the retry limit;
// the frame assembler; reply timing; the keep-alive poll.
//
// Replies and link events cross to the main thread through a LinkDispatcher
// (Qt-free interface; the program's implementation lives in device/qt). A
// delivered reply carries a copy of the frame and the link's generation
// number; the worker then waits for "handled" or "stop", so closing a link
// never waits on the main thread.
//
// Locks: `lock_` (the worker's) is held around every write to the medium and
// around assembling a batch of received bytes, including the wait for a
// delivered reply to be handled. The main thread never takes it. `queueLock_`
// guards what both threads touch and is held only for the operation itself.
// Order: lock_ before queueLock_.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "device/LCmd.h"
#include "platform/HexText.h"
#include "platform/StoppableWorker.h"
#include "platform/WaitSet.h"

// Window message numbers of the two notifications (for the record; they
// travel as dispatcher calls here).
constexpr unsigned WM_CMD_RECEIVED = 0x550;
constexpr unsigned WM_LINK_EVENT = 0x551;

enum LinkError : int {
  kLinkNoReply = 0,        // no reply after the retries
  kLinkWaitFailed = 1,     // waiting for a serial port event failed; the worker ends
  kLinkStopTimeout = 5,    // the worker did not end in time after Close
  kLinkUnexpectedWait = 6  // the worker's wait returned an unexpected result (serial)
};

enum class LinkKind { Serial, Usb, Net };

// The prefix of this kind's traffic lines: "COM", "USB", "NET".
const char* trafficPrefix(LinkKind kind);
// The bytes of the first frame in `data`: its length byte + 8, at most
// data.size(); all of `data` when it is too short to hold a length byte.
std::size_t firstFrameExtent(std::span<const std::uint8_t> data);

class LinkCore;

namespace links {
// The frame assembler, one received byte at a time: `partial` holds the frame
// collected so far. A complete frame (10 02, length >= 1, 10 03 before the
// check byte) goes to `onFrame`, then `partial` is emptied; a length of 0 or a
// damaged trailer drops the start and looks again in what followed it.
// Returns false as soon as `onFrame` does.
using FrameSink = std::function<bool(const ByteSeq& frame)>;
bool assembleByte(ByteSeq& partial, std::uint8_t b, const FrameSink& onFrame);
}  // namespace links

// The medium's half that lives outside the link (the main window's HID device
// or socket): writes one frame for the link's worker thread.
class LinkWriter {
 public:
  virtual ~LinkWriter() = default;
  // Worker thread, holding the link's worker lock. Must not wait for the
  // main thread.
  virtual void WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) = 0;
};

// Carries a link's notifications to the main thread. attach/detach/keep-alive
// calls come from the main thread; the posting calls from any thread.
class LinkDispatcher {
 public:
  virtual ~LinkDispatcher() = default;

  // Open registers a link under its generation; Close removes it. Anything
  // posted under a generation that is no longer attached is dropped.
  virtual void attach(LinkCore& link) = 0;
  virtual void detach(LinkCore& link) = 0;

  // The link's keep-alive timer (a main-thread timer): (re)start it so that it
  // calls link.OnKeepAliveTimer() every `ms` from now; stop it.
  virtual void restartKeepAlive(LinkCore& link, int ms) = 0;
  virtual void stopKeepAlive(LinkCore& link) = 0;

  // WM_CMD_RECEIVED: run the reply handler on the main thread with this copy
  // of the frame, then call link.FrameHandled() when the link is still
  // attached.
  virtual void deliverFrame(std::uint64_t generation, ByteSeq frame, std::uint32_t elapsedMs) = 0;
  // WM_LINK_EVENT.
  virtual void postLinkEvent(std::uint64_t generation, int code, std::uint8_t param) = 0;
  // One line for the traffic monitor.
  virtual void postTraffic(std::uint64_t generation, LinkKind kind, std::string line) = 0;
  // Runs `fn` on the main thread, in order with the posts above, when the
  // generation is still attached.
  virtual void runOnMain(std::uint64_t generation, std::function<void()> fn) = 0;
  // Whether traffic lines are wanted at all (the monitor is open); lets the
  // links skip formatting them.
  virtual bool trafficWanted() const = 0;
};

class LinkCore;
// Main thread: closes the link and frees it, at once, or once a worker left
// behind by Close has ended (never waiting for it here). Null does nothing.
void DeleteLink(LinkCore* link);

class LinkCore {
 public:
  LinkCore(LinkKind kind, LinkDispatcher& dispatcher);
  virtual ~LinkCore();
  LinkCore(const LinkCore&) = delete;
  LinkCore& operator=(const LinkCore&) = delete;

  LinkKind Kind() const { return kind_; }
  std::uint64_t Generation() const { return generation_; }
  bool IsOpen() const { return open_.load(); }

  // Main thread. Closing stops the keep-alive timer, empties the queue, stops
  // the worker (waits for it, at most the worker stop time of Timings) and
  // detaches the link from the dispatcher. A worker that does not end in
  // time (a write that blocks) is reported with LinkError 5 and left
  // behind: from then on it reaches neither the dispatcher nor the medium,
  // and the object must be freed with DeleteLink, which waits for the
  // worker on a thread of its own.
  virtual void Close();
  // After Close: the worker did not end in time and has not been joined.
  bool WorkerLeftBehind() const;

  // Main thread: queue or write a framed command. append = false posts it for
  // replacement (ReplacementKey).
  void Post(const ByteSeq& frame, bool append);
  // As Post with append = false.
  void WriteBytes(const std::uint8_t* bytes, std::size_t count);
  void WriteFrame(const ByteSeq& frame) { Post(frame, false); }

  // Main thread (USB, TCP): received bytes for the worker.
  void OnInput(std::span<const std::uint8_t> bytes);

  void SetReplyTimeout(int ms) { replyTimeoutMs_.store(ms); }
  int GetReplyTimeout() const { return replyTimeoutMs_.load(); }
  void SetRetryLimit(int n) { retryLimit_.store(n < 0 ? 0 : (n > 255 ? 255 : n)); }
  int RetryLimit() const { return retryLimit_.load(); }
  // Reply time-outs while a frame awaited its reply, until it was given up
  // (resends and silent waits alike); for diagnostics and tests.
  int AwaitedTimeouts() const { return awaitedTimeouts_.load(); }
  void SetKeepAlivePaused(bool paused) { keepAlivePaused_.store(paused); }
  void SetDeviceId(int id) { deviceId_.store(static_cast<std::uint8_t>(id)); }
  int DeviceId() const { return deviceId_.load(); }

  // Main thread, from the dispatcher.
  void OnKeepAliveTimer();
  void FrameHandled();

  // Any thread: a traffic line of this link (dropped unless wanted).
  void PostTraffic(std::string line);
  bool TrafficWanted() const;
  // Any thread: runs fn on the main thread while the link is attached.
  void RunOnMain(std::function<void()> fn);

  // Inspection (tests).
  bool Busy() const;
  std::size_t QueueLength() const;
  std::vector<ByteSeq> QueuedFrames() const;

  // What a frame posted for replacement may replace: its code and the bytes
  // naming its target (channel; channel and band for PEQ; output and input
  // for a mix gain). Frames without a target (poll, levels) have the code alone.
  static ByteSeq ReplacementKey(std::span<const std::uint8_t> frame);

  static constexpr std::size_t kMaxFrame = 255 + 8;
  static constexpr std::size_t kRxBufferLimit = 1 << 16;

 protected:
  // Base Open: start the worker. False when already open or when it cannot
  // start. Derived Open functions prepare their medium first.
  bool StartLink();
  void StopWorker();
  // Waits for a worker that Close left behind. The most derived destructor
  // calls it after Close, while the object is whole: a link freed without
  // DeleteLink then waits here rather than freeing what its worker uses.
  void JoinWorker();

  // Worker thread, holding lock_: write one frame to the medium.
  virtual void WriteMedium(std::span<const std::uint8_t> bytes) = 0;
  // A descriptor that joins the worker's wait as the receive source (serial),
  // or -1 to use the receive event fed by OnInput.
  virtual int MediumFd() const { return -1; }
  // Worker: read what the medium holds (serial); appends to `out`; false on a
  // read failure.
  virtual bool ReadMedium(std::vector<std::uint8_t>& /*out*/) { return true; }
  // Worker (or main thread in Post): a frame was copied for writing (serial
  // logs "COM W" here).
  virtual void OnFrameCopied(std::span<const std::uint8_t> /*frame*/) {}
  // Worker: a complete frame before it is delivered (serial logs "COM R").
  virtual void OnFrameAssembled(std::span<const std::uint8_t> /*frame*/) {}

  // Per medium: silent time-outs after the retry limit before LinkError 0
  // (USB 4); reply time-out set by the keep-alive; whether an unexpected wait
  // result is reported (serial) or ends the worker silently.
  int extraSilentTimeouts_ = 0;
  int keepAliveReplyMs_ = 5000;
  bool reportUnexpectedWait_ = false;
  // Serial: time-outs that resend without being counted.
  std::atomic<int> pendingResends_{0};

  void OnError(int code, std::uint8_t param);

 private:
  friend void DeleteLink(LinkCore* link);
  struct Waiting {
    ByteSeq frame;
    bool replaceable = false;
    ByteSeq key;
  };

  void WorkerLoop();
  // Returns false when the worker was stopped while delivering.
  bool OnRxByte(std::uint8_t b);
  bool OnFrame();
  void OnTimeout();
  void SendNext();
  void CopyForWrite(const ByteSeq& frame);  // queueLock_ held
  // lock_ held. A resend writes the frame last copied again; otherwise every
  // frame copied and not yet written goes out once, in order.
  void WriteTx(bool resend);

  const LinkKind kind_;
  LinkDispatcher& dispatcher_;
  const std::uint64_t generation_;

  std::atomic<bool> open_{false};
  std::atomic<bool> workerRunning_{false};
  bool attached_ = false;  // main thread
  std::mutex lock_;
  mutable std::mutex queueLock_;
  // Every call of the worker into the dispatcher goes through
  // worker_.ToOwner: once Close has left the worker behind, the dispatcher
  // may go.
  platform::StoppableWorker worker_;
  links::Event stopEvent_, sendEvent_, receiveEvent_, handledEvent_;
  bool closed_ = false;  // main thread; a link object is opened once
  std::atomic<bool> stopping_{false};  // Close has asked the worker to stop: it writes nothing more

  // Guarded by queueLock_.
  ByteSeq txBuffer_;                // the frame last copied for writing (resends)
  std::deque<ByteSeq> txUnwritten_;  // copied for writing, not yet written, in order
  bool busy_ = false;
  std::deque<Waiting> queue_;
  std::vector<std::uint8_t> rxBuffer_;
  std::chrono::steady_clock::time_point sendTime_{};
  bool rxDropLogged_ = false;

  // Worker only.
  int resendCount_ = 0;
  int extraWaits_ = 0;
  std::atomic<int> awaitedTimeouts_{0};
  ByteSeq rxFrame_;
  // Built once: the assembler's sink, called for every received byte.
  const links::FrameSink frameSink_ = [this](const ByteSeq&) { return OnFrame(); };
  std::vector<std::uint8_t> batch_;
  ByteSeq txWrite_;  // the frame being written, copied out of txBuffer_

  std::atomic<int> replyTimeoutMs_{800};
  std::atomic<int> retryLimit_{2};
  std::atomic<bool> keepAlivePaused_{false};
  std::atomic<std::uint8_t> deviceId_{1};
  int keepAliveIntervalMs_ = 2000;
  int stopWaitMs_ = 5000;
};
