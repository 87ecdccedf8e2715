/*
 * Turns compressor, limiter and gate positions into the texts their controls show, and typed texts
 * back into positions. Each entry drops its unit suffixes, checks which characters are allowed,
 * reads the number with the typed:: readers and clamps it. All entries but the ratio's also reject
 * a result equal to the held position. Threshold and knee share decibels, which snaps the first
 * decimal before reading. A failed entry returns kInvalid, whose valid flag is false.
 */
#include "channels/DynamicsRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/TypedNumber.h"
#include "device/Constants.h"
#include "device/Encodings.h"

namespace dynamics {

namespace {

constexpr std::array<std::string_view, 4> kDbSuffixes = {"dB", "DB", "db", "Db"};
constexpr std::array<std::string_view, 4> kMsSuffixes = {"ms", "Ms", "mS", "MS"};

std::string fixed1(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

std::string whole(long long v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// For each suffix in turn: when it occurs anywhere in the text, the text
// loses its last two characters.
std::string dropSuffixes(std::string_view text, const std::array<std::string_view, 4>& suffixes) {
  std::string t(text);
  for (std::string_view s : suffixes)
    if (t.find(s) != std::string::npos) t.resize(t.size() >= 2 ? t.size() - 2 : 0);
  return t;
}

bool onlyOf(const std::string& t, std::string_view allowed) {
  return std::all_of(t.begin(), t.end(), [&](char c) {
    return (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos;
  });
}

long long count(const std::string& t, char c) { return std::count(t.begin(), t.end(), c); }

// Clamping to ±1e9 before the cast keeps the truncated value within int range.
int truncated(double v) { return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9))); }

constexpr Entry kInvalid{};

// The checks and the first-decimal rule shared by threshold and knee; the
// number read, or nothing when the text is invalid.
std::optional<double> decibels(std::string_view text) {
  std::string t = dropSuffixes(text, kDbSuffixes);
  if (t.empty() || t == "-" || t == "." || !onlyOf(t, ".,-+ ") || count(t, '.') > 1 ||
      count(t, '-') > 1 || t.back() == '.')
    return std::nullopt;
  // The first decimal decides: above 5 keeps one decimal ("3.78" reads 3.7), below 5 keeps only
  // the whole part ("-3.2" reads -3), and exactly 5 leaves the text whole ("3.55" reads 3.55).
  if (const auto point = t.find('.'); point != std::string::npos) {
    // A trailing point is rejected above, so a character always follows the point.
    const char c = t[point + 1];
    if (c < '0' || c > '9') return std::nullopt;
    if (c > '5') {
      t.resize(point + 2);  // one decimal kept
    } else if (c < '5') {
      const auto w = typed::WholeNumber(std::string_view(t).substr(0, point));
      if (!w) return std::nullopt;
      t = whole(*w);
    }
  }
  return typed::LeadingDecimal(t);
}

}  // namespace

std::string ThresholdText(int position) {
  const double db = position * 0.5;
  // fixed1 already writes the minus sign for negative values, so only positions of 0 and above get
  // a '+'.
  return (position < 0 ? "" : "+") + fixed1(db) + "dB";
}

std::string KneeText(int position) { return whole(position) + "dB"; }

std::string AttackText(int position) { return fixed1((position + 1) * 0.1) + "ms"; }

std::string ReleaseText(int position) {
  std::string n = whole(static_cast<long long>(position) + 1);
  if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
  return n + "ms";
}

std::string MsText(int position) { return whole(static_cast<long long>(position) + 1) + "ms"; }

std::string RatioText(int position, int maximum) {
  if (position == maximum) return "Limit";
  // Every position below the maximum takes the text of the global RatioText of the same name.
  return ::RatioText(position);
}

Entry ThresholdEntry(std::string_view text, int position) {
  const auto read = decibels(text);
  if (!read) return kInvalid;
  double x = *read;
  if (x < -90) x = -90;
  else if (x > 20) x = 20;
  // Positions count half-dB steps. The held-position test compares the unrounded 2x: "-10.5" at
  // position -21 is invalid, while "-10.7" (2x = -21.4) is valid and truncates to -21.
  if (position == 2 * x) return kInvalid;
  return {true, truncated(2 * x)};
}

Entry KneeEntry(std::string_view text, int position) {
  const auto read = decibels(text);
  if (!read) return kInvalid;
  double x = *read;
  if (x < 0) x = 0;
  else if (x > 12) x = 12;
  // The test compares the clamped value before truncation, so "6.7" at position 6 still gives a
  // valid Entry at 6.
  if (position == x) return kInvalid;
  return {true, truncated(x)};
}

Entry AttackEntry(std::string_view text, int position) {
  const std::string t = dropSuffixes(text, kMsSuffixes);
  if (t.empty() || t == "." || !onlyOf(t, "., ") || count(t, '.') > 1 || t.back() == '.')
    return kInvalid;
  const auto read = typed::LeadingDecimal(t);
  if (!read) return kInvalid;
  double x = *read;
  if (x < 0.1) x = 0.1;
  else if (x > 999.9) x = 999.9;
  // Inverts (p + 1) x 0.1 ms: "2.5" gives 24 and "0.1" gives 0. "2.55" gives 24.5, which truncates
  // to 24.
  const double y = 10 * x - 1;
  if (position == y) return kInvalid;
  return {true, truncated(y)};
}

Entry MsEntry(std::string_view text, int position, int min, int max) {
  const std::string t = dropSuffixes(text, kMsSuffixes);
  if (t.empty() || !IsNumericText(t)) return kInvalid;
  const auto read = typed::LeadingWhole(t);
  if (!read) return kInvalid;
  long long n = *read;
  // A typed n ms is position n - 1. For a 0..2999 slider, "0" clamps to 1 (position 0) and "5000"
  // clamps to 3000 (position 2999).
  if (n <= min + 1LL) n = min + 1LL;
  if (n >= max + 1LL) n = max + 1LL;
  if (n - 1 == position) return kInvalid;
  return {true, static_cast<int>(n - 1)};
}

Entry RatioEntry(std::string_view text, bool commaAndBlank) {
  std::string t = dropSuffixes(text, kDbSuffixes);
  if (t.empty() || t == ":" || t == "." || !onlyOf(t, commaAndBlank ? ":., " : ":.") ||
      count(t, '.') > 1 || count(t, ':') > 1)
    return kInvalid;
  if (t.find(':') != std::string::npos) {
    // Only "1:" may stand before the ratio.
    if (t.rfind("1:", 0) != 0) return kInvalid;
    t = std::string(text.size() > 2 ? text.substr(2) : std::string_view());
  }
  // A number that ends in its only point, such as "4.", is invalid.
  if (t.empty() || (t.back() == '.' && t.find('.') == t.size() - 1)) return kInvalid;
  const auto x = typed::LeadingDecimal(t);
  if (!x) return kInvalid;
  // Rows are tried in order, and the first whose value reaches the number wins. A number above
  // every row's value gives kRatioLimit.
  int m = kRatioLimit;
  for (int row = 0; row < kRatioCount; ++row)
    if (RatioValues[static_cast<std::size_t>(row)] >= *x) {
      m = row;
      break;
    }
  return {true, m};
}

}  // namespace dynamics
