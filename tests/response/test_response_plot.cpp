// The plot wrapper against a recording stand-in of the plot control.
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlotTarget.h"
#include "response/Plot.h"

namespace {

// Drives Plot against a control that records each drawing call, so that tests can inspect the
// order of operations, indices, colours and values. Plot owns 48 sections; section 33 receives the
// sum of sections 0 to 32 when DrawSum runs, and the result is drawn in the colour of the clamped
// channel. Indices out of range are clamped to the last or first section rather than rejected. A
// Plot built with a null control still computes sums but draws nothing. SetPhaseMode only flags
// the sections, so a curve shows phase only after its setter runs again.
struct PlotTest : ::testing::Test {
    FakePlotTarget control;
    Plot plot{&control};

    void Fill(int index, double v)
    {
        plot.Section(index).Response.fill(v);
    }
};

TEST_F(PlotTest, NewPlotIsFlatAndDrawsNothing)
{
    EXPECT_TRUE(control.calls.empty());
    EXPECT_EQ(plot.SectionCount(), 48);
    EXPECT_FALSE(plot.PhaseMode());
    for (int i = 0; i < kPlotSections; ++i) {
        const auto& s = plot.Section(i);
        EXPECT_EQ(s.FilterKind, fkHighShelf);
        EXPECT_EQ(s.FreqHz, 1000.0);
        EXPECT_EQ(s.Q, 0.4);
        for (double v : s.Response) ASSERT_EQ(v, 0.0);
    }
    plot.DrawSum(2);
    ASSERT_EQ(control.ops(), std::vector<std::string>{"FFTDraw"});
    const PlotCall& c = control.calls[0];
    // The sum is drawn as section 33, using the channel colour and style 0.
    EXPECT_EQ(c.index, 33);
    // Colours keep red in the low byte, which is why 0x0000FF is red.
    EXPECT_EQ(c.colour, 0x0000FFu);   // Out1 red
    EXPECT_EQ(c.style, 0);
    ASSERT_EQ(c.values.size(), 4096u);
    for (double v : c.values) ASSERT_EQ(v, 0.0);
}

TEST_F(PlotTest, SumCoversSectionsZeroToThirtyTwoOnly)
{
    // Sections 33 and above hold 1000 so that any leak into the sum would show. Sections 0 to 32
    // hold 0.25, 0.5, and so on up to 8.25.
    for (int i = 0; i < kPlotSections; ++i) Fill(i, i >= 33 ? 1000.0 : 0.25 * (i + 1));
    plot.DrawSum(0);
    // Worked example: 0.25 * (1 + ... + 33) = 0.25 * 561 = 140.25.
    const double expected = 0.25 * 33 * 34 / 2;
    for (double v : plot.Section(33).Response) ASSERT_DOUBLE_EQ(v, expected);
    EXPECT_DOUBLE_EQ(control.last("FFTDraw")->values[4095], expected);
    EXPECT_EQ(control.last("FFTDraw")->colour, ChannelColors[0]);
}

TEST_F(PlotTest, PhaseSumIsWrappedIntoPlusMinusOneEighty)
{
    plot.SetPhaseMode(true);
    for (int i = 0; i < kPlotSections; ++i) EXPECT_EQ(plot.Section(i).Phase, 1);
    struct Case { double sum, drawn; } cases[] = {
        {20, -16}, {-40, -4}, {60, -12}, {100, -8}, {-100, 8}, {18, 18}, {-18, 18}, {5, 5}};
    for (const auto& c : cases) {
        for (int i = 0; i < 33; ++i) Fill(i, 0.0);
        // The total is split between two sections so that the wrap has to act on their sum.
        Fill(4, c.sum / 2);
        Fill(32, c.sum / 2);
        plot.DrawSum(1);
        EXPECT_NEAR(control.last("FFTDraw")->values[100], c.drawn, 1e-12) << c.sum;
    }
    // Magnitude sums are left as they are.
    plot.SetPhaseMode(false);
    Fill(4, 50);
    Fill(32, 50);
    plot.DrawSum(1);
    // In magnitude mode 50 + 50 stays 100 and is not wrapped.
    EXPECT_EQ(control.last("FFTDraw")->values[0], 100.0);
}

TEST_F(PlotTest, PlaceBlockUsesTheSectionsFrequencyAndReadOut)
{
    SetBiquadSection(plot.Section(3), -4.5, 1000.0, 2.0, fkLowShelf);
    plot.PlaceBlock(3, -4.5f, 1);
    ASSERT_EQ(control.ops(), (std::vector<std::string>{"DrawBlock", "SetBlockParameter"}));
    const PlotCall& b = control.calls[0];
    EXPECT_EQ(b.index, 3);
    EXPECT_DOUBLE_EQ(b.y, -4.5);
    // The block x is the unrounded grid position of 1000 Hz: 12288 / 4.3802, about 2805.35.
    EXPECT_NEAR(b.x, 4096 * 3 / std::log10(24000.0), 1e-9);
    EXPECT_EQ(b.colour, 0xFFFF00u);   // aqua
    EXPECT_FALSE(b.flag);
    EXPECT_EQ(b.style, 1);
    const PlotCall& p = control.calls[1];
    EXPECT_EQ(p.index, 3);
    EXPECT_EQ(p.freq, 1000.0);
    EXPECT_EQ(p.gain, -4.5);
    EXPECT_EQ(p.q, 2.0);
    EXPECT_EQ(p.kind, fkLowShelf);
}

TEST_F(PlotTest, BlockAndChannelColours)
{
    EXPECT_EQ(BlockColors[13], 0x800000u);   // navy
    // Block colours repeat every 14 sections, so 13, 27 and 41 share one colour, as do 0 and 14.
    EXPECT_EQ(BlockColors[27], BlockColors[13]);
    EXPECT_EQ(BlockColors[41], BlockColors[13]);
    EXPECT_EQ(BlockColors[14], BlockColors[0]);
    EXPECT_EQ(BlockColors[0], 0x0000FFu);
    EXPECT_EQ(BlockColors[6], 0xF0CAA6u);    // sky blue (166, 202, 240)
    const std::uint32_t channels[] = {0x800080, 0x008080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(ChannelColors[c], channels[c]) << c;
}

TEST_F(PlotTest, ShowAndHideSections)
{
    Fill(39, -2.0);
    plot.ShowSection(39, 0x123456);
    const PlotCall* c = control.last("FFTDraw");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->index, 39);
    EXPECT_EQ(c->colour, 0x123456u);
    EXPECT_EQ(c->values[7], -2.0);
    EXPECT_TRUE(plot.HideSection(39));
    // HideSection returns true only for a section that is currently shown. A second call, or a
    // call for a section never shown, returns false.
    EXPECT_FALSE(plot.HideSection(39));
    EXPECT_FALSE(plot.HideSection(33));
}

TEST_F(PlotTest, ShowSelectedDrawsReadOutAndFillOfTheSection)
{
    SetBiquadSection(plot.Section(0), 3.0, 250.0, 1.5, fkPeak);
    // Here the selection shows the read-out with kind 0, then the fill of section 0's curve, then
    // the display switch.
    plot.ShowSelected(0, -1, 3.0f, 1.5f, true);
    ASSERT_EQ(control.ops(), (std::vector<std::string>{"DrawParam", "DrawCurveFill", "SetCurveDisplay"}));
    const PlotCall& p = control.calls[0];
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.gain, 3.0);
    EXPECT_NEAR(p.x, LogFreqGrid::XOf(250.0), 1e-9);
    EXPECT_EQ(p.freq, 250.0f);
    EXPECT_NEAR(p.q, 1.5, 1e-7);
    EXPECT_EQ(p.colour, 65535u);
    EXPECT_EQ(control.calls[1].values, std::vector<double>(plot.Section(0).Response.begin(),
                                                          plot.Section(0).Response.end()));
    EXPECT_TRUE(control.calls[2].flag);

    control.calls.clear();
    // With 5 as the second argument only the display switch is sent, carrying the flag passed in.
    plot.ShowSelected(0, 5, 0, 0, false);
    ASSERT_EQ(control.ops(), std::vector<std::string>{"SetCurveDisplay"});
    EXPECT_FALSE(control.calls[0].flag);
}

TEST_F(PlotTest, OutOfRangeIndicesAreClamped)
{
    plot.PlaceBlock(200, 0, 1);
    // Index 200 is clamped to 47, and the colour follows the clamped index.
    EXPECT_EQ(control.calls[0].index, 47);
    EXPECT_EQ(control.calls[0].colour, BlockColors[47]);
    plot.ShowSection(-5, 1);
    EXPECT_EQ(control.last("FFTDraw")->index, 0);
    plot.DrawSum(99);
    // Channels above 7 read as channel 7, and channels below 0 read as channel 0.
    EXPECT_EQ(control.last("FFTDraw")->colour, ChannelColors[7]);
    plot.DrawSum(-1);
    EXPECT_EQ(control.last("FFTDraw")->colour, ChannelColors[0]);
    plot.ShowSelected(0, 480, 0, 1, true);
    EXPECT_EQ(control.calls.back().op, "SetCurveDisplay");
    EXPECT_EQ(&plot.Section(1000), &plot.Section(47));
}

TEST(PlotWithoutControl, ComputesAndDrawsNothing)
{
    // With a null control the sum is still stored in section 33, but nothing is drawn, and
    // HideSection reports false.
    Plot plot(nullptr);
    plot.Section(5).Response.fill(2.0);
    plot.DrawSum(0);
    EXPECT_EQ(plot.Section(33).Response[9], 2.0);
    plot.PlaceBlock(5, 0, 1);
    plot.ShowSection(5, 0);
    plot.ShowSelected(0, 5, 0, 1, true);
    EXPECT_FALSE(plot.HideSection(5));
}

TEST_F(PlotTest, PhaseModeAppliesToCurvesComputedAfterwards)
{
    SetBiquadSection(plot.Section(0), 0, 1000, std::sqrt(0.5), fkLowPass2);
    const double magnitude = plot.Section(0).Response[4000];
    plot.SetPhaseMode(true);
    // Switching the mode neither recomputes existing curves nor calls the control.
    EXPECT_EQ(plot.Section(0).Response[4000], magnitude);   // nothing recomputed
    EXPECT_TRUE(control.calls.empty());
    SetBiquadSection(plot.Section(0), 0, 1000, std::sqrt(0.5), fkLowPass2);
    // Point 4000 is near 18.9 kHz, where the low-pass phase lies between -150 and -180 degrees.
    EXPECT_LT(plot.Section(0).Response[4000], -15.0);
    EXPECT_GT(plot.Section(0).Response[4000], -18.0);
}

} // namespace
