#include "channels/DelayRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "device/Encodings.h"

namespace delays {

namespace {

// Removes the unit's suffix: each variant the text contains, in this order,
// takes the suffix's length off the text's end.
void stripUnitSuffix(std::string& t, int unit) {
  static const char* const kMs[] = {"ms", "Ms", "mS", "MS"};
  static const char* const kM[] = {"m", "M"};
  static const char* const kFt[] = {"ft", "Ft", "fT", "FT"};
  auto strip = [&t](const char* const* variants, int n, std::size_t len) {
    for (int i = 0; i < n; ++i)
      if (t.find(variants[i]) != std::string::npos) t.erase(t.size() - std::min(len, t.size()));
  };
  switch (unit) {
    case 0: strip(kMs, 4, 2); break;
    case 1: strip(kM, 2, 1); break;
    case 2: strip(kFt, 4, 2); break;
    default: break;
  }
}

// A value in thousandths, for comparing with a text of three decimals.
std::optional<long long> thousandths(double v) {
  if (!(std::fabs(v) < 1e12)) return std::nullopt;
  return std::llround(v * 1000.0);
}

}  // namespace

entry::Result TypedDelay(std::string_view text, int unit, int current) {
  using entry::Outcome;
  std::string t(text);
  stripUnitSuffix(t, unit);
  if (t.empty() || !IsNumericText(t)) return {Outcome::Invalid, current};
  const std::optional<double> value = entry::LeadingNumber(t);
  if (!value) return {Outcome::Invalid, current};
  // The text shown for the current delay reads back as that delay: the
  // conversion truncates, so without this test the shown text of many delays
  // would read one sample lower.
  const std::optional<double> shown = entry::LeadingNumber(DelayText(current, unit));
  const auto typed = thousandths(*value);
  if (shown && typed && typed == thousandths(*shown)) return {Outcome::Unchanged, current};
  const int samples = ClampDelaySamples(DelayToSamples(*value, unit));
  if (samples == current) return {Outcome::Unchanged, current};
  return {Outcome::Changed, samples};
}

int DelayImageLeft(int samples, int lineWidth, int max) {
  if (max <= 0) return 40;
  const long long span = static_cast<long long>(lineWidth) - 90;
  return static_cast<int>(static_cast<long long>(samples) * span / max) + 40;
}

int DelayDashCount(int imageLeft) { return std::clamp((imageLeft - 40) / 6, 0, kMaxDashes); }

bool OnDelayHotSpot(int x, int y, int imageLeft, int lineHeight) {
  return std::abs(x - (imageLeft - 25)) < 15 && std::abs(y - lineHeight / 2) < 15;
}

std::optional<DragStep> DelayDrag(int x, int lineWidth, int max) {
  const int span = lineWidth - 90;
  if (span <= 0) return std::nullopt;
  const int at = std::min(x, lineWidth - 75) - 15;
  const double p = std::trunc(static_cast<double>(at) * max / span);
  DragStep step;
  step.position = static_cast<int>(std::clamp(p, 0.0, static_cast<double>(std::max(max, 0))));
  step.dashes = std::clamp(at / 6, 0, kMaxDashes);
  return step;
}

}  // namespace delays
