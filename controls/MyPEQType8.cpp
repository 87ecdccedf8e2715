/*
 * Implements the channel-page band table's type-specific hooks: the compiled type names, a
 * frequency position read back from the 1 kHz offset written with two decimals, and gains kept as
 * whole tenths of a dB. SetGainValue stores the steps and the gain text, then raises Change.
 */
#include "controls/MyPEQType8.h"

#include <algorithm>

#include "controls/TextFormat.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"

namespace {

// The compiled names, shown until the language texts replace them.
const char* const kPeqTypeNames[10] = {" Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ",
                                       " HPF -12dB  ", " LPF -6dB   ", " LPF -12dB  ", " Allpass 1  ",
                                       " Allpass 2  ", "   BYPASS   "};

}  // namespace

// Finish is called here, after the base constructor has run, because virtual calls made inside the
// base constructor would not reach these overrides.
TMyPEQType8::TMyPEQType8(QWidget* owner, int rows) : TMyPEQTable(owner, TypeNameCount, rows) { Finish(); }

QString TMyPEQType8::CompiledTypeName(int index) const {
    // The index is clamped to 0..9, so index 9 (TypeNameCount) and anything larger give the bypass
    // caption.
    return QString::fromLatin1(kPeqTypeNames[std::clamp(index, 0, 9)]);
}

void TMyPEQType8::SetEqTypeString(const QString& text, int index) {
    if (index < 0 || index >= TypeNameCount) return;
    FTypeNames[static_cast<size_t>(index)] = text;
}

void TMyPEQType8::SetBypassString(const QString& text) { FTypeNames[TypeNameCount] = text; }

int TMyPEQType8::FreqPositionOf(double hz) const { return PositionOfText(FormatFixed(OffsetFrom1k(hz), 1, 2)); }

double TMyPEQType8::GetGainValue(int row) const { return GainSteps(row) * 0.1; }

void TMyPEQType8::SetGainValue(int row, double db) {
    // TruncToInt drops the fraction toward zero, e.g. 2.37 dB gives 23 steps and -2.37 gives -23.
    Row(row).g = TruncToInt(db * 10.0);
    Row(row).gain->setText(GainTextOfDb(db));
    Change();
}

int TMyPEQType8::WholeBandGainSteps(double db) const {
    const int h = TruncToInt(db * 100.0);
    // Tenths are rounded up only when the hundredths digit is above 5. For example, 0.875 dB gives
    // h = 87, so 8 + 1 = 9 steps, and 0.75 gives 7. For -0.875, h % 10 is -7, so the result is -8.
    return h / 10 + (h % 10 > 5 ? 1 : 0);
}

QString TMyPEQType8::GainTextOfDb(double db) const { return FormatFixed(db, 1, 1) + QStringLiteral("dB"); }

QString TMyPEQType8::GainTextOfSteps(int steps) const { return FormatFixed(steps / 10.0, 1, 1) + QStringLiteral("dB"); }

QString TMyPEQType8::QText(int qIndex) const {
    return FormatFixed(PeqQTable[static_cast<size_t>(std::clamp(qIndex, 0, kQIndexMax))], 1, 2);
}

bool TMyPEQType8::TypedGain(const std::string& text, int& steps) const {
    return TypedGainToSteps(text, 12.0, 10.0, steps);
}
