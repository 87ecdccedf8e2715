#include "device/LinkCore.h"

#include <cstdio>

#include "platform/Timings.h"

namespace {

constexpr std::uint8_t kCodePoll = 0x12;

std::atomic<std::uint64_t> g_nextGeneration{1};

// Bytes after the code that name the target of a command posted for
// replacement: the channel, or the channel and band (PEQ) or output and input
// (mix gain). Codes without a target replace by their code alone.
std::size_t targetBytes(std::uint8_t code) {
  switch (code) {
    case 0x30:  // compressor
    case 0x31:  // high cut
    case 0x32:  // low cut
    case 0x34:  // gain
    case 0x35:  // mute
    case 0x36:  // polarity
    case 0x38:  // delay
    case 0x3A:  // routing
    case 0x3C:  // EQ bypass
    case 0x3F:  // limiter
      return 1;
    case 0x33:  // PEQ band: channel, band
    case 0x41:  // mix gain: output, input
      return 2;
    default:
      return 0;
  }
}

}  // namespace

const char* trafficPrefix(LinkKind kind) {
  switch (kind) {
    case LinkKind::Serial: return "COM";
    case LinkKind::Usb: return "USB";
    case LinkKind::Net: return "NET";
  }
  return "";
}

std::size_t firstFrameExtent(std::span<const std::uint8_t> data) {
  if (data.size() <= 4) return data.size();
  const std::size_t n = static_cast<std::size_t>(data[4]) + frame::kOverhead;
  return n < data.size() ? n : data.size();
}

LinkCore::LinkCore(LinkKind kind, LinkDispatcher& dispatcher)
    : kind_(kind), dispatcher_(dispatcher), generation_(g_nextGeneration.fetch_add(1)) {
  const platform::Timings& t = platform::timings();
  keepAliveIntervalMs_ = t.keepAliveIdleMs;
  keepAliveReplyMs_ = t.keepAliveReplyMs;
  stopWaitMs_ = t.workerStopWaitMs;
}

LinkCore::~LinkCore() {
  // Derived links close in their destructors; this only guards against a
  // worker outliving the object.
  StopWorker();
  JoinWorker();
  if (attached_) dispatcher_.detach(*this);
}

void LinkCore::JoinWorker() { worker_.Join(); }

bool LinkCore::StartLink() {
  if (open_.load() || closed_ || worker_.Started()) return false;
  if (!stopEvent_.valid() || !sendEvent_.valid() || !receiveEvent_.valid() || !handledEvent_.valid())
    return false;
  stopEvent_.reset();
  sendEvent_.reset();
  receiveEvent_.reset();
  handledEvent_.reset();
  dispatcher_.attach(*this);
  attached_ = true;
  open_.store(true);
  if (!worker_.Start([this] { WorkerLoop(); })) {
    open_.store(false);
    dispatcher_.detach(*this);
    attached_ = false;
    return false;
  }
  dispatcher_.restartKeepAlive(*this, keepAliveIntervalMs_);
  return true;
}

void LinkCore::Close() {
  if (attached_) dispatcher_.stopKeepAlive(*this);
  {
    std::lock_guard q(queueLock_);
    queue_.clear();
  }
  StopWorker();
  if (attached_) {
    dispatcher_.detach(*this);
    attached_ = false;
  }
  closed_ = true;
}

void LinkCore::StopWorker() {
  if (!worker_.Started() || worker_.LeftBehind()) return;
  stopping_.store(true);
  stopEvent_.signal();
  // Late: reported to the window (the dispatcher delivers this code also
  // after the link is detached); the worker is left behind, cut off from the
  // dispatcher, and DeleteLink frees the object once it has ended.
  worker_.Stop(stopWaitMs_, [this] {
    std::fprintf(stderr, "link: worker did not stop within %d ms; left behind\n", stopWaitMs_);
    OnError(kLinkStopTimeout, 0);
  });
  open_.store(false);
}

bool LinkCore::WorkerLeftBehind() const { return worker_.LeftBehind(); }

void DeleteLink(LinkCore* link) {
  if (!link) return;
  link->Close();
  platform::FreeOnceEnded(link->worker_, [link] { delete link; });
}

void LinkCore::OnError(int code, std::uint8_t param) {
  worker_.ToOwner([&] { dispatcher_.postLinkEvent(generation_, code, param); });
}

bool LinkCore::TrafficWanted() const {
  bool wanted = false;
  worker_.ToOwner([&] { wanted = dispatcher_.trafficWanted(); });
  return wanted;
}

void LinkCore::PostTraffic(std::string line) {
  worker_.ToOwner([&] {
    if (dispatcher_.trafficWanted()) dispatcher_.postTraffic(generation_, kind_, std::move(line));
  });
}

void LinkCore::RunOnMain(std::function<void()> fn) {
  worker_.ToOwner([&] { dispatcher_.runOnMain(generation_, std::move(fn)); });
}

ByteSeq LinkCore::ReplacementKey(std::span<const std::uint8_t> f) {
  ByteSeq key;
  if (f.size() < 6) return key;
  const std::uint8_t code = f[5];
  key.push_back(code);
  const std::size_t payloadLen = f[4] > 0 ? static_cast<std::size_t>(f[4]) - 1 : 0;
  std::size_t n = targetBytes(code);
  if (n > payloadLen) n = payloadLen;
  for (std::size_t i = 0; i < n && 6 + i < f.size(); ++i) key.push_back(f[6 + i]);
  return key;
}

void LinkCore::CopyForWrite(const ByteSeq& f) {
  txBuffer_ = f;
  txUnwritten_.push_back(f);
}

void LinkCore::Post(const ByteSeq& f, bool append) {
  if (!open_.load() || f.empty()) return;
  dispatcher_.restartKeepAlive(*this, keepAliveIntervalMs_);
  bool written = false;
  {
    std::lock_guard q(queueLock_);
    if (!busy_) {
      busy_ = true;
      sendTime_ = std::chrono::steady_clock::now();
      CopyForWrite(f);
      written = true;
    } else if (append) {
      queue_.push_back(Waiting{f, false, {}});
    } else {
      // Replace a waiting frame of the same code and target within the run of
      // replaceable frames at the back of the queue; an appended frame ends
      // the run, so nothing moves past it.
      ByteSeq key = ReplacementKey(f);
      bool replaced = false;
      for (auto it = queue_.rbegin(); it != queue_.rend() && it->replaceable; ++it) {
        if (it->key == key) {
          it->frame = f;
          replaced = true;
          break;
        }
      }
      if (!replaced) queue_.push_back(Waiting{f, true, std::move(key)});
    }
  }
  if (written) {
    OnFrameCopied(f);
    sendEvent_.signal();
  }
}

void LinkCore::WriteBytes(const std::uint8_t* bytes, std::size_t count) {
  if (!bytes || count == 0) return;
  Post(ByteSeq(bytes, bytes + count), false);
}

void LinkCore::OnInput(std::span<const std::uint8_t> bytes) {
  if (!open_.load() || bytes.empty()) return;
  {
    std::lock_guard q(queueLock_);
    if (rxBuffer_.size() + bytes.size() > kRxBufferLimit) {
      if (!rxDropLogged_) {
        std::fprintf(stderr, "link: receive buffer full, %zu bytes dropped\n", bytes.size());
        rxDropLogged_ = true;
      }
      return;
    }
    rxDropLogged_ = false;
    rxBuffer_.insert(rxBuffer_.end(), bytes.begin(), bytes.end());
  }
  receiveEvent_.signal();
}

void LinkCore::OnKeepAliveTimer() {
  if (!open_.load() || keepAlivePaused_.load()) return;
  {
    std::lock_guard q(queueLock_);
    if (busy_ || !queue_.empty()) return;
  }
  SetReplyTimeout(keepAliveReplyMs_);
  Post(LCmd(deviceId_.load(), kCodePoll).BuildFrame(1), false);
}

void LinkCore::FrameHandled() { handledEvent_.signal(); }

bool LinkCore::Busy() const {
  std::lock_guard q(queueLock_);
  return busy_;
}

std::size_t LinkCore::QueueLength() const {
  std::lock_guard q(queueLock_);
  return queue_.size();
}

std::vector<ByteSeq> LinkCore::QueuedFrames() const {
  std::lock_guard q(queueLock_);
  std::vector<ByteSeq> out;
  for (const Waiting& w : queue_) out.push_back(w.frame);
  return out;
}

void LinkCore::WriteTx(bool resend) {
  // Once Close has asked the worker to stop, nothing more is written: the
  // medium may be going away.
  if (resend) {
    {
      std::lock_guard q(queueLock_);
      if (txBuffer_.empty() || txBuffer_[0] == 0 || stopping_.load()) return;
      txWrite_.assign(txBuffer_.begin(), txBuffer_.end());  // reuses its capacity
    }
    WriteMedium(txWrite_);
    return;
  }
  for (;;) {
    {
      std::lock_guard q(queueLock_);
      if (txUnwritten_.empty() || stopping_.load()) return;
      txWrite_.assign(txUnwritten_.front().begin(), txUnwritten_.front().end());
      txUnwritten_.pop_front();
    }
    WriteMedium(txWrite_);
  }
}

void LinkCore::SendNext() {
  ByteSeq f;
  {
    std::lock_guard q(queueLock_);
    if (queue_.empty()) {
      busy_ = false;
      return;
    }
    f = std::move(queue_.front().frame);
    queue_.pop_front();
    sendTime_ = std::chrono::steady_clock::now();
    CopyForWrite(f);
  }
  OnFrameCopied(f);
  // Written now, before the next received frame can release another one: a
  // read holding two replies (a duplicate, a late one) writes both frames.
  resendCount_ = 0;
  extraWaits_ = 0;
  WriteTx(false);
}

bool LinkCore::OnFrame() {
  std::uint32_t elapsed;
  {
    std::lock_guard q(queueLock_);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sendTime_)
                        .count();
    elapsed = ms < 0 ? 0 : (ms > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms));
  }
  OnFrameAssembled(rxFrame_);
  if (!worker_.ToOwner([&] { dispatcher_.deliverFrame(generation_, rxFrame_, elapsed); })) return false;
  // Wait until the main thread has handled it, or until the link closes.
  const int r = links::waitAny({links::Waitable::event(stopEvent_), links::Waitable::event(handledEvent_)}, -1);
  if (r != 1) return false;
  SendNext();
  return true;
}

namespace links {
namespace {
bool resync(ByteSeq& partial, const FrameSink& onFrame) {
  // Look for the next start of a frame in what was collected after the
  // rejected start.
  ByteSeq rest(partial.begin() + 1, partial.end());
  partial.clear();
  for (std::uint8_t b : rest)
    if (!assembleByte(partial, b, onFrame)) return false;
  return true;
}
}  // namespace

bool assembleByte(ByteSeq& partial, std::uint8_t b, const FrameSink& onFrame) {
  if (partial.empty()) {
    if (b == frame::kDle) partial.push_back(b);
    return true;
  }
  if (partial.size() == 1) {
    if (b == frame::kStx) partial.push_back(b);
    return true;
  }
  partial.push_back(b);
  const std::size_t n = partial.size();
  if (n == 5 && b == 0) return resync(partial, onFrame);  // a length of 0 never makes a frame
  if (n >= frame::kMinFrame && n == static_cast<std::size_t>(partial[4]) + frame::kOverhead) {
    if (partial[n - 3] != frame::kDle || partial[n - 2] != frame::kEtx) return resync(partial, onFrame);  // damaged trailer
    const bool ok = onFrame(partial);
    partial.clear();
    return ok;
  }
  return true;
}
}  // namespace links

bool LinkCore::OnRxByte(std::uint8_t b) {
  return links::assembleByte(rxFrame_, b, frameSink_);
}

void LinkCore::OnTimeout() {
  std::uint8_t dst = 0;
  {
    std::lock_guard q(queueLock_);
    // Only a frame whose reply is awaited is resent or counted.
    if (!busy_) return;
    if (txBuffer_.size() > 3) dst = txBuffer_[3];
    // Counted until the frame is given up.
    if (!txBuffer_.empty() && txBuffer_[0] != 0) awaitedTimeouts_.fetch_add(1);
  }
  if (pendingResends_.load() > 0) {
    pendingResends_.fetch_sub(1);
    std::lock_guard g(lock_);
    WriteTx(true);
    return;
  }
  if (resendCount_ < retryLimit_.load()) {
    {
      std::lock_guard g(lock_);
      WriteTx(true);
    }
    ++resendCount_;
    extraWaits_ = 0;
    return;
  }
  if (extraWaits_ < extraSilentTimeouts_) {
    ++extraWaits_;
    return;
  }
  resendCount_ = 0;
  extraWaits_ = 0;
  {
    std::lock_guard q(queueLock_);
    if (!txBuffer_.empty()) txBuffer_[0] = 0;  // nothing more is resent
  }
  OnError(kLinkNoReply, dst);
}

void LinkCore::WorkerLoop() {
  const int mediumFd = MediumFd();
  for (;;) {
    const int timeout = replyTimeoutMs_.load();
    const int r = mediumFd >= 0
                      ? links::waitAny({links::Waitable::readable(mediumFd), links::Waitable::event(sendEvent_),
                                        links::Waitable::event(stopEvent_)},
                                       timeout)
                      : links::waitAny({links::Waitable::event(receiveEvent_), links::Waitable::event(sendEvent_),
                                        links::Waitable::event(stopEvent_)},
                                       timeout);
    if (r == 0) {
      std::lock_guard g(lock_);
      batch_.clear();
      bool readOk = true;
      if (mediumFd >= 0) {
        readOk = ReadMedium(batch_);
      } else {
        std::lock_guard q(queueLock_);
        batch_.swap(rxBuffer_);
      }
      bool stopped = false;
      for (std::uint8_t b : batch_) {
        if (!OnRxByte(b)) {
          stopped = true;
          break;
        }
      }
      if (stopped) break;
      if (!readOk) {
        OnError(kLinkWaitFailed, 0);
        break;
      }
      continue;
    }
    if (r == 1) {
      resendCount_ = 0;
      extraWaits_ = 0;
      std::lock_guard g(lock_);
      WriteTx(false);
      continue;
    }
    if (r == 2) break;
    if (r == links::kWaitTimeout) {
      OnTimeout();
      continue;
    }
    if (r == links::kWaitHangup && mediumFd >= 0) {
      OnError(kLinkWaitFailed, 0);
      break;
    }
    if (reportUnexpectedWait_) {
      std::uint8_t dst = 0;
      {
        std::lock_guard q(queueLock_);
        if (txBuffer_.size() > 3) dst = txBuffer_[3];
      }
      OnError(kLinkUnexpectedWait, dst);
    }
    break;
  }
  open_.store(false);
}
