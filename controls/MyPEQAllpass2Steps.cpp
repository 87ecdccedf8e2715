/*
 * Supplies the all-pass table's type names, frequency positions, Q texts and gain scale to the
 * shared PEQ table. Gains are kept as whole steps of 0.2 dB: the setters multiply dB by 5 and the
 * getters and texts divide the steps by 5, so 2.0 dB is stored as 10 steps.
 */
#include "controls/MyPEQAllpass2Steps.h"

#include <algorithm>

#include "controls/TextFormat.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"

namespace {

// Eight captions for seven types: the entry at index TypeNameCount (7) becomes the bypass buttons'
// text. The clamp below gives any index outside 0..7 the nearest entry.
const char* const kAllpassTypeNames[8] = {" Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ",
                                          " High Cut   ", " Allpass 1  ", " Allpass 2  ", "   BYPASS   "};

// Q and frequency texts: fixed format, three significant digits, two decimals.
QString Fixed3(double v) { return FloatToStrF(v, sffFixed, 3, 2); }

}  // namespace

TMyPEQAllpass2Steps::TMyPEQAllpass2Steps(QWidget* owner) : TMyPEQTable(owner, TypeNameCount, MaxRows) { Finish(); }

QString TMyPEQAllpass2Steps::CompiledTypeName(int index) const {
    return QString::fromLatin1(kAllpassTypeNames[std::clamp(index, 0, 7)]);
}

// The frequency is turned into its step offset from 1 kHz, formatted with two decimals and read
// back. The position therefore rounds the way PositionOfText treats that text.
int TMyPEQAllpass2Steps::FreqPositionOf(double hz) const { return PositionOfText(Fixed3(OffsetFrom1k(hz))); }

double TMyPEQAllpass2Steps::GetGainValue(int row) const { return GainSteps(row) * 0.2; }

void TMyPEQAllpass2Steps::SetGainValue(int row, double db) {
    Row(row).g = TruncToInt(db * 5.0);
    Row(row).gain->setText(GainTextOfDb(db));
    Change();
}

int TMyPEQAllpass2Steps::WholeBandGainSteps(double db) const { return TruncToInt(db * 5.0); }

QString TMyPEQAllpass2Steps::GainTextOfDb(double db) const { return FormatGeneral(db) + QStringLiteral("dB"); }

QString TMyPEQAllpass2Steps::GainTextOfSteps(int steps) const {
    return FormatGeneral(steps / 5.0) + QStringLiteral("dB");
}

QString TMyPEQAllpass2Steps::QText(int qIndex) const {
    // Q indices outside 0..kQIndexMax show the nearest end of the table.
    return Fixed3(PeqQTable[static_cast<size_t>(std::clamp(qIndex, 0, kQIndexMax))]);
}

bool TMyPEQAllpass2Steps::TypedGain(const std::string& text, int& steps) const {
    return TypedGainToSteps(text, 20.0, 5.0, steps);
}

// After each layout the dim colour is sampled from row 0's frequency edit; SetNowIndex uses it to
// dim rows.
void TMyPEQAllpass2Steps::RowsLaidOut() { FDimColor = EditTextColor(0); }
