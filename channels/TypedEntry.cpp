/*
 * Turns a typed gain text into a gain-scale position for a channel page's control.
 * GainEntryPosition strips the suffix, checks the allowed characters, keeps one decimal, snaps
 * values below -20 dB to half-dB steps and clamps to the scale; GainPosition then maps dB to a
 * position. TypedGain compares that result with the control's current position to choose Invalid,
 * Unchanged or Changed.
 */
#include "channels/TypedEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/TypedNumber.h"

namespace entry {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allowedInGain(char c) {
  return isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+' || c == ' ';
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  return typed::LeadingDecimal(text, {.limit = kLeadingNumberLimit});
}

int GainPosition(double db) {
  // The clamp to +-1e6 keeps the truncated tenths within int range before the cast.
  const double tenths = std::trunc(std::clamp(db, -1e6, 1e6) * 10.0);
  const int c = static_cast<int>(tenths);
  // Example: -35.5 dB gives c = -355 and (-155) / 5 - 200 = -231; -20.3 dB gives -203, and (-3) /
  // 5 truncates to 0, so -200.
  if (c < -200) return (c + 200) / 5 - 200;
  return c;
}

std::optional<int> GainEntryPosition(std::string_view text, int upperDb) {
  std::string t(text);
  for (const char* suffix : {"dB", "DB", "db", "Db"})
    if (t.find(suffix) != std::string::npos) t.erase(t.size() - 2);
  if (t.empty() || t == "-" || t == ".") return std::nullopt;
  if (!std::all_of(t.begin(), t.end(), allowedInGain)) return std::nullopt;
  if (std::count(t.begin(), t.end(), '.') > 1 || std::count(t.begin(), t.end(), '-') > 1)
    return std::nullopt;
  // A text whose number holds no digit is no number at all.
  if (!LeadingNumber(t)) return std::nullopt;
  const std::size_t point = t.find('.');
  if (point != std::string::npos) {
    if (point + 1 == t.size()) return std::nullopt;
    t.erase(point + 2);  // one decimal; later ones are dropped
    const std::optional<double> cut = LeadingNumber(t);
    if (!cut) return std::nullopt;
    if (*cut < -20.0) {
      // Below -20 dB the scale steps by 0.5 dB: cut the magnitude down.
      const char d = t[point + 1];
      if (!isDigit(d)) return std::nullopt;
      const std::string before = t.substr(0, point);
      // Below -20, a decimal of 0-4 drops to the whole part, 5 stays as it is, and 6-9 becomes .5:
      // "-25.3" reads -25 and "-25.7" reads -25.5.
      if (d <= '4') {
        if (!typed::WholeNumber(before)) return std::nullopt;
        t = before;
      } else if (d >= '6') {
        t = before + ".5";
      }
    }
  }
  const std::optional<double> value = LeadingNumber(t);
  if (!value) return std::nullopt;
  double v = *value;
  // Clamping to -60 and upperDb happens after snapping, so "-75" and "-60.4" both give
  // GainPosition(-60).
  if (v < -60.0)
    v = -60.0;
  else if (v > upperDb)
    v = upperDb;
  return GainPosition(v);
}

Result TypedGain(std::string_view text, int upperDb, int current) {
  const std::optional<int> p = GainEntryPosition(text, upperDb);
  if (!p) return {Outcome::Invalid, current};
  // Unchanged keeps the caller from setting a control to the position it already holds.
  if (*p == current) return {Outcome::Unchanged, current};
  return {Outcome::Changed, *p};
}

}  // namespace entry
