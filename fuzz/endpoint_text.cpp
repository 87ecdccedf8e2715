// The device address and port as text: the dotted IPv4 address and the TCP
// port number, against plain readings of their forms.
#include <cstdio>
#include <string>

#include "platform/Endpoints.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool allDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// 1 to 3 digits, at most 255.
bool octet(const std::string& s, std::uint8_t& out) {
  if (s.empty() || s.size() > 3 || !allDigits(s)) return false;
  const int v = std::stoi(s);
  if (v > 255) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

// Exactly three dots are required: each of the first three parts must end at a dot and the last
// must not, so "1.2.3.4.5" is refused at i == 3. Octets are written as they are read, so a refusal
// can leave `out` partly changed.
bool referenceIpv4(const std::string& s, std::uint8_t out[4]) {
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t dot = s.find('.', start);
    const bool last = i == 3;
    if (last != (dot == std::string::npos)) return false;
    const std::string part = s.substr(start, last ? std::string::npos : dot - start);
    if (!octet(part, out[i])) return false;
    start = dot + 1;
  }
  return true;
}

}  // namespace

DSP_FUZZ_TARGET(endpoint_text) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Both arrays start as 1,2,3,4, so a refused parse is checked to leave its output untouched.
  std::uint8_t got[4] = {1, 2, 3, 4};
  std::uint8_t want[4] = {1, 2, 3, 4};
  const bool ok = platform::parseIpv4(text, got);
  DSP_FUZZ_CHECK(ok == referenceIpv4(text, want));
  for (int i = 0; i < 4; ++i) DSP_FUZZ_CHECK(got[i] == (ok ? want[i] : std::uint8_t(i + 1)));
  if (ok) {
    // Written out again, the address reads the same.
    char again[16];
    std::snprintf(again, sizeof again, "%u.%u.%u.%u", got[0], got[1], got[2], got[3]);
    std::uint8_t back[4];
    DSP_FUZZ_CHECK(platform::parseIpv4(again, back));
    for (int i = 0; i < 4; ++i) DSP_FUZZ_CHECK(back[i] == got[i]);
  }

  std::uint16_t port = 4321;
  const bool portOk = platform::parsePort(text, port);
  // At most five digits keeps std::stol in range, and leading zeros are allowed: "00080" reads as
  // 80, while "65536" is refused.
  const bool portWant = !text.empty() && text.size() <= 5 && allDigits(text) && std::stol(text) <= 65535;
  DSP_FUZZ_CHECK(portOk == portWant);
  DSP_FUZZ_CHECK(port == (portOk ? std::stol(text) : 4321));
  return 0;
}
