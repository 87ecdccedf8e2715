#pragma once
// Where the editor looks for its device: the TCP address and port, the serial
// port list and the HID backend. Production code reads the process-wide
// instance; tests replace the values before the start timer fires, so that no
// run ever reaches the device's default LAN address.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HidBackend;  // the USB link's access to the HID devices

namespace platform {

// The device's factory address on the local network (dotted decimal).
inline constexpr const char* kDefaultDeviceAddress = "192.168.1.100";
// The device's TCP port.
inline constexpr std::uint16_t kDeviceTcpPort = 9761;

struct Endpoints {
  std::string deviceAddress = kDefaultDeviceAddress;
  std::uint16_t tcpPort = kDeviceTcpPort;
  // The system's serial ports, in the order the scan tries them.
  std::function<std::vector<std::string>()> serialPorts = systemSerialPorts;
  // The HID backend; null means the system's (hidapi) backend.
  std::shared_ptr<HidBackend> hidBackend;

  static std::vector<std::string> systemSerialPorts();
};

// The process-wide instance.
Endpoints& endpoints();

// Parses a dotted-decimal IPv4 address; false for anything else.
bool parseIpv4(const std::string& text, std::uint8_t out[4]);
// Parses a TCP port number, 0..65535, in decimal digits only; false for
// anything else (out unchanged).
bool parsePort(const std::string& text, std::uint16_t& out);

}  // namespace platform
