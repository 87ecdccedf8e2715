/*
 * Formats doubles as text independent of the locale. ToDecimal rounds to a number of significant
 * digits with std::to_chars and splits the result into a digit string and a decimal exponent; the
 * exponent, fixed and comma-grouped forms are built from that. FloatToStrF chooses among these and
 * switches to exponent form when the integer part needs more digits than the precision.
 * FormatFixed and FreqText give right-justified fixed texts.
 */
#include "controls/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "device/Encodings.h"

namespace {

// Decimal digits of |v| rounded to `precision` significant digits: digit
// string without leading zeros and the decimal exponent (value = 0.d1d2.. x
// 10^exp).
struct Decimal {
    std::string digits;  // at least one digit; "0" for zero
    int exp = 0;          // position of the decimal point from the left
    bool negative = false;
};

Decimal ToDecimal(double v, int precision) {
    Decimal d;
    // Precision is clamped to 1..18 significant digits.
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    d.negative = std::signbit(v) && v != 0.0;
    double a = std::fabs(v);
    // Zero of either sign gives digits "0" with exp 1 and no minus sign.
    if (a == 0.0) {
        d.digits = "0";
        d.exp = 1;
        return d;
    }
    char buf[64];
    // Scientific form with precision - 1 decimals: 1234.5 at precision 3 gives "1.23e+03", so
    // digits are "123" and exp is 4, i.e. 0.123 × 10^4.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
    std::string s(buf, r.ptr);
    // s = "d.dddde+XX"
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    int ex = std::stoi(s.substr(e + 1));
    std::string digs;
    for (char c : mant)
        if (c != '.') digs += c;
    d.digits = digs;
    d.exp = ex + 1;
    return d;
}

QString ExponentText(const Decimal& d, int precision, int digits, bool trimZeros) {
    std::string m = d.digits;
    // The mantissa is padded with zeros up to the precision; the trimmed form then drops trailing
    // zeros but keeps at least one digit.
    if (static_cast<int>(m.size()) < precision) m.append(precision - m.size(), '0');
    if (trimZeros) {
        while (m.size() > 1 && m.back() == '0') m.pop_back();
    }
    std::string out;
    if (d.negative) out += '-';
    out += m[0];
    if (m.size() > 1) {
        out += '.';
        out += m.substr(1);
    }
    // exp - 1 turns the 0.d form back into d.ddd, e.g. digits "123" with exp 4 give 1.23E+3. A
    // zero value prints exponent 0.
    int ex = (d.digits == "0") ? 0 : d.exp - 1;
    out += 'E';
    out += ex < 0 ? '-' : '+';
    std::string es = std::to_string(std::abs(ex));
    // The exponent is zero-padded to the requested digit count, limited to 0..4.
    int minDigits = digits < 0 ? 0 : (digits > 4 ? 4 : digits);
    if (static_cast<int>(es.size()) < minDigits) es.insert(0, minDigits - es.size(), '0');
    out += es;
    return QString::fromStdString(out);
}

std::string FixedFromDecimal(const Decimal& d, int decimals) {
    // digits placed at exp; pad and cut to `decimals`.
    std::string intPart, frac;
    const std::string& g = d.digits;
    // When exp ≤ 0, zeros go between the point and the digits: "5" with exp -1 gives 0.05.
    if (d.exp <= 0) {
        intPart = "0";
        frac = std::string(-d.exp, '0') + g;
    } else if (static_cast<int>(g.size()) <= d.exp) {
        intPart = g + std::string(d.exp - g.size(), '0');
    } else {
        intPart = g.substr(0, d.exp);
        frac = g.substr(d.exp);
    }
    // The fraction is padded and then cut, not rounded, to the decimals; rounding was already done
    // in ToDecimal.
    if (static_cast<int>(frac.size()) < decimals) frac.append(decimals - frac.size(), '0');
    frac = frac.substr(0, decimals);
    std::string out = intPart;
    if (decimals > 0) out += '.' + frac;
    return out;
}

std::string Group(const std::string& fixed) {
    auto dot = fixed.find('.');
    std::string ip = fixed.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : fixed.substr(dot);
    std::string g;
    int n = static_cast<int>(ip.size());
    // A comma goes before each remaining group of three integer digits: "1234567.5" becomes
    // "1,234,567.5".
    for (int i = 0; i < n; ++i) {
        g += ip[i];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) g += ',';
    }
    return g + rest;
}

}  // namespace

QString FloatToStrF(double value, TStringFloatFormat format, int precision, int digits) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    Decimal d = ToDecimal(value, precision);
    bool zero = d.digits == "0";
    switch (format) {
    case sffGeneral: {
        // Exponent form is used when the integer part has more digits than the precision or the
        // magnitude is below 1e-5.
        if (!zero && (d.exp > precision || std::fabs(value) < 0.00001))
            return ExponentText(d, precision, digits, true);
        std::string g = d.digits;
        while (g.size() > 1 && g.back() == '0') g.pop_back();
        Decimal t = d;
        t.digits = g;
        // The decimals are the significant digits past the point once trailing zeros are dropped:
        // digits "1250" with exp 2 become "125" with 1 decimal, i.e. 12.5.
        int decimals = std::max(0, static_cast<int>(g.size()) - d.exp);
        std::string out = FixedFromDecimal(t, decimals);
        if (d.negative && !zero) out.insert(0, "-");
        return QString::fromStdString(out);
    }
    case sffExponent:
        return ExponentText(d, precision, digits, false);
    case sffFixed:
    case sffNumber:
    case sffCurrency: {
        if (!zero && d.exp > precision) return ExponentText(d, precision, digits, true);
        int decimals = digits < 0 ? 0 : (digits > 18 ? 18 : digits);
        std::string out = FixedFromDecimal(d, decimals);
        if (format != sffFixed) out = Group(out);
        // No minus sign is added when the text shows only zeros, so -0.001 with 2 decimals reads
        // 0.00.
        bool allZero = out.find_first_not_of("0.,") == std::string::npos;
        if (d.negative && !allZero) out.insert(0, "-");
        return QString::fromStdString(out);
    }
    }
    return {};
}

QString FormatFixed(double value, int width, int prec) {
    if (!std::isfinite(value)) {
        QString s = std::isnan(value) ? QStringLiteral("nan") : (value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
        return s.rightJustified(width, ' ');
    }
    char buf[400];
    // The fixed text with prec decimals is padded with spaces on the left up to width; a value
    // that is already wider is kept whole.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, prec);
    if (r.ec != std::errc()) return QString();
    QString s = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    return s.rightJustified(width, ' ');
}

QString FormatGeneral(double value) {
    // NaN and infinities take FormatFixed's nan/inf texts; other values get up to 15 significant
    // digits in general form.
    if (!std::isfinite(value)) return FormatFixed(value, 0, 0);
    if (value == 0.0) return QStringLiteral("0");
    return FloatToStrF(value, sffGeneral, 15, 0);
}

QString FreqText(double hz) {
    // From 1000 Hz up the value is shown in kHz with two decimals, so 1500 gives "1.50KHz"; below
    // that it is shown in Hz with one decimal, so 5 gives " 5.0Hz".
    if (hz >= 1000.0) return FormatFixed(hz * 0.001, 4, 2) + QStringLiteral("KHz");
    return FormatFixed(hz, 4, 1) + QStringLiteral("Hz");
}

QString FreqIndexText(int freqIndex) { return FreqText(IndexToFreq(freqIndex)); }
