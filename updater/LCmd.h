#pragma once
// The updater's own command object and its four command classes. A command is
// filled by its constructor and turned into the bytes to send by BuildFrame
// (mode 1: a command frame, mode 0: the payload alone); a received reply is
// parsed back into an LCmd, framed or raw (a loader reply of 64 bytes).
//
// Everything of the updater lives in namespace upd: the program shares no
// code with the editor's protocol classes of the same names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace upd {

using ByteSeq = std::vector<std::uint8_t>;

// Codes the updater sends or reads.
constexpr std::uint8_t MCS_MCU_RESET = 0x04;
constexpr std::uint8_t MCS_IAP_RESET = 0x08;  // code of CM_MCS_IAP_RESET
constexpr std::uint8_t MCS_CONNECT = 0x10;
constexpr std::uint8_t MCS_DISCONNECT = 0x11;
constexpr std::uint8_t MCS_POLL = 0x12;
constexpr std::uint8_t MCS_IDENTIFY = 0x13;
constexpr std::uint8_t MCS_DSP_BYTE_PROG = 0x53;  // code of CM_MCS_DSP_BYTE_PROG

// The updater addresses every framed command to device ID 1.
constexpr std::uint8_t kDeviceId = 1;
// Bytes of one DSP block.
constexpr std::size_t kDspBlockBytes = 32;

namespace frame {
constexpr std::uint8_t kDle = 0x10, kStx = 0x02, kEtx = 0x03;
constexpr std::uint8_t kPcAddress = 0;
// Header (10 02 src dst len), code, trailer (10 03 check).
constexpr std::size_t kOverhead = 8;
// True when the bytes have the framed shape: 10 02 at the start and 10 03
// as the third-last and second-last bytes.
bool hasFramedShape(std::span<const std::uint8_t> bytes);
}  // namespace frame

class LCmd {
 public:
  LCmd() = default;
  LCmd(std::uint8_t id, std::uint8_t code) : deviceId_(id), code_(code) {}
  // A received reply: framed shape -> ID, code and payload; any other shape
  // -> a raw loader reply (checksum from bytes 0 to 3, payload bytes 4 to 63).
  // Never reads past the bytes given.
  explicit LCmd(std::span<const std::uint8_t> received);
  virtual ~LCmd() = default;

  std::uint8_t DeviceId() const { return deviceId_; }
  std::uint8_t Code() const { return code_; }
  std::uint32_t CheckSum() const { return checksum_; }
  const ByteSeq& Payload() const { return payload_; }

 protected:
  std::uint8_t deviceId_ = 0;
  std::uint8_t code_ = 0;
  std::uint32_t checksum_ = 0;
  ByteSeq payload_;
};

// Mode 1: 10 02 00 id len code payload 10 03 xor; mode 0: the payload alone;
// any other mode: empty.
ByteSeq BuildFrame(const LCmd& cmd, int mode);

// A code with no payload.
class CM_MCS_CMD : public LCmd {
 public:
  CM_MCS_CMD(std::uint8_t id, std::uint8_t code) : LCmd(id, code) {}
};

// The restart into the update loader (the updater gives the code 0x08).
class CM_MCS_IAP_RESET : public LCmd {
 public:
  explicit CM_MCS_IAP_RESET(std::uint8_t code) : LCmd(kDeviceId, code) {}
};

// One raw programming packet (sent in mode 0).
class CM_MCS_PROGRAM_DATA : public LCmd {
 public:
  CM_MCS_PROGRAM_DATA(const std::uint8_t* bytes, std::size_t count);
};

// Block `block` of the DSP image: block number high byte first, then the 32
// image bytes from 32 x block. `image` must hold them.
class CM_MCS_DSP_BYTE_PROG : public LCmd {
 public:
  CM_MCS_DSP_BYTE_PROG(int block, std::span<const std::uint8_t> image);
};

}  // namespace upd
