/*
 * Computes the limiter calculator's results. Calculate first picks the sensitivity: the typed one,
 * or one derived by SensitivityFrom from the amplifier's volts, power and load. It turns the
 * speaker's RMS and peak powers into thresholds against that sensitivity, and derives the attack
 * and release ranges from the crossover text read through LeadingNumber. TypedValue checks an
 * edit's text before its value is taken, using FieldText to see how the value would show.
 */
#include "mainwindow/core/LimitCalc.h"

#include <cmath>
#include <limits>
#include <cstdio>

#include "platform/TypedNumber.h"
#include "device/Encodings.h"

namespace limitcalc {

namespace {

std::string fmt(const char* f, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

std::string fmt2(const char* f, double a, double b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// 1 / 0.775: the speaker's rated voltage in dBu.
constexpr double kDbuFactor = 1.2903225806451613;

// The speaker's voltage sqrt(P x Z) in dBu, minus the sensitivity. For example, 300 W into 8 ohm
// gives about 48.99 V, which is about 36.0 dBu, so with a sensitivity of 31.24 the threshold is
// about 4.8.
double threshold(double power, double impedance, double sensitivity) {
  return 20.0 * std::log10(std::sqrt(power * impedance) * kDbuFactor) - sensitivity;
}

}  // namespace

double SensitivityFrom(double volts, double watts, double ohms) {
  const double s = 20.0 * std::log10(std::sqrt(watts * ohms) / volts);
  // Truncating s x 100 drops digits toward zero. For example, 0.775 V, 200 W and 4 ohm give
  // 31.246, which becomes 31.24.
  return std::trunc(s * 100.0) * 0.01;
}

Results Calculate(const Values& v, std::string_view xoverText) {
  Results r;
  double s = v.sensitivity;
  if (v.computedSensitivity) {
    r.ampSensitivity = SensitivityFrom(v.ampVolts, v.ampPower, v.ampLoad);
    r.ampSensitivityText = fmt("%4.1f", r.ampSensitivity);
    s = r.ampSensitivity;
  }
  r.thresholdAes = threshold(v.powerAes, v.impedance, s);
  r.thresholdPeak = threshold(v.powerPeak, v.impedance, s);
  r.thresholdAesText = fmt("%4.1f", r.thresholdAes);
  r.thresholdPeakText = fmt("%4.1f", r.thresholdPeak);
  const double f = LeadingNumber(xoverText).value_or(0.0);
  const double a = 1.0 / f * 1000.0;
  // The attack base a is one period in ms: 100 Hz gives 10 ms. The release multiplies it by 16 up
  // to 125 Hz, by 8 up to 500 Hz, by 4 up to 1000 Hz and by 2 above, so 100 Hz gives 160 ms.
  const double b = a * (f <= 125.0 ? 16 : f <= 500.0 ? 8 : f <= 1000.0 ? 4 : 2);
  r.attackMs = a;
  r.releaseMs = b;
  // The AES ranges run from one to four times the base and the peak ranges from half to one times
  // it, so a 10 ms attack reads 10.0 - 40.0 for AES and 5.0 - 10.0 for peak.
  r.attackAes = fmt2("%4.1f - %4.1f", a, 4 * a);
  r.releaseAes = fmt2("%4.0f - %4.0f", b, 4 * b);
  r.attackPeak = fmt2("%4.1f - %4.1f", 0.5 * a, a);
  r.releasePeak = fmt2("%4.0f - %4.0f", 0.5 * b, b);
  return r;
}

std::optional<double> LeadingNumber(std::string_view t) {
  return typed::LeadingDecimal(t, {.limit = std::numeric_limits<double>::max(), .signs = ""});
}

std::string FieldText(Field f, double value) {
  switch (f) {
    case Field::Sensitivity:
    case Field::Watts:
    case Field::Ohms:
      return fmt("%4.1f", value);
    case Field::Volts:
      return fmt("%4.3f", value);
    default:
      return fmt("%5.1f", value);
  }
}

std::optional<double> TypedValue(Field f, std::string_view text) {
  if (text.empty() || !IsNumericText(text)) return std::nullopt;
  const std::optional<double> v = LeadingNumber(text);
  if (!v) return std::nullopt;
  if (f != Field::Sensitivity) {
    // The value goes through the edit's own format, so a value too small to show is refused just
    // as 0 is: 0.04 W prints as " 0.0" and is refused. Only the sensitivity may show as 0.
    const std::optional<double> shown = LeadingNumber(FieldText(f, *v));
    if (!shown || *shown <= 0.0) return std::nullopt;
  }
  return v;
}

}  // namespace limitcalc
