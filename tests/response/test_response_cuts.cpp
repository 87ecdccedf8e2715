// The crossover synthesis over every slope code, and the channel curve
// refreshes, against a recording stand-in of the plot control.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FakePlotTarget.h"
#include "device/Encodings.h"
#include "response/ChannelCurves.h"

namespace {

// Tests drive the cut, EQ and FIR curve builders against a Plot wired to a FakePlotTarget that
// records every control call. For the crossover synthesis, each slope code's expected curve is
// rebuilt here by summing its prototype sections through SetCutSection. That sum is compared point
// by point with what CalcCutCurve leaves in section 31 (high-pass) or 32 (low-pass), within the
// float tolerance of Held. Other tests check the recorded DrawBlock, SetBlockParameter and FFTDraw
// calls, sections parked at 32000 Hz when a view or mode hides them, and FIR tap counts and
// levels. The fixture gives each test a fresh plot and call log, and loops clear the log before
// each run they inspect.
enum Proto { F, B, L };   // first order, Butterworth pair, Bessel pair
struct ProtoSection {
    Proto p;
    float beta, alpha;
};

// The sections each slope code builds, in the order they are set.
const std::vector<ProtoSection> kSlopeSections[21] = {
    {},
    {{F, 1.0f, 0}},
    {{F, 1.0f, 0}},
    {{B, 1.4142f, 0}},
    {{L, 1.3617f, 0.618f}},
    {{F, 1.0f, 0}, {F, 1.0f, 0}},
    {{F, 1.0f, 0}, {B, 1.0f, 0}},
    {{F, 0.756f, 0}, {L, 0.9996f, 0.4772f}},
    {{B, 0.7654f, 0}, {B, 1.8478f, 0}},
    {{L, 1.3397f, 0.4889f}, {L, 0.7743f, 0.389f}},
    {{B, 1.4142f, 0}, {B, 1.4142f, 0}},
    {{F, 1.0f, 0}, {B, 0.618f, 0}, {B, 1.618f, 0}},
    {{F, 0.6656f, 0}, {L, 1.1402f, 0.4128f}, {L, 0.6216f, 0.3245f}},
    {{B, 0.5176f, 0}, {B, 1.4142f, 0}, {B, 1.9319f, 0}},
    {{L, 1.2217f, 0.3887f}, {L, 0.9686f, 0.3505f}, {L, 0.5131f, 0.2756f}},
    {{F, 1.0f, 0}, {B, 1.0f, 0}, {F, 1.0f, 0}, {B, 1.0f, 0}},
    {{F, 1.0f, 0}, {B, 0.445f, 0}, {B, 1.247f, 0}, {B, 1.8019f, 0}},
    {{F, 0.5937f, 0}, {L, 1.0944f, 0.3395f}, {L, 0.8304f, 0.3011f}, {L, 0.4332f, 0.2381f}},
    {{B, 0.3902f, 0}, {B, 1.1111f, 0}, {B, 1.6629f, 0}, {B, 1.9616f, 0}},
    {{L, 1.1112f, 0.3162f}, {L, 0.9754f, 0.2979f}, {L, 0.7202f, 0.2621f}, {L, 0.3728f, 0.2087f}},
    {{B, 1.8478f, 0}, {B, 0.7654f, 0}, {B, 1.8478f, 0}, {B, 0.7654f, 0}},
};

// F maps to the first-order beta kinds and B to the Butterworth kinds; every other value, L
// included, falls to the Bessel kinds.
int KindOf(Proto p, bool hp)
{
    switch (p) {
    case F: return hp ? fkHighPass1Beta : fkLowPass1Beta;
    case B: return hp ? fkHighPass2Butterworth : fkLowPass2Butterworth;
    default: return hp ? fkHighPass2Bessel : fkLowPass2Bessel;
    }
}

// A plot keeps its curves as float: what it holds is within a few float
// steps of the double computation of each of its sections (sections of
// opposite signs cancel, their rounding does not), far below a pixel.
double Held(double v)
{
    // Absolute floor of 1e-4 plus four float epsilons of the magnitude; for v = -60 this gives
    // 1e-4 + 4 * 1.19e-7 * 60, about 1.29e-4.
    return 1e-4 + 4 * std::numeric_limits<float>::epsilon() * std::abs(v);
}

// The expected curve, from independently computed sections.
std::vector<double> Expected(int code, bool hp, double hz, bool phase)
{
    // The sum starts at zero, so code 0 with its empty row expects a flat curve.
    std::vector<double> sum(kGridPoints, 0.0);
    for (const ProtoSection& ps : kSlopeSections[code]) {
        // A fresh section per prototype keeps the previous section's response from leaking into
        // the sum.
        ResponseSection s;
        s.Phase = phase;
        // Gain 0 and Q 0.71 match the fields the destination is checked against; kind, beta and
        // alpha come from the table row.
        SetCutSection(s, 0, hz, 0.71, KindOf(ps.p, hp), ps.beta, ps.alpha);
        // Sections cascade, so their log responses add point by point.
        for (int q = 0; q < kGridPoints; ++q) sum[q] += s.Response[q];
    }
    return sum;
}

// control is declared first so it is constructed before plot, which is given its address.
struct CutTest : ::testing::Test {
    FakePlotTarget control;
    Plot plot{&control};
};

TEST_F(CutTest, EverySlopeCodeSumsItsPrototypeSections)
{
    // Both directions over all 21 codes, with a different cut frequency per direction.
    for (bool hp : {true, false})
        for (int code = 0; code < 21; ++code) {
            // Clearing makes ops() list only this run's calls.
            control.calls.clear();
            const double hz = hp ? 80.0 : 2500.0;
            CalcCutCurve(plot, hp, code, hz);
            const int dest = hp ? 31 : 32;
            const PlotSection& d = plot.Section(dest);
            const auto expected = Expected(code, hp, hz, false);
            for (int q = 0; q < kGridPoints; ++q)
                ASSERT_NEAR(d.Response[q], expected[q], Held(expected[q])) << "code " << code << " hp " << hp << " point " << q;
            // The destination carries the last section's parameters.
            const auto& list = kSlopeSections[code];
            // Code 0 has an empty row, so the destination is flat with zero beta and alpha.
            EXPECT_EQ(d.FilterKind, list.empty() ? fkFlat : KindOf(list.back().p, hp)) << code;
            EXPECT_EQ(d.Beta, list.empty() ? 0.0f : list.back().beta) << code;
            EXPECT_EQ(d.Alpha, list.empty() ? 0.0f : list.back().alpha) << code;
            EXPECT_EQ(d.FreqHz, hz);
            EXPECT_EQ(d.GainDb, 0.0);
            EXPECT_EQ(d.Q, 0.71);
            // Its block sits on the 0 dB line at the cut frequency.
            ASSERT_EQ(control.ops(), (std::vector<std::string>{"DrawBlock", "SetBlockParameter"})) << code;
            EXPECT_EQ(control.calls[0].index, dest);
            EXPECT_EQ(control.calls[0].y, 0.0);
            // The block's x is the log-frequency grid coordinate of the cut frequency.
            EXPECT_NEAR(control.calls[0].x, LogFreqGrid::XOf(hz), 1e-9);
            EXPECT_EQ(control.calls[0].style, hp ? 3 : 2);
            EXPECT_EQ(control.calls[1].kind, d.FilterKind);
            // The low-pass destination is left alone by the high-pass runs.
            if (hp) {
                // High-pass runs come first in the loop, so section 32 still holds its starting
                // kind here.
                EXPECT_EQ(plot.Section(32).FilterKind, fkHighShelf);
            }
        }
}

TEST_F(CutTest, BypassIsFlatAndBothSixDbSlopesAgree)
{
    // Code 0 gives a flat response but still stores the frequency.
    CalcCutCurve(plot, true, 0, 120.0);
    for (double v : plot.Section(31).Response) ASSERT_EQ(v, 0.0);
    EXPECT_EQ(plot.Section(31).FreqHz, 120.0);
    // Codes 1 and 2 share the row {F, 1.0}, so their curves must match to 1e-12.
    CalcCutCurve(plot, false, 1, 3000.0);
    const auto bw6 = plot.Section(32).Response;
    CalcCutCurve(plot, false, 2, 3000.0);
    for (int q = 0; q < kGridPoints; ++q) ASSERT_NEAR(plot.Section(32).Response[q], bw6[q], 1e-12);
}

TEST_F(CutTest, LinkwitzRileyAndButterworthValuesAtTheCutOff)
{
    const LogFreqGrid& g = LogFreqGrid::Get();
    // q0 is the grid index nearest 1000 Hz. Using that point's exact frequency puts the cut-off on
    // a grid point.
    const int q0 = static_cast<int>(std::lround(LogFreqGrid::XOf(1000.0)));
    const double hz = g.hz[q0];
    // A second-order section of damping d reads 1/d at its frequency; the
    // synthesis scales the damping by 1/(sqrt2 * 0.71).
    auto pair = [](float beta) { return -20.0 * std::log10(beta / (std::sqrt(2.0) * 0.71)); };
    // A first-order section reads 10 * log10(1/2), about -3.01 dB, at its corner.
    const double first = -10.0 * std::log10(2.0);
    // Each expected level is the sum of its sections' levels at the cut-off, following the table
    // rows.
    struct Case { int code; double db; } cases[] = {
        {3, pair(1.4142f)},
        {5, 2 * first},
        {10, 2 * pair(1.4142f)},
        {15, 2 * first + 2 * pair(1.0f)},
        {20, 2 * pair(1.8478f) + 2 * pair(0.7654f)},
    };
    for (bool hp : {true, false})
        for (const auto& c : cases) {
            CalcCutCurve(plot, hp, c.code, hz);
            EXPECT_NEAR(plot.Section(hp ? 31 : 32).Response[q0], c.db, Held(c.db)) << c.code;
        }
    EXPECT_NEAR(2 * pair(1.4142f), -5.95, 0.01);   // "LR -24": about -6 dB
}

TEST_F(CutTest, PhaseSumOfTheCascadeIsWrapped)
{
    // Phase mode must be set before computing, so each section produces phase instead of level.
    plot.SetPhaseMode(true);
    for (int code : {18, 19, 20}) {
        CalcCutCurve(plot, false, code, 500.0);
        const auto expected = Expected(code, false, 500.0, true);
        for (int q = 0; q < kGridPoints; ++q) {
            const double v = plot.Section(32).Response[q];
            // The result lies in (-18, 18] and differs from the plain sum only by a multiple of
            // 36.
            ASSERT_GT(v, -18.0);
            ASSERT_LE(v, 18.0);
            ASSERT_NEAR(std::remainder(v - expected[q], 36.0), 0.0, Held(expected[q]));
        }
    }
}

TEST_F(CutTest, UnknownSlopeCodeOnlyResetsTheScratchSections)
{
    // After a four-section run, section 37 holds a non-flat kind, which the loop below expects to
    // be reset.
    CalcCutCurve(plot, true, 18, 100.0);
    const auto before = plot.Section(31).Response;
    EXPECT_NE(plot.Section(37).FilterKind, fkFlat);
    // 21 is one past the table's end; -1 and 255 lie outside it on either side.
    for (int code : {21, -1, 255}) {
        control.calls.clear();
        CalcCutCurve(plot, true, code, 5000.0);
        EXPECT_TRUE(control.calls.empty());
        // The destination keeps the earlier curve and frequency, and sections 34 to 38 are reset
        // to flat.
        EXPECT_EQ(plot.Section(31).Response, before);
        EXPECT_EQ(plot.Section(31).FreqHz, 100.0);
        for (int i = 34; i <= 38; ++i) EXPECT_EQ(plot.Section(i).FilterKind, fkFlat);
    }
}

TEST_F(CutTest, EqSectionsFromBandRowsOrParkedInTheFirView)
{
    std::vector<PeqBandValues> bands(6);
    bands[0] = {100.0, 6.0, 1.0, 0, false};
    bands[1] = {2000.0, -3.0, 2.0, 6, true};   // bypassed HP -12dB
    bands[2] = {5000.0, 4.0, 0.7, 2, false};
    // Channel 3 selects the colour of the drawn sum. The six rows each get a block, while sections
    // beyond the rows stay untouched.
    ComputeEqSections(plot, 3, bands, false);
    EXPECT_EQ(plot.Section(0).FilterKind, fkPeak);
    // The bypassed row becomes flat but keeps its frequency.
    EXPECT_EQ(plot.Section(1).FilterKind, fkFlat);
    EXPECT_EQ(plot.Section(1).FreqHz, 2000.0);
    EXPECT_EQ(plot.Section(2).FilterKind, fkHighShelf);
    EXPECT_EQ(plot.Section(6).FilterKind, fkHighShelf);   // beyond the band count: untouched
    // Blocks at the band's gain, bypassed ones too; then the sum.
    int blocks = 0;
    for (const auto& c : control.calls)
        if (c.op == "DrawBlock") {
            // The call's index doubles as the row index, so each block sits at its own row's gain.
            EXPECT_EQ(c.y, bands[c.index].gainDb);
            EXPECT_EQ(c.style, 1);
            ++blocks;
        }
    EXPECT_EQ(blocks, 6);
    EXPECT_EQ(control.calls.back().op, "FFTDraw");
    EXPECT_EQ(control.calls.back().colour, ChannelColors[3]);
    // At grid point 1500, the drawn sum equals sections 0 and 2, so the flat sections add nothing.
    const int q = 1500;
    EXPECT_NEAR(control.calls.back().values[q],
                plot.Section(0).Response[q] + plot.Section(2).Response[q], 1e-12);

    control.calls.clear();
    // The FIR view parks every row at 32000 Hz, flat, with Q 0.05, and places its block at 0 dB
    // beyond x = 4096.
    ComputeEqSections(plot, 3, bands, true);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(plot.Section(r).FreqHz, 32000.0);
        EXPECT_EQ(plot.Section(r).FilterKind, fkFlat);
        EXPECT_EQ(plot.Section(r).Q, 0.05);
    }
    for (const auto& c : control.calls)
        if (c.op == "DrawBlock") {
            EXPECT_EQ(c.y, 0.0);
            EXPECT_GT(c.x, 4096.0);
        }
    for (double v : plot.Section(33).Response) ASSERT_EQ(v, 0.0);

    // More rows than PEQ sections: only the first 14 are used.
    std::vector<PeqBandValues> many(20, PeqBandValues{1000.0, 3.0, 1.0, 0, false});
    // Twenty identical peak rows fill sections 0 to 13, and section 14 keeps its previous kind.
    ComputeEqSections(plot, 0, many, false);
    EXPECT_EQ(plot.Section(13).FilterKind, fkPeak);
    EXPECT_EQ(plot.Section(14).FilterKind, fkHighShelf);
}

TEST_F(CutTest, CutSectionsAreParkedInTheFirViewAndInFirMode)
{
    // Code 10 is two Butterworth sections, so the destination takes the Butterworth high-pass
    // kind. Code 8 does the same for the low-pass.
    ComputeCutSection(plot, 2, true, false, 0, 10, 100.0);
    EXPECT_EQ(plot.Section(31).FilterKind, fkHighPass2Butterworth);
    ComputeCutSection(plot, 2, false, false, 2, 8, 8000.0);
    EXPECT_EQ(plot.Section(32).FilterKind, fkLowPass2Butterworth);
    // With a 100 Hz high-pass, section 33 at the lowest grid point lies below -60.
    EXPECT_LT(plot.Section(33).Response[0], -60.0);
    // Two ways of hiding: FIR view with mode 0, or mode 1 outside the FIR view.
    for (auto [firView, mode] : {std::pair{true, 0}, {false, 1}}) {
        ComputeCutSection(plot, 2, true, firView, mode, 10, 100.0);
        ComputeCutSection(plot, 2, false, firView, mode, 8, 8000.0);
        EXPECT_EQ(plot.Section(31).FreqHz, 32000.0);
        EXPECT_EQ(plot.Section(32).FreqHz, 32000.0);
        EXPECT_EQ(control.calls.back().op, "FFTDraw");
        for (double v : plot.Section(33).Response) ASSERT_EQ(v, 0.0);
    }
    // The parked blocks keep their shapes.
    int hpf = 0, lpf = 0;
    for (const auto& c : control.calls)
        if (c.op == "DrawBlock") (c.index == 31 ? hpf : lpf) += (c.style == (c.index == 31 ? 3 : 2));
    EXPECT_GT(hpf, 0);
    EXPECT_GT(lpf, 0);
}

TEST(FirDesignOf, StoredSettingsGiveTheDesign)
{
    // Type, window and taps index pass through unchanged; the two frequency fields are indices
    // converted by IndexToFreq.
    const FirDesign d = FirDesignOf(FirSettings{3, 7, 0, 300, 56});
    EXPECT_EQ(d.type, 3);
    EXPECT_EQ(d.window, 7);
    EXPECT_EQ(d.lowHz, IndexToFreq(0));
    EXPECT_EQ(d.highHz, IndexToFreq(300));
    EXPECT_EQ(d.tapsIndex, 56);
    // Index 170 converts to 1000 Hz.
    EXPECT_NEAR(FirDesignOf(FirSettings{1, 0, 170, 170, 0}).lowHz, 1000.0, 1e-9);
}

TEST_F(CutTest, FirSectionsOfOutputsAndInputs)
{
    // A lone 0.5 tap is a flat gain of 20 * log10(0.5), about -6.02 dB.
    std::vector<float> coeffs(2048, 0.0f);
    coeffs[0] = 0.5f;   // -6 dB
    FirDesign design{2, 3, 200.0, 20000.0, 8};
    // Only mode 1 outside the EQ view with a nonzero type, or mode 2, draws. Mode 0, the EQ view
    // or type 0 parks section 30.
    struct Case { int mode; bool eqView; int type; bool drawn; } cases[] = {
        {0, false, 2, false}, {1, true, 2, false}, {1, false, 0, false}, {1, false, 2, true}, {2, false, 2, true}};
    for (const auto& c : cases) {
        design.type = c.type;
        ComputeOutputFirSection(plot, 4, c.mode, c.eqView, design, coeffs, 2048);
        if (c.drawn) {
            // The taps count is tapsIndex * 32 + 256, here 8 * 32 + 256 = 512.
            EXPECT_EQ(plot.Section(30).FirTaps, 8 * 32 + 256);
            EXPECT_EQ(plot.Section(30).FirType, 2);
            EXPECT_EQ(plot.Section(30).FirWindow, 3);
            // The design's band starts at 200 Hz, so the lowest grid point lies well below -40.
            EXPECT_LT(plot.Section(30).Response[0], -40.0);
        } else {
            EXPECT_EQ(plot.Section(30).FreqHz, 32000.0);
            for (double v : plot.Section(30).Response) ASSERT_EQ(v, 0.0);
        }
        EXPECT_EQ(control.calls.back().op, "FFTDraw");
    }
    // Type 4: the loaded coefficients, whatever the design fields say; the
    // count is kept inside the coefficient array.
    design.type = 4;
    // A count of 100000 is limited to the 2048 coefficients given.
    ComputeOutputFirSection(plot, 4, 1, false, design, coeffs, 100000);
    EXPECT_EQ(plot.Section(30).FirTaps, 2048);
    EXPECT_NEAR(plot.Section(30).Response[1000], 20 * std::log10(0.5), Held(6.0));
    // A three-coefficient span gives three taps, even though 512 is passed.
    ComputeOutputFirSection(plot, 4, 1, false, design, std::span<const float>(coeffs).first(3), 512);
    EXPECT_EQ(plot.Section(30).FirTaps, 3);

    ComputeInputFirSection(plot, 0, false, false, coeffs, 64);
    EXPECT_EQ(plot.Section(31).FirTaps, 64);
    // At point 10, section 33 equals the output FIR (section 30) plus the input FIR's -6 dB.
    EXPECT_NEAR(plot.Section(33).Response[10], plot.Section(30).Response[10] + 20 * std::log10(0.5),
                Held(plot.Section(33).Response[10]));
    // The first flag parks section 31 at 32000 Hz.
    ComputeInputFirSection(plot, 0, true, false, coeffs, 64);
    EXPECT_EQ(plot.Section(31).FreqHz, 32000.0);
    ComputeInputFirSection(plot, 0, false, false, coeffs, 64);
    // The second flag leaves section 31 all zero, even right after a drawn run.
    ComputeInputFirSection(plot, 0, false, true, coeffs, 64);
    for (double v : plot.Section(31).Response) ASSERT_EQ(v, 0.0);
}

} // namespace
