#pragma once

// The PEQ band table of the channel pages: nine filter types (Peak, Low
// Shelf, High Shelf, LP -6dB, LP -12dB, HP -6dB, HP -12dB, Allpass 1,
// Allpass 2), gains in 0.1 dB steps from -12 to +12 dB.

#include "controls/MyPEQTable.h"

class TMyPEQType8 : public TMyPEQTable {
    Q_OBJECT
public:
    static constexpr int TypeNameCount = 9;
    // rows: the rows to build (all 50 unless given).
    explicit TMyPEQType8(QWidget* owner = nullptr, int rows = MaxRows);

    double GetGainValue(int row) const override;
    void SetGainValue(int row, double db) override;

    // The language texts: a type name (index 0..8) and the bypass caption;
    // the rows show them at the next ChangeLanguage().
    void SetEqTypeString(const QString& text, int index);
    void SetBypassString(const QString& text);

protected:
    QString CompiledTypeName(int index) const override;
    int FreqPositionOf(double hz) const override;
    int WholeBandGainSteps(double db) const override;
    QString GainTextOfDb(double db) const override;
    QString GainTextOfSteps(int steps) const override;
    QString QText(int qIndex) const override;
    bool TypedGain(const std::string& text, int& steps) const override;
};
