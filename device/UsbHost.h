#pragma once
// The main window's half of the USB link: claims the device (vendor 0x0168,
// product 0x0821) through an HidBackend, writes output reports for the link's
// worker, hands the frame bytes of each input report to the link, and reports
// every read error and the device's removal.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/HidBackend.h"
#include "device/LinkCore.h"

class UsbHost : public HidListener, public LinkWriter {
 public:
  explicit UsbHost(HidBackend& backend);
  ~UsbHost() override;
  UsbHost(const UsbHost&) = delete;
  UsbHost& operator=(const UsbHost&) = delete;

  // Enumerates and claims the first matching device when none is claimed.
  void Enumerate();
  bool HasHidDevice() const;
  // The open USB link, or null. Main thread.
  void SetLink(LinkCore* link) { link_ = link; }
  // Releases the claimed device.
  void Release();

  // Main-thread notifications to the window.
  std::function<void(const std::string& status)> onStatus;        // "Detect HID", "OffLine"
  std::function<void(const std::string& message)> onReadError;    // "READ ERROR: ..."
  std::function<void()> onLinkBroken;                             // the device left while a link exists

  // HidListener (main thread).
  void hidInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) override;
  void hidReadError(HidDevice& device, const std::string& message) override;
  void hidDeviceRemoved(HidDevice& device) override;
  void hidDevicesChanged() override { Enumerate(); }

  // LinkWriter (worker thread).
  void WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) override;

 private:
  bool IsClaimed(const HidDevice& device) const;

  HidBackend& backend_;
  mutable std::mutex deviceLock_;  // guards device_ against the worker's writes
  std::shared_ptr<HidDevice> device_;
  LinkCore* link_ = nullptr;
};
