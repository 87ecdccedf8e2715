#pragma once

// The all-pass band table: the PEQ band table with seven filter types (Peak,
// Low Shelf, High Shelf, Low Cut, High Cut, Allpass 1, Allpass 2), gains in
// 0.2 dB steps from -20 to +20 dB, and dimmed rows in the text colour that
// row 0's frequency edit had at the last layout.

#include "controls/MyPEQTable.h"

class TMyPEQAllpass2Steps : public TMyPEQTable {
    Q_OBJECT
public:
    static constexpr int TypeNameCount = 7;
    explicit TMyPEQAllpass2Steps(QWidget* owner = nullptr);

    double GetGainValue(int row) const override;
    void SetGainValue(int row, double db) override;

protected:
    QString CompiledTypeName(int index) const override;
    int FreqPositionOf(double hz) const override;
    int WholeBandGainSteps(double db) const override;
    QString GainTextOfDb(double db) const override;
    QString GainTextOfSteps(int steps) const override;
    QString QText(int qIndex) const override;
    bool TypedGain(const std::string& text, int& steps) const override;
    TColor DimColor() const override { return FDimColor; }
    void RowsLaidOut() override;

private:
    TColor FDimColor = 0;
};
