#pragma once
// The updater's USB link: one worker thread per open link that waits on three
// auto-reset events (received, send, stop) with the reply wait as time-out,
// writes what was posted, assembles replies (framed command frames or raw
// 64-byte loader replies, by the shape of the bytes posted last) and hands
// each complete reply to the owner window, waiting until it was handled
// before the next queued frame goes out. Time-outs are only counted, never
// resent; the keep-alive poll goes out after 3000 ms of idle.
//
// The USB side lies with the owner: it gives the worker each output report
// and the device it goes to (UsbWrite), and hands each input report to the
// link (OnInput) on the main thread. The worker writes the report outside the
// owner's reach, so a write that blocks never holds the owner: Close waits
// the stop wait and then lets a worker still writing go. Such a link is cut
// off from its owner (nothing of it reaches the owner again) and DeleteLink
// frees it once its worker has ended.
//
// Locks: `lock_` is the worker's, held while it writes and while it feeds
// received bytes to the assembler, including the wait for a delivered reply
// to be handled; the main thread never takes it. `queueLock_` guards what both
// threads touch (queue, busy flag, reply mode, bytes to write, received
// reports) and is held only for the operation itself. The worker's owner
// lock (platform::StoppableWorker) is held for each quick call into the owner
// and by Close when it cuts the link off. Order: lock_, then queueLock_ or
// the owner lock (never both).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/HidBackend.h"
#include "platform/StoppableWorker.h"
#include "platform/WaitSet.h"
#include "updater/LCmd.h"

namespace upd {

// Link events (posted to the owner, which ignores them).
enum LinkError : int {
  kLinkNoReply = 0,       // reply time-outs counted past the limit
  kLinkStopTimeout = 5,   // the worker did not end in time after Close
  kLinkWorkerEnded = 6,   // the worker ended (every close)
};

class LUsb;
class LUsbProc;

// One output report and the device it is written to (none: nothing is
// written).
struct UsbReport {
  std::shared_ptr<HidDevice> device;
  std::vector<std::uint8_t> report;
};

// The window's side of a link.
class LUsbOwner {
 public:
  virtual ~LUsbOwner() = default;
  // Worker thread, holding the link's lock: the output report for these
  // bytes and the device it goes to. Quick, and must not wait for the main
  // thread: the worker writes the report after the call, and a write that
  // blocks holds only the worker.
  virtual UsbReport UsbWrite(LUsb& link, const std::uint8_t* bytes, std::size_t count) = 0;
  // Any thread (WM_CMD_RECEIVED): run the reply handler on the main thread
  // with this copy of the reply, then call ReplyHandled() on the link of this
  // generation if it still exists. `ms` is the reply time.
  virtual void PostCommandReceived(std::uint64_t generation, ByteSeq reply, std::uint32_t ms) = 0;
  // Any thread (WM_LINK_EVENT).
  virtual void PostLinkEvent(std::uint64_t generation, int code, std::uint8_t value) = 0;
  // Main thread: call link.OnKeepAliveTimer() in `ms` (again after each call,
  // with the interval it returns); stop doing so.
  virtual void StartKeepAlive(LUsbProc& link, int ms) = 0;
  virtual void StopKeepAlive(LUsbProc& link) = 0;
};

struct LUsbTimings {
  int replyWaitMs = 800;
  int keepAliveMs = 3000;
  int stopWaitMs = 5000;
};

class LUsb {
 public:
  static constexpr std::size_t kBufferBytes = 1024;
  static constexpr std::size_t kReportBytes = 64;

  explicit LUsb(LUsbOwner& owner, const LUsbTimings& timings = {});
  virtual ~LUsb();
  LUsb(const LUsb&) = delete;
  LUsb& operator=(const LUsb&) = delete;

  std::uint64_t Generation() const { return generation_; }
  bool IsOpen() const { return open_.load(); }

  // Main thread. False when already open or when the worker cannot start.
  virtual bool Open();
  // Main thread: stop the worker, waiting for it at most the stop wait. A
  // worker that has not ended by then (a write that blocks) is reported
  // (LinkError 5), cut off from the owner and left to end on its own; the
  // link must then be freed with DeleteLink.
  virtual void Close();
  // The worker was left behind by Close and has not been joined yet.
  bool WorkerLeftBehind() const;

  // Main thread: one input report's bytes (at most 64) for the worker.
  void OnInput(const std::uint8_t* bytes, std::size_t count);

  void SetReplyTimeout(int ms) { replyWaitMs_.store(ms); }
  int ReplyTimeout() const { return replyWaitMs_.load(); }
  // Reply time-outs counted since the link opened (tests).
  int TimeoutsCounted() const { return timeouts_.load(); }

 protected:
  // Worker, under lock_: the owner's report for the bytes, then the write.
  // False once the link is cut off from its owner.
  bool WriteReport(const ByteSeq& bytes);
  // Main or worker thread, queueLock_ held: the bytes go out next.
  void WriteFrameLocked(const ByteSeq& bytes);
  // Worker, lock_ held: one received byte; false when the worker must end.
  virtual bool OnRxByte(std::uint8_t b) = 0;
  // Worker, lock_ held: a new input report starts.
  virtual void OnReportStart() {}
  // Posts a link event to the owner, unless the link is cut off from it.
  void OnError(int code, std::uint8_t value);
  // Runs f (a quick call into the owner) unless the link is cut off from its
  // owner; false when it is.
  template <class F>
  bool ToOwner(F&& f) {
    return worker_.ToOwner(std::forward<F>(f));
  }
  // Worker: byte 3 of the bytes last written (the device ID of a framed command).
  std::uint8_t LastAddressByte() const { return lastAddress_; }

  LUsbOwner& owner_;
  const LUsbTimings timings_;
  mutable std::mutex queueLock_;
  std::mutex lock_;

 private:
  void WorkerLoop();
  void OnTimeout();

  friend void DeleteLink(std::unique_ptr<LUsbProc> link);
  void JoinWorker();

  const std::uint64_t generation_;
  std::atomic<bool> open_{false};
  // Every call of the worker into the owner goes through ToOwner.
  platform::StoppableWorker worker_;

  std::atomic<int> replyWaitMs_;
  static constexpr int kRetryLimit = 2;  // silent time-outs before they are counted
  std::atomic<int> timeouts_{0};

  // Worker only.
  int retryCounter_ = 0;
  int secondCounter_ = 0;
  std::uint8_t lastAddress_ = 0;  // byte 3 of the bytes last written
  std::uint8_t lastCode_ = 0;     // byte 5 of them (a framed command's code)

 protected:
  links::Event stopEvent_, sendEvent_, receiveEvent_, handledEvent_;
  // Guarded by queueLock_.
  std::deque<ByteSeq> toWrite_;    // posted for writing, not yet written
  std::deque<ByteSeq> received_;   // input reports not yet taken
  std::size_t receivedBytes_ = 0;
};

class LUsbProc final : public LUsb {
 public:
  explicit LUsbProc(LUsbOwner& owner, const LUsbTimings& timings = {});
  ~LUsbProc() override;

  bool Open() override;
  void Close() override;

  // Main thread: write at once when nothing is in flight, else queue (append)
  // or replace the entry of the last replacing post while it still waits.
  void Post(const ByteSeq& bytes, bool append);
  void SetKeepAlivePaused(bool paused) { keepAlivePaused_.store(paused); }
  bool KeepAlivePaused() const { return keepAlivePaused_.load(); }

  // Main thread, from the owner's keep-alive timer: polls when the link has
  // been idle for the keep-alive interval with nothing in flight or queued.
  // Returns the time until the next check.
  int OnKeepAliveTimer();
  // Main thread, after the reply handler ran: the worker goes on.
  void ReplyHandled() { handledEvent_.signal(); }

  // Inspection (tests).
  bool Busy() const;
  std::size_t QueueLength() const;
  bool RawMode() const;

 protected:
  bool OnRxByte(std::uint8_t b) override;
  void OnReportStart() override;

 private:
  struct Entry {
    ByteSeq bytes;
    std::uint64_t id = 0;
  };
  bool OnFrame();
  void SendNext();
  void Touch() { lastActivity_.store(std::chrono::steady_clock::now().time_since_epoch().count()); }

  // Guarded by queueLock_.
  bool rawMode_ = false;
  bool busy_ = false;
  std::deque<Entry> queue_;
  std::uint64_t nextId_ = 1;
  std::uint64_t replacing_ = 0;  // id of the last replacing post's entry, 0: none
  std::chrono::steady_clock::time_point sendTime_{};
  bool sentAny_ = false;

  std::atomic<bool> keepAlivePaused_{false};
  std::atomic<std::chrono::steady_clock::rep> lastActivity_{0};
  bool keepAliveStarted_ = false;  // main thread

  // Worker only.
  ByteSeq reply_;
  bool replyRaw_ = false;  // the report being taken is a raw loader reply
};

// Closes the link and frees it: at once, or, when its worker was left
// behind, from a thread of its own once the worker has ended. The window's
// way of letting a link go.
void DeleteLink(std::unique_ptr<LUsbProc> link);

}  // namespace upd
