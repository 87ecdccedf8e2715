#include "controls/MyPEQAllpass2Steps.h"

#include <algorithm>
#include <cmath>

#include "controls/TextFormat.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"

namespace {

const char* const kAllpassTypeNames[8] = {" Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ",
                                          " High Cut   ", " Allpass 1  ", " Allpass 2  ", "   BYPASS   "};

// Q and frequency texts: fixed format, three significant digits, two decimals.
QString Fixed3(double v) { return FloatToStrF(v, sffFixed, 3, 2); }

}  // namespace

TMyPEQAllpass2Steps::TMyPEQAllpass2Steps(QWidget* owner) : TMyPEQTable(owner, TypeNameCount) { Finish(); }

QString TMyPEQAllpass2Steps::CompiledTypeName(int index) const {
    return QString::fromLatin1(kAllpassTypeNames[std::clamp(index, 0, 7)]);
}

int TMyPEQAllpass2Steps::FreqPositionOf(double hz) const {
    double x = std::log(hz * 0.001) / std::log(1.023373891996775);
    if (std::isnan(x) || x < -171.0) x = -171.0;
    if (x > 131.0) x = 131.0;
    QString t = Fixed3(x);
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < t.size() && t.at(dot + 1) > QLatin1Char('5')) {
        double v = ReadTypedNumber(t.toStdString());
        v += (v >= 0 ? 1.0 : -1.0);
        t = FormatGeneral(v);
    }
    const QString head = t.section(QLatin1Char('.'), 0, 0);
    return std::clamp(TruncToInt(ReadTypedNumber(head.toStdString())), -kFreqIndex1kOffset, kFreqIndexTopOffset);
}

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
    return Fixed3(PeqQTable[static_cast<size_t>(std::clamp(qIndex, 0, kQIndexMax))]);
}

bool TMyPEQAllpass2Steps::TypedGain(const std::string& text, int& steps) const {
    return TypedGainToSteps(text, 20.0, 5.0, steps);
}

void TMyPEQAllpass2Steps::RowsLaidOut() { FDimColor = EditTextColor(0); }
