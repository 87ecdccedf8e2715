#pragma once
// Filter and response mathematics of the response plots: biquad and
// first-order sections designed by the bilinear transform at 48 kHz, windowed
// FIR designs and FIR evaluation, all evaluated on the 4096-point logarithmic
// frequency grid. Magnitudes are in dB; phases in tens of degrees (18/pi per
// radian, +18 = +180 degrees). Qt-free; main thread only.

#include <array>
#include <complex>
#include <cstdint>
#include <span>

#include "device/Constants.h"

inline constexpr int kGridPoints = 4096;
inline constexpr double kSampleRate = 48000.0;
inline constexpr double kGridTopHz = 24000.0;
// Phase unit per radian.
inline constexpr double kPhaseUnitsPerRadian = 18.0 / 3.14159265358979323846;
// Results that would be infinite or undefined (a zero of the response on a
// grid point, an all-zero FIR) are kept inside these limits.
inline constexpr double kDbFloor = -300.0;
inline constexpr double kDbCeiling = 300.0;
// Largest FIR coefficient list evaluated, largest designed length.
inline constexpr int kMaxLoadedTaps = 2048;
inline constexpr int kMaxDesignTaps = 4096;
inline constexpr int kFirBufferSize = kMaxDesignTaps + 1;

// The x axis of every response curve: point q at 24000^(q/4096) Hz, taken as
// the normalised angle w_q = pi * f_q / 24000 at 48 kHz. The trigonometry of
// the grid is computed once and shared.
struct LogFreqGrid {
    std::array<double, kGridPoints> hz;     // f_q
    std::array<double, kGridPoints> w;      // w_q, radians per sample
    std::array<double, kGridPoints> cos1;   // cos(w_q)
    std::array<double, kGridPoints> sin1;   // sin(w_q)
    std::array<double, kGridPoints> cos2;   // cos(2 w_q)
    std::array<double, kGridPoints> sin2;   // sin(2 w_q)

    static const LogFreqGrid& Get();
    // Grid position of a frequency: 4096 * log10(f) / log10(24000).
    static double XOf(double hz);
};

// Section designs. 1..9 and 17 are the PEQ kinds; 11..16 the crossover
// prototypes; 10 flat; 18 gain only.
enum FilterKind : int {
    fkPeak = 1,
    fkLowShelf = 2,
    fkHighShelf = 3,
    fkHighPass2 = 4,
    fkLowPass2 = 5,
    fkBandPass = 6,
    fkAllPass1 = 7,
    fkLowPass1 = 8,
    fkHighPass1 = 9,
    fkFlat = 10,
    fkLowPass1Beta = 11,
    fkLowPass2Butterworth = 12,
    fkLowPass2Bessel = 13,
    fkHighPass1Beta = 14,
    fkHighPass2Butterworth = 15,
    fkHighPass2Bessel = 16,
    fkAllPass2 = 17,
    fkGain = 18,
};

// PEQ types 0..8 (Peak, Low Shelf, High Shelf, LP -6dB, LP -12dB, HP -6dB,
// HP -12dB, Allpass1, Allpass2) map to their section kinds through
// PeqKindTable (device/Constants.h).
inline constexpr int kPeqTypeCount = 9;
static_assert(PeqKindTable.size() >= static_cast<std::size_t>(kPeqTypeCount));
// The kind of a PEQ type; a type outside 0..8 is clamped into 0..8.
int PeqKindOf(int peqType);

// One curve and the parameters it was computed from. Curves are computed in
// double precision. A plot keeps its sections' curves as float
// (PlotSection): the rounding (below 2e-5 dB anywhere on the -300..300 dB
// range) is far finer than a pixel, and it halves the plots' memory.
template <typename Sample>
struct BasicResponseSection {
    float Beta = 0.0f;
    float Alpha = 0.0f;
    std::int32_t FirWindow = 0;
    std::int32_t FirType = 0;
    std::int32_t FirTaps = 0;
    double FirHighHz = 0.0;
    double FirLowHz = 0.0;
    std::uint8_t Phase = 0;          // 0 magnitude in dB, 1 phase
    std::int32_t FilterKind = fkFlat;
    double FreqHz = 1000.0;
    double GainDb = 0.0;
    double Q = 0.71;
    std::array<Sample, kGridPoints> Response{};
};
using ResponseSection = BasicResponseSection<double>;
using PlotSection = BasicResponseSection<float>;

// b0, b1, b2, a0, a1, a2 of one section; a0 is always 1.
struct BiquadCoeffs {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// Coefficients of the section's kind; false (and out untouched) for a kind
// outside 1..18.
bool DesignBiquad(const ResponseSection& section, BiquadCoeffs& out);
bool DesignBiquad(const PlotSection& section, BiquadCoeffs& out);
// Recomputes the section's curve from its kind and parameters. A kind outside
// 1..18 gives a flat curve.
void BiquadResponse(ResponseSection& section);
void BiquadResponse(PlotSection& section);
// Stores the parameters and recomputes the curve.
void SetBiquadSection(ResponseSection& section, double gainDb, double freqHz, double q, int kind);
void SetBiquadSection(PlotSection& section, double gainDb, double freqHz, double q, int kind);
void SetCutSection(ResponseSection& section, double gainDb, double freqHz, double q, int kind,
                   float beta, float alpha);
void SetCutSection(PlotSection& section, double gainDb, double freqHz, double q, int kind,
                   float beta, float alpha);

// Evaluates a biquad on the grid into out (magnitude or phase of the given
// kind's phase branch). Used by BiquadResponse; exposed for benchmarks.
void EvaluateBiquad(const BiquadCoeffs& c, int kind, double gainDb, double freqHz, bool phase,
                    std::span<double, kGridPoints> out);

// Windowed FIR design of the section's FirType, FirWindow, FirLowHz,
// FirHighHz and FirTaps (N): the values for i = -N/2..N/2 are written at
// i + N/2 into taps and window (N + 1 values for an even N). False, with taps
// untouched, for a window outside 0..10 or a type outside 0..3 (the window is
// still written when only the type is wrong), or N outside 1..4096.
bool DesignWindowedFir(const ResponseSection& section, std::span<double, kFirBufferSize> taps,
                       std::span<double, kFirBufferSize> window);
bool DesignWindowedFir(const PlotSection& section, std::span<double, kFirBufferSize> taps,
                       std::span<double, kFirBufferSize> window);
// Response of the coefficients h[0..n-1] on the grid: 20 log10 |H| or the
// angle of H itself, H = sum h[n] e^(-i n w).
void EvaluateFir(std::span<const double> h, bool phase, std::span<double, kGridPoints> out);
// Response of the section's first FirTaps coefficients of taps.
void FirResponse(ResponseSection& section, std::span<const double> taps);
void FirResponse(PlotSection& section, std::span<const double> taps);
// Designs the section's FIR and evaluates the first FirTaps designed values.
void DesignedFirResponse(ResponseSection& section);
void DesignedFirResponse(PlotSection& section);
// Stores the design (window clamped to 0..10, type to 0..3, taps to
// 1..4096) and recomputes the curve.
void SetFirDesignSection(ResponseSection& section, int firType, int window, double lowHz,
                         double highHz, int taps);
void SetFirDesignSection(PlotSection& section, int firType, int window, double lowHz,
                         double highHz, int taps);
// Evaluates count coefficients (clamped to 0..2048 and to the list's size).
void LoadFirTaps(ResponseSection& section, std::span<const float> taps, int count);
void LoadFirTaps(PlotSection& section, std::span<const float> taps, int count);

// The biquad magnitude and FIR evaluations use the widest vectors the
// processor offers; true selects the baseline (two-wide) loops, so both can
// be checked.
void UseBaselineKernels(bool baseline);

std::complex<double> ComplexAdd(std::complex<double> a, std::complex<double> b);
double ComplexMagnitude(double re, double im);

// sum[q] += curve[q] for every grid point.
void AccumulateCurve(std::span<double, kGridPoints> sum, std::span<const double, kGridPoints> curve);
void AccumulateCurve(std::span<double, kGridPoints> sum, std::span<const float, kGridPoints> curve);

// Wraps a phase sum into (-18, +18].
double WrapPhase(double p);
