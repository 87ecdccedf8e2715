/*
 * Turns one channel's settings into plot sections. PEQ bands map directly to biquad sections. A
 * crossover slope code is expanded into up to five cascaded scratch sections, and their summed
 * response is copied into one destination section. FIR sections either load taps or evaluate a
 * design. Sections the current view hides are parked flat at 32 kHz. Each Compute function ends by
 * redrawing the channel's sum, while CalcCutCurve leaves that to its caller.
 */
#include "response/ChannelCurves.h"

#include <algorithm>

#include "device/Encodings.h"

const std::array<std::array<float, 5>, 8> ButterworthTable = {{
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.4142f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.7654f, 1.8478f, 0.0f, 0.0f},
    {1.0f, 0.618f, 1.618f, 0.0f, 0.0f},
    {0.0f, 0.5176f, 1.4142f, 1.9319f, 0.0f},
    {1.0f, 0.445f, 1.247f, 1.8019f, 0.0f},
    {0.0f, 0.3902f, 1.1111f, 1.6629f, 1.9616f},
}};

const std::array<std::array<BesselPair, 5>, 8> BesselTable = {{
    {{{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
    {{{0.0f, 0.0f}, {1.3617f, 0.618f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
    {{{0.756f, 0.0f}, {0.9996f, 0.4772f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
    {{{0.0f, 0.0f}, {1.3397f, 0.4889f}, {0.7743f, 0.389f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
    {{{0.6656f, 0.0f}, {1.1402f, 0.4128f}, {0.6216f, 0.3245f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
    {{{0.0f, 0.0f}, {1.2217f, 0.3887f}, {0.9686f, 0.3505f}, {0.5131f, 0.2756f}, {0.0f, 0.0f}}},
    {{{0.5937f, 0.0f}, {1.0944f, 0.3395f}, {0.8304f, 0.3011f}, {0.4332f, 0.2381f}, {0.0f, 0.0f}}},
    {{{0.0f, 0.0f}, {1.1112f, 0.3162f}, {0.9754f, 0.2979f}, {0.7202f, 0.2621f}, {0.3728f, 0.2087f}}},
}};

void ParkSection(PlotSection& section)
{
    SetCutSection(section, 0.0, 32000.0, 0.05, fkFlat, 0.0f, 0.0f);
}

namespace {

struct CutKinds {
    int firstOrder, butterworth, bessel;
};

} // namespace

void CalcCutCurve(Plot& plot, bool highPass, int slope, double freqHz, int base)
{
    // Limiting base to kPlotSections - 8 keeps the last scratch section, base + 7, inside the
    // plot.
    base = std::clamp(base, 0, kPlotSections - 8);
    const int destIndex = highPass ? base : base + 1;
    const int scratch = base + 3;
    // The scratch sections are reset before the slope is checked, so an invalid code still leaves
    // them flat. Each row also starts from five flat sections, so any slot a row does not set
    // stays flat in the cascade.
    for (int i = 0; i < 5; ++i) SetCutSection(plot.Section(scratch + i), 0.0, 1000.0, kCutQ, fkFlat, 0.0f, 0.0f);
    if (slope < 0 || slope >= kCutSlopeCount) return;

    const CutKinds kinds = highPass ? CutKinds{fkHighPass1Beta, fkHighPass2Butterworth, fkHighPass2Bessel}
                                    : CutKinds{fkLowPass1Beta, fkLowPass2Butterworth, fkLowPass2Bessel};
    PlotSection& dest = plot.Section(destIndex);
    const int row = CutSlopeRows[slope];
    // Rows 0 and 1 are written straight into the destination. The scratch sections are neither
    // used nor summed for them.
    if (row == 0) {
        SetCutSection(dest, 0.0, freqHz, kCutQ, fkFlat, 0.0f, 0.0f);
    } else if (row == 1) {
        SetCutSection(dest, 0.0, freqHz, kCutQ, kinds.firstOrder, 1.0f, 0.0f);
    } else {
        // The destination reports the parameters of the last section set. If a row sets none, they
        // stay flat with zero Beta and Alpha.
        int lastKind = fkFlat;
        float lastBeta = 0.0f, lastAlpha = 0.0f;
        auto set = [&](int index, int kind, float beta, float alpha) {
            SetCutSection(plot.Section(scratch + index), 0.0, freqHz, kCutQ, kind, beta, alpha);
            lastKind = kind;
            lastBeta = beta;
            lastAlpha = alpha;
        };
        // A nonzero first entry adds a first-order section in scratch 0, and each nonzero damping
        // value adds a second-order section at its own index. Example: row 3 gives a first-order
        // Beta of 1.0 in scratch 0 and a second-order value of 1.0 in scratch 1.
        if (row <= 8) {
            const auto& t = ButterworthTable[row - 1];
            if (t[0] != 0.0f) set(0, kinds.firstOrder, t[0], 0.0f);
            for (int i = 1; i < 5; ++i)
                if (t[i] != 0.0f) set(i, kinds.butterworth, t[i], 0.0f);
        } else if (row <= 16) {
            // The Bessel rows use the same slot layout, except that the second-order sections also
            // carry Alpha.
            const auto& t = BesselTable[row - 9];
            if (t[0].beta != 0.0f) set(0, kinds.firstOrder, t[0].beta, 0.0f);
            for (int i = 1; i < 5; ++i)
                if (t[i].beta != 0.0f) set(i, kinds.bessel, t[i].beta, t[i].alpha);
        } else {
            // Linkwitz-Riley: a Butterworth filter of half the order, twice;
            // sections 34 and 35 get its first section, 36 and 37 its second.
            struct Part { int kind; float beta; };
            // Second defaults to flat, so rows 17 and 18, whose half-order filter has one section,
            // fill only scratch 0 and 1.
            Part first{}, second{fkFlat, 0.0f};
            switch (row) {
            case 17: first = {kinds.firstOrder, ButterworthTable[0][0]}; break;
            case 18: first = {kinds.butterworth, ButterworthTable[1][1]}; break;
            case 19:
                first = {kinds.firstOrder, ButterworthTable[2][0]};
                second = {kinds.butterworth, ButterworthTable[2][1]};
                break;
            // This branch takes row 20 and any row above 19.
            default:
                first = {kinds.butterworth, ButterworthTable[3][2]};
                second = {kinds.butterworth, ButterworthTable[3][1]};
                break;
            }
            // Each half-order section is set twice, at scratch i and 2 + i, which squares the
            // half-order response. Row 19 puts first-order sections in slots 0 and 1 and
            // second-order sections in slots 2 and 3.
            for (int i = 0; i < 2; ++i) {
                set(i, first.kind, first.beta, 0.0f);
                if (second.kind != fkFlat) set(2 + i, second.kind, second.beta, 0.0f);
            }
        }
        // The destination carries the last section's parameters for its
        // read-out, and the cascade's curve.
        dest.GainDb = 0.0;
        dest.FreqHz = freqHz;
        dest.Q = kCutQ;
        dest.FilterKind = lastKind;
        dest.Beta = lastBeta;
        dest.Alpha = lastAlpha;
        // The response is summed over all five scratch sections. Phase is wrapped only after
        // summing, since summed phases can leave the wrapped range.
        std::array<double, kGridPoints> cascade{};
        for (int i = 0; i < 5; ++i) AccumulateCurve(cascade, plot.Section(scratch + i).Response);
        if (dest.Phase)
            for (double& v : cascade) v = WrapPhase(v);
        std::transform(cascade.begin(), cascade.end(), dest.Response.begin(),
                       [](double v) { return static_cast<float>(v); });
    }
    // This is reached only for valid slope codes, including row 0. The block sits on the 0 dB
    // line.
    plot.PlaceBlock(destIndex, 0.0f, highPass ? 3 : 2);
}

void ComputeEqSections(Plot& plot, int channel, std::span<const PeqBandValues> bands, bool firView)
{
    // Only the first 14 band rows are used. With fewer rows, the higher sections are left
    // untouched.
    const int n = static_cast<int>(std::min<std::size_t>(bands.size(), 14));
    for (int r = 0; r < n; ++r) {
        PlotSection& s = plot.Section(r);
        const PeqBandValues& b = bands[r];
        if (firView) {
            ParkSection(s);
            plot.PlaceBlock(r, 0.0f, 1);
            continue;
        }
        // A bypassed band keeps its frequency and Q but turns flat, while its block is still
        // placed at the band's gain.
        if (b.bypass)
            SetBiquadSection(s, 0.0, b.freqHz, b.q, fkFlat);
        else
            SetBiquadSection(s, b.gainDb, b.freqHz, b.q, PeqKindOf(b.peqType));
        plot.PlaceBlock(r, static_cast<float>(b.gainDb), 1);
    }
    plot.DrawSum(channel);
}

void ComputeCutSection(Plot& plot, int channel, bool highPass, bool firView, int outputMode, int slope,
                       double freqHz)
{
    const int index = highPass ? kSectionLowCut : kSectionHighCut;
    // Mode 1 is FIR processing; in that mode the cut is parked rather than synthesized.
    if (firView || outputMode == 1) {
        ParkSection(plot.Section(index));
        plot.PlaceBlock(index, 0.0f, highPass ? 3 : 2);
    } else {
        CalcCutCurve(plot, highPass, slope, freqHz, kSectionLowCut);
    }
    plot.DrawSum(channel);
}

FirDesign FirDesignOf(const FirSettings& fir)
{
    FirDesign d;
    d.type = fir.type;
    d.window = fir.window;
    d.lowHz = IndexToFreq(fir.lowCut);
    d.highHz = IndexToFreq(fir.highCut);
    d.tapsIndex = fir.taps;
    return d;
}

void ComputeOutputFirSection(Plot& plot, int channel, int outputMode, bool eqView, const FirDesign& design,
                             std::span<const float> coeffs, int count)
{
    PlotSection& s = plot.Section(kSectionOutputFir);
    // For types above 3 the loaded coefficients are evaluated. Otherwise the design is evaluated
    // with length tapsIndex * 32 + 256, so index 2 gives 320 taps.
    if (outputMode != 0 && design.type != 0 && !eqView) {
        if (design.type > 3)
            LoadFirTaps(s, coeffs, count);
        else
            SetFirDesignSection(s, design.type, design.window, design.lowHz, design.highHz,
                                design.tapsIndex * 32 + 256);
    } else {
        ParkSection(s);
    }
    plot.DrawSum(channel);
}

void ComputeInputFirSection(Plot& plot, int channel, bool firBypassed, bool eqView,
                            std::span<const float> coeffs, int count)
{
    PlotSection& s = plot.Section(kSectionInputFir);
    // The coefficients are loaded only when the input's FIR is active outside the EQ view.
    if (firBypassed || eqView)
        ParkSection(s);
    else
        LoadFirTaps(s, coeffs, count);
    plot.DrawSum(channel);
}
