#pragma once
// USB HID access behind a small interface, so that the USB link runs on hidapi
// in the program and on a test double (bridged to the device emulator) in the
// tests.
//
// Threads: enumerate(), open(), setListener() and HidDevice::close() run on the
// main thread; HidDevice::writeReport() is called from a link's worker thread.
// Every HidListener call is made on the main thread (the thread that runs the
// event loop), never from inside writeReport().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hid {
constexpr std::uint16_t kVendorId = 0x0168;
constexpr std::uint16_t kProductId = 0x0821;        // device in normal operation
constexpr std::uint16_t kLoaderProductId = 0x0904;  // device in its update loader
constexpr std::size_t kReportData = 64;             // data bytes of one report
}  // namespace hid

struct HidDeviceInfo {
  std::string path;  // the backend's name for the device; unique among present devices
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string product;  // product string, may be empty
  std::string serial;   // serial number string, may be empty
};

// One opened device.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual const HidDeviceInfo& info() const = 0;
  // Length of one output report including the report ID byte (65 for 64 data bytes).
  virtual std::size_t outputReportLength() const = 0;
  // Writes one output report: report[0] is the report ID (always 0), then the
  // data. The caller passes outputReportLength() bytes. Safe to call from any
  // thread, also while input is delivered. False when the write failed or the
  // device is closed.
  virtual bool writeReport(std::span<const std::uint8_t> report) = 0;
  // Stops input delivery and releases the device; later writes return false.
  // Main thread. Idempotent; the destructor closes too.
  virtual void close() = 0;
};

// Events of a backend; every call on the main thread.
class HidListener {
 public:
  virtual ~HidListener() = default;
  // One input report of an opened device: its report ID and its data bytes
  // (without the ID; normally 64, possibly fewer).
  virtual void hidInputReport(HidDevice& device, std::uint8_t reportId,
                              std::span<const std::uint8_t> data) = 0;
  // Reading an opened device failed for a reason other than its removal;
  // `message` is the system's text for the error.
  virtual void hidReadError(HidDevice& device, const std::string& message) = 0;
  // An opened device was unplugged. No read error is reported for it.
  virtual void hidDeviceRemoved(HidDevice& device) = 0;
  // Devices arrived or left: enumerate again.
  virtual void hidDevicesChanged() = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // Present devices with this vendor and product ID (0 matches any).
  virtual std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
  // Opens a listed device and starts delivering its input reports to the
  // listener; null when it cannot be opened.
  virtual std::shared_ptr<HidDevice> open(const HidDeviceInfo& info) = 0;
  // Where events go; null stops delivery. The listener outlives its setting.
  virtual void setListener(HidListener* listener) = 0;
};
