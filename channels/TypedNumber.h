#pragma once
// Reading the number at the start of a typed text, independent of the
// locale. Every reader reports "no number" when it meets no digit (a lone
// sign, a blank, a comma or an empty text is no number), and none of them
// overflows: a number with many digits saturates.
#include <optional>
#include <string_view>

namespace typed {

// The decimal number at the start of `text`: blanks, an optional sign,
// digits, a point and digits; reading stops at the first other character
// ("-10.5dB" reads -10.5, "4,5" reads 4, ".5" reads 0.5). Magnitudes beyond
// 1e18 read as 1e18.
std::optional<double> LeadingDecimal(std::string_view text);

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
