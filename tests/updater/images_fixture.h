#pragma once
// Synthetic images for the updater's tests: Intel HEX records built with
// their checksums, a small image, one shaped like a real firmware image, and
// a DSP table. Images are made here, never read from the tree.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "updater/Images.h"

namespace updtest {

// One record ":LLAAAATT<data>CC".
inline std::string hexRecord(std::uint8_t type, std::uint16_t addr, const std::vector<std::uint8_t>& data) {
  std::string s = ":";
  char buf[16];
  unsigned sum = static_cast<unsigned>(data.size()) + (addr >> 8) + (addr & 0xFF) + type;
  std::snprintf(buf, sizeof buf, "%02X%04X%02X", static_cast<unsigned>(data.size()), addr, type);
  s += buf;
  for (const std::uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    s += buf;
    sum += b;
  }
  std::snprintf(buf, sizeof buf, "%02X", (256 - (sum & 0xFF)) & 0xFF);
  return s + buf;
}
inline std::string eofRecord() { return ":00000001FF"; }
inline std::string upperRecord(std::uint16_t upper) {
  return hexRecord(0x04, 0, {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)});
}

// The byte at image offset i of the synthetic images.
inline std::uint8_t imageByte(std::size_t i) { return static_cast<std::uint8_t>((i * 7 + 3) ^ (i >> 8)); }

struct HexImage {
  std::vector<std::string> lines;
  std::vector<std::uint8_t> bytes;  // what the loader must receive: offset 0 for the image length
};

// n bytes from address 0 in records of 16 (the last shorter), then EOF.
inline HexImage smallImage(std::size_t n) {
  HexImage img;
  for (std::size_t at = 0; at < n; at += 16) {
    std::vector<std::uint8_t> rec;
    for (std::size_t i = at; i < n && i < at + 16; ++i) rec.push_back(imageByte(i));
    img.lines.push_back(hexRecord(0x00, static_cast<std::uint16_t>(at), rec));
    img.bytes.insert(img.bytes.end(), rec.begin(), rec.end());
  }
  img.lines.push_back(eofRecord());
  return img;
}

// Shaped like the compiled-in firmware: 4,177 lines; 4,170 data records of
// 16 bytes, one of 4 and one of 8; three extended linear address records
// (0, 1, 1), a start linear address record and the end record. The data
// cover 0x00000 to 0x104A3 and 0x10DF8 to 0x10DFF; the image length is
// 66,732 (the sum of the counts), so the loader receives offsets 0 to 66,731:
// the data up to 0x104A3 and eight zero bytes of the gap, never the last
// eight bytes.
inline HexImage realShapedImage() {
  HexImage img;
  std::vector<std::uint8_t> space(0x10E00, 0);
  auto data = [&](std::uint32_t full, std::size_t n) {
    std::vector<std::uint8_t> rec;
    for (std::size_t i = 0; i < n; ++i) {
      rec.push_back(imageByte(full + i));
      space[full + i] = rec.back();
    }
    img.lines.push_back(hexRecord(0x00, static_cast<std::uint16_t>(full & 0xFFFF), rec));
  };
  img.lines.push_back(upperRecord(0x0000));
  for (std::uint32_t a = 0; a < 0x10000; a += 16) data(a, 16);
  img.lines.push_back(upperRecord(0x0001));
  for (std::uint32_t a = 0x10000; a < 0x104A0; a += 16) data(a, 16);
  data(0x104A0, 4);
  img.lines.push_back(upperRecord(0x0001));
  data(0x10DF8, 8);
  img.lines.push_back(hexRecord(0x05, 0, {0x00, 0x00, 0x01, 0x31}));
  img.lines.push_back(eofRecord());
  img.bytes.assign(space.begin(), space.begin() + 66732);
  return img;
}

inline std::vector<std::uint32_t> dspWords(std::size_t n = upd::kDspWords) {
  std::vector<std::uint32_t> w(n);
  for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<std::uint32_t>(i * 0x01020305u + 0x89ABCDEFu);
  return w;
}

// The DSP image the device must receive (without the zero fill after it).
inline std::vector<std::uint8_t> dspImage(const std::vector<std::uint32_t>& words) {
  std::vector<std::uint8_t> b{0, 0, 0, 0};
  unsigned sum = 0;
  for (const std::uint32_t w : words) {
    const std::uint8_t p[4] = {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                               static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    b.insert(b.end(), p, p + 4);
    sum = p[0] + p[1] + p[2] + p[3];
  }
  const std::size_t len = b.size();
  b[0] = static_cast<std::uint8_t>(len >> 8);
  b[1] = static_cast<std::uint8_t>(len);
  b[2] = static_cast<std::uint8_t>(sum >> 8);
  b[3] = static_cast<std::uint8_t>(sum);
  return b;
}

inline std::shared_ptr<upd::FirmwareImages> images(const HexImage& hex,
                                                   std::vector<std::uint32_t> words = dspWords()) {
  return upd::FirmwareImages::FromLines(hex.lines, std::move(words));
}

}  // namespace updtest
