/*
 * Adapts hidapi to the HidBackend interface. open() starts one reader thread per device; that
 * thread polls hid_read_timeout and posts each report or read failure to the backend's thread as a
 * queued call, where onReport and onReadFailed hand it to the listener. A timer compares the set
 * of present device paths with the previous set, reports opened devices whose path vanished, then
 * asks the listener to enumerate again. Each Opened device guards its handle with a mutex and a
 * writer count, so close() and writes from a worker may overlap, and whichever finishes last
 * releases the handle.
 */
#include "platform/HidapiBackend.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <hidapi/hidapi.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {
// Code points below 128 are kept and characters at 128 or above become '?', so a product string
// "Ünit" reads "?nit". A null pointer gives an empty string.
std::string narrow(const wchar_t* w) {
  std::string s;
  if (!w) return s;
  for (; *w; ++w) s.push_back(*w < 128 ? static_cast<char>(*w) : '?');
  return s;
}
}  // namespace

// One device opened through hidapi. Its reader thread reads through the raw handle, while writes
// and close() coordinate through `lock`.
struct HidapiBackend::Opened : HidDevice {
  HidDeviceInfo info_;
  std::mutex lock;  // guards dev, closed and writers
  hid_device* dev = nullptr;
  bool closed = false;
  int writers = 0;  // writes in progress
  // Set by close() and checked by the reader loop between reads of at most 100 ms, so joining the
  // reader waits about that long.
  std::atomic<bool> stop{false};
  std::thread reader;

  const HidDeviceInfo& info() const override { return info_; }
  std::size_t outputReportLength() const override { return hid::kReportData + 1; }

  bool writeReport(std::span<const std::uint8_t> report) override {
    hid_device* h = nullptr;
    {
      std::lock_guard g(lock);
      // A closed device or an empty report fails at once. Otherwise the handle is copied and
      // counted as in use before the lock is dropped.
      if (!dev || closed || report.empty()) return false;
      h = dev;
      ++writers;
    }
    // Not under the lock: a write that blocks (a device that takes no
    // output report) must not hold up close() on the main thread. The last
    // writer closes a device closed meanwhile.
    const bool ok = hid_write(h, report.data(), report.size()) >= 0;
    std::lock_guard g(lock);
    // If close() ran during the write, it left the handle open because writers was nonzero, so the
    // last writer to finish closes it here.
    if (--writers == 0 && closed && dev) {
      hid_close(dev);
      dev = nullptr;
    }
    return ok;
  }

  void close() override {
    stop.store(true);
    // The reader is joined before the handle is closed because it reads through the same handle. A
    // close() called on the reader thread itself skips the join, since a thread cannot join
    // itself.
    if (reader.joinable() && reader.get_id() != std::this_thread::get_id()) reader.join();
    std::lock_guard g(lock);
    closed = true;
    // With a write still in flight only `closed` is set, and the writer closes the handle when it
    // returns.
    if (writers == 0 && dev) {
      hid_close(dev);
      dev = nullptr;
    }
  }

  ~Opened() override {
    close();
    // When close() ran on the reader thread it skipped the join, so the thread may still be
    // joinable here. Detaching it avoids the std::terminate that destroying a joinable std::thread
    // causes.
    if (reader.joinable()) reader.detach();
  }
};

// The paths present at construction become the baseline, so the first timer tick reports only
// devices that arrived or left after it.
HidapiBackend::HidapiBackend(QObject* parent, int presencePollMs) : QObject(parent) {
  hid_init();
  presence_ = new QTimer(this);
  connect(presence_, &QTimer::timeout, this, [this] { checkPresence(); });
  for (const HidDeviceInfo& i : enumerate(0, 0)) known_.insert(i.path);
  presence_->start(presencePollMs);
}

HidapiBackend::~HidapiBackend() {
  // Devices still held elsewhere are closed before hid_exit so that their readers stop using
  // hidapi.
  for (auto& w : opened_)
    if (auto d = w.lock()) d->close();
  hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<HidDeviceInfo> out;
  // Passing 0 for both IDs lists every HID device; the constructor and checkPresence rely on this
  // to track all paths.
  hid_device_info* list = hid_enumerate(vendorId, productId);
  for (hid_device_info* p = list; p; p = p->next) {
    HidDeviceInfo i;
    i.path = p->path ? p->path : "";
    i.vendorId = p->vendor_id;
    i.productId = p->product_id;
    i.product = narrow(p->product_string);
    i.serial = narrow(p->serial_number);
    out.push_back(std::move(i));
  }
  hid_free_enumeration(list);
  return out;
}

// A device counts as present while the file system still has an entry at its path; an empty path
// counts as absent.
bool HidapiBackend::present(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::shared_ptr<HidDevice> HidapiBackend::open(const HidDeviceInfo& info) {
  hid_device* h = hid_open_path(info.path.c_str());
  if (!h) return nullptr;
  auto d = std::make_shared<Opened>();
  d->info_ = info;
  d->dev = h;
  // The reader captures a QPointer to the backend and a weak pointer to the device, so a call
  // queued after either is gone is dropped. The raw pointer is used only after the weak pointer
  // has been locked.
  QPointer<HidapiBackend> self(this);
  Opened* raw = d.get();
  std::weak_ptr<HidDevice> weak = d;
  d->reader = std::thread([self, raw, weak, h] {
    std::uint8_t buf[hid::kReportData + 1];
    while (!raw->stop.load()) {
      // The read waits at most 100 ms, so the loop sees `stop` within about that time; a result of
      // 0 means no report yet.
      const int n = hid_read_timeout(h, buf, sizeof buf, 100);
      if (n == 0) continue;
      if (n > 0) {
        // hidraw delivers the data without a report ID for devices that use none.
        std::vector<std::uint8_t> data(buf, buf + n);
        QMetaObject::invokeMethod(self.data(), [self, weak, raw, data = std::move(data)]() mutable {
          const auto keep = weak.lock();  // alive for the whole call
          if (self && keep) self->onReport(raw, 0, std::move(data));
        }, Qt::QueuedConnection);
        continue;
      }
      const int err = errno;
      const std::string msg = narrow(hid_error(h));
      struct stat st;
      // errno is read right after the failed read, before later calls can change it. A device node
      // that no longer exists counts as a removal, just as ENODEV or ENOENT do.
      const bool removed = err == ENODEV || err == ENOENT || ::stat(raw->info_.path.c_str(), &st) != 0;
      QMetaObject::invokeMethod(self.data(), [self, weak, raw, msg, removed] {
        const auto keep = weak.lock();
        if (self && keep) self->onReadFailed(raw, msg, removed);
      }, Qt::QueuedConnection);
      // A failure other than removal is reported on each failed read, at most once per 100 ms,
      // until close() sets stop.
      if (removed) return;  // the device is gone
      // Keep reading: the connection goes on after a read error.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Only a weak pointer is kept because the caller owns the device; checkPresence drops entries
  // whose device has been freed.
  opened_.push_back(d);
  return d;
}

void HidapiBackend::onReport(Opened* dev, std::uint8_t reportId, std::vector<std::uint8_t> data) {
  if (listener_) listener_->hidInputReport(*dev, reportId, data);
}

void HidapiBackend::onReadFailed(Opened* dev, std::string message, bool removed) {
  // An unplugged device is reported as removed, never as a read error.
  if (removed || !present(dev->info_.path)) {
    if (listener_) listener_->hidDeviceRemoved(*dev);
    return;
  }
  // An empty hidapi message is replaced by the system text for EIO.
  if (listener_) listener_->hidReadError(*dev, message.empty() ? std::strerror(EIO) : message);
}

// Runs on each timer tick. When the set of all present paths is unchanged, nothing is reported.
void HidapiBackend::checkPresence() {
  std::set<std::string> now;
  for (const HidDeviceInfo& i : enumerate(0, 0)) now.insert(i.path);
  if (now == known_) return;
  known_ = now;
  // Opened devices that left.
  for (auto it = opened_.begin(); it != opened_.end();) {
    auto d = it->lock();
    if (!d) {
      it = opened_.erase(it);
      continue;
    }
    // An opened device whose path is no longer listed is reported removed. Its entry stays until
    // the device itself is freed.
    if (!now.count(d->info().path) && listener_) listener_->hidDeviceRemoved(*d);
    ++it;
  }
  // Any change, whether an arrival or a departure, ends with one hidDevicesChanged call so the
  // listener enumerates again.
  if (listener_) listener_->hidDevicesChanged();
}
