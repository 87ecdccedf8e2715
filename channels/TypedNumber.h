#pragma once
// Reading the number at the start of a typed text, independent of the
// locale. Every reader reports "no number" when it meets no digit (a lone
// sign, a blank, a comma or an empty text is no number), and none of them
// overflows: a number with many digits saturates.
#include <optional>
#include <string_view>

namespace typed {

// How LeadingDecimal reads: magnitudes beyond `limit` read as `limit`;
// without `sign` a sign is no digit (the text holds no number). The
// dynamics pages read with the defaults, the gain and delay entries
// (entry::LeadingNumber) up to 1e300, the limiter calculator unsigned up to
// the largest double; callers clamp to their scale.
inline constexpr double kDecimalLimit = 1e18;
struct DecimalRules {
  double limit = kDecimalLimit;
  bool sign = true;
};

// The decimal number at the start of `text`: blanks, an optional sign,
// digits, a point and digits; reading stops at the first other character
// ("-10.5dB" reads -10.5, "4,5" reads 4, ".5" reads 0.5, "5." reads 5).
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
