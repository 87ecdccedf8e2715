#include "response/TypedFrequency.h"

#include <algorithm>
#include <charconv>

#include "device/Encodings.h"
#include "platform/TypedNumber.h"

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
// first other character; 0 when no digit is read. Numbers beyond 1e300 read
// as 1e300 (far beyond the grid, and still finite in kHz), numbers too small
// to hold as 0.
double leadingNumber(const std::string& s) {
  return typed::LeadingDecimal(s, {.limit = 1.0e300, .signs = ""}).value_or(0.0);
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
