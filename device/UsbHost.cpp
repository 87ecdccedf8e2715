#include "device/UsbHost.h"

#include <algorithm>
#include <cstdio>
#include <vector>

UsbHost::UsbHost(HidBackend& backend) : backend_(backend) { backend_.setListener(this); }

UsbHost::~UsbHost() {
  backend_.setListener(nullptr);
  Release();
}

bool UsbHost::HasHidDevice() const {
  std::lock_guard g(deviceLock_);
  return device_ != nullptr;
}

bool UsbHost::IsClaimed(const HidDevice& device) const {
  std::lock_guard g(deviceLock_);
  return device_.get() == &device;
}

void UsbHost::Enumerate() {
  if (HasHidDevice()) return;
  for (const HidDeviceInfo& info : backend_.enumerate(hid::kVendorId, hid::kProductId)) {
    if (info.vendorId != hid::kVendorId || info.productId != hid::kProductId) continue;
    std::shared_ptr<HidDevice> dev = backend_.open(info);
    if (!dev) continue;
    {
      std::lock_guard g(deviceLock_);
      device_ = std::move(dev);
    }
    if (onStatus) onStatus("Detect HID");
    return;
  }
}

void UsbHost::Release() {
  std::shared_ptr<HidDevice> dev;
  {
    std::lock_guard g(deviceLock_);
    dev.swap(device_);
  }
  // A worker still writing holds its own reference; close() makes its write fail.
  if (dev) dev->close();
}

void UsbHost::hidInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (!IsClaimed(device)) return;
  // The frame from the start of the report: its length byte + 8 bytes, never
  // past the end of what the report holds.
  const std::span<const std::uint8_t> f = data.first(firstFrameExtent(data));
  if (!link_) return;
  if (link_->TrafficWanted()) {
    char head[16];
    std::snprintf(head, sizeof head, "USB R %02X  ", reportId);
    link_->PostTraffic(head + hexBytes(f));
  }
  link_->OnInput(f);
}

void UsbHost::hidReadError(HidDevice& device, const std::string& message) {
  // Every failed read of the claimed device is reported; the connection goes
  // on.
  if (!IsClaimed(device)) return;
  if (onReadError) onReadError("READ ERROR: " + message);
}

void UsbHost::hidDeviceRemoved(HidDevice& device) {
  if (!IsClaimed(device)) return;
  const HidDeviceInfo info = device.info();
  if (info.vendorId != hid::kVendorId || info.productId != hid::kProductId) return;
  Release();
  if (onStatus) onStatus("OffLine");
  if (link_ && onLinkBroken) onLinkBroken();
}

void UsbHost::WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) {
  std::shared_ptr<HidDevice> dev;
  {
    std::lock_guard g(deviceLock_);
    dev = device_;
  }
  if (!dev) return;
  const std::size_t len = dev->outputReportLength();
  if (frame.size() + 1 > len) {
    std::fprintf(stderr, "usb: frame of %zu bytes does not fit a %zu-byte report\n", frame.size(), len);
    return;
  }
  std::vector<std::uint8_t> report(len, 0);
  std::copy(frame.begin(), frame.end(), report.begin() + 1);
  // The line goes out before the write: the device's reply, logged by the
  // reader thread, must never show above the frame it answers.
  if (link.TrafficWanted()) link.PostTraffic("USB W 00  " + hexBytes(frame));
  dev->writeReport(report);
}
