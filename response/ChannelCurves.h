#pragma once
// The channel curve computation of a plot: PEQ band sections, the output
// crossover (high and low cut) synthesis from its slope code, the FIR
// sections, and parking of sections the view does not show. The window code
// reads the controls and the model and hands the values in here.

#include <array>
#include <span>

#include "device/Records.h"
#include "response/Plot.h"

// Slope codes 0..20 map to their synthesis rows through CutSlopeRows
// (device/Constants.h): 0 bypassed, 1..8 Butterworth of order 1..8, 9..16
// Bessel of order 1..8, 17..20 Linkwitz-Riley 12..48 dB/oct.
inline constexpr int kCutSlopeCount = kCutSlopeMax + 1;
static_assert(CutSlopeRows.size() == static_cast<std::size_t>(kCutSlopeCount));
// Q every crossover section is computed with.
inline constexpr double kCutQ = 0.71;

// Butterworth rows 1..8 (index row - 1): first-order flag (1.0 for odd
// orders), then up to four second-order damping values (0 = no section).
extern const std::array<std::array<float, 5>, 8> ButterworthTable;
// Bessel rows 9..16 (index row - 9): first-order Beta with Alpha 0 (0 for
// even orders), then up to four second-order (Beta, Alpha) pairs of the
// prototype 1/(Alpha s^2 + Beta s + 1).
struct BesselPair {
    float beta;
    float alpha;
};
extern const std::array<std::array<BesselPair, 5>, 8> BesselTable;

// A flat section whose block lies at 32 kHz, beyond the end of the axis.
void ParkSection(PlotSection& section);

// Builds the crossover curve of an output: destination base (high-pass) or
// base + 1 (low-pass) from scratch sections base + 3 .. base + 7, then
// places the destination's block on the 0 dB line. Does not redraw the sum.
// A slope code outside 0..20 only resets the scratch sections.
void CalcCutCurve(Plot& plot, bool highPass, int slope, double freqHz, int base = kSectionLowCut);

// Values of one PEQ band row.
struct PeqBandValues {
    double freqHz = 1000.0;
    double gainDb = 0.0;
    double q = 0.71;
    int peqType = 0;
    bool bypass = false;
};

// PEQ band sections 0..n-1 (n at most 14) from the band rows, or parked in
// the FIR view; places the band blocks and redraws the sum.
void ComputeEqSections(Plot& plot, int channel, std::span<const PeqBandValues> bands, bool firView);

// Low cut (highPass true, section 31) or high cut (section 32) of an
// output; parked in the FIR view or in FIR processing mode (1). Redraws the
// sum.
void ComputeCutSection(Plot& plot, int channel, bool highPass, bool firView, int outputMode, int slope,
                       double freqHz);

// The FIR design of an output as stored in its settings.
struct FirDesign {
    int type = 0;         // 0 bypass, 1 low-pass, 2 high-pass, 3 band-pass, 4 loaded
    int window = 0;       // 0..10
    double lowHz = 20.0;  // high-pass edge
    double highHz = 20000.0;
    int tapsIndex = 0;    // length = tapsIndex * 32 + 256
};
// The design of an output's stored FIR settings (cut-offs from their
// FreqIndex).
FirDesign FirDesignOf(const FirSettings& fir);

// Section 30 of an output: drawn when the mode is not 0 (IIR), the type not
// 0 and the EQ view not selected; type 4 evaluates the loaded coefficients
// (count of them, at most 2048), types 1..3 the design. Otherwise parked.
// Redraws the sum.
void ComputeOutputFirSection(Plot& plot, int channel, int outputMode, bool eqView, const FirDesign& design,
                             std::span<const float> coeffs, int count);
// Section 31 of an input: the loaded coefficients, parked when the input's
// FIR is bypassed or the EQ view is selected. Redraws the sum.
void ComputeInputFirSection(Plot& plot, int channel, bool firBypassed, bool eqView,
                            std::span<const float> coeffs, int count);
