#pragma once
// Frames for the link tests: a command as the PC sends it, a reply as the
// device sends it, and the two commands the tests queue most.

#include <cstdint>
#include <utility>

#include "device/LCmd.h"

namespace linktest {

// A command from the PC to device id.
inline ByteSeq cmd(std::uint8_t code, ByteSeq payload = {}, std::uint8_t id = 1) {
  LCmd c(id, code);
  c.Payload() = std::move(payload);
  return c.BuildFrame(1);
}

// A reply of the device (source = device ID, destination = PC).
inline ByteSeq reply(std::uint8_t code, ByteSeq payload = {}, std::uint8_t id = 1) {
  ByteSeq f{0x10, 0x02, id, 0x00, static_cast<std::uint8_t>(payload.size() + 1), code};
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(0x10);
  f.push_back(0x03);
  f.push_back(frame::checkByte(f));
  return f;
}

// Channel gain (0x34) and PEQ band (0x33) commands.
inline ByteSeq gain(std::uint8_t ch, std::uint16_t v) {
  return cmd(0x34, {ch, static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)});
}
inline ByteSeq peq(std::uint8_t ch, std::uint8_t band, std::uint8_t g) {
  return cmd(0x33, {ch, band, g, 1, 0xAA, 0, 5, 0, 0});
}

}  // namespace linktest
