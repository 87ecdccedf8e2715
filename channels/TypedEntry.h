#pragma once
// Typed values of the channel pages: a gain or mix gain typed into its edit
// becomes a position on the two-slope gain scale. Window handlers read the
// edit, call these rules and set the slider or up-down.
#include <optional>
#include <string_view>

namespace entry {

// The longest leading decimal number of a text: blanks in front skipped, an
// optional sign, then digits with at most one point. No value when that part
// holds no digit ("+", ",", " ", "++5", "+-5"). Magnitudes beyond 1e300
// saturate at +-1e300 (callers clamp); numbers too small read as 0. This is
// the editor's one leading-number reader (typed::LeadingDecimal) with the
// gain and delay entries' limit.
inline constexpr double kLeadingNumberLimit = 1e300;
std::optional<double> LeadingNumber(std::string_view text);

// What a typed entry does to its control.
enum class Outcome {
  Invalid,    // the shown text comes back, nothing is set
  Unchanged,  // the entry gives the position already held: nothing is set
  Changed,    // the control goes to `position`
};

struct Result {
  Outcome outcome = Outcome::Invalid;
  int position = 0;  // the new position when Changed, else the current one
};

// The gain scale position of a value in dB with at most one decimal:
// c = trunc(10 x dB); below -200, (c + 200) / 5 - 200 (truncating).
int GainPosition(double db);

// The position a typed gain text gives on a scale from -60 dB to `upperDb`
// (12 for channel gains, 0 for mix gains), or no value when the text is
// invalid. A "dB" suffix (any case) is removed; one decimal is kept (later
// ones are dropped); below -20 dB the value is cut down to the scale's
// 0.5 dB steps; values beyond the scale are clamped to its ends.
std::optional<int> GainEntryPosition(std::string_view text, int upperDb);

// The typed gain rule against the position the control holds.
Result TypedGain(std::string_view text, int upperDb, int current);

}  // namespace entry
