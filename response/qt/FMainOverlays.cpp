// Curve views (EQ+FIR / FIR / EQ, magnitude or phase) and the overlays of
// other channels' curves on the channel plots and on the two Gain plots.
// Copies are taken lazily: a changed curve flags its channel in the masks of
// every plot of its kind (FOverlayDirty), and a plot copies a flagged
// channel's curve the next time its overlays are refreshed.
//
// A copy is always in the mode of the plot it is drawn on (the Gain plots
// are magnitude plots), whatever mode the other channel's own plot shows:
// a magnitude drawn on a phase axis, or a phase on a dB axis, would read as
// a level or an angle the channel does not have. A channel plot in the same
// mode hands its own summed curve over; for the other mode the channel's
// curve is computed once per change of its plot's sum and kept.
#include <QGroupBox>
#include <QRadioButton>

#include "response/Plot.h"
#include "response/qt/PeqControls.h"

using namespace pequi;
namespace overlays {}
using namespace overlays;

namespace overlays {

// The section of plot `plotChannel` that holds the copy of channel c's curve:
// 39 + the channel's index within its kind.
int OverlaySection(int c) { return kSectionOverlay + (c < 2 ? c : c - 2); }

void CopyCurve(TfmMain* m, Plot& to, int section, int c) {
  const std::span<const float> curve = m->ChannelCurve(c, to.PhaseMode());
  auto& out = to.Section(section).Response;
  if (curve.size() == out.size()) std::copy(curve.begin(), curve.end(), out.begin());
}

// Bits of the channels of a plot's kind.
std::uint32_t KindBits(int channel) { return channel < 2 ? 0x03u : 0xFCu; }

// The plot an overlay button belongs to: 0..7 a channel plot, 8 and 9 the
// Gain plots; -1 when the name says none.
int PlotOfButton(const QObject* button) {
  const QString n = button->objectName();
  if (!n.startsWith(QLatin1String("vrbShow")) || n.size() < 9) return -1;
  const QString plot = n.mid(8);
  if (plot == QLatin1String("Gain")) return platform::tagOf(button) < 2 ? 8 : 9;
  for (int c = 0; c < 8; ++c)
    if (plot == Sfx(c)) return c;
  return -1;
}

}  // namespace overlays

void TfmMain::rbShowEqFirInAClick(QObject* sender) {
  auto* view = qobject_cast<QRadioButton*>(sender);
  if (!view) return;
  const int c = platform::tagOf(view);
  auto* mag = Sibling<QRadioButton>(this, "rbShowGain", c);
  auto* phase = Sibling<QRadioButton>(this, "rbShowPhase", c);
  if (!Sibling<QRadioButton>(this, "rbShowEqFir", c) || !Sibling<QRadioButton>(this, "rbShowFir", c) ||
      !Sibling<QRadioButton>(this, "rbShowEq", c) || !mag || !phase)
    return;
  // The chosen view is the checked radio button (drawn yellow by the
  // window's look); the curves follow in the Mag or Phase handler.
  if (mag->isChecked())
    rbShowGainInAClick(view);
  else
    rbShowPhaseInAClick(view);
}

namespace overlays {

void ShowMagnitudeOrPhase(TfmMain* m, QObject* sender, bool phase) {
  auto* button = qobject_cast<QRadioButton*>(sender);
  if (!button) return;
  const int c = platform::tagOf(button);
  if (c < 0 || c > 7 || !m->FPlots[c]) return;
  m->FPlots[c]->SetPhaseMode(phase);
  LMyFFTDrawHpLp6dB* control = PlotControl(m, c);
  TMyPEQType8* table = Table(m, c);
  auto* group = Sibling<QGroupBox>(m, "rzgFft", c);
  auto* other = Sibling<QRadioButton>(m, phase ? "rbShowGain" : "rbShowPhase", c);
  auto* firView = Sibling<QRadioButton>(m, "rbShowFir", c);
  if (!control || !table || !group || !other || !firView) return;
  // The selected band's read-out and fill go before any redraw of this
  // switch: what the plot holds of them is the band's curve in the mode
  // left, and every page drawn for the new sections and axis would carry
  // that fill, under the new one drawn below. The FIR view shows the FIR
  // curve and the sum alone: its bands are parked, and the read-out and
  // fill stay off.
  const int b = table->GetNowIndex();
  const bool bandShown = b >= 0 && b < std::min(table->GetChannelNumber(), BandCount(c));
  m->FPlots[c]->ShowSelected(0, b, 0.0f, 0.0f, false);
  m->RefreshFirSection(control);
  if (c >= 2) {
    m->RefreshLowCutSection(control);
    m->RefreshHighCutSection(control);
  }
  m->RefreshEqSections(control);
  control->SetNumHorzGrid(phase ? 7 : 11);
  control->SetYLabel(phase ? QString() : QStringLiteral("dB"));
  control->SetYLabelScale(phase ? 10.0 : 1.0);
  control->SetYMax(18.0);
  control->SetYMin(-18.0);
  // The selected band's read-out and fill again (none while no band is
  // selected, nor in the FIR view).
  if (bandShown && !firView->isChecked())
    m->FPlots[c]->ShowSelected(table->GetTypeValue(b), b, static_cast<float>(table->GetGainValue(b)),
                               static_cast<float>(table->GetQValue(b)), true);
  control->UpdateCurvePage();
  group->update();
  m->FlagCurveChanged(c);
  // Every copy this plot holds is of the mode it has left: all are taken
  // again, so an overlay turned on later is on this plot's axis too.
  m->FOverlayDirty[c] |= KindBits(c);
  m->RefreshChannelOverlays(c);
}

}  // namespace overlays

void TfmMain::flagCurveChanged(int channel) {
  if (channel < 0 || channel > 7) return;
  const std::uint32_t bit = 1u << channel;
  if (channel < 2) {
    FOverlayDirty[0] |= bit;
    FOverlayDirty[1] |= bit;
    FOverlayDirty[8] |= bit;
  } else {
    for (int p = 2; p < 8; ++p) FOverlayDirty[p] |= bit;
    FOverlayDirty[9] |= bit;
  }
}

void TfmMain::rbShowGainInAClick(QObject* sender) { ShowMagnitudeOrPhase(this, sender, false); }

void TfmMain::rbShowPhaseInAClick(QObject* sender) { ShowMagnitudeOrPhase(this, sender, true); }

// The other mode's curve of one channel, kept until its plot draws a new sum.
struct OtherModeCurves {
  struct Entry {
    bool valid = false;
    bool phase = false;
    std::uint32_t revision = 0;
    std::array<float, kGridPoints> curve{};
  };
  std::array<Entry, kPlotChannels> entries;
};

std::span<const float> TfmMain::ChannelCurve(int c, bool phase) {
  if (c < 0 || c >= kPlotChannels || !FPlots[c]) return {};
  const Plot& own = *FPlots[c];
  if (own.PhaseMode() == phase) return own.Section(kSectionSum).Response;
  if (!FOtherModeCurves) FOtherModeCurves = std::make_shared<OtherModeCurves>();
  OtherModeCurves::Entry& e = FOtherModeCurves->entries[static_cast<std::size_t>(c)];
  if (!e.valid || e.phase != phase || e.revision != own.SumRevision()) {
    // The channel's sections afresh on a plot without a control, as its own
    // plot computes them.
    Plot other(nullptr);
    other.SetPhaseMode(phase);
    ComputeChannelCurve(other, c);
    e.curve = other.Section(kSectionSum).Response;
    e.valid = true;
    e.phase = phase;
    e.revision = own.SumRevision();
  }
  return e.curve;
}

void TfmMain::RefreshChannelOverlays(int channel) {
  // Only the eight channel plots have overlays.
  if (channel < 0 || channel > 7 || !FPlots[channel]) return;
  Plot& plot = *FPlots[channel];
  const int first = channel < 2 ? 0 : 2, last = channel < 2 ? 1 : 7;
  for (int c = first; c <= last; ++c) {
    if (c == channel) continue;
    auto* button = Find<platform::LedButton>("vrbShow" + platform::channelMark(c) + Sfx(channel));
    if (!button) return;
    const std::uint32_t bit = 1u << c;
    if (!(FOverlayDirty[channel] & bit) || !FPlots[c]) continue;
    FOverlayDirty[channel] &= ~bit;
    CopyCurve(this, plot, OverlaySection(c), c);
    if (button->isActive()) plot.ShowSection(OverlaySection(c), ChannelColors[static_cast<std::size_t>(c)]);
  }
  if (auto* control = PlotControl(this, channel)) control->UpdateCurvePage();
}

void TfmMain::RefreshGainOverlays() {
  Plot* in = FPlots[8];
  Plot* out = FPlots[9];
  if (!in || !out) return;
  for (int c = 0; c < 8; ++c)
    if (FPlots[c]) CopyCurve(this, c < 2 ? *in : *out, c, c);
  for (int c = 0; c < 8; ++c) {
    auto* button = Find<platform::LedButton>("vrbShow" + platform::channelMark(c) + "Gain");
    if (!button) return;
    std::uint32_t& mask = FOverlayDirty[c < 2 ? 8 : 9];
    const std::uint32_t bit = 1u << c;
    if (button->isActive() && (mask & bit)) {
      mask &= ~bit;
      (c < 2 ? in : out)->ShowSection(c, ChannelColors[static_cast<std::size_t>(c)]);
    }
  }
  for (const char* name : {"fftDrawGainIn", "fftDrawGainOut"})
    if (auto* control = Find<LMyFFTDrawHpLp6dB>(name)) control->UpdateCurvePage();
}

namespace overlays {

// An overlay button's click on plot `plot` (0..9): the copy taken last is
// shown or removed; no new copy is taken.
void OverlayClick(TfmMain* m, QObject* sender, int plotIndex) {
  auto* button = qobject_cast<platform::LedButton*>(sender);
  if (!button || plotIndex < 0 || plotIndex > 9 || !m->FPlots[plotIndex]) return;
  const int c = platform::tagOf(button);
  if (c < 0 || c > 7) return;
  m->FOverlayDirty[plotIndex] &= ~(1u << c);
  Plot& plot = *m->FPlots[plotIndex];
  const int section = plotIndex < 8 ? OverlaySection(c) : c;
  if (button->isActive())
    plot.ShowSection(section, ChannelColors[static_cast<std::size_t>(c)]);
  else
    plot.HideSection(section);
  if (auto* control = dynamic_cast<LMyFFTDrawHpLp6dB*>(plot.Control())) control->UpdateCurvePage();
}

}  // namespace overlays

void TfmMain::vrbShowBInAClick(QObject* sender) {
  const int plot = sender ? PlotOfButton(sender) : -1;
  if (plot >= 0 && plot < 8) OverlayClick(this, sender, plot);
}

void TfmMain::vrbShowAGainClick(QObject* sender) {
  const int plot = sender ? PlotOfButton(sender) : -1;
  if (plot >= 8) OverlayClick(this, sender, plot);
}
