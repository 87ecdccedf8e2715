#pragma once

// Number-to-text helpers of the display controls. Every conversion uses the
// C locale ("." as the decimal separator), whatever the user's locale.

#include <QString>
#include <cstdint>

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

// Saturating conversions for pixel and store arithmetic: NaN gives 0, values
// beyond the int range give the nearest end of a safe range.
int TruncToInt(double v);
