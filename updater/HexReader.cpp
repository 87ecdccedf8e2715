/*
 * Reads Intel HEX lines into a byte image. Each line is trimmed and checked for shape, hex digits,
 * length against its byte count and checksum, then handled by record type. A data record lands at
 * its address plus the latest extended offset, guarded by the limit and by a per-byte written flag
 * against overlap. The first error returns at once with its line and reason through fail. HexToInt
 * and SplitLines are the small parsers the reader and its callers share.
 */
#include "updater/HexReader.h"

#include <algorithm>
#include <vector>

namespace upd {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

HexLoad fail(HexLoad r, HexError e, int line, std::string reason) {
  r.error = e;
  r.line = line;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

std::uint32_t HexToInt(std::string_view s, int n) {
  std::uint32_t v = 0;
  // Stops at n, at 8 digits (32 bits) or at the string's end, so a short string yields only the
  // digits it has: HexToInt("1F", 4) is 0x1F.
  for (int i = 0; i < n && i < 8 && static_cast<std::size_t>(i) < s.size(); ++i) {
    const int d = hexDigit(s[static_cast<std::size_t>(i)]);
    if (d < 0) break;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}

std::string_view TrimLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

HexLoad LoadMcuHex(std::span<const std::string_view> lines, std::uint32_t limit,
                   std::span<std::uint8_t> image) {
  HexLoad r;
  // The limit is clamped to the buffer, so a smaller buffer never lets a record write past it.
  limit = static_cast<std::uint32_t>(std::min<std::size_t>(limit, image.size()));
  std::fill_n(image.begin(), limit, std::uint8_t{0});
  std::vector<bool> written(limit, false);
  std::uint32_t extended = 0;
  int extendedType = 0;  // 0: none yet, 2 or 4: the latest extended address record

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int ln = static_cast<int>(i) + 1;
    const std::string_view s = TrimLineEnd(lines[i]);
    if (s.empty() || s[0] != ':') return fail(r, HexError::NotARecord, ln, "line is not a record (no ':' at its start)");
    // ':' count(2) address(4) type(2) data(2 x count) checksum(2)
    if (s.size() < 11) return fail(r, HexError::Malformed, ln, "record too short");
    for (std::size_t k = 1; k < s.size(); ++k)
      if (hexDigit(s[k]) < 0) return fail(r, HexError::Malformed, ln, "character that is not a hexadecimal digit");
    const std::uint32_t count = HexToInt(s.substr(1), 2);
    // A record carries 11 fixed characters plus two per data byte, so a count of 0x10 needs
    // exactly 43.
    if (s.size() != 11 + 2 * static_cast<std::size_t>(count))
      return fail(r, HexError::Malformed, ln, s.size() < 11 + 2 * count ? "record shorter than its byte count"
                                                                      : "record longer than its byte count");
    const std::uint32_t address = HexToInt(s.substr(3), 4);
    const std::uint32_t type = HexToInt(s.substr(7), 2);
    const std::string_view data = s.substr(9, 2 * count);
    std::uint32_t sum = count + (address >> 8) + (address & 0xFF) + type;
    for (std::uint32_t k = 0; k < count; ++k) sum += HexToInt(data.substr(2 * k), 2);
    const std::uint32_t check = HexToInt(s.substr(9 + 2 * count), 2);
    // The checksum is the two's complement of the sum's low byte: a sum of 0x1A5 needs a check
    // byte of 0x5B.
    if (((256 - (sum & 0xFF)) & 0xFF) != check) {
      if (type == 0) r.imageLength += static_cast<int>(count);
      return fail(r, HexError::CheckSum, ln, "checksum error");
    }

    switch (type) {
      case 0x00: {
        std::uint64_t full = address;
        // Segment bases are multiplied by 16 and linear bases by 65536, so a 04 record with 0001
        // puts address 0x0010 at 0x10010; the 64-bit sum keeps a large base from wrapping below
        // the limit check.
        if (extendedType == 2) full += static_cast<std::uint64_t>(extended) * 16;
        if (extendedType == 4) full += static_cast<std::uint64_t>(extended) * 65536;
        if (full >= limit || full + count > limit)
          return fail(r, HexError::PastLimit, ln, "data past the image limit");
        for (std::uint32_t k = 0; k < count; ++k) {
          const std::size_t at = static_cast<std::size_t>(full) + k;
          if (written[at]) return fail(r, HexError::Overlap, ln, "data overlap an earlier record");
          written[at] = true;
          image[at] = static_cast<std::uint8_t>(HexToInt(data.substr(2 * k), 2));
        }
        r.imageLength += static_cast<int>(count);
        break;
      }
      case 0x01:
        r.endLine = ln;
        return r;
      case 0x02:
      case 0x04:
        if (count != 2) return fail(r, HexError::Malformed, ln, "extended address record without two data bytes");
        extended = HexToInt(data, 4);
        extendedType = static_cast<int>(type);
        break;
      default:
        break;  // start address records and others carry nothing for the image
    }
  }
  // Running out of lines without a 01 record is an error, reported on the last line.
  return fail(r, HexError::NoEnd, static_cast<int>(lines.size()), "no end-of-file record");
}

}  // namespace upd
