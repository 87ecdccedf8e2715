// Closed-form checks of the section designs, the FIR evaluation and the
// limits that keep degenerate input finite and in bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "response/ResponseMath.h"

namespace {

// Checks the curves that the section setters write into ResponseSection::Response over the shared
// logarithmic grid: magnitude in dB, or phase in tens of degrees when Phase is set. The setters
// read Phase to choose which curve to compute, so each test sets it before calling them. Expected
// values come from three sources: closed forms at centres placed exactly on a grid point, a direct
// complex evaluation of the designed coefficients, and the floor and ceiling constants that bound
// degenerate input. UseBaselineKernels changes global state, so every test that switches it on
// switches it back off before it ends.
const LogFreqGrid& G = LogFreqGrid::Get();
constexpr double kPi = std::numbers::pi;

// The grid point nearest f.
int PointNear(double hz)
{
    // XOf gives the fractional grid index 4096 log10(hz) / log10(24000). For example, 1000 Hz
    // gives 2805.35, which rounds to point 2805.
    return static_cast<int>(std::lround(LogFreqGrid::XOf(hz)));
}

// Phase is set before SetBiquadSection runs because the setter reads it to pick the magnitude or
// the phase curve.
ResponseSection Biquad(int kind, double gainDb, double hz, double q, bool phase = false)
{
    ResponseSection s;
    s.Phase = phase ? 1 : 0;
    SetBiquadSection(s, gainDb, hz, q, kind);
    return s;
}

TEST(ResponseGrid, SpansOneHertzToNyquistOnALogScale)
{
    EXPECT_DOUBLE_EQ(G.hz[0], 1.0);
    // The last point is 24000^(4095/4096), about 23940.9 Hz, one step short of the Nyquist
    // frequency.
    EXPECT_NEAR(G.hz[4095], 23940.0, 5.0);
    // The middle point is the geometric mean of 1 Hz and 24000 Hz, as a log-spaced grid requires.
    EXPECT_NEAR(G.hz[2048], std::sqrt(24000.0), 1e-9);
    // w is the angle in radians per sample at a 48 kHz rate, pi f / 24000, so w stays below pi on
    // every point.
    EXPECT_NEAR(G.w[4095], kPi * G.hz[4095] / 24000.0, 1e-15);
    EXPECT_NEAR(LogFreqGrid::XOf(G.hz[1234]), 1234.0, 1e-9);
    // cos2 holds cos(2w) precomputed per point, for the z^-2 terms of the second-order evaluation.
    EXPECT_NEAR(G.cos2[777], std::cos(2 * G.w[777]), 1e-15);
}

TEST(ResponseMath, PeqKindTableMapsTypesAndClampsOutOfRange)
{
    // Type indices 0 to 8 map to these kinds; a negative index reads as index 0 and any index
    // above 8 reads as index 8.
    const int expected[] = {1, 2, 3, 8, 5, 9, 4, 7, 17};
    for (int t = 0; t < 9; ++t) EXPECT_EQ(PeqKindOf(t), expected[t]) << t;
    EXPECT_EQ(PeqKindOf(-3), 1);
    EXPECT_EQ(PeqKindOf(9), 17);
    EXPECT_EQ(PeqKindOf(255), 17);
}

TEST(ResponseMath, FlatKindsAreExactlyZeroInMagnitudeAndPhase)
{
    // Each pair is flat; fkFlat stays flat even with a 12 dB gain. Both the magnitude and the
    // phase branch are checked.
    struct Case { int kind; double gain; } cases[] = {
        {fkFlat, 0.0}, {fkFlat, 12.0}, {fkHighShelf, 0.0}, {fkLowShelf, 0.0}, {fkPeak, 0.0}, {fkGain, 0.0}};
    for (const auto& c : cases)
        for (bool phase : {false, true}) {
            const auto s = Biquad(c.kind, c.gain, 1000.0, 0.4, phase);
            // Exact equality is required, so these kinds must write a literal zero rather than a
            // tiny rounding residue.
            for (int q = 0; q < kGridPoints; ++q) ASSERT_EQ(s.Response[q], 0.0) << c.kind << " " << phase << " " << q;
        }
}

TEST(ResponseMath, PeakReachesItsGainAtTheCentreAndIsFlatFarAway)
{
    const int q0 = PointNear(1000.0);
    for (double g : {6.0, -6.0, 15.0}) {
        // Centred exactly on a grid point the bilinear design is exact.
        const auto exact = Biquad(fkPeak, g, G.hz[q0], 1.0);
        EXPECT_NEAR(exact.Response[q0], g, 1e-9);
        // Point 2805 sits at about 999.45 Hz, so a 1000 Hz centre misses it by roughly 0.55 Hz,
        // hence the looser 0.01 dB tolerance.
        const auto s = Biquad(fkPeak, g, 1000.0, 1.0);
        EXPECT_NEAR(s.Response[q0], g, 0.01);
        EXPECT_NEAR(s.Response[PointNear(20.0)], 0.0, 0.1);
        EXPECT_NEAR(s.Response[PointNear(20000.0)], 0.0, 0.1);
    }
}

TEST(ResponseMath, ShelvesHaveTheirGainOnOneSideAndTheClosedFormAtTheCentre)
{
    const int q0 = PointNear(1000.0);
    const double g = 6.0, qv = 0.7071;
    const double V = std::pow(10.0, g / 20.0);
    // |H| at the centre of the prewarped shelf: Q^2 (1 - V)^2 + V (power).
    const double centre = 10.0 * std::log10(qv * qv * (1 - V) * (1 - V) + V);
    const auto low = Biquad(fkLowShelf, g, G.hz[q0], qv);
    const auto high = Biquad(fkHighShelf, g, G.hz[q0], qv);
    EXPECT_NEAR(low.Response[q0], centre, 1e-9);
    EXPECT_NEAR(high.Response[q0], centre, 1e-9);
    EXPECT_NEAR(centre, 3.96, 0.01);
    EXPECT_NEAR(low.Response[PointNear(20.0)], g, 0.02);
    EXPECT_NEAR(low.Response[PointNear(20000.0)], 0.0, 0.02);
    EXPECT_NEAR(high.Response[PointNear(20.0)], 0.0, 0.02);
    EXPECT_NEAR(high.Response[PointNear(20000.0)], g, 0.05);
    // A cut is the exact inverse of the boost of the same size.
    for (int kind : {fkPeak, fkLowShelf, fkHighShelf}) {
        const auto boost = Biquad(kind, 9.0, 700.0, 2.0);
        const auto cut = Biquad(kind, -9.0, 700.0, 2.0);
        // Only every seventh point is sampled; the dB curves must be exact negatives of each other
        // there.
        for (int q = 0; q < kGridPoints; q += 7) ASSERT_NEAR(cut.Response[q], -boost.Response[q], 1e-9) << kind;
    }
}

TEST(ResponseMath, SecondOrderButterworthIsThreeDbDownAtItsCutOff)
{
    const int q0 = PointNear(1000.0);
    // This is half power, about -3.0103 dB.
    const double minus3 = -10.0 * std::log10(2.0);
    EXPECT_NEAR(Biquad(fkLowPass2, 0, G.hz[q0], std::sqrt(0.5)).Response[q0], minus3, 1e-9);
    EXPECT_NEAR(Biquad(fkHighPass2, 0, G.hz[q0], std::sqrt(0.5)).Response[q0], minus3, 1e-9);
    // The crossover prototypes with their damping as given (Q 0) and with
    // the synthesis' Q of 0.71.
    ResponseSection s;
    // With Q 0 the prototype damping is taken from beta as given; beta sqrt2 is the Butterworth
    // damping, so the cut-off lands at exactly -3.01 dB.
    SetCutSection(s, 0, G.hz[q0], 0.0, fkLowPass2Butterworth, static_cast<float>(std::sqrt(2.0)), 0);
    EXPECT_NEAR(s.Response[q0], minus3, 1e-6);
    // With Q 0.71 the damping becomes beta / (sqrt2 Q) = 1.4142 / 1.004, about 1.408, just under
    // sqrt2. The gain at the cut-off is then 1/d^2 in power, which is -2.97 dB.
    SetCutSection(s, 0, 1000.0, 0.71, fkLowPass2Butterworth, 1.4142f, 0);
    EXPECT_NEAR(s.Response[q0], -2.97, 0.02);
    // The same Q applied to the Bessel prototype moves its cut-off level to about -3.28 dB, while
    // Q 0 keeps it at -3.0 dB.
    SetCutSection(s, 0, 1000.0, 0.71, fkLowPass2Bessel, 1.3617f, 0.618f);
    EXPECT_NEAR(s.Response[q0], -3.28, 0.02);
    SetCutSection(s, 0, 1000.0, 0.0, fkLowPass2Bessel, 1.3617f, 0.618f);
    EXPECT_NEAR(s.Response[q0], -3.0, 0.02);
    // First-order sections: 1/(1 + j) at the cut-off.
    SetCutSection(s, 0, G.hz[q0], 0.71, fkHighPass1Beta, 1.0f, 0);
    EXPECT_NEAR(s.Response[q0], minus3, 1e-9);
    SetBiquadSection(s, 0, G.hz[q0], 1.0, fkLowPass1);
    EXPECT_NEAR(s.Response[q0], minus3, 1e-9);
}

TEST(ResponseMath, PhaseBranchesOfTheSecondOrderPasses)
{
    const int q0 = PointNear(1000.0);
    const auto lp = Biquad(fkLowPass2, 0, 1000.0, std::sqrt(0.5), true);
    // Phase is in tens of degrees, so -9 means -90 degrees at the cut-off. The low pass nears -180
    // degrees high up and 0 degrees near 2 Hz.
    EXPECT_NEAR(lp.Response[q0], -9.0, 0.05);
    EXPECT_NEAR(lp.Response[PointNear(20000.0)], -18.0, 1.0);
    EXPECT_NEAR(lp.Response[PointNear(2.0)], 0.0, 0.05);
    const auto hp = Biquad(fkHighPass2, 0, 1000.0, std::sqrt(0.5), true);
    // The high pass mirrors the low pass: +90 degrees at the cut-off, approaching +180 degrees at
    // low frequencies.
    EXPECT_NEAR(hp.Response[q0], 9.0, 0.05);
    EXPECT_NEAR(hp.Response[PointNear(20.0)], 18.0, 0.6);
    // The all-pass runs down to -180 degrees at its frequency and continues
    // from +180 above it.
    const auto ap = Biquad(fkAllPass2, 0, 1000.0, 1.0, true);
    EXPECT_NEAR(ap.Response[PointNear(10.0)], 0.0, 0.2);
    // Five points either side of 1000 Hz, the phase sits beyond -160 degrees below it and beyond
    // +160 degrees above it, so it crosses the wrap.
    EXPECT_LT(ap.Response[q0 - 5], -16.0);
    EXPECT_GT(ap.Response[q0 + 5], 16.0);
    const auto apMag = Biquad(fkAllPass2, 0, 1000.0, 1.0);
    const auto ap1Mag = Biquad(fkAllPass1, 0, 1000.0, 1.0);
    // Both all-pass kinds must have 0 dB magnitude on every point.
    for (int q = 0; q < kGridPoints; ++q) {
        ASSERT_NEAR(apMag.Response[q], 0.0, 1e-9);
        ASSERT_NEAR(ap1Mag.Response[q], 0.0, 1e-9);
    }
}

// The vector phase loops against the plain formula: the arctangent of the
// response folded to +-90 degrees, then the kind's branch correction.
TEST(ResponseMath, PhaseLoopsFollowTheArctangentAndBranchRules)
{
    // A and B are evaluated at z = e^(-jw). The ratio inside the arctangent is the tangent of
    // arg(A) - arg(B), so p is arg(B) - arg(A) folded into +-9, that is +-90 degrees. The branch
    // rules below then unfold it for each kind.
    auto plain = [](const ResponseSection& s, int q) {
        BiquadCoeffs c;
        DesignBiquad(s, c);
        const std::complex<double> z1 = std::polar(1.0, -G.w[q]), z2 = z1 * z1;
        const auto A = c.a0 + c.a1 * z1 + c.a2 * z2, B = c.b0 + c.b1 * z1 + c.b2 * z2;
        double p = -std::atan((A.imag() * B.real() - A.real() * B.imag()) / (A.real() * B.real() + A.imag() * B.imag())) *
                   18.0 / kPi;
        const int k = s.FilterKind;
        const double g = s.GainDb;
        if ((k == 4 || k == 9 || k == 15 || k == 16) && p < 0) p += 18;
        if ((k == 5 || k == 7 || k == 8 || k == 12 || k == 13 || k == 17) && p > 0) p -= 18;
        // w * 24000 / pi converts the grid angle back to Hz. Kind 17 gains a half turn above its
        // own frequency.
        if (k == 17 && G.w[q] * 24000.0 / kPi > s.FreqHz) p += 18;
        // For kinds 2 and 3 the correction depends on the sign of the gain, so both a boost and a
        // cut are tried below.
        if (k == 2 && ((g > 0 && p > 0) || (g < 0 && p < 0))) p += g > 0 ? -18 : 18;
        if (k == 3 && ((g > 0 && p < 0) || (g < 0 && p > 0))) p += g > 0 ? 18 : -18;
        return p;
    };
    // Both kernel sets must agree with the plain formula on every kind and gain tried.
    for (bool baseline : {false, true}) {
        UseBaselineKernels(baseline);
        for (int kind = 1; kind <= 18; ++kind)
            for (double gain : {7.5, -4.0}) {
                ResponseSection s;
                s.Phase = 1;
                // A beta of 0.9 and an alpha of 0.35 are passed to every kind; kinds that do not
                // read them ignore them.
                SetCutSection(s, gain, 630.0, 1.3, kind, 0.9f, 0.35f);
                for (int q = 0; q < kGridPoints; q += 3)
                    ASSERT_NEAR(s.Response[q], plain(s, q), 1e-9) << "kind " << kind << " gain " << gain << " point " << q;
            }
    }
    // Restores the default kernels, because the switch is global and would otherwise leak into
    // later tests.
    UseBaselineKernels(false);
}

// A unit impulse has H = 1 at every w, so both the magnitude and the phase must be exactly zero.
TEST(ResponseFir, UnitImpulseAndBypassDesignAreFlat)
{
    std::vector<float> impulse(2048, 0.0f);
    impulse[0] = 1.0f;
    for (bool phase : {false, true}) {
        ResponseSection s;
        s.Phase = phase;
        LoadFirTaps(s, impulse, 1);
        for (double v : s.Response) ASSERT_EQ(v, 0.0);
        // Loading 2048 taps of which only the first is nonzero must give the same curve as loading
        // one tap.
        LoadFirTaps(s, impulse, 2048);
        for (double v : s.Response) ASSERT_EQ(v, 0.0);
        // Type 0 is the bypass design; its window, band edges and tap count must not matter.
        SetFirDesignSection(s, 0, 4, 100, 1000, 512);
        for (double v : s.Response) ASSERT_EQ(v, 0.0);
    }
}

TEST(ResponseFir, DelayHasLinearPhaseAndPhaseIsTheAngleOfTheResponse)
{
    // A delay of d samples: 0 dB, phase -d w (wrapped).
    for (int d : {1, 7, 300}) {
        // The single 1 at index d makes H = e^(-j d w): 0 dB at every w, with phase falling
        // linearly.
        std::vector<float> taps(d + 1, 0.0f);
        taps[d] = 1.0f;
        ResponseSection s;
        LoadFirTaps(s, taps, d + 1);
        for (int q = 0; q < kGridPoints; q += 5) ASSERT_NEAR(s.Response[q], 0.0, 1e-9);
        s.Phase = 1;
        LoadFirTaps(s, taps, d + 1);
        for (int q = 0; q < kGridPoints; q += 5) {
            const double expected = WrapPhase(-d * G.w[q] * 18.0 / kPi);
            // The difference is taken modulo a full turn (36), so a wrap at +-180 degrees does not
            // count as an error.
            double diff = std::remainder(s.Response[q] - expected, 36.0);
            ASSERT_NEAR(diff, 0.0, 1e-6) << d << " " << q;
            // Every phase value must lie in (-18, 18], the same range that WrapPhase produces.
            ASSERT_GT(s.Response[q], -18.0);
            ASSERT_LE(s.Response[q], 18.0);
        }
    }
    // h = (1, 0.5): the phase is that of 1 + 0.5 e^(-iw) at w itself (not
    // at half the angle).
    const std::vector<float> h = {1.0f, 0.5f};
    ResponseSection s;
    s.Phase = 1;
    LoadFirTaps(s, h, 2);
    for (int q = 0; q < kGridPoints; q += 3) {
        // sin1 and cos1 are the per-point sin(w) and cos(w) tables. The angle of 1 + 0.5 e^(-jw)
        // is atan2(-0.5 sin w, 1 + 0.5 cos w).
        const double expected = std::atan2(-0.5 * G.sin1[q], 1.0 + 0.5 * G.cos1[q]) * 18.0 / kPi;
        ASSERT_NEAR(s.Response[q], expected, 1e-9) << q;
    }
}

TEST(ResponseFir, DesignWritesNPlusOneValuesAndEvaluatesN)
{
    ResponseSection s;
    s.FirType = 1;
    s.FirWindow = 3;
    s.FirTaps = 256;
    s.FirHighHz = 2000;
    // Both buffers are prefilled with 7 so that any entry the design leaves untouched, or clears,
    // can be seen.
    std::vector<double> taps(kFirBufferSize, 7.0), window(kFirBufferSize, 7.0);
    ASSERT_TRUE(DesignWindowedFir(s, std::span<double, kFirBufferSize>(taps.data(), kFirBufferSize),
                                  std::span<double, kFirBufferSize>(window.data(), kFirBufferSize)));
    // Worked example: the centre of 256 taps is index 128, and its value is 2 * 2000 / 48000,
    // about 0.0833.
    EXPECT_NEAR(taps[128], 2 * 2000.0 / 48000.0, 1e-15);  // centre: w_hi / pi
    EXPECT_NEAR(taps[0], taps[256], 1e-15);              // symmetric over 257 values
    EXPECT_NE(taps[256], 0.0);
    // The design writes taps + 1 values, and the entry just past them reads 0.
    EXPECT_EQ(taps[257], 0.0);
    EXPECT_NEAR(window[128], 1.0, 1e-15);
    // The window peaks at 1 in the centre and falls to 0.08 at the ends.
    EXPECT_NEAR(window[0], 0.08, 1e-12);

    // Window 5 reads as window 7; a bad window or type designs nothing.
    ResponseSection a, b;
    SetFirDesignSection(a, 1, 5, 0, 3000, 320);
    SetFirDesignSection(b, 1, 7, 0, 3000, 320);
    // Window 5 must give a curve identical to window 7.
    EXPECT_EQ(a.Response, b.Response);
    s.FirWindow = 11;
    std::fill(taps.begin(), taps.end(), 7.0);
    EXPECT_FALSE(DesignWindowedFir(s, std::span<double, kFirBufferSize>(taps.data(), kFirBufferSize),
                                   std::span<double, kFirBufferSize>(window.data(), kFirBufferSize)));
    // A rejected design returns false and leaves the tap buffer untouched.
    EXPECT_EQ(taps[5], 7.0);
    s.FirWindow = 2;
    s.FirType = 4;
    EXPECT_FALSE(DesignWindowedFir(s, std::span<double, kFirBufferSize>(taps.data(), kFirBufferSize),
                                   std::span<double, kFirBufferSize>(window.data(), kFirBufferSize)));
    EXPECT_EQ(taps[5], 7.0);
    EXPECT_NEAR(window[128], 0.5 * (1 + std::cos(2 * kPi * 0 / 256)), 1e-12);
}

TEST(ResponseLimits, DegenerateInputGivesFiniteCurves)
{
    // Each row pairs a degenerate setting with the reason it could blow up. The curve must stay
    // finite and inside [kDbFloor, kDbCeiling] in both the magnitude and the phase branch.
    struct Case { int kind; double gain, hz, q; float beta, alpha; } cases[] = {
        {fkPeak, 6, 1000, 0.0, 0, 0},            // Q 0 divides by zero
        {fkPeak, -1e6, 1000, 1.0, 0, 0},         // a notch as deep as it gets
        {fkBandPass, 0, 1000, 1e-300, 0, 0},
        {fkLowPass2, 0, 24000, 0.7, 0, 0},       // cut-off at the Nyquist frequency
        {fkHighPass2, 0, 0, 0.7, 0, 0},
        {fkLowPass2Bessel, 0, 1000, 0.71, 1.0f, 0.0f},
        {fkLowPass1Beta, 0, 1000, 0.71, 0.0f, 0.0f},
        {fkGain, 1e6, 1000, 1, 0, 0},
        {fkGain, -1e6, 1000, 1, 0, 0},
        {99, 6, 1000, 1, 0, 0},                  // unknown kind: flat
    };
    for (const auto& c : cases)
        for (bool phase : {false, true}) {
            ResponseSection s;
            s.Phase = phase;
            SetCutSection(s, c.gain, c.hz, c.q, c.kind, c.beta, c.alpha);
            for (double v : s.Response) {
                ASSERT_TRUE(std::isfinite(v)) << c.kind << " " << c.hz;
                ASSERT_GE(v, kDbFloor);
                ASSERT_LE(v, kDbCeiling);
            }
        }
    // Beyond the limits on every point.
    ResponseSection loud, quiet;
    // A gain of +-400 dB lies beyond both limits, so every point must equal the ceiling or the
    // floor exactly.
    SetBiquadSection(loud, 400, 1000, 1, fkGain);
    SetBiquadSection(quiet, -400, 1000, 1, fkGain);
    for (int q = 0; q < kGridPoints; ++q) {
        ASSERT_EQ(loud.Response[q], kDbCeiling);
        ASSERT_EQ(quiet.Response[q], kDbFloor);
    }
    ResponseSection unknown;
    SetBiquadSection(unknown, 6, 1000, 1, 99);
    // An unknown kind through SetBiquadSection is flat as well, not only through SetCutSection.
    for (double v : unknown.Response) ASSERT_EQ(v, 0.0);

    // An all-zero FIR and an empty one sit on the floor.
    std::vector<float> zeros(64, 0.0f);
    ResponseSection s;
    LoadFirTaps(s, zeros, 64);
    // An all-zero response would be minus infinity in dB, so it is clamped to the floor. A tap
    // count of 0 behaves the same way.
    for (double v : s.Response) ASSERT_EQ(v, kDbFloor);
    LoadFirTaps(s, zeros, 0);
    for (double v : s.Response) ASSERT_EQ(v, kDbFloor);
    s.Phase = 1;
    LoadFirTaps(s, zeros, 64);
    // In the phase branch the zero response gives 0 rather than an undefined angle.
    for (double v : s.Response) ASSERT_EQ(v, 0.0);
}

TEST(ResponseLimits, TapCountsAreClampedToTheBuffers)
{
    std::vector<float> taps(2048, 0.0f);
    taps[0] = 1.0f;
    ResponseSection s;
    // The count is limited by the span length: 5000 becomes 2048, 500 taps from a 10-value span
    // become 10, and -4 becomes 0.
    LoadFirTaps(s, taps, 5000);
    EXPECT_EQ(s.FirTaps, 2048);
    LoadFirTaps(s, std::span<const float>(taps).first(10), 500);
    EXPECT_EQ(s.FirTaps, 10);
    LoadFirTaps(s, taps, -4);
    EXPECT_EQ(s.FirTaps, 0);

    // The designed tap count is clamped to the range 1 to 4096; a single tap still gives a finite
    // curve.
    SetFirDesignSection(s, 1, 3, 0, 1000, 100000);
    EXPECT_EQ(s.FirTaps, 4096);
    SetFirDesignSection(s, 1, 3, 0, 1000, 0);
    EXPECT_EQ(s.FirTaps, 1);
    for (double v : s.Response) ASSERT_TRUE(std::isfinite(v));
    // An out-of-range window or type from stored settings is clamped.
    ResponseSection a, b;
    // A window of 77 is clamped to 10 and gives the same curve as window 10. A type of 9 is
    // clamped to 3.
    SetFirDesignSection(a, 1, 77, 0, 3000, 256);
    SetFirDesignSection(b, 1, 10, 0, 3000, 256);
    EXPECT_EQ(a.FirWindow, 10);
    EXPECT_EQ(a.Response, b.Response);
    SetFirDesignSection(a, 9, 2, 300, 3000, 256);
    EXPECT_EQ(a.FirType, 3);
}

TEST(ResponseMath, PhaseWrapTakesAnySumIntoTheOpenClosedRange)
{
    struct Case { double in, out; } cases[] = {
        {0, 0}, {18, 18}, {-18, 18}, {20, -16}, {-40, -4}, {60, -12}, {100, -8}, {-100, 8}, {54, 18}, {17.5, 17.5}};
    for (const auto& c : cases) EXPECT_NEAR(WrapPhase(c.in), c.out, 1e-12) << c.in;
    // A NaN sum is mapped to 0 rather than propagated.
    EXPECT_EQ(WrapPhase(std::nan("")), 0.0);
}

TEST(ResponseMath, ComplexHelpers)
{
    // ComplexAdd adds component by component; ComplexMagnitude of (3, 4) is 5.
    const auto c = ComplexAdd({1.5, -2.0}, {0.5, 4.0});
    EXPECT_EQ(c.real(), 2.0);
    EXPECT_EQ(c.imag(), 2.0);
    EXPECT_EQ(ComplexMagnitude(3.0, 4.0), 5.0);
}

} // namespace
