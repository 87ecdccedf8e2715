#pragma once
// A HID backend that reaches the emulator instead of hidapi, for the tests of
// the USB link. Output reports written by the link go to the emulated device
// (from whatever thread writes them); its replies come back as 64-byte input
// reports delivered on the thread that created the backend (the main thread,
// which must run a Qt event loop).
//
//   emu::Emulator em;
//   emu::FakeHidBackend hid(em);      // starts the emulator's thread
//   link.setBackend(&hid);            // enumerate() lists one device
//   hid.unplug();                     // removal event, enumerate() lists none
//
// A hang-up (Device::hangUp, setHangUpOnNextCommand) unplugs the device.
// Create the backend on the main thread, after the emulator, and destroy it
// before the emulator.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/HidBackend.h"

class QSocketNotifier;
#include "tools/emulator/Emulator.h"

namespace emu {

class FakeHidBackend : public HidBackend {
 public:
  explicit FakeHidBackend(Emulator& em);
  ~FakeHidBackend() override;
  FakeHidBackend(const FakeHidBackend&) = delete;
  FakeHidBackend& operator=(const FakeHidBackend&) = delete;

  std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
  std::shared_ptr<HidDevice> open(const HidDeviceInfo& info) override;
  void setListener(HidListener* listener) override;

  // ---- test controls (main thread) ----------------------------------------
  // The product ID the device shows (another product is not the editor's).
  void setProductId(std::uint16_t pid);
  // Output report length including the report ID byte (65 by default).
  void setOutputReportLength(std::size_t n);
  // The device leaves: the open device is removed (hidDeviceRemoved), then
  // hidDevicesChanged. Events come from the event loop, never from here.
  void unplug();
  // The device comes back: hidDevicesChanged.
  void plug();
  bool present() const;
  // A read error on the open device (hidReadError with this text).
  void injectReadError(const std::string& message);
  // Output reports written so far (also those written while closed, which fail).
  std::size_t reportsWritten() const;
  // While on, a write of an output report blocks (as a device that takes no
  // output report does) until it is turned off; closing the device does not
  // wait for it. blockedWrites() counts the writes waiting.
  void setWritesBlocked(bool on);
  std::size_t blockedWrites() const;

  // ---- hooks for the device's update side (UpdateSide.h) --------------------
  // Sees every output report written to the open device, on the writing
  // thread, with the product ID the device shows; returning true takes the
  // report away from the emulated device. Null removes it.
  using ReportTap = std::function<bool(std::uint16_t productId, const std::uint8_t* report, std::size_t n)>;
  void setReportTap(ReportTap tap);
  // Runs f on the main thread from the event loop (any thread may call).
  void runOnMain(std::function<void()> f);
  // Main thread: hands one input report to the listener of the open device now.
  void deliverNow(const ByteSeq& report);
  // The device restarts: it leaves (removal, then a device change), shows
  // productId and comes back after `absent` (a device change). Any thread.
  void reenumerate(std::uint16_t productId, std::chrono::milliseconds absent);

  struct State;

 private:
  std::shared_ptr<State> s_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace emu
