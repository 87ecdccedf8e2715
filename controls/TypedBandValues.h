#pragma once

// The rules by which a band table takes a value typed into a row's
// frequency, Q or gain edit: unit suffixes removed, characters checked, the
// number read (C locale, "." as the decimal separator, reading stops at the
// first character that cannot continue the number), clamped and snapped to
// the row's grid. A huge number saturates; it never overflows. Plain rules
// without Qt (dsp_controls_core); the texts the rows show are in
// controls/TextFormat.h.

#include <string>

// A typed frequency (in kHz when kHz) to a FreqIndex 0..300; 0 for a value of
// 0 or less, 300 for anything at or above the top of the grid.
int FreqTextToIndex(double value, bool kHz);

// The number at the start of s: an optional "-", digits, an optional "." and
// digits. Stops at the first other character (a blank or "+" in front too);
// 0 when there is no digit. Out-of-range magnitudes saturate to the largest
// finite double; numbers too small read as 0. The editor's one reader
// (typed::LeadingDecimal) with these rules.
double ReadTypedNumber(const std::string& s);

// Each returns false for an entry that is not accepted (the edit then shows
// the row's stored value again).
bool TypedFreqToIndex(const std::string& text, int& freqIndex);
bool TypedQToIndex(const std::string& text, int& qIndex);
// Gain in steps of 1/stepsPerDb dB, clamped to -limitDb..limitDb.
bool TypedGainToSteps(const std::string& text, double limitDb, double stepsPerDb, int& steps);

