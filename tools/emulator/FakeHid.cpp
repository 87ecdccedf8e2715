// The fake HID backend: output reports to the emulated device, its writes
// back as input reports on the main thread through the Qt event loop.
#include "tools/emulator/FakeHid.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace emu {

namespace {
// The single path enumerate() lists and open() accepts; open() returns null for any other path.
constexpr const char* kPath = "emulator-hid-0";
}

class FakeHidDevice;

// Shared through shared_ptr by the backend, every device handle it opened and every queued call,
// so a handle kept after the backend is destroyed still finds a live state; there em is null and
// its writes return false.
struct FakeHidBackend::State {
  std::mutex m;
  Emulator* em = nullptr;
  // Calls waiting for the main thread. Any thread queues them and pokes the
  // eventfd; a socket notifier on the main thread runs them. (Our own queue
  // and lock rather than a queued Qt call, so that the hand-over stays
  // visible to the thread checker.)
  std::deque<std::function<void()>> calls;
  // Nonblocking eventfd counter. When it cannot be created, alive stays false, post() drops
  // everything and no notifier is made.
  int eventFd = -1;
  bool alive = false;
  HidListener* listener = nullptr;
  std::shared_ptr<FakeHidDevice> open;  // the one opened device, if any
  std::uint16_t productId = hid::kProductId;
  // One report ID byte plus the report data.
  std::size_t outLen = hid::kReportData + 1;
  bool present = true;
  // Counts every writeReport call, even those that then fail because the device is closed or the
  // backend is gone.
  std::size_t written = 0;
  FakeHidBackend::ReportTap tap;
  bool blockWrites = false;
  std::size_t blocked = 0;
  std::condition_variable unblocked;

  // Runs f on the main thread from its event loop, unless the backend is gone.
  void post(std::function<void()> f) {
    std::lock_guard<std::mutex> lk(m);
    if (!alive) return;
    calls.push_back(std::move(f));
    // Adding 1 to the eventfd counter makes it readable, which fires the notifier. Several posts
    // before the next read add up to one wake-up, and runCalls drains the whole queue, so no call
    // is lost.
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(eventFd, &one, sizeof one);
  }
  // Main thread: runs what is waiting.
  void runCalls() {
    std::uint64_t v;
    // Reading a non-semaphore eventfd returns the sum and resets it to zero, so the notifier stays
    // quiet until the next post.
    [[maybe_unused]] ssize_t r = ::read(eventFd, &v, sizeof v);
    for (;;) {
      std::function<void()> f;
      {
        std::lock_guard<std::mutex> lk(m);
        // alive is checked before each call, so once the destructor clears it, the rest of a batch
        // is skipped.
        if (!alive || calls.empty()) return;
        f = std::move(calls.front());
        calls.pop_front();
      }
      // Run without the lock, because the deliver functions and listener callbacks take m
      // themselves or may call back into the backend.
      f();
    }
  }
};

class FakeHidDevice : public HidDevice {
 public:
  FakeHidDevice(std::shared_ptr<FakeHidBackend::State> s, HidDeviceInfo info)
      : s_(std::move(s)), info_(std::move(info)) {}
  const HidDeviceInfo& info() const override { return info_; }
  std::size_t outputReportLength() const override {
    std::lock_guard<std::mutex> lk(s_->m);
    return s_->outLen;
  }
  bool writeReport(std::span<const std::uint8_t> report) override {
    Emulator* em = nullptr;
    FakeHidBackend::ReportTap tap;
    std::uint16_t pid = 0;
    {
      std::unique_lock<std::mutex> lk(s_->m);
      // Counted before any blocking, so reportsWritten() includes writes still waiting.
      ++s_->written;
      if (s_->blockWrites) {
        ++s_->blocked;
        // The wait releases m. setWritesBlocked(false) and the destructor clear the flag and
        // notify, which ends the wait.
        s_->unblocked.wait(lk, [this] { return !s_->blockWrites; });
        --s_->blocked;
      }
      // Checked after any wait, so a handle closed, replaced or unplugged while blocked fails
      // instead of reaching the device.
      if (closed_ || !s_->em || report.empty()) return false;
      em = s_->em;
      tap = s_->tap;
      pid = s_->productId;
    }
    // The tap is called without the lock. Returning true keeps the report from the emulated device
    // while the write still reports success.
    if (tap && tap(pid, report.data(), report.size())) return true;
    em->device().feedReport(report.data(), report.size());
    return true;
  }
  void close() override {
    std::lock_guard<std::mutex> lk(s_->m);
    closed_ = true;
    // Only clears the shared slot when this handle is still the open one. An older handle that
    // open() replaced leaves the newer one in place.
    if (s_->open.get() == this) s_->open.reset();
  }
  // Callers hold s_->m.
  bool closedLocked() const { return closed_; }
  void markClosedLocked() { closed_ = true; }

 private:
  std::shared_ptr<FakeHidBackend::State> s_;
  HidDeviceInfo info_;
  bool closed_ = false;
};

namespace {

using StatePtr = std::shared_ptr<FakeHidBackend::State>;

// Main thread: hands one report to the listener of the open device.
void deliverReport(const StatePtr& s, const ByteSeq& report) {
  HidListener* l = nullptr;
  std::shared_ptr<FakeHidDevice> dev;
  {
    std::lock_guard<std::mutex> lk(s->m);
    if (!s->open || s->open->closedLocked()) return;
    l = s->listener;
    dev = s->open;
  }
  // The fake device has no numbered input reports, so report ID 0 is passed.
  if (l) l->hidInputReport(*dev, 0, std::span<const std::uint8_t>(report.data(), report.size()));
}

// Main thread: the device has gone.
void deliverRemoval(const StatePtr& s) {
  HidListener* l = nullptr;
  std::shared_ptr<FakeHidDevice> dev;
  {
    std::lock_guard<std::mutex> lk(s->m);
    s->present = false;
    l = s->listener;
    dev = s->open;
    // Marking the handle closed makes its later writes fail and stops deliverReport from passing
    // it further reports.
    if (dev) dev->markClosedLocked();
    s->open.reset();
  }
  // hidDeviceRemoved is called only when a device was open; hidDevicesChanged is called on every
  // removal.
  if (l && dev) l->hidDeviceRemoved(*dev);
  if (l) l->hidDevicesChanged();
}

void deliverArrival(const StatePtr& s) {
  HidListener* l = nullptr;
  {
    std::lock_guard<std::mutex> lk(s->m);
    s->present = true;
    l = s->listener;
  }
  if (l) l->hidDevicesChanged();
}

void deliverReadError(const StatePtr& s, const std::string& msg) {
  HidListener* l = nullptr;
  std::shared_ptr<FakeHidDevice> dev;
  {
    std::lock_guard<std::mutex> lk(s->m);
    l = s->listener;
    dev = s->open;
  }
  if (l && dev) l->hidReadError(*dev, msg);
}

}  // namespace

FakeHidBackend::FakeHidBackend(Emulator& em) : s_(std::make_shared<State>()) {
  s_->em = &em;
  s_->eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  s_->alive = s_->eventFd >= 0;
  if (s_->alive) {
    notifier_ = new QSocketNotifier(s_->eventFd, QSocketNotifier::Read);
    State* st = s_.get();
    // Capturing a raw State pointer works because the notifier is deleted in the destructor while
    // s_ still holds the state.
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [st] { st->runCalls(); });
  }
  std::weak_ptr<State> weak = s_;
  // The emulator's callbacks hold only a weak_ptr, so its thread does not keep the state alive;
  // each posted call holds its own strong copy.
  em.setHidSink([weak](const ByteSeq& report) {
    if (auto s = weak.lock()) s->post([s, report] { deliverReport(s, report); });
  });
  em.setHidHangUp([weak] {
    if (auto s = weak.lock()) s->post([s] { deliverRemoval(s); });
  });
  // Started after both callbacks are installed, so the first reply already has a sink.
  em.startThread();
}

FakeHidBackend::~FakeHidBackend() {
  Emulator* em = nullptr;
  {
    std::lock_guard<std::mutex> lk(s_->m);
    em = s_->em;
    // With alive cleared, post() drops new calls and runCalls stops, before the callbacks and the
    // notifier are torn down.
    s_->alive = false;  // no more calls
    s_->blockWrites = false;  // a write still waiting ends
    s_->calls.clear();
    s_->em = nullptr;   // devices still held by someone write nothing
    s_->listener = nullptr;
    s_->tap = nullptr;
    if (s_->open) s_->open->markClosedLocked();
    s_->open.reset();
  }
  s_->unblocked.notify_all();
  if (em) {
    // Done outside m, after which the emulator's thread no longer posts into this state.
    em->setHidSink(nullptr);
    em->setHidHangUp(nullptr);
  }
  delete notifier_;
  std::lock_guard<std::mutex> lk(s_->m);
  if (s_->eventFd >= 0) ::close(s_->eventFd);
  s_->eventFd = -1;
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate(std::uint16_t vendorId,
                                                     std::uint16_t productId) {
  std::lock_guard<std::mutex> lk(s_->m);
  if (!s_->present) return {};
  // 0 matches any vendor; likewise for the product ID below.
  if (vendorId != 0 && vendorId != hid::kVendorId) return {};
  if (productId != 0 && productId != s_->productId) return {};
  HidDeviceInfo info;
  info.path = kPath;
  info.vendorId = hid::kVendorId;
  info.productId = s_->productId;
  info.product = "Emulated DSP";
  return {info};
}

std::shared_ptr<HidDevice> FakeHidBackend::open(const HidDeviceInfo& info) {
  std::lock_guard<std::mutex> lk(s_->m);
  if (!s_->present || info.path != kPath) return nullptr;
  // One user at a time: the previous handle is marked closed, so its writes now return false.
  if (s_->open) s_->open->markClosedLocked();  // one user at a time
  HidDeviceInfo mine;
  mine.path = kPath;
  mine.vendorId = hid::kVendorId;
  mine.productId = s_->productId;
  mine.product = "Emulated DSP";
  s_->open = std::make_shared<FakeHidDevice>(s_, mine);
  return s_->open;
}

void FakeHidBackend::setListener(HidListener* listener) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->listener = listener;
}

void FakeHidBackend::setProductId(std::uint16_t pid) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->productId = pid;
}

void FakeHidBackend::setOutputReportLength(std::size_t n) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->outLen = n;
}

void FakeHidBackend::unplug() {
  auto s = s_;
  s_->post([s] { deliverRemoval(s); });
}

void FakeHidBackend::plug() {
  auto s = s_;
  s_->post([s] { deliverArrival(s); });
}

bool FakeHidBackend::present() const {
  std::lock_guard<std::mutex> lk(s_->m);
  return s_->present;
}

void FakeHidBackend::injectReadError(const std::string& message) {
  auto s = s_;
  s_->post([s, message] { deliverReadError(s, message); });
}

std::size_t FakeHidBackend::reportsWritten() const {
  std::lock_guard<std::mutex> lk(s_->m);
  return s_->written;
}

void FakeHidBackend::setReportTap(ReportTap tap) {
  std::lock_guard<std::mutex> lk(s_->m);
  s_->tap = std::move(tap);
}

void FakeHidBackend::runOnMain(std::function<void()> f) { s_->post(std::move(f)); }

// Runs on the calling thread at once, with no queue; the caller must be on the main thread.
void FakeHidBackend::deliverNow(const ByteSeq& report) { deliverReport(s_, report); }

void FakeHidBackend::reenumerate(std::uint16_t productId, std::chrono::milliseconds absent) {
  auto s = s_;
  QObject* context = notifier_;  // lives on the main thread as long as the backend
  s_->post([s, productId, absent, context] {
    deliverRemoval(s);
    {
      std::lock_guard<std::mutex> lk(s->m);
      // Changed after the removal, so enumerate() lists nothing while absent and shows the new
      // product ID after arrival.
      s->productId = productId;
    }
    // The timer is tied to the notifier, so a pending arrival is dropped when the backend is
    // destroyed.
    QTimer::singleShot(absent, context, [s] { deliverArrival(s); });
  });
}

void FakeHidBackend::setWritesBlocked(bool on) {
  {
    std::lock_guard<std::mutex> lk(s_->m);
    s_->blockWrites = on;
  }
  // Notified outside the lock; blocked writers recheck blockWrites when they wake.
  s_->unblocked.notify_all();
}

std::size_t FakeHidBackend::blockedWrites() const {
  std::lock_guard<std::mutex> lk(s_->m);
  return s_->blocked;
}

}  // namespace emu
