/*
 * Converts between the integer codes the device stores and physical values (Hz, dB, Q, ms, metres,
 * feet), formats gains and delays as locale-independent text, and clamps decoded codes into range.
 * Each float-to-integer step goes through truncSat, so NaN gives 0 and huge values saturate
 * instead of overflowing. FreqToIndex and QToIndex add their own rounding to nearest on top of
 * that truncation. The text functions call the same converters as the numeric ones, so displayed
 * values follow the same arithmetic.
 */
#include "device/Encodings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Truncation toward zero that never overflows: NaN gives 0, anything beyond
// +-1e9 saturates there.
int truncSat(double a) {
  if (std::isnan(a)) return 0;
  // Clamping before the cast matters because converting an out-of-range double to int is undefined
  // behaviour, while ±1e9 fits in an int.
  return static_cast<int>(std::clamp(a, -1e9, 1e9));
}

// Fixed-point text of `v` with `decimals` decimals, independent of the locale.
template <typename F>
std::string fixedText(F v, int decimals) {
  char buf[64];
  // std::to_chars writes no terminating null, so r.ptr marks where the text ends.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

double lnFreqStep() {
  // The logarithm is computed once, on first use, and then reused by every FreqToIndex call.
  static const double v = std::log(kFreqStep);
  return v;
}

}  // namespace

double IndexToFreq(int index) { return std::pow(kFreqStep, index - kFreqIndex1k) * 1000.0; }

int FreqToIndex(double hz) {
  // Written as !(hz > 0) so that NaN, which compares false, also returns 0 instead of reaching the
  // logarithm.
  if (!(hz > 0)) return 0;
  const double a = std::log(hz * 0.001) / lnFreqStep() + kFreqIndex1k;
  const int c = truncSat(a);
  // Example: a = 170.6 truncates to 170 and rounds up to 171, while 170.5 stays at 170. For
  // negative a the difference is never positive, so the result stays truncated toward zero.
  return (a - c > 0.5) ? c + 1 : c;
}

double IndexToGain(int index) { return (index - kGainIndexZero) * 0.1; }

// Example: 1.25 dB gives 12.5, truncated to 12, so index 132; -1.25 dB gives 108.
int GainToIndex(double db) { return truncSat(db * 10.0) + kGainIndexZero; }

int QToIndex(double q) {
  if (!(q > 0)) return 0;
  // A Q of 128 gives a = 0 and therefore index kQIndexMax; smaller Q values give larger a and
  // lower indices. Unlike FreqToIndex, an exact half rounds up here.
  const double a = std::log(128.0 / q) / std::log(1.0596);
  int c = truncSat(a);
  if (a - c >= 0.5) ++c;
  return kQIndexMax - c;
}

// Clamping first means any int, negative ones included, reads an entry at 0..kQIndexMax.
double IndexToQ(int index) { return PeqQTable[static_cast<std::size_t>(ClampQIndex(index))]; }

namespace {
// dB magnitude of a negative position, in single precision as the read-outs
// show it: 0.1 dB steps down to -20 dB, 0.5 dB steps below.
float cutMagnitude(int position) {
  // The position is negated in long long so that INT_MIN cannot overflow. Examples: -100 gives
  // 10.0 dB, -200 gives exactly 20 dB, and -280 gives (80 x 0.5) + 20 = 60 dB.
  const float m = static_cast<float>(-static_cast<long long>(position));
  return m > 200.0f ? (m - 200.0f) * 0.5f + 20.0f : m * 0.1f;
}
}  // namespace

double GainPositionToDb(int position) {
  if (position >= 0) return position * 0.1;
  return -static_cast<double>(cutMagnitude(position));
}

std::string MixGainText(int position) {
  // Examples: position 0 gives "+0.0dB", 12 gives "+1.2dB", and -5 gives "-0.5dB".
  if (position >= 0) return "+" + fixedText(position * 0.1, 1) + "dB";
  return "-" + fixedText(cutMagnitude(position), 1) + "dB";
}

int DelayToSamples(double value, int unit) {
  const double perMs = kSampleRateKHz;
  switch (unit) {
    // Unit 1 scales the distance by 1000 / kSpeedOfSound before applying the per-ms rate; unit 2
    // also multiplies by kMetersPerFoot. Results are truncated, so a round trip through
    // SamplesToDelay can come back one sample short.
    case 0: return truncSat(value * perMs);
    case 1: return truncSat(value * perMs * 1000.0 / kSpeedOfSound);
    case 2: return truncSat(value * perMs * 1000.0 / kSpeedOfSound * kMetersPerFoot);
    default: return 0;
  }
}

double SamplesToDelay(int samples, int unit) {
  const double ms = samples / static_cast<double>(kSampleRateKHz);
  switch (unit) {
    case 0: return ms;
    case 1: return samples * static_cast<double>(kSpeedOfSound) / kSampleRateKHz * 0.001;
    case 2: return samples * static_cast<double>(kSpeedOfSound) / kSampleRateKHz * kFeetPerMeter * 0.001;
    default: return 0.0;
  }
}

std::string DelayText(int samples, int unit) {
  switch (unit) {
    // Any unit other than 1 or 2 falls through to ms text, whereas SamplesToDelay returns 0 for
    // such units.
    case 1: return fixedText(SamplesToDelay(samples, 1), 3) + "m";
    case 2: return fixedText(SamplesToDelay(samples, 2), 3) + "ft";
    default: return fixedText(SamplesToDelay(samples, 0), 3) + "ms";
  }
}

// Examples: threshold code 180 is 0 dB, 0 is -90 dB and 220 is +20 dB; attack code 0 is 0.1 ms;
// release code 0 is 1 ms.
double ThresholdToDb(int code) { return (code - 180) * 0.5; }
double AttackToMs(int code) { return (code + 1) * 0.1; }
double ReleaseToMs(int code) { return code + 1.0; }

bool IsNumericText(std::string_view text) {
  // Only the characters are checked, not the layout, so text such as "1..2," passes as well.
  return std::all_of(text.begin(), text.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == ' ';
  });
}

int ClampFreqIndex(int v) { return std::clamp(v, 0, kFreqIndexMax); }
int ClampGainIndex(int v) { return std::clamp(v, 0, kGainIndexMax); }
int ClampQIndex(int v) { return std::clamp(v, 0, kQIndexMax); }
int ClampPeqType(int v) { return std::clamp(v, 0, kPeqTypeMax); }
int ClampCutSlope(int v) { return std::clamp(v, 0, kCutSlopeMax); }
// The clamp is applied to stored gain codes, not positions, so apply it before GainCodeToPosition.
int ClampGainScale(int v) { return std::clamp(v, 0, kGainScaleMax); }
int ClampMixGainCode(int v) { return std::clamp(v, 0, kMixGainCodeMax); }
int ClampDelaySamples(int v) { return std::clamp(v, 0, kDelayMaxSamples); }
int ClampThreshold(int v) { return std::clamp(v, 0, kThresholdMax); }
int ClampRatioIndex(int v) { return std::clamp(v, 0, kRatioLimit); }
int ClampFirType(int v) { return std::clamp(v, 0, kFirTypeMax); }
int ClampFirWindow(int v) { return std::clamp(v, 0, kFirWindowMax); }
int ClampFirTapIndex(int v) { return std::clamp(v, 0, kFirTapIndexMax); }
int ClampFirTaps(int v) { return std::clamp(v, 0, kFirMaxTaps); }
int ClampOutputMode(int v) { return std::clamp(v, 0, kOutputModeMax); }
int ClampDelayUnit(int v) { return std::clamp(v, 0, kDelayUnitMax); }
int ClampTestSource(int v) { return std::clamp(v, 0, kTestSourceMax); }
int ClampTestSineIndex(int v) { return std::clamp(v, 0, kTestSineIndexMax); }
int ClampTestLevel(int v) { return std::clamp(v, 0, kTestLevelMax); }
