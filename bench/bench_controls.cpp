// Repaint of a channel response plot as the main window sets it up: the
// channel's sum, five overlay curves of other channels, 16 band markers and
// the selected band's fill, composed into the control's off-screen surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "device/Constants.h"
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

}  // namespace
