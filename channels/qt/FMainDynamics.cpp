// The compressor, limiter and gate pages' setters and transfer curves, and
// the deferred redraw of the compressor and limiter graphs.
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "channels/TransferCurve.h"
#include "channels/qt/DynamicsControls.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

namespace dyncurves {

using dynpage::isOutput;

// One field of a compressor or limiter record set from its control's
// position: the threshold slider's position is the code - 180.
bool setField(DynamicsParams& d, int field, int position) {
  const auto v = static_cast<std::uint16_t>(field == 0 ? position + 180 : position);
  switch (field) {
    case 0: d.threshold = v; return true;
    case 1: d.attack = v; return true;
    case 2: d.release = v; return true;
    case 3: d.ratio = v; return true;
    case 4: d.knee = v; return true;
    default: return false;
  }
}

// The compressor's or limiter's curve of output ch from its controls.
void showDynamicsCurve(TfmMain& w, int ch, bool limiter) {
  if (!isOutput(ch)) return;
  const QString k = dynpage::pageWord(limiter);
  const QString s = platform::channelSuffix(ch);
  auto* threshold = w.Find<QSlider>("is" + k + "Threshold" + s);
  auto* knee = w.Find<platform::UpDown>("ud" + k + "Knee" + s);
  auto* ratio = w.Find<platform::UpDown>("ud" + k + "Ratio" + s);
  auto* ip = w.Find<platform::XYPlot>("ip" + k);
  if (!threshold || !knee || !ratio || !ip) return;
  const auto c = dynamics::CompressorCurve(threshold->value(), knee->position(), ratio->position(),
                                           ratio->maximum());
  dynpage::drawCurve(*ip, c.curve, c.mark);
  const QString out = QStringLiteral("Out ") + QChar('1' + ch - 2);
  if (auto* name = w.Find<QLabel>("lb" + k + "Name"))
    name->setText(out + "  " + w.LangText(limiter ? "SID_LIMIT" : "SID_COMP"));
  if (auto* head = w.Find<QLabel>("lbHead" + k + "Out")) head->setText(out);
  (limiter ? w.FLimitChannel : w.FCompChannel) = ch;
}

}  // namespace dyncurves

void TfmMain::SetCompParam(int ch, int field, int position) {
  if (FUpdating || !FModel || !dynpage::isOutput(ch)) return;
  DynamicsParams d = FModel->GetCompressor(ch);
  if (dyncurves::setField(d, field, position)) FModel->SetCompressor(ch, d);
}

void TfmMain::SetLimitParam(int ch, int field, int position) {
  if (FUpdating || !FModel || !dynpage::isOutput(ch)) return;
  DynamicsParams d = FModel->GetLimiter(ch);
  if (dyncurves::setField(d, field, position)) FModel->SetLimiter(ch, d);
}

// The model holds no gate: its page only shows the values.
void TfmMain::SetGateParam(int /*ch*/, int /*field*/, int /*position*/) {}

void TfmMain::ShowCompCurve(int ch) { dyncurves::showDynamicsCurve(*this, ch, false); }

void TfmMain::ShowLimitCurve(int ch) { dyncurves::showDynamicsCurve(*this, ch, true); }

void TfmMain::ShowGateCurve(int ch) {
  if (ch != 0 && ch != 1) return;
  const QString s = platform::channelSuffix(ch);
  auto* threshold = Find<QSlider>("isGateThreshold" + s);
  auto* ip = Find<platform::XYPlot>("ipGate");
  if (!threshold || !ip) return;
  const auto c = dynamics::GateCurve(threshold->value());
  dynpage::drawCurve(*ip, c.curve, c.mark);
  const QString in = QStringLiteral("In ") + QChar('A' + ch);
  if (auto* name = Find<QLabel>("lbGateName")) name->setText(in + "  " + LangText("SID_GATE"));
  if (auto* head = Find<QLabel>("lbHeadGateIn")) head->setText(in);
  FGateChannel = ch;
}

void TfmMain::tmCompDispTimer() {
  if (auto* t = Find<QTimer>("tmCompDisp")) t->stop();
  ShowCompCurve(FCompDispChannel);
}

void TfmMain::tmLimitDispTimer() {
  if (auto* t = Find<QTimer>("tmLimitDisp")) t->stop();
  ShowLimitCurve(FLimitDispChannel);
}
