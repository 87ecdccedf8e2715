#pragma once
// One command or reply of the device protocol, and its wire frame:
//   10 02 src dst len code payload... 10 03 check
// len = payload length + 1, check = XOR of every byte before it.
// No byte stuffing: frames are delimited by their length byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ByteSeq = std::vector<std::uint8_t>;

namespace frame {
constexpr std::uint8_t kDle = 0x10;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::size_t kOverhead = 8;      // total = length byte + 8
constexpr std::size_t kMinFrame = 9;      // empty payload
constexpr std::size_t kMaxPayload = 254;  // length byte holds payload + 1
constexpr std::uint8_t kPcAddress = 0x00;

// XOR of all bytes in `bytes`.
std::uint8_t checkByte(std::span<const std::uint8_t> bytes);
// True when `bytes` is one complete frame of plausible shape: at least 9 bytes,
// a length byte >= 1 and a total length equal to length byte + 8.
bool isCompleteFrame(std::span<const std::uint8_t> bytes);
}  // namespace frame

class LCmd {
 public:
  LCmd() = default;
  LCmd(std::uint8_t id, std::uint8_t code) : address_(id), code_(code) {}
  // Parses one received frame. Mode 1 reads a CommandFrame; any other mode
  // copies the bytes whole into the payload (address and code stay 0).
  LCmd(std::span<const std::uint8_t> frameBytes, std::uint8_t mode);
  virtual ~LCmd() = default;

  LCmd(const LCmd&) = default;
  LCmd& operator=(const LCmd&) = default;
  LCmd(LCmd&&) = default;
  LCmd& operator=(LCmd&&) = default;

  // Mode 1: the whole frame; mode 0: the payload alone; otherwise empty.
  ByteSeq BuildFrame(std::uint8_t mode = 1) const;

  std::uint8_t Address() const { return address_; }
  std::uint8_t Code() const { return code_; }
  const ByteSeq& Payload() const { return payload_; }
  ByteSeq& Payload() { return payload_; }

  void SetAddress(std::uint8_t a) { address_ = a; }
  void SetCode(std::uint8_t c) { code_ = c; }

  // Payload byte i, or 0 when the payload is shorter (short replies read as 0).
  std::uint8_t At(std::size_t i) const { return i < payload_.size() ? payload_[i] : 0; }
  // 16-bit payload value at i, low byte first / high byte first.
  std::uint16_t U16le(std::size_t i) const {
    return static_cast<std::uint16_t>(At(i) | (At(i + 1) << 8));
  }
  std::uint16_t U16be(std::size_t i) const {
    return static_cast<std::uint16_t>((At(i) << 8) | At(i + 1));
  }

  // True when the parsed frame ended with 10 03 in its places.
  bool WellFormed() const { return wellFormed_; }

 protected:
  void put8(std::uint8_t v) { payload_.push_back(v); }
  void put16le(std::uint16_t v) {
    payload_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    payload_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void put16be(std::uint16_t v) {
    payload_.push_back(static_cast<std::uint8_t>(v >> 8));
    payload_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }

 private:
  std::uint8_t address_ = 0;
  std::uint8_t code_ = 0;
  ByteSeq payload_;
  bool wellFormed_ = true;
};
