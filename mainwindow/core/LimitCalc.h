#pragma once
// The limiter calculator's arithmetic: suggested RMS and peak limiter
// thresholds from the amplifier's sensitivity and the speaker's ratings, and
// attack and release ranges from the crossover frequency. Texts are C-locale
// printf texts.
#include <optional>
#include <string>
#include <string_view>

namespace limitcalc {

// The calculator's values (units: dBu, V, W, ohm, Hz).
struct Values {
  double sensitivity = 31.24;  // typed directly (S1)
  double ampVolts = 0.775;     // V
  double ampPower = 200.0;     // W
  double ampLoad = 4.0;        // R
  double powerAes = 300.0;     // Pa
  double powerPeak = 1200.0;   // Pp
  double impedance = 8.0;      // Z
  double xoverFreq = 100.0;
  bool computedSensitivity = false;  // the second way: from volts, watts and ohms
};

// What the calculator shows.
struct Results {
  double ampSensitivity = 0;  // S2, truncated to two decimals
  double thresholdAes = 0;
  double thresholdPeak = 0;
  double attackMs = 0;   // A: one period of the crossover frequency
  double releaseMs = 0;  // B: the release base
  std::string ampSensitivityText;  // "%4.1f"
  std::string thresholdAesText;    // "%4.1f"
  std::string thresholdPeakText;
  std::string attackAes, releaseAes, attackPeak, releasePeak;
};

// 20 x log10(sqrt(W x R) / V), truncated toward zero to two decimals.
double SensitivityFrom(double volts, double watts, double ohms);

// Every result. The crossover frequency is read from the text its edit
// shows (xoverText), not from the value.
Results Calculate(const Values& v, std::string_view xoverText);

// The number at the start of a text: leading blanks skipped, then digits
// with at most one point; reading stops at the first other character (a
// comma or a second point ends the number). Nothing when no digit is read
// (a sign is none). Numbers too large to hold read as the largest double,
// numbers too small as 0. The editor's one reader (typed::LeadingDecimal).
std::optional<double> LeadingNumber(std::string_view text);

// Which of the calculator's edits a typed text is for: the sensitivity in
// dBu may be 0; the other quantities (volts, watts, ohms, powers,
// impedance, frequency) are divisors or logarithm arguments and must show
// as more than 0 in their edit.
enum class Field { Sensitivity, Volts, Watts, Ohms, PowerAes, PowerPeak, Impedance, XoverFreq };

// The edit's text of a value ("%4.1f", "%4.3f" or "%5.1f" by field).
std::string FieldText(Field f, double value);

// A typed text: empty, a character other than a digit, point, comma or
// blank, no digit at all, or (for every field but the sensitivity) a value
// that shows as 0 in its edit, is refused (the edit shows the old value).
std::optional<double> TypedValue(Field f, std::string_view text);

}  // namespace limitcalc
