#pragma once

#include <cstdint>

// The operations of the response plot control (LMyFFTDrawHpLp6dB) that a
// Plot draws through. The control derives from this class; tests put a
// recording fake in its place. Main thread only; nothing reports a failure.
//
// Colours are 32-bit values laid out 0x00BBGGRR (red in the low byte), so
// 0x0000FF is red and 0x00FFFF (65535) yellow.
// x values are positions on the 4096-point logarithmic frequency grid.
class PlotTarget {
public:
    virtual ~PlotTarget() = default;

    // Adds the curve y[0..n-1] (x = 0..n-1) under plotNumber, or replaces the
    // points of the curve already there (which keeps its first colour).
    // style 0 is a line. True when a curve was replaced.
    virtual bool FFTDraw(const double* y, int n, int plotNumber,
                         std::uint32_t colour, int style) = 0;

    // Removes the curve with that number; false when there was none.
    virtual bool RemovePlot(int plotNumber) = 0;

    // Stores and draws block index (0..49) at data point (x, y). Shapes:
    // 0 numbered square, 1 numbered circle, 2 "LPF" square, 3 "HPF" square.
    virtual void DrawBlock(double y, double x, std::uint32_t colour, int index,
                           bool hidden, int shape) = 0;

    // Stores the read-out values of block index; kind is the filter kind code.
    virtual void SetBlockParameter(int index, double freqHz, double gainDb,
                                   double q, int kind) = 0;

    // Stores and draws the selected band's read-out near x.
    virtual void DrawParam(int peqType, double gainDb, double x, float freqHz,
                           double q, std::uint32_t colour) = 0;

    // Keeps the selected band's curve (n values, at most 4096) and draws the
    // translucent fill under it.
    virtual void DrawCurveFill(int peqType, const double* curve, int n) = 0;

    // As DrawParam and DrawCurveFill, for a caller that draws the plot page
    // anew straight after (what they draw would be cleared unseen): the
    // values and the curve are kept; drawing them now is left out where the
    // control can. By default they are drawn as usual.
    virtual void KeepParam(int peqType, double gainDb, double x, float freqHz,
                           double q, std::uint32_t colour) {
        DrawParam(peqType, gainDb, x, freqHz, q, colour);
    }
    virtual void KeepCurveFill(int peqType, const double* curve, int n) {
        DrawCurveFill(peqType, curve, n);
    }

    // Switches the selected-band read-out and fill on or off.
    virtual void SetCurveDisplay(bool on) = 0;
};

