#pragma once
// The number of a typed value: the leading decimal number of the text. Every
// typed entry of the main window (frequencies, Q, gains, delays, dynamics)
// reads its number this way. Qt-free.

#include <string_view>

// Leading blanks skipped, then an optional sign, digits, an optional "." and
// digits; the number ends at the first character that cannot continue it
// (a comma, a blank, a letter, a second "."). 0 when no digit comes before
// that character. Huge values saturate at the largest finite double.
double LeadingNumber(std::string_view text);
