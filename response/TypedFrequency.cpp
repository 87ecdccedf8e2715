#include "response/TypedFrequency.h"

#include <algorithm>
#include <charconv>

#include "device/Encodings.h"

namespace typedfreq {

namespace {

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

void dropLast(std::string& s, std::size_t n) { s.erase(s.size() - std::min(n, s.size())); }

bool allowedText(const std::string& s) {
  if (s.empty() || s == ".") return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ')) return false;
  return std::count(s.begin(), s.end(), '.') <= 1;
}

// Blanks skipped, then digits with at most one decimal point, up to the
// first other character; 0 when no digit is read.
double leadingNumber(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return 0.0;
  std::string digits;
  bool any = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      any = true;
      digits += c;
    } else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else {
      break;
    }
  }
  if (!any) return 0.0;
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  double v = 0.0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // A number too long for a double: far beyond the grid either way.
  if (r.ec == std::errc::result_out_of_range) v = 1.0e300;
  return v;
}

}  // namespace

Bounds BoundsOf(Member m) {
  switch (m) {
    case Member::FirLowCut: return {88, 299};
    case Member::FirHighCut: return {89, 300};
    case Member::PeqBand:
    case Member::HighCut:
    case Member::LowCut: break;
  }
  return {0, kFreqIndexMax};
}

std::optional<int> ReadIndex(std::string_view text) {
  std::string s(text);
  for (const char* suffix : {"HZ", "Hz", "hZ", "hz"})
    if (contains(s, suffix)) dropLast(s, 2);
  bool kHz = false;
  for (const char* suffix : {"k", "K"})
    if (contains(s, suffix)) {
      dropLast(s, 1);
      kHz = true;
    }
  if (!allowedText(s)) return std::nullopt;
  double hz = leadingNumber(s);
  if (kHz) hz *= 1000.0;
  return FreqToIndex(hz);
}

std::optional<int> EntryIndex(std::string_view text, Member m) {
  const std::optional<int> index = ReadIndex(text);
  if (!index) return std::nullopt;
  const Bounds b = BoundsOf(m);
  return std::clamp(*index, b.lower, b.upper);
}

}  // namespace typedfreq

namespace {
std::string fixed(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}
}  // namespace

std::string FreqReadout(int index, bool blankBelow1k) {
  const float f = static_cast<float>(IndexToFreq(index));
  if (f >= 1000.0f) return fixed(f * 0.001, 2) + "KHz";
  return (blankBelow1k ? " " : "") + fixed(f, 1) + "Hz";
}
