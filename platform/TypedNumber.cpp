/*
 * Parses leading numbers by hand, independent of the locale. signStart skips blanks and a sign,
 * digitsFrom accumulates whole numbers with saturation, and LeadingDecimal finds the extent of a
 * fixed-point number and passes only that span to std::from_chars.
 */
#include "platform/TypedNumber.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace typed {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks (when `blanks`) and a sign of `signs`; returns the index
// after them.
std::size_t signStart(std::string_view t, bool* negative, std::string_view signs = "+-",
                      bool blanks = true) {
  std::size_t i = 0;
  while (blanks && i < t.size() && t[i] == ' ') ++i;
  *negative = false;
  if (i < t.size() && signs.find(t[i]) != std::string_view::npos) {
    *negative = t[i] == '-';
    ++i;
  }
  return i;
}

// Digits from `i` on, accumulated with saturation; *end is the index after
// them. Empty when there is no digit at `i`.
std::optional<long long> digitsFrom(std::string_view t, std::size_t i, bool negative,
                                    std::size_t* end) {
  const std::size_t start = i;
  long long v = 0;
  bool saturated = false;
  for (; i < t.size() && isDigit(t[i]); ++i) {
    const int d = t[i] - '0';
    // After saturation the remaining digits are still consumed, so *end lands after the whole run
    // of digits.
    if (saturated) continue;
    if (negative) {
      // Negative numbers accumulate downward so that LLONG_MIN itself is reachable.
      // "-9223372036854775808" reaches it exactly, while "-9223372036854775809" trips this bound
      // on its last digit and saturates to LLONG_MIN.
      if (v < (LLONG_MIN + d) / 10) saturated = true, v = LLONG_MIN;
      else v = v * 10 - d;
    } else {
      if (v > (LLONG_MAX - d) / 10) saturated = true, v = LLONG_MAX;
      else v = v * 10 + d;
    }
  }
  *end = i;
  if (i == start) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> LeadingDecimal(std::string_view t, DecimalRules rules) {
  bool negative = false;
  const std::size_t start = signStart(t, &negative, rules.signs, rules.blanks);
  std::size_t i = start;
  while (i < t.size() && isDigit(t[i])) ++i;
  const std::size_t intDigits = i - start;
  if (i < t.size() && t[i] == '.') {
    std::size_t j = i + 1;
    while (j < t.size() && isDigit(t[j])) ++j;
    // A point joins the number only when a digit stands on at least one side of it, so "." alone
    // is no number, while "5." ends after the point.
    if (intDigits > 0 || j > i + 1) i = j;
  }
  if (i == start) return std::nullopt;
  double v = 0;
  // The sign was already consumed, so from_chars sees only digits and a point and returns the
  // magnitude.
  const auto r = std::from_chars(t.data() + start, t.data() + i, v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large, or too small to be told from 0.
    const bool large = std::any_of(t.begin() + static_cast<std::ptrdiff_t>(start),
                                   t.begin() + static_cast<std::ptrdiff_t>(start + intDigits),
                                   [](char c) { return c != '0'; });
    v = large ? rules.limit : 0.0;
  } else if (r.ec != std::errc()) {
    return std::nullopt;
  }
  // Magnitudes above rules.limit are cut to it before the sign is applied; with the default limit,
  // "-5000000000000000000" reads -1e18.
  v = std::min(v, rules.limit);
  return negative ? -v : v;
}

std::optional<long long> LeadingWhole(std::string_view t) {
  bool negative = false;
  std::size_t end = 0;
  const std::size_t start = signStart(t, &negative);
  return digitsFrom(t, start, negative, &end);
}

std::optional<long long> WholeNumber(std::string_view t) {
  bool negative = false;
  std::size_t end = 0;
  const std::size_t start = signStart(t, &negative);
  const auto v = digitsFrom(t, start, negative, &end);
  // Anything after the digits, even a trailing blank, rejects the text.
  if (!v || end != t.size()) return std::nullopt;
  return v;
}

int AtolText(std::string_view text) {
  // A text without a number reads 0, as an empty text does. The long long result is then clamped
  // into int, so "99999999999" gives INT_MAX.
  const long long v = LeadingWhole(text).value_or(0);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace typed
