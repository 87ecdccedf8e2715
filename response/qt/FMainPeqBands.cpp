// PEQ band selection and editing from the band table, the band buttons and
// the three band sliders, and the reset of a channel's EQ. The band table's
// change handler is the one place where a band edit is corrected, drawn,
// stored and sent; the sliders leave their value for tmEqCurve, which writes
// it into the table.
#include <QApplication>
#include <QTimer>

#include "device/Commands.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "response/PeqRules.h"
#include "response/Plot.h"
#include "response/qt/PeqControls.h"

using namespace pequi;

void pequi::SetBandSection(Plot& plot, int band, double freqHz, double gainDb, double q, int type, bool bypass) {
  if (bypass)
    SetBiquadSection(plot.Section(band), 0.0, freqHz, q, fkFlat);
  else
    SetBiquadSection(plot.Section(band), gainDb, freqHz, q, PeqKindOf(type));
}

namespace peqbands {}
using namespace peqbands;

namespace peqbands {

void Arm(QTimer* t) {
  if (t && !t->isActive()) t->start();
}

PeqBand Encode(double freqHz, double gainDb, double q, int type) {
  PeqBand b;
  b.freq = static_cast<std::uint16_t>(ClampFreqIndex(FreqToIndex(freqHz)));
  b.gain = static_cast<std::uint16_t>(ClampGainIndex(GainToIndex(gainDb)));
  b.q = static_cast<std::uint8_t>(ClampQIndex(QToIndex(q)));
  b.type = static_cast<std::uint8_t>(ClampPeqType(type));
  return b;
}

// The common steps that show band b of channel c: current row, sliders,
// point, read-out and fill, sum.
void ShowBand(TfmMain* m, TMyPEQType8* table, int c, int b) {
  const double f = table->GetFreqValue(b), g = table->GetGainValue(b), q = table->GetQValue(b);
  const int t = table->GetTypeValue(b);
  table->SetNowIndex(b);
  m->ShowEqParams(c, true, f, g, q);
  Plot* plot = m->FPlots[c];
  if (!plot) return;
  plot->PlaceBlock(b, static_cast<float>(g), 1);
  plot->ShowSelected(t, b, static_cast<float>(g), static_cast<float>(q), true);
  plot->DrawSum(c);
  if (auto* control = PlotControl(m, c)) control->UpdateCurvePage();
}

}  // namespace peqbands

void TfmMain::ShowEqParams(int channel, bool enable, double freqHz, double gainDb, double q) {
  if (FUpdating) return;
  auto* fs = FreqSlider(this, channel);
  auto* qs = QSliderOf(this, channel);
  auto* gs = GainSlider(this, channel);
  auto* fe = FreqEdit(this, channel);
  auto* qe = QEdit(this, channel);
  auto* ge = GainEdit(this, channel);
  if (!fs || !qs || !gs || !fe || !qe || !ge) return;
  // The sliders' own change handlers do nothing meanwhile.
  UpdatingScope updating(*this, 1);
  fs->setValue(FreqToIndex(freqHz));
  fs->setEnabled(enable);
  fe->setText(QString::fromStdString(peq::FreqText(freqHz)));
  gs->setValue(GainToIndex(gainDb));
  gs->setEnabled(enable);
  ge->setText(QString::fromStdString(peq::GainText(gs->value())));
  qs->setValue(QToIndex(q));
  qs->setEnabled(enable);
  qe->setText(QString::fromStdString(peq::QText(qs->value())));
}

void TfmMain::FocusEqParamEdit(int channel) {
  if (auto* e = ParamEdit(this, channel)) e->setFocus(Qt::OtherFocusReason);
}

void TfmMain::CommitEqEdits(int channel) {
  // A value edit of the channel that still holds the focus takes its text now
  // (its exit handler runs as it loses the focus), so the value lands on the
  // band it was typed for.
  if (QWidget* w = QApplication::focusWidget()) {
    const QString n = w->objectName();
    const QString s = Sfx(channel);
    if (n == "cvdEqFreq" + s || n == "cvdEqBw" + s || n == "cvdEqGain" + s) w->clearFocus();
  }
  if (FPendingEdit.armed) tmEqCurveTimer();
}

void TfmMain::rzbEq1InAClick(QObject* sender) {
  auto* button = qobject_cast<platform::BmpButton*>(sender);
  if (!button) return;
  const int c = button->groupIndex() - 1, b = platform::tagOf(button);
  TMyPEQType8* table = Table(this, c);
  QLabel* legend = KeyLegend(this, c);
  if (!table || !legend) return;
  CommitEqEdits(c);
  ShowBand(this, table, c, b);
  legend->show();
  FocusEqParamEdit(c);
}

void TfmMain::peqPeqInAEditMouseDown(QObject* sender) {
  auto* table = qobject_cast<TMyPEQType8*>(sender);
  if (!table) return;
  const int c = platform::tagOf(table), b = table->GetNowIndex();
  platform::BmpButton* button = BandButton(this, c, b);
  QLabel* legend = KeyLegend(this, c);
  if (!button || !legend) return;
  CommitEqEdits(c);
  button->setDown(true);
  ShowBand(this, table, c, b);
  legend->show();
}

void TfmMain::peqPeqInAPeqTypeMouseWheel(QObject* /*sender*/, bool& handled) { handled = true; }

void TfmMain::peqPeqInAChange(QObject* sender) {
  if (FDragIndex != -1) return;
  auto* table = qobject_cast<TMyPEQType8*>(sender);
  if (!table || !FModel) return;
  const int c = platform::tagOf(table), b = table->GetNowIndex();
  LMyFFTDrawHpLp6dB* control = PlotControl(this, c);
  platform::BmpButton* button = BandButton(this, c, b);
  QLabel* legend = KeyLegend(this, c);
  if (!control || !button || !legend || !FPlots[c]) return;
  const double f = table->GetFreqValue(b), g = table->GetGainValue(b);
  double q = table->GetQValue(b);
  const int t = table->GetTypeValue(b);
  const bool bypass = table->GetBypassValue(b);
  const peq::QRule rule = peq::ApplyQRule(t, FModel->GetPeqBand(c, b).type, q, FModel->DefaultPeqBand(c, b).q);
  if (rule.setRow) {
    // The row's change runs this handler again, nested, with the Q it keeps.
    table->SetQValue(b, rule.qIndex);
    q = rule.q;
  }
  const PeqBand band = Encode(f, g, q, t);
  if (FUpdating) return;
  button->setDown(true);
  table->SetNowIndex(b);
  Plot& plot = *FPlots[c];
  SetBandSection(plot, b, f, g, q, t, bypass);
  plot.PlaceBlock(b, static_cast<float>(g), 1);
  plot.ShowSelected(t, b, static_cast<float>(g), static_cast<float>(q), true);
  plot.DrawSum(c);
  control->UpdateCurvePage();
  FModel->SetPeqBand(c, b, band, bypass);
  ShowEqParams(c, true, f, g, q);
}

namespace peqbands {

// The slider's channel, its value edit and band table; false when the
// handler must end.
bool SliderContext(TfmMain* m, QObject* sender, QLineEdit* (*editOf)(const TfmMain*, int), QSlider*& slider,
                   QLineEdit*& edit, TMyPEQType8*& table) {
  slider = qobject_cast<QSlider*>(sender);
  if (!slider || m->FUpdating) return false;
  const int c = platform::tagOf(slider);
  edit = editOf(m, c);
  table = Table(m, c);
  return edit && table;
}

}  // namespace peqbands

// Arms tmEqCurve for an edit of `kind` on the table's current band; an edit
// of another kind, channel or band still waiting is applied first.
static PendingEdit& ArmEqEdit(TfmMain* m, int kind, int channel, int band) {
  PendingEdit& p = m->FPendingEdit;
  if (p.armed && (p.Kind != kind || p.Channel != channel || p.Band != band)) m->tmEqCurveTimer();
  p.Kind = kind;
  p.Channel = channel;
  p.Band = band;
  p.armed = true;
  Arm(EqCurveTimer(m));
  return p;
}

void TfmMain::isEqFreqInAChange(QObject* sender) {
  QSlider* slider;
  QLineEdit* edit;
  TMyPEQType8* table;
  if (!SliderContext(this, sender, FreqEdit, slider, edit, table)) return;
  const int position = slider->value();
  const float f = static_cast<float>(IndexToFreq(position));
  edit->setText(QString::fromStdString(peq::FreqText(f)));
  ArmEqEdit(this, 0, platform::tagOf(slider), table->GetNowIndex()).FreqHz = f;
}

void TfmMain::isEqBwInAChange(QObject* sender) {
  QSlider* slider;
  QLineEdit* edit;
  TMyPEQType8* table;
  if (!SliderContext(this, sender, QEdit, slider, edit, table)) return;
  const int held = peq::LimitQPosition(table->GetTypeValue(table->GetNowIndex()), slider->value());
  // The nested run for the held position does the rest.
  if (held != slider->value()) slider->setValue(held);
  const int position = slider->value();
  edit->setText(QString::fromStdString(peq::QText(position)));
  ArmEqEdit(this, 1, platform::tagOf(slider), table->GetNowIndex()).Q = position;
}

void TfmMain::isEqGainInAChange(QObject* sender) {
  QSlider* slider;
  QLineEdit* edit;
  TMyPEQType8* table;
  if (!SliderContext(this, sender, GainEdit, slider, edit, table)) return;
  const int position = slider->value();
  edit->setText(QString::fromStdString(peq::GainText(position)));
  ArmEqEdit(this, 2, platform::tagOf(slider), table->GetNowIndex()).GainDb = IndexToGain(position);
}

void TfmMain::tmEqCurveTimer() {
  if (auto* t = EqCurveTimer(this)) t->stop();
  if (!FPendingEdit.armed) return;
  const PendingEdit p = FPendingEdit;
  FPendingEdit.armed = false;
  TMyPEQType8* table = Table(this, p.Channel);
  if (!table) return;
  // The band the edit was made for is the one changed (the table's change
  // handler works on the current row).
  if (table->GetNowIndex() != p.Band) table->SetNowIndex(p.Band);
  switch (p.Kind) {
    case 0: table->SetFreqValue(p.Band, p.FreqHz); break;
    case 1: table->SetQValue(p.Band, p.Q); break;
    case 2: table->SetGainValue(p.Band, p.GainDb); break;
    default: break;
  }
}

void TfmMain::ClearEqBandSelection() {
  // Whatever a slider left for the timer belongs to the selection that goes.
  FPendingEdit.armed = false;
  if (auto* t = EqCurveTimer(this)) t->stop();
  for (int c = 0; c < 8; ++c) {
    TMyPEQType8* table = Table(this, c);
    if (!table) return;
    int b = table->GetNowIndex();
    if (b == peq::kNoBand) b = 0;
    platform::BmpButton* button = BandButton(this, c, b);
    if (!button) return;
    button->setDown(false);
    ShowEqParams(c, false, 19.7, 0.0, 0.4);
    table->SetNowIndex(peq::kNoBand);
    table->SetNowIndex(-1);
    if (Plot* plot = FPlots[c]) {
      plot->ShowSelected(1, 0, 0.0f, 0.4f, false);
      plot->DrawSum(c);
    }
    if (auto* control = PlotControl(this, c)) control->UpdateCurvePage();
  }
}

void TfmMain::SelectFirstEqBands() {
  for (int c = 0; c < 8; ++c) {
    TMyPEQType8* table = Table(this, c);
    platform::BmpButton* button = BandButton(this, c, 0);
    if (!table || !button) return;
    button->setDown(true);
    ShowBand(this, table, c, 0);
  }
}

void TfmMain::ResetChannelEq(int channel) {
  TMyPEQType8* table = Table(this, channel);
  if (!table || !FModel) return;
  const int n = BandCount(channel);
  table->SetNowIndex(0);
  for (int b = n - 1; b >= 0; --b) {
    const PeqBand d = FModel->DefaultPeqBand(channel, b);
    FModel->SetPeqBand(channel, b, d, false);
    SendCommand(CM_MCS_PEQ(deviceId(), static_cast<std::uint8_t>(channel),
                           static_cast<std::uint8_t>(b), d, false),
                true);
    const double f = IndexToFreq(d.freq), g = IndexToGain(d.gain), q = IndexToQ(d.q);
    // The table's change handler works on row 0 all along: band 1 ends
    // selected and shown, with the reset curve.
    table->SetEqParamValue(b, f, d.q, g, d.type, false);
    if (Plot* plot = FPlots[channel]) {
      SetBiquadSection(plot->Section(b), g, f, q, PeqKindOf(d.type));
      plot->PlaceBlock(b, static_cast<float>(g), 1);
    }
  }
}
