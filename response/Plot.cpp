#include "response/Plot.h"

#include <algorithm>

namespace {

int ClampSection(int index)
{
    return std::clamp(index, 0, kPlotSections - 1);
}

} // namespace

Plot::Plot(PlotTarget* control) : control_(control)
{
    for (auto& s : sections_) {
        s = std::make_unique<ResponseSection>();
        SetBiquadSection(*s, 0.0, 1000.0, 0.4, fkHighShelf);
    }
}

ResponseSection& Plot::Section(int index)
{
    return *sections_[ClampSection(index)];
}

const ResponseSection& Plot::Section(int index) const
{
    return *sections_[ClampSection(index)];
}

void Plot::PlaceBlock(int index, float y, int shape)
{
    if (!control_) return;
    index = ClampSection(index);
    const ResponseSection& s = *sections_[index];
    control_->DrawBlock(y, LogFreqGrid::XOf(s.FreqHz), BlockColors[static_cast<std::size_t>(index)], index, false, shape);
    control_->SetBlockParameter(index, s.FreqHz, s.GainDb, s.Q, s.FilterKind);
}

void Plot::DrawSum(int channel)
{
    ResponseSection& sum = *sections_[kSectionSum];
    sum.Response.fill(0.0);
    for (int i = 0; i < kSectionSum; ++i) AccumulateCurve(sum.Response, sections_[i]->Response);
    if (phase_)
        for (double& v : sum.Response) v = WrapPhase(v);
    if (!control_) return;
    const auto colour = ChannelColors[static_cast<std::size_t>(std::clamp(channel, 0, kPlotChannels - 1))];
    control_->FFTDraw(sum.Response.data(), kGridPoints, kSectionSum, colour, kPlotStyleLine);
}

void Plot::ShowSection(int index, std::uint32_t colour)
{
    if (!control_) return;
    index = ClampSection(index);
    control_->FFTDraw(sections_[index]->Response.data(), kGridPoints, index, colour, kPlotStyleLine);
}

bool Plot::HideSection(int plotNumber)
{
    return control_ && control_->RemovePlot(plotNumber);
}

void Plot::ShowSelected(int peqType, int index, float gainDb, float q, bool show)
{
    if (!control_) return;
    if (!show) {
        control_->SetCurveDisplay(false);
        return;
    }
    const ResponseSection& s = *sections_[ClampSection(index)];
    control_->DrawParam(peqType, gainDb, LogFreqGrid::XOf(s.FreqHz), static_cast<float>(s.FreqHz), q,
                        kSelectedReadoutColour);
    control_->DrawCurveFill(peqType, s.Response.data(), kGridPoints);
    control_->SetCurveDisplay(true);
}

void Plot::SetPhaseMode(bool phase)
{
    phase_ = phase ? 1 : 0;
    for (auto& s : sections_) s->Phase = phase_;
}
