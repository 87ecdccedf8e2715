/*
 * Each byte becomes two uppercase hex digits and a space: {0x0A, 0xFF} gives "0A FF ", trailing
 * space included.
 */
#include "platform/HexText.h"

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 0x0F]);
    s.push_back(' ');
  }
  return s;
}
