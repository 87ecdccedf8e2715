#pragma once

// The phase plot: the response plot with other band read-outs. Everything
// but the choice of read-out lines (and the read-out type a marker's kind
// gives) is the response plot's.

#include "controls/LMyFFTDrawHpLp6dB.h"

class LMyFFTDrawPhase : public LMyFFTDrawHpLp6dB {
    Q_OBJECT
public:
    explicit LMyFFTDrawPhase(QWidget* owner = nullptr) : LMyFFTDrawHpLp6dB(owner) {}
    explicit LMyFFTDrawPhase(LMyFFTDrawPhase& other) : LMyFFTDrawHpLp6dB(other) {}

    TReadoutLines ShowParamLines(int type) const override;
    TReadoutLines CurveDisplayLines(int type) const override;
    int MarkerReadoutType(double kind) const override;
};
