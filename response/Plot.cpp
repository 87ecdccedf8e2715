/*
 * Keeps one plot's 48 curve sections on the heap and draws what a caller asks through an optional
 * PlotTarget. Every section starts as a copy of one flat high shelf. DrawSum adds sections 0..32
 * in double, optionally wraps the phase, rounds the result into float section 33 and draws it.
 * ShowSelected and KeepSelected both end in PassSelected, which chooses between the control's draw
 * and keep calls. SetPhaseMode only flags the sections; curves change when they are next computed.
 */
#include "response/Plot.h"

#include <algorithm>

namespace {

int ClampSection(int index)
{
    // Every index-taking method clamps, so an index outside 0..47 lands on section 0 or 47.
    return std::clamp(index, 0, kPlotSections - 1);
}

// What every section starts as: a flat high shelf at 1 kHz.
const PlotSection& StartSection()
{
    // Built once on first use. A gain of 0 dB makes the shelf flat in magnitude.
    static const PlotSection start = [] {
        PlotSection s;
        SetBiquadSection(s, 0.0, 1000.0, 0.4, fkHighShelf);
        return s;
    }();
    return start;
}

// A plot's curve widened for its control.
using DrawnCurve = std::array<double, kGridPoints>;

void Widen(const PlotSection& s, DrawnCurve& out)
{
    // Each float value is widened to double, since the control takes double curves.
    std::copy(s.Response.begin(), s.Response.end(), out.begin());
}

} // namespace

Plot::Plot(PlotTarget* control) : control_(control)
{
    // Each section gets its own copy, so editing one never changes another.
    for (auto& s : sections_) s = std::make_unique<PlotSection>(StartSection());
}

PlotSection& Plot::Section(int index)
{
    return *sections_[ClampSection(index)];
}

const PlotSection& Plot::Section(int index) const
{
    return *sections_[ClampSection(index)];
}

void Plot::PlaceBlock(int index, float y, int shape)
{
    if (!control_) return;
    index = ClampSection(index);
    const PlotSection& s = *sections_[index];
    control_->DrawBlock(y, LogFreqGrid::XOf(s.FreqHz), BlockColors[static_cast<std::size_t>(index)], index, false, shape);
    control_->SetBlockParameter(index, s.FreqHz, s.GainDb, s.Q, s.FilterKind);
}

void Plot::DrawSum(int channel)
{
    // The thread_local scratch buffer avoids allocating 4096 doubles on every sum.
    static thread_local DrawnCurve total;
    total.fill(0.0);
    // Stops before kSectionSum, so the sum itself and the scratch and overlay sections (34 and up)
    // are left out.
    for (int i = 0; i < kSectionSum; ++i) AccumulateCurve(total, sections_[i]->Response);
    if (phase_)
        for (double& v : total) v = WrapPhase(v);
    // The section holds the sum as floats, and the control draws what the
    // section holds.
    PlotSection& sum = *sections_[kSectionSum];
    // The revision is counted even without a control, since the section's contents change either
    // way.
    ++sumRevision_;
    for (std::size_t i = 0; i < total.size(); ++i) {
        sum.Response[i] = static_cast<float>(total[i]);
        // Reading the rounded float back means the drawn curve matches section 33 exactly.
        total[i] = sum.Response[i];
    }
    if (!control_) return;
    // An out-of-range channel takes the first or last channel colour.
    const auto colour = ChannelColors[static_cast<std::size_t>(std::clamp(channel, 0, kPlotChannels - 1))];
    control_->FFTDraw(total.data(), kGridPoints, kSectionSum, colour, kPlotStyleLine);
}

void Plot::ShowSection(int index, std::uint32_t colour)
{
    if (!control_) return;
    index = ClampSection(index);
    static thread_local DrawnCurve curve;
    Widen(*sections_[index], curve);
    control_->FFTDraw(curve.data(), kGridPoints, index, colour, kPlotStyleLine);
}

bool Plot::HideSection(int plotNumber)
{
    return control_ && control_->RemovePlot(plotNumber);
}

void Plot::ShowSelected(int peqType, int index, float gainDb, float q, bool show)
{
    if (!control_) return;
    // Hiding only switches the display off; the kept read-out and fill stay with the control.
    if (!show) {
        control_->SetCurveDisplay(false);
        return;
    }
    PassSelected(peqType, index, gainDb, q, true);
}

void Plot::KeepSelected(int peqType, int index, float gainDb, float q)
{
    if (!control_) return;
    PassSelected(peqType, index, gainDb, q, false);
}

void Plot::PassSelected(int peqType, int index, float gainDb, float q, bool draw)
{
    // Index -1 clamps to section 0, as the header states.
    const PlotSection& s = *sections_[ClampSection(index)];
    const double x = LogFreqGrid::XOf(s.FreqHz);
    if (draw)
        control_->DrawParam(peqType, gainDb, x, static_cast<float>(s.FreqHz), q, kSelectedReadoutColour);
    else
        control_->KeepParam(peqType, gainDb, x, static_cast<float>(s.FreqHz), q, kSelectedReadoutColour);
    static thread_local DrawnCurve curve;
    Widen(s, curve);
    if (draw)
        control_->DrawCurveFill(peqType, curve.data(), kGridPoints);
    else
        control_->KeepCurveFill(peqType, curve.data(), kGridPoints);
    control_->SetCurveDisplay(true);
}

void Plot::SetPhaseMode(bool phase)
{
    phase_ = phase ? 1 : 0;
    // Existing curves are not recomputed here; callers must recompute the sections they want
    // redrawn.
    for (auto& s : sections_) s->Phase = phase_;
}
