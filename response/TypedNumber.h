#pragma once
// The number of a typed PEQ Q or gain: the leading decimal number of the
// text. Qt-free.

#include <string_view>

// Leading blanks skipped, then an optional sign, digits, an optional "." and
// digits; the number ends at the first character that cannot continue it
// (a comma, a blank, a letter, a second "."). 0 when no digit comes before
// that character. Huge values saturate at the largest finite double. The
// editor's one reader (typed::LeadingDecimal) with these rules.
double LeadingNumber(std::string_view text);
