// The channel plots' sections kept in line with the model and the channel's
// view: PEQ bands from the band table, the output crossovers from the
// output's filter settings, the FIR section from its design or its loaded
// coefficients. A section the view or the processing mode does not show is
// parked (flat, its block beyond the right end of the axis).
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "response/ChannelCurves.h"
#include "response/Plot.h"

namespace {
// A null button counts as unchecked.
bool checked(const QRadioButton* rb) { return rb && rb->isChecked(); }
}  // namespace

// The channel is read from the control's Tag property. A tag outside 0..7 returns null and leaves
// *channel untouched. The plot returned for a valid tag may still be null.
Plot* TfmMain::ChannelPlot(const LMyFFTDrawHpLp6dB* control, int* channel) const {
  if (!control) return nullptr;
  const int ch = control->property("Tag").toInt();
  if (ch < 0 || ch > 7) return nullptr;
  if (channel) *channel = ch;
  return FPlots[ch];
}

void TfmMain::CalcCutCurve(bool highPass, int slope, double freqHz, int base, int channel) {
  // Only the outputs (channels 2..7) have cut curves.
  if (channel < 2 || channel > 7 || !FPlots[channel]) return;
  ::CalcCutCurve(*FPlots[channel], highPass, slope, freqHz, base);
}

bool TfmMain::ComputeEqSectionsOf(Plot& plot, int ch) {
  const QString s = platform::channelSuffix(ch);
  auto* table = Find<TMyPEQType8>("peqPeq" + s);
  auto* firView = Find<QRadioButton>("rbShowFir" + s);
  if (!table || !firView) return false;
  // Inputs use up to 14 bands and outputs up to 6, capped further by the table's own count. For
  // example, a table of 10 on an output gives 6 rows. A negative count gives no rows.
  const int bands = std::min(table->GetChannelNumber(), ch < 2 ? 14 : 6);
  std::vector<PeqBandValues> rows(static_cast<std::size_t>(std::max(bands, 0)));
  for (int r = 0; r < bands; ++r) {
    PeqBandValues& b = rows[static_cast<std::size_t>(r)];
    b.freqHz = table->GetFreqValue(r);
    b.gainDb = table->GetGainValue(r);
    b.q = table->GetQValue(r);
    b.peqType = table->GetTypeValue(r);
    b.bypass = table->GetBypassValue(r);
  }
  // The FIR view's checked state decides whether the EQ sections are shown or parked.
  ComputeEqSections(plot, ch, rows, firView->isChecked());
  return true;
}

bool TfmMain::ComputeCutSectionOf(Plot& plot, int ch, bool highPass) {
  if (ch < 2 || ch > 7) return false;
  auto* firView = Find<QRadioButton>("rbShowFir" + platform::channelSuffix(ch));
  if (!firView) return false;
  const OutputFilterSettings st = FModel->GetOutputFilterSettings(ch);
  // The model stores cut frequencies as FreqIndex positions, which IndexToFreq turns into Hz for
  // the section.
  const int index = highPass ? st.hpFreq : st.lpFreq;
  const int slope = highPass ? st.hpSlope : st.lpSlope;
  ComputeCutSection(plot, ch, highPass, firView->isChecked(), st.mode, slope, IndexToFreq(index));
  return true;
}

bool TfmMain::ComputeFirSectionOf(Plot& plot, int ch) {
  if (ch < 0 || ch > 7) return false;
  const QString s = platform::channelSuffix(ch);
  auto* eqView = Find<QRadioButton>("rbShowEq" + s);
  if (!eqView) return false;
  // The count is clamped to 0..2048, while the span always covers the full 2048-coefficient row.
  const int count = std::clamp(FFirCount[ch], 0, 2048);
  const std::span<const float> coeffs(FFirCoeffs[ch], 2048);
  // Outputs build the section from the processing mode and the model's FIR design. Inputs build it
  // only from whether their FIR is bypassed.
  if (ch >= 2) {
    if (!Find<QWidget>("rzcMode" + s)) return false;
    const OutputFilterSettings st = FModel->GetOutputFilterSettings(ch);
    ComputeOutputFirSection(plot, ch, st.mode, checked(eqView), FirDesignOf(st.fir), coeffs, count);
  } else {
    ComputeInputFirSection(plot, ch, FModel->InputFirBypassed(ch), checked(eqView), coeffs, count);
  }
  return true;
}

void TfmMain::ComputeChannelCurve(Plot& plot, int ch) {
  if (!ComputeEqSectionsOf(plot, ch)) return;
  // Inputs have no cut sections. For an output, a failed cut section stops the method before the
  // FIR section; sections already computed stay as they are.
  if (ch >= 2 && !(ComputeCutSectionOf(plot, ch, true) && ComputeCutSectionOf(plot, ch, false))) return;
  ComputeFirSectionOf(plot, ch);
}

void TfmMain::RefreshEqSections(LMyFFTDrawHpLp6dB* control) {
  int ch = 0;
  if (Plot* plot = ChannelPlot(control, &ch)) ComputeEqSectionsOf(*plot, ch);
}

void TfmMain::RefreshCutSection(LMyFFTDrawHpLp6dB* control, bool highPass) {
  int ch = 0;
  if (Plot* plot = ChannelPlot(control, &ch)) ComputeCutSectionOf(*plot, ch, highPass);
}

// The low cut is the high-pass section, so highPass is true here.
void TfmMain::RefreshLowCutSection(LMyFFTDrawHpLp6dB* control) { RefreshCutSection(control, true); }

void TfmMain::RefreshHighCutSection(LMyFFTDrawHpLp6dB* control) { RefreshCutSection(control, false); }

void TfmMain::RefreshFirSection(LMyFFTDrawHpLp6dB* control) {
  int ch = 0;
  Plot* plot = ChannelPlot(control, &ch);
  if (!plot || !ComputeFirSectionOf(*plot, ch)) return;
  // After an output's section is rebuilt, the model's current FIR settings become the channel's
  // snapshot.
  if (ch >= 2) FirSnapshot(ch) = FModel->GetOutputFilterSettings(ch).fir;
  // control is not null here, since ChannelPlot returned a plot.
  control->UpdateCurvePage();
}
