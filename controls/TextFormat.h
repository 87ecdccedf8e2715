#pragma once

// Number-to-text helpers of the display controls. Every conversion uses the
// C locale ("." as the decimal separator), whatever the user's locale.

#include <QString>
#include <cstdint>

#include "controls/Numbers.h"  // TruncToInt

// How FloatToStrF lays a number out.
enum TStringFloatFormat { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };

// FloatToStrF: the run-time library's float formatting.
//  sffGeneral: at most `precision` significant digits, no trailing zeros;
//              exponent form when the integer part has more than `precision`
//              digits or the value is below 0.00001 (exponent with at least
//              `digits` digits).
//  sffExponent: d.ddd...E+xxxx with `precision` significant digits.
//  sffFixed:   `digits` decimals after rounding to `precision` significant
//              digits; exponent form when the integer part is too long.
//  sffNumber, sffCurrency: as sffFixed with thousands separators.
QString FloatToStrF(double value, TStringFloatFormat format, int precision, int digits);

// printf-style "%<width>.<prec>f" in the C locale (right-aligned, blank padded).
QString FormatFixed(double value, int width, int prec);

// The general decimal text: up to 15 significant digits, no trailing zeros.
QString FormatGeneral(double value);

// The band tables' frequency texts: "%4.2fKHz" of hz / 1000 from 1000 Hz on,
// else "%4.1fHz"; FreqIndexText of a FreqIndex's frequency.
QString FreqText(double hz);
QString FreqIndexText(int freqIndex);
