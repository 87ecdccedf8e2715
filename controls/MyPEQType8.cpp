#include "controls/MyPEQType8.h"

#include <algorithm>
#include <cmath>

#include "controls/TextFormat.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"

namespace {

// The compiled names, shown until the language texts replace them.
const char* const kPeqTypeNames[10] = {" Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ",
                                       " HPF -12dB  ", " LPF -6dB   ", " LPF -12dB  ", " Allpass 1  ",
                                       " Allpass 2  ", "   BYPASS   "};

// Reads the integer part of a number text (the part before its "."), as a
// position on the frequency grid.
int IntegerPart(const QString& text) {
    const QString head = text.section(QLatin1Char('.'), 0, 0);
    return TruncToInt(ReadTypedNumber(head.toStdString()));
}

}  // namespace

TMyPEQType8::TMyPEQType8(QWidget* owner) : TMyPEQTable(owner, TypeNameCount) { Finish(); }

QString TMyPEQType8::CompiledTypeName(int index) const {
    return QString::fromLatin1(kPeqTypeNames[std::clamp(index, 0, 9)]);
}

void TMyPEQType8::SetEqTypeString(const QString& text, int index) {
    if (index < 0 || index >= TypeNameCount) return;
    FTypeNames[static_cast<size_t>(index)] = text;
}

void TMyPEQType8::SetBypassString(const QString& text) { FTypeNames[TypeNameCount] = text; }

int TMyPEQType8::FreqPositionOf(double hz) const {
    // Offset from 1 kHz in 1/30-octave steps, written with two decimals; a
    // first decimal above 5 moves one step away from zero.
    double x = std::log(hz * 0.001) / std::log(1.023373891996775);
    if (std::isnan(x) || x < -171.0) x = -171.0;
    if (x > 131.0) x = 131.0;
    QString t = FormatFixed(x, 1, 2);
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < t.size() && t.at(dot + 1) > QLatin1Char('5')) {
        double v = ReadTypedNumber(t.toStdString());
        v += (v >= 0 ? 1.0 : -1.0);
        t = FormatFixed(v, 1, 2);
    }
    return std::clamp(IntegerPart(t), -kFreqIndex1kOffset, kFreqIndexTopOffset);
}

double TMyPEQType8::GetGainValue(int row) const { return GainSteps(row) * 0.1; }

void TMyPEQType8::SetGainValue(int row, double db) {
    Row(row).g = TruncToInt(db * 10.0);
    Row(row).gain->setText(GainTextOfDb(db));
    Change();
}

int TMyPEQType8::WholeBandGainSteps(double db) const {
    const int h = TruncToInt(db * 100.0);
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
