// The rules by which the band tables take typed text: the number reader,
// and the frequency, Q and gain entries.
//
// Input: the first byte picks the gain table's limits, the rest is the text.
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "controls/TypedBandValues.h"
#include "device/Constants.h"
#include "device/Encodings.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of s as the C library reads the same characters:
// "-"? digits* ("." digits*)?, with at least one digit.
bool referenceNumber(const std::string& s, double& out) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  const std::string prefix = s.substr(0, i);
  out = std::strtod(prefix.c_str(), nullptr);  // the C locale: nothing here sets another
  return true;
}

}  // namespace

DSP_FUZZ_TARGET(typed_values) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  // The number: finite, and what the C library reads from the same
  // characters (saturated where that overflows; tiny values may go to 0).
  const double v = ReadTypedNumber(text);
  DSP_FUZZ_CHECK(std::isfinite(v));
  double ref = 0.0;
  if (!referenceNumber(text, ref)) {
    DSP_FUZZ_CHECK(v == 0.0);
  } else if (std::isinf(ref)) {
    DSP_FUZZ_CHECK(std::fabs(v) == DBL_MAX && std::signbit(v) == std::signbit(ref));
  } else if (std::fabs(ref) < DBL_MIN) {
    DSP_FUZZ_CHECK(std::fabs(v) < DBL_MIN);
  } else {
    DSP_FUZZ_CHECK(v == ref);
  }

  // Accepted entries land on their grid; refused ones leave the value alone.
  int f = -12345;
  if (TypedFreqToIndex(text, f)) DSP_FUZZ_CHECK(f >= 0 && f <= kFreqIndexMax);
  else DSP_FUZZ_CHECK(f == -12345);

  int q = -12345;
  if (TypedQToIndex(text, q)) {
    DSP_FUZZ_CHECK(q >= 0 && q <= kQIndexMax);
    for (char c : text) DSP_FUZZ_CHECK(isDigit(c) || c == '.' || c == ',');
  } else {
    DSP_FUZZ_CHECK(q == -12345);
  }

  // The two tables' gain entries (all-pass: 20 dB in 0.2 dB steps; PEQ:
  // 12 dB in 0.1 dB steps) and limits the input picks.
  const double limits[][2] = {{20.0, 5.0}, {12.0, 10.0}, {static_cast<double>(pick), 10.0}, {1e300, 1e10}};
  for (const auto& [limitDb, stepsPerDb] : limits) {
    int steps = -12345;
    if (TypedGainToSteps(text, limitDb, stepsPerDb, steps)) {
      const double most = std::min(limitDb * stepsPerDb, 1.0e9);
      DSP_FUZZ_CHECK(std::fabs(static_cast<double>(steps)) <= most + 1.0);
    } else {
      DSP_FUZZ_CHECK(steps == -12345);
    }
  }
  return 0;
}
