// The text forms of the device's endpoints: a dotted IPv4 address and a TCP
// port number.
#include <charconv>

#include "platform/Endpoints.h"

namespace platform {

bool parseIpv4(const std::string& text, std::uint8_t out[4]) {
  const char* p = text.data();
  const char* end = p + text.size();
  std::uint8_t octets[4];
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p >= end || *p != '.') return false;
      ++p;
    }
    unsigned v = 0;
    // For an unsigned value, from_chars accepts neither a sign nor a leading blank. The length
    // check refuses more than three digits, so "0001" fails while "010" reads as 10.
    auto [q, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || q == p || q - p > 3 || v > 255) return false;
    octets[i] = static_cast<std::uint8_t>(v);
    p = q;
  }
  if (p != end) return false;
  for (int i = 0; i < 4; ++i) out[i] = octets[i];
  return true;
}

bool parsePort(const std::string& text, std::uint16_t& out) {
  // Five digits at most keep v at or below 99999 during accumulation, and any other character
  // fails, so " 80" and "+1" are refused.
  if (text.empty() || text.size() > 5) return false;
  unsigned v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 65535) return false;
  out = static_cast<std::uint16_t>(v);
  return true;
}

}  // namespace platform
