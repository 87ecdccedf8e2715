// The three buttons above each channel plot: EQ reset (asks first), EQ
// bypass of the channel and its link group, and the read-outs of all band
// points.
#include <QGroupBox>

#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "mainwindow/FPeqRst.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "response/qt/PeqControls.h"

using namespace pequi;
namespace eqbuttons {}
using namespace eqbuttons;

namespace eqbuttons {

constexpr TColor kBtnFace = 0xF0F0F0;

// Bit of channel c in the EQ-bypass mask of its kind.
std::uint16_t EqBypassBit(int c) { return static_cast<std::uint16_t>(1u << (c < 2 ? c : c - 2)); }

void DrawCaption(LMyFFTDrawHpLp6dB* plot, bool bypassed) {
  plot->DrawTextA(plot->width() / 3, plot->height() / 4, 60, kBtnFace, QStringLiteral("Times New Roman"),
                  bypassed ? QStringLiteral("BYPASS") : QString());
}

}  // namespace eqbuttons

void TfmMain::vrbEqResetInAClick(QObject* sender) {
  auto* button = qobject_cast<platform::LedButton*>(sender);
  AppForms* f = appForms();
  if (!button || button->kind() != platform::LedButton::Push || !f || !f->fmPeqRst) return;
  f->fmPeqRst->SetChannel(platform::tagOf(button));
  forms::ShowModal(f->fmPeqRst);
}

void TfmMain::vrbEqBypassInAClick(QObject* sender) {
  auto* button = qobject_cast<platform::LedButton*>(sender);
  if (!button || button->kind() != platform::LedButton::Push || !FModel) return;
  const int c = platform::tagOf(button);
  LMyFFTDrawHpLp6dB* plot = PlotControl(this, c);
  if (!plot) return;
  std::uint16_t mask = FModel->EqBypassMask(c);
  const std::uint16_t group = FModel->LinkedChannels(c);
  const bool bypassed = (mask & EqBypassBit(c)) != 0;
  if (bypassed)
    mask = static_cast<std::uint16_t>(mask & ~group);
  else
    mask = static_cast<std::uint16_t>(mask | group);
  DrawCaption(plot, !bypassed);
  FModel->SetEqBypassMask(c, mask);
  plot->update();
  SendCommand(CM_MCS_CMD(deviceId(), MCS_SET_EQ_BYPASS, static_cast<std::uint8_t>(c), bypassed ? 0 : 1), false);
}

void TfmMain::DrawEqBypassCaption(int channel) {
  LMyFFTDrawHpLp6dB* plot = PlotControl(this, channel);
  if (!plot || !FModel) return;
  DrawCaption(plot, (FModel->EqBypassMask(channel) & EqBypassBit(channel)) != 0);
}

void TfmMain::vrbEqShowAllInAClick(QObject* sender) {
  auto* button = qobject_cast<platform::LedButton*>(sender);
  if (!button || button->kind() != platform::LedButton::Toggle) return;
  const int c = platform::tagOf(button);
  LMyFFTDrawHpLp6dB* plot = PlotControl(this, c);
  auto* group = Sibling<QGroupBox>(this, "rzgFft", c);
  if (!plot || !group) return;
  plot->SetParameterDisplay(button->isActive());
  // The plot itself is repainted (its group's repaint can leave it out: the
  // first input's plot lies under every channel page and takes that paint).
  // It composes anew, so read-outs taken off go with the page's old pixels.
  plot->update();
}
