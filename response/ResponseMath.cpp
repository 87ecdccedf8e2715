/*
 * Computes the response curves of filter sections on a fixed 4096-point logarithmic frequency
 * grid, as dB magnitude or as phase in units wrapped to (-18, +18]. On the biquad path,
 * DesignBiquadOf turns a section's kind, frequency, gain, Q, Beta and Alpha into coefficients.
 * EvaluateBiquad then runs a vector kernel and falls back to a scalar loop when the kernel flags a
 * point it cannot handle. On the FIR path, windowed-sinc designed taps or loaded taps are
 * evaluated by a vector Horner loop. WriteCurve sends the double result straight into a
 * ResponseSection or rounds it into a PlotSection. The kernel width is fixed once by a CPU test
 * and can be forced narrow through UseBaselineKernels.
 */
#include "response/ResponseMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBesselScale = 0.7344008869083377;
// 10 / ln(10): 10 log10(x) = kTenLog10PerLn * ln(x).
constexpr double kTenOverLn10 = 4.3429448190325182765;

double SafeDb(double db)
{
    // NaN becomes the floor. Infinities are clamped to the floor or the ceiling.
    if (std::isnan(db)) return kDbFloor;
    return std::clamp(db, kDbFloor, kDbCeiling);
}

double SafePhase(double p)
{
    return std::isfinite(p) ? p : 0.0;
}

// The correction of +-18 that puts an arctangent phase (-9..+9) onto the
// section's own phase branch.
double PhaseBranch(int kind, double p, double gainDb, double freqHz, double w)
{
    switch (kind) {
    case fkHighPass2:
    case fkHighPass1:
    case fkHighPass2Butterworth:
    case fkHighPass2Bessel:
        // The arctangent only covers (-9, 9]. High-passes lift negative values by 18 so the curve
        // stays on one branch.
        if (p < 0) p += 18.0;
        break;
    case fkLowPass2:
    case fkAllPass1:
    case fkLowPass1:
    case fkLowPass2Butterworth:
    case fkLowPass2Bessel:
        if (p > 0) p -= 18.0;
        break;
    case fkAllPass2:
        if (p > 0) p -= 18.0;
        // w x kGridTopHz / π is the grid point's own frequency, since the grid sets w = π x hz /
        // top. Above the section's frequency the all-pass moves up 18 more.
        if (w * kGridTopHz / kPi > freqHz) p += 18.0;
        break;
    case fkLowShelf:
        // The shelves' branch depends on the sign of the gain. A 0 dB shelf is left alone.
        if (gainDb > 0 && p > 0) p -= 18.0;
        else if (gainDb < 0 && p < 0) p += 18.0;
        break;
    case fkHighShelf:
        if (gainDb > 0 && p < 0) p += 18.0;
        else if (gainDb < 0 && p > 0) p -= 18.0;
        break;
    default:
        break;
    }
    return p;
}

double WindowValue(int window, int i, int n)
{
    // i runs from -m to m, so the windows peak at i = 0 and fall toward the ends.
    const double x = 2.0 * kPi * i / n;
    const double c1 = std::cos(x);
    const double c2 = std::cos(2.0 * x);
    const double c3 = std::cos(3.0 * x);
    switch (window) {
    case 0: return 1.0;
    // Triangular window: at i = ±n/2 it reaches 0.
    case 1: return 1.0 - 2.0 * std::abs(i) / static_cast<double>(n);
    case 2: return 0.5 * (1.0 + c1);
    case 3: return 0.54 + 0.46 * c1;
    case 4: return 0.42 + 0.5 * c1 + 0.08 * c2;
    case 5:
    case 7: return 0.355768 + 0.487396 * c1 + 0.144232 * c2 + 0.012604 * c3;
    // The i == 0 case avoids 0/0 and takes the limit of sin(x)/x, which is 1.
    case 6: return i == 0 ? 1.0 : std::sin(x) / x;
    case 8: return 0.402 + 0.498 * c1 + 0.098 * c2 + 0.001 * c3;
    case 9: return 0.3635819 + 0.4891775 * c1 + 0.1365995 * c2 + 0.0106411 * c3;
    case 10: return 0.35875 + 0.48829 * c1 + 0.14128 * c2 + 0.01168 * c3;
    // Never reached from DesignWindowedFirOf, which rejects windows outside 0..10 first.
    default: return 0.0;
    }
}

} // namespace

const LogFreqGrid& LogFreqGrid::Get()
{
    // Built once on first use and shared read-only by every evaluation.
    static const LogFreqGrid grid = [] {
        LogFreqGrid g;
        const double top = std::log10(kGridTopHz);
        for (int q = 0; q < kGridPoints; ++q) {
            // hz[q] = top^(q/4096): q 0 is 1 Hz, q 2048 is the square root of top. The last point
            // stays just below top.
            g.hz[q] = std::pow(10.0, top * q / kGridPoints);
            // w reaches π only at kGridTopHz. The cos and sin tables of w and 2w are all that the
            // biquad and FIR loops read.
            g.w[q] = kPi * g.hz[q] / kGridTopHz;
            g.cos1[q] = std::cos(g.w[q]);
            g.sin1[q] = std::sin(g.w[q]);
            g.cos2[q] = std::cos(2.0 * g.w[q]);
            g.sin2[q] = std::sin(2.0 * g.w[q]);
        }
        return g;
    }();
    return grid;
}

double LogFreqGrid::XOf(double hz)
{
    // Inverse of the grid: XOf(1) = 0 and XOf(kGridTopHz) = 4096.
    return kGridPoints * std::log10(hz) / std::log10(kGridTopHz);
}

int PeqKindOf(int peqType)
{
    return PeqKindTable[static_cast<std::size_t>(std::clamp(peqType, 0, kPeqTypeCount - 1))];
}

std::complex<double> ComplexAdd(std::complex<double> a, std::complex<double> b)
{
    return {a.real() + b.real(), a.imag() + b.imag()};
}

double ComplexMagnitude(double re, double im)
{
    return std::sqrt(re * re + im * im);
}

double WrapPhase(double p)
{
    if (!std::isfinite(p)) return 0.0;
    if (p > -18.0 && p <= 18.0) return p;
    // Example: 20 gives fmod(38, 36) = 2, so -16. -18 gives 0, raised to 36, so +18, keeping -18
    // out of the range.
    double r = std::fmod(p + 18.0, 36.0);   // (-36, 36)
    if (r <= 0.0) r += 36.0;                // (0, 36]
    return r - 18.0;
}

// Section is ResponseSection or PlotSection, as the overloads below instantiate. The result goes
// to out only when the kind is known.
template <typename Section>
bool DesignBiquadOf(const Section& s, BiquadCoeffs& out)
{
    const double f = s.FreqHz, g = s.GainDb, Q = s.Q;
    const double beta = s.Beta, alpha = s.Alpha;
    // The pre-warped bilinear constant. At f = kSampleRate / 4 it equals tan(π/4) = 1.
    const double K = std::tan(kPi * f / kSampleRate);
    const double K2 = K * K;
    const double N = K2 + K / Q + 1.0;
    // V takes |g|, so boost and cut share one shape and boostOrCut picks the direction. For
    // example, 6 dB gives V ≈ 1.995.
    const double V = std::pow(10.0, std::abs(g) / 20.0);
    const double sV = std::sqrt(V);
    BiquadCoeffs c;
    // Peak and shelves: numerator n and denominator d of the boost. A boost
    // is n / d, a cut of the same size its inverse d / n; either is
    // normalised by the constant term of its own denominator.
    auto boostOrCut = [&](double n0, double n1, double n2, double d0, double d1, double d2) {
        // A gain of exactly 0 takes the boost branch. For a peak, V = 1 then makes the numerator
        // equal N, so the filter is flat.
        if (g >= 0) {
            c.b0 = n0 / d0;
            c.b1 = n1 / d0;
            c.b2 = n2 / d0;
            c.a1 = d1 / d0;
            c.a2 = d2 / d0;
        } else {
            c.b0 = d0 / n0;
            c.b1 = d1 / n0;
            c.b2 = d2 / n0;
            c.a1 = n1 / n0;
            c.a2 = n2 / n0;
        }
    };
    switch (s.FilterKind) {
    case fkPeak:
        boostOrCut(K2 + V * K / Q + 1.0, 2.0 * (K2 - 1.0), K2 + 1.0 - V * K / Q, N, 2.0 * (K2 - 1.0),
                   K2 + 1.0 - K / Q);
        break;
    case fkLowShelf:
        boostOrCut(V * K2 + sV * K / Q + 1.0, 2.0 * (V * K2 - 1.0), V * K2 + 1.0 - sV * K / Q, N,
                   2.0 * (K2 - 1.0), K2 + 1.0 - K / Q);
        break;
    case fkHighShelf:
        boostOrCut(K2 + sV * K / Q + V, 2.0 * (K2 - V), K2 + V - sV * K / Q, N, 2.0 * (K2 - 1.0),
                   K2 + 1.0 - K / Q);
        // For a high-shelf cut the inverse's poles would be the boost's zeros scaled by V. They
        // are rebuilt over V so that a1 and a2 are normalised by their own constant term.
        if (g < 0) {
            // The cut's poles: the boost's zeros with every term over V.
            const double D2 = K2 / V + std::sqrt(1.0 / V) * K / Q + 1.0;
            c.a1 = 2.0 * (K2 / V - 1.0) / D2;
            c.a2 = (K2 / V + 1.0 - std::sqrt(1.0 / V) * K / Q) / D2;
        }
        break;
    case fkHighPass2:
        c.b0 = 1.0 / N;
        c.b1 = -2.0 / N;
        c.b2 = 1.0 / N;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (K2 - K / Q + 1.0) / N;
        break;
    case fkLowPass2:
        c.b0 = K2 / N;
        c.b1 = 2.0 * K2 / N;
        c.b2 = K2 / N;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (K2 - K / Q + 1.0) / N;
        break;
    case fkBandPass:
        c.b0 = (K / Q) / N;
        c.b1 = 0.0;
        c.b2 = -(K / Q) / N;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (K2 - K / Q + 1.0) / N;
        break;
    case fkAllPass1:
        // b0 equals a1 and b1 is 1, so the numerator is the reversed denominator and |H| is 1 at
        // every frequency.
        c.b0 = (K - 1.0) / (K + 1.0);
        c.b1 = 1.0;
        c.b2 = 0.0;
        c.a1 = (K - 1.0) / (K + 1.0);
        c.a2 = 0.0;
        break;
    case fkLowPass1:
        c.b0 = K / (K + 1.0);
        c.b1 = K / (K + 1.0);
        c.b2 = 0.0;
        c.a1 = (K - 1.0) / (K + 1.0);
        c.a2 = 0.0;
        break;
    case fkHighPass1:
        c.b0 = -1.0 / (K + 1.0);
        c.b1 = 1.0 / (K + 1.0);
        c.b2 = 0.0;
        c.a1 = (K - 1.0) / (K + 1.0);
        c.a2 = 0.0;
        break;
    case fkFlat:
        break;
    case fkLowPass1Beta: {
        const double cc = K / beta;
        c.b0 = cc / (cc + 1.0);
        c.b1 = cc / (cc + 1.0);
        c.b2 = 0.0;
        c.a1 = (cc - 1.0) / (cc + 1.0);
        c.a2 = 0.0;
        break;
    }
    case fkLowPass2Butterworth:
    case fkHighPass2Butterworth: {
        // Q 0 takes beta unscaled. Otherwise Q = 1/√2 also gives d = beta, and a higher Q lowers
        // the damping.
        const double d = Q == 0.0 ? beta : beta / (std::numbers::sqrt2 * Q);
        const double D = K2 + d * K + 1.0;
        if (s.FilterKind == fkLowPass2Butterworth) {
            c.b0 = K2 / D;
            c.b1 = 2.0 * K2 / D;
            c.b2 = K2 / D;
        } else {
            c.b0 = 1.0 / D;
            c.b1 = -2.0 / D;
            c.b2 = 1.0 / D;
        }
        c.a1 = 2.0 * (K2 - 1.0) / D;
        c.a2 = (K2 - d * K + 1.0) / D;
        break;
    }
    case fkLowPass2Bessel: {
        // As above, Q 0 skips the scaling, avoiding a division by zero.
        const double sc = Q == 0.0 ? 1.0 : kBesselScale / Q;
        const double m = K2 / alpha;
        const double e = (beta / alpha) * K * sc;
        const double D = m + e + 1.0;
        c.b0 = m / D;
        c.b1 = 2.0 * m / D;
        c.b2 = m / D;
        c.a1 = 2.0 * (m - 1.0) / D;
        c.a2 = (m + 1.0 - e) / D;
        break;
    }
    case fkHighPass1Beta: {
        const double D = beta * K + 1.0;
        c.b0 = 1.0 / D;
        c.b1 = -1.0 / D;
        c.b2 = 0.0;
        c.a1 = (beta * K - 1.0) / D;
        c.a2 = 0.0;
        break;
    }
    case fkHighPass2Bessel: {
        const double sc = Q == 0.0 ? 1.0 : kBesselScale / Q;
        const double m = alpha * K2;
        const double e = beta * K * sc;
        const double D = m + e + 1.0;
        c.b0 = 1.0 / D;
        c.b1 = -2.0 / D;
        c.b2 = 1.0 / D;
        c.a1 = 2.0 * (m - 1.0) / D;
        c.a2 = (m + 1.0 - e) / D;
        break;
    }
    case fkAllPass2:
        c.b0 = (K2 - K / Q + 1.0) / N;
        c.b1 = 2.0 * (K2 - 1.0) / N;
        c.b2 = (K2 + K / Q + 1.0) / N;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (K2 - K / Q + 1.0) / N;
        break;
    case fkGain:
        // Only b0 is set, a constant gain of g dB. The other coefficients keep their constructed
        // values.
        c.b0 = std::pow(10.0, g / 20.0);
        break;
    default:
        // An unknown kind returns false and leaves out untouched.
        return false;
    }
    // a0 is always 1 on success. The evaluation loops still read it when forming A.
    c.a0 = 1.0;
    out = c;
    return true;
}

namespace {

// The magnitude loop runs on vectors of doubles: two wide (SSE2) everywhere,
// four wide where the processor has AVX2 (chosen once at run time).
// Vectors wider than the baseline are used only inside the AVX2 kernel, and
// never passed by value: GCC's calling convention for 32-byte vectors
// changed once (and differs with and without AVX), so the helpers take
// them (and give their results) by reference and are always inlined.
typedef double V2d __attribute__((vector_size(16)));
typedef std::uint64_t V2u __attribute__((vector_size(16)));
typedef double V4d __attribute__((vector_size(32)));
typedef std::uint64_t V4u __attribute__((vector_size(32)));

// 10 log10(nb / na) of positive normal doubles without dividing them:
// nb = 2^eb mb, na = 2^ea ma with mantissas in [1, 2); with ma' = ma, 2 ma or
// ma / 2 so that m = mb / ma' lies in [sqrt(1/2), sqrt(2)), the ratio is
// 2^e m and ln m = 2 atanh(s), s = (mb - ma') / (mb + ma'), |s| < 0.172,
// summed to the term s^17 (relative error below one part in 10^14).
template <typename V, typename U>
[[gnu::always_inline]] inline void TenLog10Ratio(const V& nb, const V& na, U& bad, V& out)
{
    constexpr std::uint64_t kMantissa = 0x000fffffffffffffULL;
    constexpr std::uint64_t kOne = 0x3ff0000000000000ULL;
    // The doubles are reinterpreted as their bit patterns, not converted.
    const U bb = (U)nb, ba = (U)na;
    // Sign and exponent fields; 1..2046 is a positive normal number. Zero,
    // subnormal, infinite, NaN or negative inputs mark the block as bad.
    typedef std::int64_t S __attribute__((vector_size(sizeof(V))));
    // Field 0 (zero or subnormal) gives -1. A set sign bit or field 2047 (infinite or NaN) gives
    // more than 2045. So one range test catches every bad input.
    const S xb = (S)(bb >> 52) - 1, xa = (S)(ba >> 52) - 1;
    bad |= (U)((xb | xa) < 0) | (U)(xb > 2045) | (U)(xa > 2045);
    // Mantissas are forced into [1, 2) by giving them the exponent of 1.0.
    const V mb = (V)((bb & kMantissa) | kOne);
    V ma = (V)((ba & kMantissa) | kOne);
    // up and down are all-ones lane masks. At most one is set, because m cannot be both at least
    // √2 and below √½.
    const U up = (U)(mb >= ma * 1.4142135623730950488);
    const U down = (U)(mb < ma * 0.70710678118654752440);
    // Bitwise select: each lane takes ma, 2 ma or ma / 2 according to its mask.
    ma = (V)(((U)ma & ~(up | down)) | ((U)(ma * 2.0) & up) | ((U)(ma * 0.5) & down));
    // e = eb - ea + (up ? 1 : 0) - (down ? 1 : 0), exactly, as a double.
    const U ebits = (bb >> 52) - (ba >> 52) + (up & 1ULL) - (down & 1ULL) + 0x4338000000000000ULL;
    const V e = (V)ebits - 6755399441055744.0;
    // m lies in [√½, √2), so |s| is at most (√2 - 1)/(√2 + 1) ≈ 0.1716.
    const V sv = (mb - ma) / (mb + ma);
    const V z = sv * sv;
    // sum of z^k / (2k + 1), k = 0..8, in Estrin's order (short chains).
    const V z2 = z * z;
    const V z4 = z2 * z2;
    const V z8 = z4 * z4;
    const V p01 = z * (1.0 / 3.0) + 1.0;
    const V p23 = z * (1.0 / 7.0) + 1.0 / 5.0;
    const V p45 = z * (1.0 / 11.0) + 1.0 / 9.0;
    const V p67 = z * (1.0 / 15.0) + 1.0 / 13.0;
    const V p = z8 * (1.0 / 17.0) + ((p67 * z2 + p45) * z4 + (p23 * z2 + p01));
    constexpr double kTenLog10Of2 = 3.0102999566398119521;
    // 10 log10(2^e m) = e x 10 log10 2 + (10 / ln 10) x ln m, with ln m = 2 s p.
    out = e * kTenLog10Of2 + (2.0 * kTenOverLn10) * (sv * p);
}

// 20 log10 |B/A| on the grid. False when a point's |B|^2 or |A|^2 is zero,
// subnormal, infinite or undefined; the caller then takes the careful path.
template <typename V, typename U>
[[gnu::always_inline]] inline bool BiquadMagnitude(const BiquadCoeffs& c, const LogFreqGrid& g, double* out)
{
    constexpr int W = sizeof(V) / sizeof(double);
    static_assert(kGridPoints % W == 0);
    // Adding a scalar to a zero vector broadcasts it to every lane.
    const V lo = V{} + kDbFloor;
    const V hi = V{} + kDbCeiling;
    U bad{};
    for (int q = 0; q < kGridPoints; q += W) {
        V c1, s1, c2, s2;
        __builtin_memcpy(&c1, &g.cos1[q], sizeof(V));
        __builtin_memcpy(&s1, &g.sin1[q], sizeof(V));
        __builtin_memcpy(&c2, &g.cos2[q], sizeof(V));
        __builtin_memcpy(&s2, &g.sin2[q], sizeof(V));
        const V ar = c.a0 + c.a1 * c1 + c.a2 * c2;
        const V ai = c.a1 * s1 + c.a2 * s2;   // the sign does not matter for |A|
        const V br = c.b0 + c.b1 * c1 + c.b2 * c2;
        const V bi = c.b1 * s1 + c.b2 * s2;
        const V nb = br * br + bi * bi;
        const V na = ar * ar + ai * ai;
        V db;
        TenLog10Ratio<V, U>(nb, na, bad, db);
        // A NaN fails both comparisons and is stored. Such a lane is always flagged bad, so the
        // scalar loop rewrites the curve.
        db = db < lo ? lo : db;
        db = db > hi ? hi : db;
        __builtin_memcpy(&out[q], &db, sizeof(V));
    }
    // bad collects over the whole loop. One bad lane anywhere sends the whole curve to the scalar
    // path.
    for (int j = 0; j < W; ++j)
        if (bad[j]) return false;
    return true;
}

// atan(i / 16), i = 0..16: the anchors of the arctangent below.
const std::array<double, 17>& AtanAnchors()
{
    // Computed once. There are 17 entries so that t = 1 (sixteen sixteenths) has an anchor.
    static const std::array<double, 17> t = [] {
        std::array<double, 17> a{};
        for (int i = 0; i <= 16; ++i) a[i] = std::atan(i / 16.0);
        return a;
    }();
    return t;
}

// The phase correction of a section kind, as flags for the vector loop.
struct PhaseRule {
    bool addIfNegative = false;   // +18 when p < 0
    bool subIfPositive = false;   // -18 when p > 0
    bool addAboveFreq = false;    // then +18 above FreqHz
};

// Mirrors PhaseBranch case by case so that the vector and scalar paths give the same branch. A
// change to one must be made in the other.
PhaseRule PhaseRuleOf(int kind, double gainDb)
{
    PhaseRule r;
    switch (kind) {
    case fkHighPass2:
    case fkHighPass1:
    case fkHighPass2Butterworth:
    case fkHighPass2Bessel:
        r.addIfNegative = true;
        break;
    case fkLowPass2:
    case fkAllPass1:
    case fkLowPass1:
    case fkLowPass2Butterworth:
    case fkLowPass2Bessel:
        r.subIfPositive = true;
        break;
    case fkAllPass2:
        r.subIfPositive = true;
        r.addAboveFreq = true;
        break;
    case fkLowShelf:
        r.subIfPositive = gainDb > 0;
        r.addIfNegative = gainDb < 0;
        break;
    case fkHighShelf:
        r.addIfNegative = gainDb > 0;
        r.subIfPositive = gainDb < 0;
        break;
    default:
        break;
    }
    return r;
}

// -atan(num / den) in phase units with the kind's branch correction, as the
// scalar loop computes it. atan of t = min/max(|num|, |den|) in [0, 1] is
// atan(c) + atan(u), c = the nearest sixteenth, u = (t - c)/(1 + t c),
// |u| < 1/32, the series summed to u^9. False when a num or den is not finite
// (the caller then takes the scalar loop).
template <typename V, typename U>
[[gnu::always_inline]] inline bool BiquadPhase(const BiquadCoeffs& c, const PhaseRule& rule, double freqHz,
                                               const LogFreqGrid& g, double* out)
{
    constexpr int W = sizeof(V) / sizeof(double);
    constexpr std::uint64_t kSign = 0x8000000000000000ULL;
    constexpr double kMagic = 6755399441055744.0;   // 2^52 + 2^51: rounds to an integer
    constexpr double kHalfPi = 1.5707963267948966192;
    const std::array<double, 17>& anchors = AtanAnchors();
    const V zero{};
    // The rule's flags become 18 or 0 per lane, so the corrections run without branches.
    const V add = zero + (rule.addIfNegative ? 18.0 : 0.0);
    const V sub = zero + (rule.subIfPositive ? 18.0 : 0.0);
    const V above = zero + (rule.addAboveFreq ? 18.0 : 0.0);
    U bad{};
    for (int q = 0; q < kGridPoints; q += W) {
        V c1, s1, c2, s2, w;
        __builtin_memcpy(&c1, &g.cos1[q], sizeof(V));
        __builtin_memcpy(&s1, &g.sin1[q], sizeof(V));
        __builtin_memcpy(&c2, &g.cos2[q], sizeof(V));
        __builtin_memcpy(&s2, &g.sin2[q], sizeof(V));
        __builtin_memcpy(&w, &g.w[q], sizeof(V));
        const V ar = c.a0 + c.a1 * c1 + c.a2 * c2;
        // Here the sign of the imaginary parts matters, unlike in the magnitude kernel.
        const V ai = -(c.a1 * s1 + c.a2 * s2);
        const V br = c.b0 + c.b1 * c1 + c.b2 * c2;
        const V bi = -(c.b1 * s1 + c.b2 * s2);
        // num and den are the imaginary and real parts of A x conj(B), so -atan(num / den) is the
        // phase of B/A folded into (-π/2, π/2].
        const V num = ai * br - ar * bi;
        const V den = ar * br + ai * bi;
        // x - x equals 0 only for finite x. Infinities and NaN fail the test and mark the block.
        bad |= (U)(!(num - num == zero)) | (U)(!(den - den == zero));   // inf or NaN
        // The quotient's sign is the XOR of the operands' signs. The angle is formed from
        // magnitudes and given this sign afterwards.
        const U sign = ((U)num ^ (U)den) & kSign;
        const V an = (V)((U)num & ~kSign);
        const V ad = (V)((U)den & ~kSign);
        // Swapping keeps t within [0, 1]. The angle is then taken as π/2 minus atan of the
        // reciprocal.
        const auto swap = an > ad;
        const V t = (swap ? ad : an) / (swap ? an : ad);   // 0/0 stays NaN
        // Adding the magic constant rounds 16t to an integer in the low mantissa bits. Subtracting
        // it back gives the nearest sixteenth as ck.
        const V k = t * 16.0 + kMagic;
        const V ck = (k - kMagic) * (1.0 / 16.0);
        const V u = (t - ck) / (t * ck + 1.0);
        const V u2 = u * u;
        V base;
        const U idx = (U)k & 31ULL;
        // The table is read one lane at a time. An index above 16 arises only from a NaN t, whose
        // lane is zeroed below anyway.
        for (int j = 0; j < W; ++j) base[j] = anchors[idx[j] <= 16 ? idx[j] : 0];
        const V series = u * ((((u2 * (1.0 / 9.0) - 1.0 / 7.0) * u2 + 1.0 / 5.0) * u2 - 1.0 / 3.0) * u2 + 1.0);
        V angle = base + series;
        angle = swap ? kHalfPi - angle : angle;
        // XOR puts the quotient's sign back on the angle. Multiplying by -units gives -atan in
        // phase units.
        V p = (V)((U)angle ^ sign) * -kPhaseUnitsPerRadian;
        // NaN (from 0/0) fails p == p and becomes 0, as SafePhase does on the scalar path.
        p = p != p ? zero : p;
        p += p < zero ? add : zero;
        p -= p > zero ? sub : zero;
        // The same grid frequency test as the all-pass case of PhaseBranch.
        p += (w * kGridTopHz / kPi > freqHz) ? above : zero;
        __builtin_memcpy(&out[q], &p, sizeof(V));
    }
    for (int j = 0; j < W; ++j)
        if (bad[j]) return false;
    return true;
}

bool BiquadMagnitudeSse2(const BiquadCoeffs& c, const LogFreqGrid& g, double* out)
{
    return BiquadMagnitude<V2d, V2u>(c, g, out);
}

bool BiquadPhaseSse2(const BiquadCoeffs& c, const PhaseRule& rule, double freqHz, const LogFreqGrid& g,
                     double* out)
{
    return BiquadPhase<V2d, V2u>(c, rule, freqHz, g, out);
}

#if defined(__x86_64__) && !defined(__clang__)
#define DSP_RESPONSE_AVX2 1
__attribute__((target("avx2,fma"), optimize("fp-contract=fast"))) bool BiquadMagnitudeAvx2(
    const BiquadCoeffs& c, const LogFreqGrid& g, double* out)
{
    return BiquadMagnitude<V4d, V4u>(c, g, out);
}

// No contraction here: a section whose numerator equals its denominator
// must keep a phase of exactly 0.
__attribute__((target("avx2,fma"), optimize("fp-contract=off"))) bool BiquadPhaseAvx2(
    const BiquadCoeffs& c, const PhaseRule& rule, double freqHz, const LogFreqGrid& g, double* out)
{
    return BiquadPhase<V4d, V4u>(c, rule, freqHz, g, out);
}
#endif

// Set only through UseBaselineKernels.
bool gBaselineKernels = false;

// True when the four-wide loops may run.
[[maybe_unused]] bool UseWideKernels()
{
#ifdef DSP_RESPONSE_AVX2
    // The CPU test runs once. The baseline switch is read on every call, so UseBaselineKernels
    // takes effect at the next evaluation.
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported && !gBaselineKernels;
#else
    return false;
#endif
}

bool MagnitudeKernel(const BiquadCoeffs& c, const LogFreqGrid& g, double* out)
{
#ifdef DSP_RESPONSE_AVX2
    if (UseWideKernels()) return BiquadMagnitudeAvx2(c, g, out);
#endif
    return BiquadMagnitudeSse2(c, g, out);
}

bool PhaseKernel(const BiquadCoeffs& c, const PhaseRule& rule, double freqHz, const LogFreqGrid& g, double* out)
{
#ifdef DSP_RESPONSE_AVX2
    if (UseWideKernels()) return BiquadPhaseAvx2(c, rule, freqHz, g, out);
#endif
    return BiquadPhaseSse2(c, rule, freqHz, g, out);
}

} // namespace

void EvaluateBiquad(const BiquadCoeffs& c, int kind, double gainDb, double freqHz, bool phase,
                    std::span<double, kGridPoints> out)
{
    const LogFreqGrid& g = LogFreqGrid::Get();
    // Unity coefficients skip the kernels: 0 dB and 0 phase at every point, with no logarithm
    // taken.
    if (c.b0 == 1.0 && c.b1 == 0.0 && c.b2 == 0.0 && c.a0 == 1.0 && c.a1 == 0.0 && c.a2 == 0.0) {
        std::fill(out.begin(), out.end(), 0.0);   // unity: 0 dB and no phase
        return;
    }
    if (!phase) {
        // The kernel has already written every point. The scalar loop overwrites them all when any
        // lane was bad.
        if (MagnitudeKernel(c, g, out.data())) return;
        // A zero or a pole on the grid, or coefficients out of range.
        for (int q = 0; q < kGridPoints; ++q) {
            const double ar = c.a0 + c.a1 * g.cos1[q] + c.a2 * g.cos2[q];
            const double ai = c.a1 * g.sin1[q] + c.a2 * g.sin2[q];
            const double br = c.b0 + c.b1 * g.cos1[q] + c.b2 * g.cos2[q];
            const double bi = c.b1 * g.sin1[q] + c.b2 * g.sin2[q];
            // A zero numerator gives log(0) = -inf and a zero denominator +inf. SafeDb clamps
            // both, and turns 0/0 into the floor.
            out[q] = SafeDb(kTenOverLn10 * std::log((br * br + bi * bi) / (ar * ar + ai * ai)));
        }
        return;
    }
    if (PhaseKernel(c, PhaseRuleOf(kind, gainDb), freqHz, g, out.data())) return;
    for (int q = 0; q < kGridPoints; ++q) {
        const double ar = c.a0 + c.a1 * g.cos1[q] + c.a2 * g.cos2[q];
        const double ai = -(c.a1 * g.sin1[q] + c.a2 * g.sin2[q]);
        const double br = c.b0 + c.b1 * g.cos1[q] + c.b2 * g.cos2[q];
        const double bi = -(c.b1 * g.sin1[q] + c.b2 * g.sin2[q]);
        // Scalar form of the kernel's arithmetic. std::atan folds the phase into (-9, 9] units
        // before the branch correction.
        const double p = -std::atan((ai * br - ar * bi) / (ar * br + ai * bi)) * kPhaseUnitsPerRadian;
        out[q] = SafePhase(PhaseBranch(kind, p, gainDb, freqHz, g.w[q]));
    }
}

namespace {

// Where a computation writes a section's curve: straight into a double
// section; for a plot's float section into a scratch curve that is then
// rounded into it.
template <typename Section, typename Compute>
void WriteCurve(Section& s, Compute&& compute)
{
    // Chosen at compile time. A ResponseSection's curve is written in place; a PlotSection's float
    // curve goes through the scratch buffer.
    if constexpr (std::is_same_v<Section, ResponseSection>) {
        compute(std::span<double, kGridPoints>(s.Response));
    } else {
        // One scratch buffer per thread is reused, so no 4096-double buffer is allocated on each
        // call.
        static thread_local std::array<double, kGridPoints> curve;
        compute(std::span<double, kGridPoints>(curve));
        std::transform(curve.begin(), curve.end(), s.Response.begin(),
                       [](double v) { return static_cast<float>(v); });
    }
}

template <typename Section>
void BiquadResponseOf(Section& s)
{
    BiquadCoeffs c;   // unity: a kind outside 1..18 draws flat
    // The result is not checked. On an unknown kind c keeps its constructed value, which the
    // comment above gives as unity.
    DesignBiquadOf(s, c);
    WriteCurve(s, [&](std::span<double, kGridPoints> out) {
        EvaluateBiquad(c, s.FilterKind, s.GainDb, s.FreqHz, s.Phase != 0, out);
    });
}

template <typename Section>
void SetBiquadSectionOf(Section& s, double gainDb, double freqHz, double q, int kind)
{
    s.GainDb = gainDb;
    s.FreqHz = freqHz;
    s.Q = q;
    s.FilterKind = kind;
    // The curve is recomputed on every set, in magnitude or phase according to the section's own
    // Phase flag.
    BiquadResponseOf(s);
}

template <typename Section>
void SetCutSectionOf(Section& s, double gainDb, double freqHz, double q, int kind, float beta, float alpha)
{
    // Beta and Alpha are stored before the design runs, since the Beta, Butterworth and Bessel
    // kinds read them.
    s.Beta = beta;
    s.Alpha = alpha;
    SetBiquadSectionOf(s, gainDb, freqHz, q, kind);
}

} // namespace

bool DesignBiquad(const ResponseSection& s, BiquadCoeffs& out) { return DesignBiquadOf(s, out); }
bool DesignBiquad(const PlotSection& s, BiquadCoeffs& out) { return DesignBiquadOf(s, out); }
void BiquadResponse(ResponseSection& s) { BiquadResponseOf(s); }
void BiquadResponse(PlotSection& s) { BiquadResponseOf(s); }

void SetBiquadSection(ResponseSection& s, double gainDb, double freqHz, double q, int kind)
{
    SetBiquadSectionOf(s, gainDb, freqHz, q, kind);
}

void SetBiquadSection(PlotSection& s, double gainDb, double freqHz, double q, int kind)
{
    SetBiquadSectionOf(s, gainDb, freqHz, q, kind);
}

void SetCutSection(ResponseSection& s, double gainDb, double freqHz, double q, int kind, float beta,
                   float alpha)
{
    SetCutSectionOf(s, gainDb, freqHz, q, kind, beta, alpha);
}

void SetCutSection(PlotSection& s, double gainDb, double freqHz, double q, int kind, float beta, float alpha)
{
    SetCutSectionOf(s, gainDb, freqHz, q, kind, beta, alpha);
}

template <typename Section>
bool DesignWindowedFirOf(const Section& s, std::span<double, kFirBufferSize> taps,
                         std::span<double, kFirBufferSize> window)
{
    const int n = s.FirTaps;
    if (s.FirWindow < 0 || s.FirWindow > 10 || n < 1 || n > kMaxDesignTaps) return false;
    // An even n still gives an odd, symmetric length. For example, n = 512 gives m = 256 and 513
    // taps at i = -256..256.
    const int m = n / 2;
    const int count = 2 * m + 1;
    // The window is filled before the type is checked, so a false return for a bad type still
    // leaves window written.
    for (int i = -m; i <= m; ++i) window[i + m] = WindowValue(s.FirWindow, i, n);
    if (s.FirType < 0 || s.FirType > 3) return false;
    const double wHi = 2.0 * kPi * s.FirHighHz / kSampleRate;
    const double wLo = 2.0 * kPi * s.FirLowHz / kSampleRate;
    for (int i = -m; i <= m; ++i) {
        double h = 0.0;
        switch (s.FirType) {
        case 0:
            // BYPASS puts a single 1 at the first tap and skips the window, giving a flat
            // response.
            taps[i + m] = i == -m ? 1.0 : 0.0;
            continue;
        case 1:
            // Ideal low-pass sinc with cut-off wHi. The i = 0 term is its limit wHi/π.
            h = i == 0 ? wHi / kPi : std::sin(i * wHi) / (i * kPi);
            break;
        case 2:
            // High-pass as a unit impulse minus a low-pass at wLo. The impulse shows only in the i
            // = 0 term, which is (π - wLo)/π.
            h = i == 0 ? (kPi - wLo) / kPi : -std::sin(i * wLo) / (i * kPi);
            break;
        case 3:
            // Band-pass as the difference of low-passes at wHi and wLo.
            h = i == 0 ? (wHi - wLo) / kPi
                       : std::sin(i * wHi) / (i * kPi) - std::sin(i * wLo) / (i * kPi);
            break;
        }
        taps[i + m] = h * window[i + m];
    }
    // Taps past the 2m + 1 designed ones are zeroed, so stale values from an earlier design never
    // remain.
    std::fill(taps.begin() + count, taps.end(), 0.0);
    return true;
}

namespace {

// H(w) = sum h[k] z^k, z = e^(-iw), by Horner's rule for the grid points
// [q0, q0 + 4W): four vectors of W points side by side, so that the
// independent chains hide each other's latency.
template <typename V>
[[gnu::always_inline]] inline void FirHorner(const double* h, std::size_t n, const LogFreqGrid& g, double* re,
                                             double* im)
{
    constexpr int W = sizeof(V) / sizeof(double);
    constexpr int B = 4 * W;
    static_assert(kGridPoints % B == 0);
    for (int q0 = 0; q0 < kGridPoints; q0 += B) {
        V zr[4], zi[4], ar[4], ai[4];
        for (int j = 0; j < 4; ++j) {
            __builtin_memcpy(&zr[j], &g.cos1[q0 + j * W], sizeof(V));
            __builtin_memcpy(&zi[j], &g.sin1[q0 + j * W], sizeof(V));
            zi[j] = -zi[j];
            // Horner starts from the highest coefficient. Each following step multiplies by z and
            // adds the next lower one.
            ar[j] = V{} + h[n - 1];
            ai[j] = V{};
        }
        // Runs k from n - 2 down to 0. With a single tap the loop does nothing and H is h[0]
        // everywhere.
        for (std::size_t k = n - 1; k-- > 0;) {
            const double hk = h[k];
            for (int j = 0; j < 4; ++j) {
                // Complex multiply and add: (ar + i ai)(zr + i zi) + hk, with zi already negated
                // for z = e^(-iw).
                const V r = ar[j] * zr[j] - ai[j] * zi[j] + hk;
                ai[j] = ar[j] * zi[j] + ai[j] * zr[j];
                ar[j] = r;
            }
        }
        for (int j = 0; j < 4; ++j) {
            __builtin_memcpy(&re[q0 + j * W], &ar[j], sizeof(V));
            __builtin_memcpy(&im[q0 + j * W], &ai[j], sizeof(V));
        }
    }
}

void FirHornerSse2(const double* h, std::size_t n, const LogFreqGrid& g, double* re, double* im)
{
    FirHorner<V2d>(h, n, g, re, im);
}

#ifdef DSP_RESPONSE_AVX2
__attribute__((target("avx2,fma"), optimize("fp-contract=fast"))) void FirHornerAvx2(
    const double* h, std::size_t n, const LogFreqGrid& g, double* re, double* im)
{
    FirHorner<V4d>(h, n, g, re, im);
}
#endif

void FirKernel(const double* h, std::size_t n, const LogFreqGrid& g, double* re, double* im)
{
#ifdef DSP_RESPONSE_AVX2
    if (UseWideKernels()) return FirHornerAvx2(h, n, g, re, im);
#endif
    FirHornerSse2(h, n, g, re, im);
}

} // namespace

void EvaluateFir(std::span<const double> h, bool phase, std::span<double, kGridPoints> out)
{
    const LogFreqGrid& g = LogFreqGrid::Get();
    const std::size_t n = h.size();
    if (n == 0) {
        // No taps means H = 0: the dB floor for magnitude and 0 for phase.
        std::fill(out.begin(), out.end(), phase ? 0.0 : kDbFloor);
        return;
    }
    std::vector<double> re(kGridPoints), im(kGridPoints);
    FirKernel(h.data(), n, g, re.data(), im.data());
    for (int q = 0; q < kGridPoints; ++q) {
        if (phase) {
            double p = std::atan2(im[q], re[q]) * kPhaseUnitsPerRadian;
            // atan2 can return exactly -π. Mapping -18 to +18 keeps the result in (-18, 18], as
            // WrapPhase does.
            if (p <= -18.0) p += 36.0;
            out[q] = SafePhase(p);
        } else {
            // 10/ln 10 x ln |H|^2 equals 20 log10 |H|. A zero response gives -inf, which SafeDb
            // clamps to the floor.
            out[q] = SafeDb(kTenOverLn10 * std::log(re[q] * re[q] + im[q] * im[q]));
        }
    }
}

namespace {

template <typename Section>
void FirResponseOf(Section& s, std::span<const double> taps)
{
    // A negative FirTaps counts as 0. The count never exceeds the taps given.
    const std::size_t n = std::min<std::size_t>(std::max(s.FirTaps, 0), taps.size());
    WriteCurve(s, [&](std::span<double, kGridPoints> out) { EvaluateFir(taps.first(n), s.Phase != 0, out); });
}

template <typename Section>
void DesignedFirResponseOf(Section& s)
{
    std::vector<double> taps(kFirBufferSize, 0.0), window(kFirBufferSize, 0.0);
    auto t = std::span<double, kFirBufferSize>(taps.data(), kFirBufferSize);
    auto w = std::span<double, kFirBufferSize>(window.data(), kFirBufferSize);
    if (!DesignWindowedFirOf(s, t, w)) {
        // Nothing designed: draw a unit impulse (flat).
        std::fill(taps.begin(), taps.end(), 0.0);
        // On a failed design the first tap is set to 1 and all others to 0, giving a flat
        // magnitude and 0 phase.
        taps[0] = 1.0;
    }
    // Evaluates the first n taps, with n clamped the same way SetFirDesignSectionOf clamps
    // FirTaps.
    const int n = std::clamp(s.FirTaps, 1, kMaxDesignTaps);
    WriteCurve(s, [&](std::span<double, kGridPoints> out) {
        EvaluateFir(std::span<const double>(taps.data(), n), s.Phase != 0, out);
    });
}

template <typename Section>
void SetFirDesignSectionOf(Section& s, int firType, int window, double lowHz, double highHz, int taps)
{
    s.FirType = std::clamp(firType, 0, 3);
    s.FirWindow = std::clamp(window, 0, 10);
    s.FirLowHz = lowHz;
    s.FirHighHz = highHz;
    s.FirTaps = std::clamp(taps, 1, kMaxDesignTaps);
    DesignedFirResponseOf(s);
}

template <typename Section>
void LoadFirTapsOf(Section& s, std::span<const float> taps, int count)
{
    // The count is cut to the taps given and to kMaxLoadedTaps. FirTaps records the count actually
    // used, and a negative count becomes 0.
    const int n = std::clamp(count, 0, static_cast<int>(std::min<std::size_t>(taps.size(), kMaxLoadedTaps)));
    s.FirTaps = n;
    // The float taps are widened to double for the evaluation.
    std::vector<double> h(taps.begin(), taps.begin() + n);
    WriteCurve(s, [&](std::span<double, kGridPoints> out) { EvaluateFir(h, s.Phase != 0, out); });
}

} // namespace

bool DesignWindowedFir(const ResponseSection& s, std::span<double, kFirBufferSize> taps,
                       std::span<double, kFirBufferSize> window)
{
    return DesignWindowedFirOf(s, taps, window);
}

bool DesignWindowedFir(const PlotSection& s, std::span<double, kFirBufferSize> taps,
                       std::span<double, kFirBufferSize> window)
{
    return DesignWindowedFirOf(s, taps, window);
}

void FirResponse(ResponseSection& s, std::span<const double> taps) { FirResponseOf(s, taps); }
void FirResponse(PlotSection& s, std::span<const double> taps) { FirResponseOf(s, taps); }
void DesignedFirResponse(ResponseSection& s) { DesignedFirResponseOf(s); }
void DesignedFirResponse(PlotSection& s) { DesignedFirResponseOf(s); }

void SetFirDesignSection(ResponseSection& s, int firType, int window, double lowHz, double highHz, int taps)
{
    SetFirDesignSectionOf(s, firType, window, lowHz, highHz, taps);
}

void SetFirDesignSection(PlotSection& s, int firType, int window, double lowHz, double highHz, int taps)
{
    SetFirDesignSectionOf(s, firType, window, lowHz, highHz, taps);
}

void LoadFirTaps(ResponseSection& s, std::span<const float> taps, int count) { LoadFirTapsOf(s, taps, count); }
void LoadFirTaps(PlotSection& s, std::span<const float> taps, int count) { LoadFirTapsOf(s, taps, count); }

void UseBaselineKernels(bool baseline)
{
    gBaselineKernels = baseline;
}

void AccumulateCurve(std::span<double, kGridPoints> sum, std::span<const double, kGridPoints> curve)
{
    // Two doubles per step. kGridPoints is a multiple of 2, which the kernels' static_assert also
    // requires.
    for (int q = 0; q < kGridPoints; q += 2) {
        V2d a, b;
        __builtin_memcpy(&a, &sum[q], sizeof a);
        __builtin_memcpy(&b, &curve[q], sizeof b);
        a += b;
        __builtin_memcpy(&sum[q], &a, sizeof a);
    }
}

void AccumulateCurve(std::span<double, kGridPoints> sum, std::span<const float, kGridPoints> curve)
{
    // Each float is widened and added one at a time.
    for (int q = 0; q < kGridPoints; ++q) sum[q] += curve[q];
}
