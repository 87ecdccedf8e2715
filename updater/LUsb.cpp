#include "updater/LUsb.h"

#include <algorithm>
#include <cstdio>

namespace upd {

namespace {
std::atomic<std::uint64_t> gNextGeneration{1};
using Clock = std::chrono::steady_clock;
}  // namespace

// ---- LUsb -------------------------------------------------------------------

LUsb::LUsb(LUsbOwner& owner, const LUsbTimings& timings)
    : owner_(owner), timings_(timings), generation_(gNextGeneration.fetch_add(1)), replyWaitMs_(timings.replyWaitMs) {}

LUsb::~LUsb() {
  LUsb::Close();
  // A worker left behind must never outlive the object (DeleteLink frees a
  // link only after its worker has ended, so this does not wait there).
  JoinWorker();
}

void LUsb::JoinWorker() { worker_.Join(); }

bool LUsb::WorkerLeftBehind() const { return worker_.LeftBehind(); }

bool LUsb::Open() {
  if (open_.load() || worker_.Started()) return false;
  if (!stopEvent_.valid() || !sendEvent_.valid() || !receiveEvent_.valid() || !handledEvent_.valid()) return false;
  stopEvent_.reset();
  sendEvent_.reset();
  receiveEvent_.reset();
  handledEvent_.reset();
  open_.store(true);
  if (!worker_.Start([this] { WorkerLoop(); })) {
    open_.store(false);
    return false;
  }
  return true;
}

void LUsb::Close() {
  if (!worker_.Started() || worker_.LeftBehind()) return;
  stopEvent_.signal();
  // A write that blocks holds the worker, never the window: the worker is
  // reported, cut off from the owner and left to end on its own.
  worker_.Stop(timings_.stopWaitMs, [this] {
    std::fprintf(stderr, "update link: worker did not stop within %d ms; left behind\n", timings_.stopWaitMs);
    OnError(kLinkStopTimeout, 0);
  });
  open_.store(false);
}

void DeleteLink(std::unique_ptr<LUsbProc> link) {
  if (!link) return;
  link->Close();
  LUsbProc* l = link.release();
  platform::FreeOnceEnded(l->worker_, [l] { delete l; });
}

void LUsb::OnInput(const std::uint8_t* bytes, std::size_t count) {
  if (!open_.load() || !bytes || count == 0) return;
  count = std::min(count, kReportBytes);
  {
    std::lock_guard q(queueLock_);
    // The receive buffer holds 1024 bytes; a report that does not fit is lost.
    if (receivedBytes_ + count > kBufferBytes) return;
    received_.emplace_back(bytes, bytes + count);
    receivedBytes_ += count;
  }
  receiveEvent_.signal();
}

void LUsb::WriteFrameLocked(const ByteSeq& bytes) {
  toWrite_.push_back(bytes);
  sendEvent_.signal();
}

bool LUsb::WriteReport(const ByteSeq& bytes) {
  lastAddress_ = bytes.size() > 3 ? bytes[3] : 0;
  lastCode_ = bytes.size() > 5 ? bytes[5] : 0;
  UsbReport r;
  if (!ToOwner([&] { r = owner_.UsbWrite(*this, bytes.data(), bytes.size()); })) return false;
  // Outside the owner's reach: the device is held by its own reference.
  if (r.device) r.device->writeReport(r.report);
  return true;
}

void LUsb::OnError(int code, std::uint8_t value) {
  ToOwner([&] { owner_.PostLinkEvent(generation_, code, value); });
}

void LUsb::OnTimeout() {
  timeouts_.fetch_add(1);
  // Nothing is resent. After the retry limit, every fifth further time-out
  // (or at once while the last frame was code 5) is reported.
  if (retryCounter_ < kRetryLimit) {
    ++retryCounter_;
    secondCounter_ = 0;
    return;
  }
  const bool code5 = lastCode_ == 5;
  if (secondCounter_ > 3 || code5) {
    retryCounter_ = 0;
    OnError(kLinkNoReply, LastAddressByte());
  } else {
    ++secondCounter_;
  }
}

void LUsb::WorkerLoop() {
  using links::Waitable;
  for (;;) {
    const int r = links::waitAny(
        {Waitable::event(receiveEvent_), Waitable::event(sendEvent_), Waitable::event(stopEvent_)},
        replyWaitMs_.load());
    if (r == 0) {
      std::lock_guard l(lock_);
      bool goOn = true;
      while (goOn) {
        ByteSeq report;
        {
          std::lock_guard q(queueLock_);
          if (received_.empty()) break;
          report = std::move(received_.front());
          received_.pop_front();
          receivedBytes_ -= report.size();
        }
        OnReportStart();
        for (const std::uint8_t b : report)
          if (!(goOn = OnRxByte(b))) break;
      }
      if (!goOn) break;
    } else if (r == 1) {
      retryCounter_ = 0;
      std::lock_guard l(lock_);
      for (;;) {
        ByteSeq bytes;
        {
          std::lock_guard q(queueLock_);
          if (toWrite_.empty()) break;
          bytes = std::move(toWrite_.front());
          toWrite_.pop_front();
        }
        if (!WriteReport(bytes)) break;
      }
    } else if (r == links::kWaitTimeout) {
      OnTimeout();
    } else {
      break;  // stop, or the wait failed
    }
  }
  // Every end of the worker is reported, a normal close included.
  OnError(kLinkWorkerEnded, LastAddressByte());
  open_.store(false);
}

// ---- LUsbProc ---------------------------------------------------------------

LUsbProc::LUsbProc(LUsbOwner& owner, const LUsbTimings& timings) : LUsb(owner, timings) { Touch(); }

LUsbProc::~LUsbProc() { LUsbProc::Close(); }

bool LUsbProc::Open() {
  if (!LUsb::Open()) return false;
  Touch();
  owner_.StartKeepAlive(*this, timings_.keepAliveMs);
  keepAliveStarted_ = true;
  return true;
}

void LUsbProc::Close() {
  if (keepAliveStarted_) {
    owner_.StopKeepAlive(*this);
    keepAliveStarted_ = false;
  }
  {
    std::lock_guard q(queueLock_);
    queue_.clear();
    replacing_ = 0;
  }
  LUsb::Close();
}

void LUsbProc::Post(const ByteSeq& bytes, bool append) {
  if (!IsOpen() || bytes.empty() || bytes.size() > kBufferBytes) return;
  Touch();
  std::lock_guard q(queueLock_);
  rawMode_ = !frame::hasFramedShape(bytes);
  if (!busy_) {
    busy_ = true;
    sendTime_ = Clock::now();
    sentAny_ = true;
    WriteFrameLocked(bytes);
  } else if (append) {
    queue_.push_back(Entry{bytes, nextId_++});
  } else {
    for (Entry& e : queue_) {
      if (replacing_ != 0 && e.id == replacing_) {
        e.bytes = bytes;
        return;
      }
    }
    replacing_ = nextId_++;
    queue_.push_back(Entry{bytes, replacing_});
  }
}

int LUsbProc::OnKeepAliveTimer() {
  const int interval = timings_.keepAliveMs;
  const auto idle = Clock::now() - Clock::time_point(Clock::duration(lastActivity_.load()));
  const auto idleMs = std::chrono::duration_cast<std::chrono::milliseconds>(idle).count();
  if (idleMs < interval) return static_cast<int>(std::max<long long>(1, interval - idleMs));
  Touch();
  bool quiet;
  {
    std::lock_guard q(queueLock_);
    quiet = !busy_ && queue_.empty();
  }
  if (quiet && !keepAlivePaused_.load()) Post(BuildFrame(LCmd(kDeviceId, MCS_POLL), 1), false);
  return interval;
}

bool LUsbProc::Busy() const {
  std::lock_guard q(queueLock_);
  return busy_;
}

std::size_t LUsbProc::QueueLength() const {
  std::lock_guard q(queueLock_);
  return queue_.size();
}

bool LUsbProc::RawMode() const {
  std::lock_guard q(queueLock_);
  return rawMode_;
}

void LUsbProc::OnReportStart() {
  // Each input report starts a reply afresh: the rest of a damaged or
  // overlong frame never holds up the next one. It is taken the way the
  // last post was sent.
  reply_.clear();
  std::lock_guard q(queueLock_);
  replyRaw_ = rawMode_;
}

bool LUsbProc::OnRxByte(std::uint8_t b) {
  bool complete = false;
  if (replyRaw_) {
    reply_.push_back(b);
    complete = reply_.size() == kReportBytes;
  } else {
    if (reply_.empty() && b != frame::kDle) return true;
    if (reply_.size() == 1 && b != frame::kStx) return true;
    reply_.push_back(b);
    complete = reply_.size() >= 5 && reply_.size() == static_cast<std::size_t>(reply_[4]) + frame::kOverhead;
  }
  if (reply_.size() >= kBufferBytes) reply_.clear();
  if (!complete) return true;
  const bool goOn = OnFrame();
  reply_.clear();
  return goOn;
}

bool LUsbProc::OnFrame() {
  std::uint32_t ms;
  {
    std::lock_guard q(queueLock_);
    if (!sentAny_) return true;  // nothing was sent yet: not a reply
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sendTime_).count();
    ms = static_cast<std::uint32_t>(std::clamp<long long>(elapsed, 0, 0xFFFFFFFFll));
  }
  if (!ToOwner([&] { owner_.PostCommandReceived(Generation(), reply_, ms); })) return false;
  const int r = links::waitAny({links::Waitable::event(handledEvent_), links::Waitable::event(stopEvent_)}, -1);
  if (r != 0) return false;
  SendNext();
  return true;
}

void LUsbProc::SendNext() {
  Touch();
  std::lock_guard q(queueLock_);
  if (queue_.empty()) {
    busy_ = false;
    return;
  }
  sendTime_ = Clock::now();
  Entry e = std::move(queue_.front());
  queue_.pop_front();
  if (e.id == replacing_) replacing_ = 0;
  WriteFrameLocked(e.bytes);
}

}  // namespace upd
