/*
 * Converts between UTF-16 and Windows-1252 bytes one unit at a time. decodeOne maps 0x80..0x9F
 * through kHigh and takes any other byte as its own code unit. encodeOne reverses this: it passes
 * ASCII and 0xA0..0xFF through and searches the table for the rest, so each decoded unit encodes
 * back to its byte. encode also cuts the output at maxBytes and writes '?' for surrogates.
 */
#include "platform/AnsiBytes.h"

namespace platform::ansi {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which
// stand for the code point of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeOne(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i) {
    // A zero entry stands for the code point 0x80 + i itself, so U+0081 encodes to byte 0x81 and
    // the round trip holds for the unassigned bytes too.
    const char16_t mapped = kHigh[i] ? kHigh[i] : static_cast<char16_t>(0x80 + i);
    if (mapped == u) return static_cast<char>(0x80 + i);
  }
  // Any other unit, such as U+0100, has no byte in the code page.
  return '?';
}

char16_t decodeOne(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return char16_t(b);
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

std::string encode(std::u16string_view text, int maxBytes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The check runs before each character and each character adds exactly one byte, so the result
    // never exceeds maxBytes, and maxBytes 0 gives an empty string.
    if (maxBytes >= 0 && out.size() >= static_cast<std::size_t>(maxBytes)) break;
    const char16_t c = text[i];
    // A valid surrogate pair is consumed as one character and gives a single '?'; a lone surrogate
    // also gives '?'.
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
    out.push_back(isHighSurrogate(c) || isLowSurrogate(c) ? '?' : encodeOne(c));
  }
  return out;
}

std::u16string decode(std::string_view bytes) {
  std::u16string s;
  s.reserve(bytes.size());
  for (char b : bytes) s.push_back(decodeOne(static_cast<unsigned char>(b)));
  return s;
}

}  // namespace platform::ansi
