// Repaint of a channel response plot as the main window sets it up: the
// channel's sum, five overlay curves of other channels, 16 band markers and
// the selected band's fill, composed into the control's off-screen surface;
// and one step of a band drag drawn through the channel's Plot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "device/Constants.h"
#include "response/ChannelCurves.h"
#include "tests/common/channel_plot_sample.h"

namespace {

using plotsample::PeakCurve;

void SetUpChannelPlot(LMyFFTDrawHpLp6dB& plot) {
    plotsample::SetUpChannelPlotScale(plot);
    plot.SetNumHorzGrid(11);
    const TColor overlayColours[5] = {colors::Olive, colors::Red, colors::Lime, colors::Yellow, colors::Blue};
    for (int c = 0; c < 5; ++c) {
        auto y = PeakCurve(1500 + 400 * c, -4.0 + c, 120);
        plot.FFTDraw(y.data(), 4096, 40 + c, overlayColours[c], Line);
    }
    auto sum = PeakCurve(2805, 6.0, 150);
    plot.FFTDraw(sum.data(), 4096, 33, ChannelColors[0], Line);
    for (int b = 0; b < 16; ++b) {
        const double x = 1100 + b * 180;
        plot.DrawBlock(b % 2 ? 3.0 : -3.0, x, colors::Yellow, b, false, 1);
        plot.SetBlockParameter(b, 1000.0, b % 2 ? 3.0 : -3.0, 1.0, 1);
    }
    plot.SetParameterDisplay(true);
    plot.DrawParam(0, 6.0, 2805, 1000.0f, 1.0, colors::Yellow);
    auto band = PeakCurve(2805, 6.0, 150);
    plot.DrawCurveFill(0, band.data(), 4096);
    plot.SetCurveDisplay(true);
}

void BM_ChannelPlotRepaint(benchmark::State& state) {
    LMyFFTDrawHpLp6dB plot;
    SetUpChannelPlot(plot);
    plot.Paint();
    for (auto _ : state) {
        plot.Paint();
        benchmark::DoNotOptimize(plot.Surface().constBits());
    }
}
BENCHMARK(BM_ChannelPlotRepaint)->Unit(benchmark::kMillisecond);

// The editing path: overlays redrawn and the plot page copied.
void BM_ChannelPlotUpdateCurvePage(benchmark::State& state) {
    LMyFFTDrawHpLp6dB plot;
    SetUpChannelPlot(plot);
    plot.Paint();
    for (auto _ : state) {
        plot.UpdateCurvePage();
        benchmark::DoNotOptimize(plot.Surface().constBits());
    }
}
BENCHMARK(BM_ChannelPlotUpdateCurvePage)->Unit(benchmark::kMillisecond);

// One step of a band drag as the window draws it: the dragged band's section
// recomputed, its block placed, the selected band's read-out and fill, the
// channel's sum redrawn and the plot page shown.
void BM_ChannelPlotDragStep(benchmark::State& state) {
    LMyFFTDrawHpLp6dB control;
    plotsample::SetUpChannelPlotScale(control);
    control.SetNumHorzGrid(11);
    control.SetParameterDisplay(true);
    Plot plot(&control);
    std::vector<PeqBandValues> bands(14);
    for (int i = 0; i < 14; ++i) bands[i] = {30.0 * std::pow(1.6, i), -6.0 + i, 1.0 + 0.2 * i, 0, false};
    ComputeEqSections(plot, 2, bands, false);
    control.Paint();
    int step = 0;
    for (auto _ : state) {
        const double hz = 800.0 + 10.0 * (step++ % 50);
        SetBiquadSection(plot.Section(5), 6.0, hz, 1.4, fkPeak);
        plot.PlaceBlock(5, 6.0f, 1);
        plot.ShowSelected(0, 5, 6.0f, 1.4f, true);
        plot.DrawSum(2);
        control.UpdateCurvePage();
        benchmark::DoNotOptimize(control.Surface().constBits());
    }
}
BENCHMARK(BM_ChannelPlotDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
