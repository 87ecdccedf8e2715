// High and low cut editing of the outputs: the frequency sliders with their
// read-outs, slope combos, bypass buttons, the hidden bandwidth up-downs, the
// deferred drawing of a cut through tmHpLpCurve.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "device/Constants.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "platform/Widgets.h"
#include "response/OutputFir.h"
#include "response/Plot.h"
#include "response/TypedFrequency.h"
#include "response/qt/CutsFirCommon.h"

namespace cutedit {

// The names of one cut's controls.
struct CutNames {
  // Chooses "LowCut" or "HighCut" for control names built as prefix + key + field + channel
  // suffix.
  bool low;
  QString key() const { return low ? QStringLiteral("LowCut") : QStringLiteral("HighCut"); }
};

// The low cut is written to the high-pass fields and the high cut to the low-pass fields. The
// position is narrowed to 16 bits and the slope to 8 bits.
void setCut(OutputFilterSettings& s, bool low, int position, int slope) {
  if (low) {
    s.hpFreq = static_cast<std::uint16_t>(position);
    s.hpSlope = static_cast<std::uint8_t>(slope);
  } else {
    s.lpFreq = static_cast<std::uint16_t>(position);
    s.lpSlope = static_cast<std::uint8_t>(slope);
  }
}

}  // namespace cutedit

namespace cutsfir {

// The cut's section (31 low cut, 32 high cut) built again, shown as the
// selected read-out, summed and repainted.
void RefreshCut(TfmMain* w, int ch, bool low, int slope, double freqHz) {
  if (ch < 2 || ch > 7 || !w->FPlots[ch]) return;
  w->CalcCutCurve(low, slope, freqHz, kSectionLowCut, ch);
  Plot& p = *w->FPlots[ch];
  p.ShowSelected(low ? 5 : 3, low ? kSectionLowCut : kSectionHighCut, 0.0f, 0.0f, true);
  // The sum is drawn after the cut section is rebuilt, so the total curve includes the new cut.
  p.DrawSum(ch);
  if (auto* c = dynamic_cast<LMyFFTDrawHpLp6dB*>(p.Control())) c->UpdateCurvePage();
}

}  // namespace cutsfir

namespace cutedit {

void armCutTimer(TfmMain* w) {
  // Only an idle timer is started. Slider moves that arrive before it fires just replace
  // FCutPendingEdit, and one drawing follows.
  if (auto* t = w->Find<QTimer>("tmHpLpCurve"))
    if (!t->isActive()) t->start();
}

void sendCut(TfmMain* w, int ch, bool low, const OutputFilterSettings& s) {
  // While FUpdating is set, nothing is sent to the model.
  if (w->FUpdating) return;
  // The low cut goes through SetHighPass and the high cut through SetLowPass, matching the fields
  // setCut writes.
  if (low) w->FModel->SetHighPass(ch, s);
  else w->FModel->SetLowPass(ch, s);
}

void sliderChanged(TfmMain* w, QObject* sender, bool low) {
  // While FUpdating is set, a slider move changes neither the read-out, the timer nor the pending
  // edit.
  if (w->FUpdating) return;
  auto* slider = qobject_cast<QSlider*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!slider || ch < 2 || ch > 7) return;
  const QString s = platform::channelSuffix(ch), k = CutNames{low}.key();
  auto* edit = w->Find<QLineEdit>("cvd" + k + "Freq" + s);
  auto* combo = w->Find<QComboBox>("rzc" + k + "Slop" + s);
  auto* bypass = w->Find<platform::BmpButton>("rzb" + k + "Bypass" + s);
  if (!edit || !combo || !bypass) return;
  const int position = slider->value();
  // Only the high cut's read-out gets a leading blank below 1 kHz. For an index at 500 Hz, the
  // high cut reads " 500.0Hz" and the low cut "500.0Hz".
  edit->setText(QString::fromStdString(FreqReadout(position, !low)));
  OutputFilterSettings st = w->FModel->GetOutputFilterSettings(ch);
  // The slope is taken from the bypass button's down state together with the combo index.
  const int slope = outfir::CutSlopeOf(bypass->isDown(), combo->currentIndex());
  setCut(st, low, position, slope);
  // When st.mode is 1, no drawing is armed, but the pending edit is still stored and the model
  // still updated.
  if (st.mode != 1) armCutTimer(w);
  // Kind 1 marks the low cut. tmHpLpCurveTimer reads it back as low when Kind == 1.
  w->FCutPendingEdit = {low ? 1 : 0, ch, static_cast<float>(IndexToFreq(position)), slope};
  sendCut(w, ch, low, st);
}

// Unlike a slider move, a slope change redraws at once and is not skipped while FUpdating; only
// sendCut skips the model then.
void slopeChanged(TfmMain* w, QObject* sender, bool low) {
  auto* combo = qobject_cast<QComboBox*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!combo || ch < 2 || ch > 7) return;
  const QString s = platform::channelSuffix(ch), k = CutNames{low}.key();
  auto* slider = w->Find<QSlider>("is" + k + "Freq" + s);
  auto* bypass = w->Find<platform::BmpButton>("rzb" + k + "Bypass" + s);
  if (!slider || !bypass) return;
  OutputFilterSettings st = w->FModel->GetOutputFilterSettings(ch);
  const int slope = outfir::CutSlopeOf(bypass->isDown(), combo->currentIndex());
  setCut(st, low, slider->value(), slope);
  if (st.mode != 1) cutsfir::RefreshCut(w, ch, low, slope, IndexToFreq(slider->value()));
  sendCut(w, ch, low, st);
}

void bypassClicked(TfmMain* w, QObject* sender, bool low) {
  auto* bypass = qobject_cast<platform::BmpButton*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!bypass || ch < 2 || ch > 7) return;
  const QString s = platform::channelSuffix(ch), k = CutNames{low}.key();
  auto* firView = w->Find<QRadioButton>("rbShowFir" + s);
  auto* slider = w->Find<QSlider>("is" + k + "Freq" + s);
  auto* combo = w->Find<QComboBox>("rzc" + k + "Slop" + s);
  if (!firView || !slider || !combo) return;
  OutputFilterSettings st = w->FModel->GetOutputFilterSettings(ch);
  const int slope = outfir::CutSlopeOf(bypass->isDown(), combo->currentIndex());
  setCut(st, low, slider->value(), slope);
  // The cut is redrawn only when st.mode is not 1 and the FIR view is not shown. The model is
  // updated in every case.
  if (st.mode != 1 && !firView->isChecked()) cutsfir::RefreshCut(w, ch, low, slope, IndexToFreq(slider->value()));
  sendCut(w, ch, low, st);
}

void bandwidthChanging(TfmMain* w, QObject* sender, int value, bool low) {
  auto* ud = qobject_cast<platform::UpDown*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (w->FUpdating || !ud || ch < 2 || ch > 7) return;
  // Values outside the up-down's range change nothing.
  if (value < ud->minimum() || value > ud->maximum()) return;
  auto* readout = w->Find<QLineEdit>("cvd" + CutNames{low}.key() + "Bw" + platform::channelSuffix(ch));
  if (!readout) return;
  // The read-out shows the Q table entry at the clamped index, with two decimals.
  readout->setText(QString::asprintf("%1.2f", PeqQTable[static_cast<std::size_t>(ClampQIndex(value))]));
  const OutputFilterSettings st = w->FModel->GetOutputFilterSettings(ch);
  // The redraw and the send use the model's stored frequency and slope. The bandwidth value
  // changes only the read-out, not st.
  cutsfir::RefreshCut(w, ch, low, low ? st.hpSlope : st.lpSlope, IndexToFreq(low ? st.hpFreq : st.lpFreq));
  sendCut(w, ch, low, st);
}

}  // namespace cutedit

void TfmMain::isLowCutFreqInAChange(QObject* sender) { cutedit::sliderChanged(this, sender, true); }
void TfmMain::isHighCutFreqInAChange(QObject* sender) { cutedit::sliderChanged(this, sender, false); }
void TfmMain::rzcLowCutSlopInAChange(QObject* sender) { cutedit::slopeChanged(this, sender, true); }
void TfmMain::rzcHighCutSlopInAChange(QObject* sender) { cutedit::slopeChanged(this, sender, false); }
void TfmMain::rzbLowCutBypassInAClick(QObject* sender) { cutedit::bypassClicked(this, sender, true); }
void TfmMain::rzbHighCutBypassInAClick(QObject* sender) { cutedit::bypassClicked(this, sender, false); }
void TfmMain::udLowCutBwOut1ChangingEx(QObject* sender, int newValue) {
  cutedit::bandwidthChanging(this, sender, newValue, true);
}
void TfmMain::udHighCutBwOut1ChangingEx(QObject* sender, int newValue) {
  cutedit::bandwidthChanging(this, sender, newValue, false);
}

// Stopping here lets the next slider move arm the timer again. The cut drawn is the latest pending
// edit stored by sliderChanged.
void TfmMain::tmHpLpCurveTimer() {
  if (auto* t = Find<QTimer>("tmHpLpCurve")) t->stop();
  const CutPendingEdit& e = FCutPendingEdit;
  cutsfir::RefreshCut(this, e.Channel, e.Kind == 1, e.CutSlope, e.FreqHz);
}
