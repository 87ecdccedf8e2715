// Response curve computation: one section over the grid, a channel's 33
// sections and its full recompute, FIR responses. bench/compare_response.py
// runs this next to scipy.signal on the same sections and grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "response/ChannelCurves.h"

namespace {

class NullControl : public PlotTarget {
public:
    bool FFTDraw(const double* y, int, int, std::uint32_t, int) override
    {
        benchmark::DoNotOptimize(y[0]);
        return true;
    }
    bool RemovePlot(int) override { return true; }
    void DrawBlock(double, double, std::uint32_t, int, bool, int) override {}
    void SetBlockParameter(int, double, double, double, int) override {}
    void DrawParam(int, double, double, float, double, std::uint32_t) override {}
    void DrawCurveFill(int, const double*, int) override {}
    void SetCurveDisplay(bool) override {}
};

// The 33 sections of the comparison: 14 peaks, 14 shelves and passes, 5
// crossover sections (bench/compare_response.py builds the same ones).
struct SectionParams {
    int kind;
    double gain, hz, q;
};
std::vector<SectionParams> Sections33()
{
    std::vector<SectionParams> v;
    for (int i = 0; i < 14; ++i) v.push_back({fkPeak, -6.0 + i, 30.0 * std::pow(1.6, i), 1.0 + 0.2 * i});
    for (int i = 0; i < 14; ++i) v.push_back({i % 2 ? fkLowShelf : fkHighShelf, 3.0 - i, 50.0 * std::pow(1.5, i), 0.7});
    for (int i = 0; i < 5; ++i) v.push_back({i % 2 ? fkLowPass2 : fkHighPass2, 0.0, 100.0 * (i + 1), 0.71});
    return v;
}

void BM_OneSectionMagnitude(benchmark::State& state)
{
    ResponseSection s;
    for (auto _ : state) {
        SetBiquadSection(s, 6.0, 1000.0, 1.4, fkPeak);
        benchmark::DoNotOptimize(s.Response.data());
    }
}
BENCHMARK(BM_OneSectionMagnitude)->Unit(benchmark::kMicrosecond);

void BM_OneSectionPhase(benchmark::State& state)
{
    ResponseSection s;
    s.Phase = 1;
    for (auto _ : state) {
        SetBiquadSection(s, 6.0, 1000.0, 1.4, fkPeak);
        benchmark::DoNotOptimize(s.Response.data());
    }
}
BENCHMARK(BM_OneSectionPhase)->Unit(benchmark::kMicrosecond);

// 33 sections computed and summed into the channel's curve.
void BM_ChannelSum33(benchmark::State& state)
{
    NullControl control;
    Plot plot(&control);
    const auto params = Sections33();
    for (auto _ : state) {
        for (int i = 0; i < 33; ++i) SetBiquadSection(plot.Section(i), params[i].gain, params[i].hz, params[i].q, params[i].kind);
        plot.DrawSum(2);
    }
}
BENCHMARK(BM_ChannelSum33)->Unit(benchmark::kMicrosecond);

// A full output recompute without its FIR: 14 bands (more than an output
// has), both cuts at 48 dB/octave (each 5 scratch resets and 4 sections),
// with the sum redrawn after each refresh as the window does; magnitude (0)
// or phase (1).
void BM_ChannelFullRecompute(benchmark::State& state)
{
    NullControl control;
    Plot plot(&control);
    plot.SetPhaseMode(state.range(0) != 0);
    std::vector<PeqBandValues> bands(14);
    for (int i = 0; i < 14; ++i) bands[i] = {30.0 * std::pow(1.6, i), -6.0 + i, 1.0 + 0.2 * i, i % 9, false};
    for (auto _ : state) {
        ComputeEqSections(plot, 2, bands, false);
        ComputeCutSection(plot, 2, true, false, 0, 20, 80.0);
        ComputeCutSection(plot, 2, false, false, 0, 18, 8000.0);
    }
}
BENCHMARK(BM_ChannelFullRecompute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An overlay's curve in the other mode than its channel's plot shows: a
// plot without a control built, the same output computed into it in
// magnitude (0) or phase (1). The window pays it once per change of that
// channel's curve.
void BM_OtherModeCurve(benchmark::State& state)
{
    std::vector<PeqBandValues> bands(6);
    for (int i = 0; i < 6; ++i) bands[i] = {30.0 * std::pow(2.6, i), -6.0 + 2 * i, 1.0 + 0.2 * i, i % 9, false};
    for (auto _ : state) {
        Plot other(nullptr);
        other.SetPhaseMode(state.range(0) != 0);
        ComputeEqSections(other, 2, bands, false);
        ComputeCutSection(other, 2, true, false, 0, 20, 80.0);
        ComputeCutSection(other, 2, false, false, 0, 18, 8000.0);
        benchmark::DoNotOptimize(other.Section(kSectionSum).Response.data());
    }
}
BENCHMARK(BM_OtherModeCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Fir2048(benchmark::State& state)
{
    std::vector<float> taps(2048);
    for (int i = 0; i < 2048; ++i) taps[i] = static_cast<float>(std::sin(0.01 * i) * std::exp(-0.002 * i));
    ResponseSection s;
    s.Phase = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        LoadFirTaps(s, taps, 2048);
        benchmark::DoNotOptimize(s.Response.data());
    }
}
BENCHMARK(BM_Fir2048)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DesignedFir1024(benchmark::State& state)
{
    ResponseSection s;
    for (auto _ : state) {
        SetFirDesignSection(s, 3, 4, 200.0, 5000.0, 1024);
        benchmark::DoNotOptimize(s.Response.data());
    }
}
BENCHMARK(BM_DesignedFir1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
