#include "device/LCmd.h"

namespace frame {

std::uint8_t checkByte(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return x;
}

bool isCompleteFrame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinFrame) return false;
  const std::uint8_t len = bytes[4];
  if (len == 0) return false;  // would mean a payload of length -1
  return bytes.size() == static_cast<std::size_t>(len) + kOverhead;
}

}  // namespace frame

LCmd::LCmd(std::span<const std::uint8_t> f, std::uint8_t mode) {
  if (mode != 1) {
    payload_.assign(f.begin(), f.end());
    return;
  }
  // The link's assembler hands over complete frames only; anything else is
  // treated as an empty, malformed reply rather than read out of bounds.
  if (!frame::isCompleteFrame(f)) {
    wellFormed_ = false;
    code_ = f.empty() ? 0 : f[0];
    return;
  }
  const std::size_t n = f.size();
  const std::size_t payloadLen = static_cast<std::size_t>(f[4]) - 1;
  wellFormed_ = f[0] == frame::kDle && f[1] == frame::kStx && f[n - 2] == frame::kEtx &&
                f[n - 3] == frame::kDle;
  if (wellFormed_) {
    address_ = f[2];
    code_ = f[5];
  } else {
    // Damaged trailer: the code is taken from byte 0 (0x10 from any frame the
    // assembler accepted); the address is left at 0 so the dispatcher never
    // takes it for the device's reply.
    code_ = f[0];
  }
  payload_.assign(f.begin() + 6, f.begin() + 6 + static_cast<std::ptrdiff_t>(payloadLen));
}

ByteSeq LCmd::BuildFrame(std::uint8_t mode) const {
  if (mode == 0) return payload_;
  if (mode != 1) return {};
  ByteSeq out;
  out.reserve(payload_.size() + frame::kMinFrame);
  out.push_back(frame::kDle);
  out.push_back(frame::kStx);
  out.push_back(frame::kPcAddress);
  out.push_back(address_);
  out.push_back(static_cast<std::uint8_t>((payload_.size() + 1) & 0xFF));
  out.push_back(code_);
  out.insert(out.end(), payload_.begin(), payload_.end());
  out.push_back(frame::kDle);
  out.push_back(frame::kEtx);
  out.push_back(frame::checkByte(out));
  return out;
}
