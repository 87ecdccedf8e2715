/*
 * Picks the read-out lines the phase plot shows for each band type, and the read-out type a
 * marker's kind selects.
 */
#include "controls/LMyFFTDrawPhase.h"

TReadoutLines LMyFFTDrawPhase::ShowParamLines(int type) const {
    // Every type of 2 or below, negatives included, gets all three lines; a type no check names
    // gets none here.
    if (type <= 2) return TReadoutLines::QFreqGain;
    if (type == 3 || type == 4 || type == 6) return TReadoutLines::QFreq;
    if (type == 5 || type == 10 || type == 11) return TReadoutLines::Freq;
    return TReadoutLines::Nothing;
}

TReadoutLines LMyFFTDrawPhase::CurveDisplayLines(int type) const {
    if (type <= 2) return TReadoutLines::QFreqGain;
    if (type == 5 || type == 10 || type == 11) return TReadoutLines::Freq;
    return TReadoutLines::QFreq;
}

int LMyFFTDrawPhase::MarkerReadoutType(double kind) const {
    // Kinds 7 and 17 map to fixed types; any other kind has one subtracted before TruncToInt.
    if (kind == 7) return 5;
    if (kind == 17) return 6;
    return TruncToInt(kind - 1);
}
