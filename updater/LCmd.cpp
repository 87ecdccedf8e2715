/*
 * Turns updater commands into bytes and received bytes back into commands. BuildFrame wraps a
 * command's code and payload in a 10 02 header and a 10 03 trailer closed by an XOR check byte, or
 * returns the payload alone. The parsing constructor reads that shape back, and reads any other
 * bytes as a raw loader reply.
 */
#include "updater/LCmd.h"

#include <algorithm>

namespace upd {

bool frame::hasFramedShape(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  return n >= 4 && b[0] == kDle && b[1] == kStx && b[n - 3] == kDle && b[n - 2] == kEtx;
}

LCmd::LCmd(std::span<const std::uint8_t> r) {
  const std::size_t n = r.size();
  // A framed reply needs at least 6 bytes so that bytes 2, 4 and 5 exist.
  if (n >= 6 && frame::hasFramedShape(r)) {
    deviceId_ = r[2];
    code_ = r[5];
    // The length byte claims the payload; take no more than lies between
    // the code and the trailer.
    const std::size_t claimed = r[4] > 0 ? static_cast<std::size_t>(r[4]) - 1 : 0;
    // The length byte counts the code plus the payload. For example, a 12-byte frame with length
    // byte 4 gives claimed 3 and room 12 - 9 = 3, so the payload is bytes 6 to 8.
    const std::size_t room = n >= frame::kOverhead + 1 ? n - (frame::kOverhead + 1) : 0;
    const std::size_t len = std::min(claimed, room);
    payload_.assign(r.begin() + 6, r.begin() + 6 + static_cast<std::ptrdiff_t>(len));
    return;
  }
  // The raw checksum is little-endian, so bytes 01 02 00 00 give 0x0201.
  for (std::size_t i = 0; i < 4 && i < n; ++i) checksum_ |= static_cast<std::uint32_t>(r[i]) << (8 * i);
  // Input longer than 64 bytes still yields at most 60 payload bytes.
  if (n > 4) payload_.assign(r.begin() + 4, r.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, 64)));
}

ByteSeq BuildFrame(const LCmd& cmd, int mode) {
  const ByteSeq& p = cmd.Payload();
  if (mode == 0) return p;
  if (mode != 1) return {};
  // The largest payload the updater frames is a DSP block (34 bytes).
  const std::size_t len = std::min<std::size_t>(p.size(), 254);
  ByteSeq f;
  f.reserve(len + frame::kOverhead + 1);
  f.push_back(frame::kDle);
  f.push_back(frame::kStx);
  f.push_back(frame::kPcAddress);
  f.push_back(cmd.DeviceId());
  f.push_back(static_cast<std::uint8_t>(len + 1));
  f.push_back(cmd.Code());
  f.insert(f.end(), p.begin(), p.begin() + static_cast<std::ptrdiff_t>(len));
  f.push_back(frame::kDle);
  f.push_back(frame::kEtx);
  // The check byte XORs every byte from the first 10 through the 03.
  std::uint8_t x = 0;
  for (const std::uint8_t b : f) x ^= b;
  f.push_back(x);
  return f;
}

CM_MCS_PROGRAM_DATA::CM_MCS_PROGRAM_DATA(const std::uint8_t* bytes, std::size_t count) : LCmd(0, 0) {
  if (bytes) payload_.assign(bytes, bytes + count);
}

CM_MCS_DSP_BYTE_PROG::CM_MCS_DSP_BYTE_PROG(int block, std::span<const std::uint8_t> image)
    : LCmd(kDeviceId, MCS_DSP_BYTE_PROG) {
  // Block 300 gives 01 2C and takes image bytes from 9600; bytes past the image's end are sent as
  // 0.
  payload_.push_back(static_cast<std::uint8_t>((block >> 8) & 0xFF));
  payload_.push_back(static_cast<std::uint8_t>(block & 0xFF));
  const std::size_t from = static_cast<std::size_t>(block) * kDspBlockBytes;
  for (std::size_t i = 0; i < kDspBlockBytes; ++i)
    payload_.push_back(from + i < image.size() ? image[from + i] : 0);
}

}  // namespace upd
