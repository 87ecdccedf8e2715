#pragma once
// The compressor, limiter and gate values as their controls show them, and
// the rules by which a typed text becomes a control position.
//
// Positions: threshold slider -180..40 (0.5 dB a step, -90..+20 dB; the
// gate's stops at 0), attack slider 0..9998 ((p + 1) x 0.1 ms), release
// slider 0..2999 (p + 1 ms), knee up-down 0..12 (dB), ratio up-down 0..15
// (a row of RatioNames, 15 = "Limit"); the gate's times p + 1 ms.
#include <string>
#include <string_view>

namespace dynamics {

// ---- Texts of a position --------------------------------------------------
// "+20.0dB", "-10.5dB", "+0.0dB".
std::string ThresholdText(int position);
// "6dB".
std::string KneeText(int position);
// "0.1ms" .. "999.9ms".
std::string AttackText(int position);
// The release slider's own text, three wide: "  5ms", "3000ms".
std::string ReleaseText(int position);
// A time in whole ms without padding: "5ms" (typed times, the gate's times).
std::string MsText(int position);
// "Limit" at the up-down's maximum, else "1:" and the row's name.
std::string RatioText(int position, int maximum);

// ---- Typed entry -------------------------------------------------------------
// The outcome of a typed text: invalid (the edit shows the held value again),
// or the position to give the control. A text that would give the position
// already held is invalid too, except for the ratio, which has no such test.
struct Entry {
  bool valid = false;
  int position = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Threshold in dB with 0.5 dB steps, snapped toward 0 dB, clamped to
// -90..+20 dB ("dB" suffixes; digits, point, comma, signs and blanks).
// `position` is the slider's.
Entry ThresholdEntry(std::string_view text, int position);
// Knee in whole dB, clamped to 0..12 (the threshold's characters and checks).
Entry KneeEntry(std::string_view text, int position);
// Attack in 0.1 ms steps, clamped to 0.1..999.9 ms ("ms" suffixes; digits,
// point, comma and blanks).
Entry AttackEntry(std::string_view text, int position);
// A time in whole ms for a slider of min..max (position p = p + 1 ms): the
// leading whole number, clamped to min + 1 .. max + 1.
Entry MsEntry(std::string_view text, int position, int min, int max);
// Ratio as a number or "1:" and a number: the first row whose value is at
// least the number, "Limit" beyond 20.1. `commaAndBlank` allows ',' and ' '
// (the limiter's ratio).
Entry RatioEntry(std::string_view text, bool commaAndBlank);

}  // namespace dynamics
