#pragma once
// The integer codes in which the device and the parameter block hold every
// continuous value, their conversions, and the clamp helpers that keep a
// decoded code inside the range its tables and controls expect.
//
// Rounding: frequency and Q codes go to the nearest step; every other
// float-to-integer conversion truncates toward zero. Conversions that are
// "not clamped" may return codes outside the range: callers clamp. Non-finite
// or huge inputs saturate instead of overflowing.

#include <string>
#include <string_view>

#include "device/Constants.h"

// ---- Code ranges (QIndex, CutSlope and ratio ranges: device/Constants.h) ----
inline constexpr int kFreqIndexMax = 300;   // FreqIndex 0..300
inline constexpr int kFreqIndex1k = 170;    // 1 kHz
inline constexpr int kGainIndexMax = 240;   // GainIndex 0..240
inline constexpr int kGainIndexZero = 120;  // 0 dB
inline constexpr int kPeqTypeMax = 8;       // PeqType 0..8
inline constexpr int kGainScaleMax = 400;   // GainScale stored 0..400
inline constexpr int kGainScaleZero = 280;  // stored value of 0 dB (GainScale and MixGainCode)
inline constexpr int kMixGainCodeMax = 280; // MixGainCode stored 0..280
inline constexpr int kDelayMaxSamples = 32640;  // 680 ms at 48 kHz
inline constexpr int kThresholdMax = 220;   // dynamics threshold code
inline constexpr int kAttackMax = 9998;
inline constexpr int kReleaseMax = 2999;
inline constexpr int kKneeMax = 12;
inline constexpr int kFirTypeMax = 4;       // 4 = coefficients from a file
inline constexpr int kFirWindowMax = 10;
inline constexpr int kFirTapIndexMax = 24;  // designed lengths 256 + 32 x index
inline constexpr int kFirMaxTaps = 2048;    // most coefficients a channel holds
inline constexpr int kOutputModeMax = 2;    // 0 IIR, 1 FIR, 2 IIR + FIR
inline constexpr int kDelayUnitMax = 2;     // 0 ms, 1 m, 2 ft
inline constexpr int kTestSourceMax = 3;
inline constexpr int kTestSineIndexMax = 30;
inline constexpr int kTestLevelMax = 80;

// ---- Frequency ---------------------------------------------------------------
// Hz of a FreqIndex: 1000 x 2^((i - 170) / 30). Not clamped.
double IndexToFreq(int index);
// Nearest FreqIndex of a frequency; exactly half-way stays down; 0 for hz <= 0.
// Not clamped: below 19.7 Hz the result is negative, above 20.2 kHz past 300.
int FreqToIndex(double hz);

// ---- PEQ gain ------------------------------------------------------------------
// dB of a GainIndex: (i - 120) x 0.1.
double IndexToGain(int index);
// trunc(dB x 10) + 120, not clamped.
int GainToIndex(double db);

// ---- Q ---------------------------------------------------------------------
// Nearest QIndex of a Q (callers pass 0.4 to 128); not clamped.
int QToIndex(double q);
// Q of a QIndex, the index clamped to 0..100.
double IndexToQ(int index);

// ---- Two-slope gain scale ------------------------------------------------------
// Position p = stored code - 280. p >= 0: +0.1 dB a step; down to -200:
// -0.1 dB a step; below: -20 dB and 0.5 dB a step (-60 dB at -280).
// dB of a position (magnitudes of negative positions in single precision).
double GainPositionToDb(int position);
// "+%3.1fdB" / "-%3.1fdB" of a position, C locale. Serves channel and mix gains.
std::string MixGainText(int position);
// The channel gain's positions, those of its stored codes 0..400: -280
// (-60 dB) to +120 (+12 dB). The gain sliders span them.
inline constexpr int kGainPositionMin = -kGainScaleZero;
inline constexpr int kGainPositionMax = kGainScaleMax - kGainScaleZero;
// The position of a stored gain code (GainScale, MixGainCode) and the code
// of a position; not clamped.
constexpr int GainCodeToPosition(int code) { return code - kGainScaleZero; }
constexpr int GainPositionToCode(int position) { return position + kGainScaleZero; }

// ---- Delay -----------------------------------------------------------------
// Samples at 48 kHz of a value in ms (unit 0), m (1) or ft (2), truncated;
// 0 for any other unit. Not clamped.
int DelayToSamples(double value, int unit);
// The value of a delay in the unit (ms, m or ft); 0 for any other unit.
double SamplesToDelay(int samples, int unit);
// "%4.3fms", "%4.3fm" or "%4.3fft" of a delay in its unit (any unit
// outside 0..2 reads as ms), C locale.
std::string DelayText(int samples, int unit);

// ---- Dynamics ------------------------------------------------------------------
// Threshold in dB of its code: (code - 180) x 0.5.
double ThresholdToDb(int code);
// Attack in ms ((code + 1) x 0.1) and release in ms (code + 1).
double AttackToMs(int code);
double ReleaseToMs(int code);

// ---- Text ------------------------------------------------------------------
// True when every character is a decimal digit, '.', ',' or ' ' (an empty
// text is numeric; signs are not allowed).
bool IsNumericText(std::string_view text);

// ---- Clamp helpers: bring a decoded code into its range -----------------------
int ClampFreqIndex(int v);
int ClampGainIndex(int v);
int ClampQIndex(int v);
int ClampPeqType(int v);
int ClampCutSlope(int v);
int ClampGainScale(int v);
int ClampMixGainCode(int v);
int ClampDelaySamples(int v);
int ClampThreshold(int v);
int ClampRatioIndex(int v);
int ClampFirType(int v);
int ClampFirWindow(int v);
int ClampFirTapIndex(int v);
int ClampFirTaps(int v);  // a coefficient count, 0..2048
int ClampOutputMode(int v);
int ClampDelayUnit(int v);
int ClampTestSource(int v);
int ClampTestSineIndex(int v);
int ClampTestLevel(int v);

// Whole records (band, filter, dynamics): block::clamped in device/ParameterBlock.h.
