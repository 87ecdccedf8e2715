#pragma once
// Reading the number at the start of a typed text, independent of the
// locale. Every reader reports "no number" when it meets no digit (a lone
// sign, a blank, a comma or an empty text is no number), and none of them
// overflows: a number with many digits saturates.
#include <optional>
#include <string_view>

namespace typed {

// How LeadingDecimal reads: magnitudes beyond `limit` read as `limit`;
// `signs` are the characters that may stand as a sign in front of the
// digits (any other, such as a "+" missing from them, is no digit: the text
// holds no number); without `blanks` a blank in front is no digit either.
// Every typed number of the editor is read here:
//   - the dynamics pages with the defaults;
//   - the gain and delay entries (entry::LeadingNumber) up to 1e300;
//   - the limiter calculator unsigned up to the largest double;
//   - the PEQ's typed Q and gain (LeadingNumber) up to the largest double;
//   - the typed frequencies of the sliders (typedfreq) unsigned up to 1e300;
//   - the band tables (ReadTypedNumber) up to the largest double, only "-"
//     as a sign and no blanks in front.
// Callers clamp to their scale.
inline constexpr double kDecimalLimit = 1e18;
struct DecimalRules {
  double limit = kDecimalLimit;
  std::string_view signs = "+-";
  bool blanks = true;
};

// The decimal number at the start of `text`: blanks, an optional sign,
// digits, a point and digits (as `rules` allow); reading stops at the first
// other character ("-10.5dB" reads -10.5, "4,5" reads 4, ".5" reads 0.5,
// "5." reads 5).
// Numbers too small to hold read as 0.
std::optional<double> LeadingDecimal(std::string_view text, DecimalRules rules = {});

// The whole number at the start of `text`: blanks, an optional sign, then
// digits up to the first other character ("12.7" reads 12, "1,000" reads 1).
// Saturates at the limits of long long.
std::optional<long long> LeadingWhole(std::string_view text);

// A text that is one whole number and nothing else: blanks in front, an
// optional sign and at least one digit. Saturates like LeadingWhole.
std::optional<long long> WholeNumber(std::string_view text);

// The leading whole number of an 8-bit text, 0 when it holds no digit;
// saturates at the limits of int.
int AtolText(std::string_view text);

}  // namespace typed
