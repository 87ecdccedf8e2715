/*
 * Turns text typed into a band row's frequency, Q or gain edit into a FreqIndex, QIndex or gain
 * step count. Each Typed function strips unit suffixes, checks the characters, reads the leading
 * number with ReadTypedNumber, then clamps it and maps it to its grid. A false return leaves the
 * output argument unchanged.
 */
#include "controls/TypedBandValues.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "controls/Numbers.h"
#include "device/Encodings.h"
#include "platform/TypedNumber.h"

namespace {

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Removes the last n characters, wherever Contains found the suffix; an n above the size empties
// the string.
void DropLast(std::string& s, size_t n) { s.erase(s.size() - std::min(n, s.size())); }

// The character test of the frequency and Q edits: digits, "." and ",";
// not empty, not a lone ".", not a lone "0", at most one ".".
bool PlainNumberText(const std::string& s) {
    // Only a lone "0" is refused here; "00" or "0.0" still pass and read as 0.
    if (s.empty() || s == "." || s == "0") return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',')) return false;
    return std::count(s.begin(), s.end(), '.') <= 1;
}

}  // namespace

double ReadTypedNumber(const std::string& s) {
    return typed::LeadingDecimal(s, {.limit = DBL_MAX, .signs = "-", .blanks = false}).value_or(0.0);
}

int FreqTextToIndex(double value, bool kHz) {
    if (kHz) value *= 1000.0;
    // Written as a negated comparison so that a NaN also yields index 0.
    if (!(value > 0.0)) return 0;
    // Infinity, such as DBL_MAX kHz after the multiply, is caught here before FreqToIndex sees it.
    if (!std::isfinite(value) || value > 1.0e9) return kFreqIndexMax;
    return std::clamp(FreqToIndex(value), 0, kFreqIndexMax);
}

bool TypedFreqToIndex(const std::string& text, int& freqIndex) {
    std::string s = text;
    for (const char* suffix : {"HZ", "Hz", "hZ", "hz"})
        if (Contains(s, suffix)) DropLast(s, 2);
    bool kHz = false;
    // After the Hz loop, "1.5kHz" is left as "1.5k"; dropping the "k" leaves "1.5", which is read
    // as 1500 Hz.
    for (const char* suffix : {"k", "K"})
        if (Contains(s, suffix)) {
            DropLast(s, 1);
            kHz = true;
        }
    if (!PlainNumberText(s)) return false;
    freqIndex = FreqTextToIndex(ReadTypedNumber(s), kHz);
    return true;
}

bool TypedQToIndex(const std::string& text, int& qIndex) {
    if (!PlainNumberText(text)) return false;
    double q = ReadTypedNumber(text);
    // Q is held to 0.4..128, the first and last entries of PeqQTable, before QToIndex.
    if (q > 128.0) q = 128.0;
    if (q <= 0.4) q = 0.4;
    qIndex = std::clamp(QToIndex(q), 0, kQIndexMax);
    return true;
}

bool TypedGainToSteps(const std::string& text, double limitDb, double stepsPerDb, int& steps) {
    std::string s = text;
    for (const char* suffix : {"DB", "Db", "dB", "db"})
        if (Contains(s, suffix)) DropLast(s, 2);
    if (s.empty() || s == "-" || s == ".") return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-')) return false;
    if (std::count(s.begin(), s.end(), '.') > 1 || std::count(s.begin(), s.end(), '-') > 1) return false;
    const auto dot = s.find('.');
    if (dot != std::string::npos) {
        // A trailing ".", as in "3.", is refused.
        if (dot + 1 >= s.size()) return false;
        // Truncates without rounding: "-3.75" becomes "-3.7".
        s.erase(dot + 2);  // one decimal stays, the rest is dropped
    }
    double v = ReadTypedNumber(s);
    if (v < -limitDb) v = -limitDb;
    if (v > limitDb) v = limitDb;
    // For -3.7 at 2 steps per dB, the product -7.4 is narrowed to float before TruncToInt makes
    // the count.
    steps = TruncToInt(static_cast<float>(v * stepsPerDb));
    return true;
}
