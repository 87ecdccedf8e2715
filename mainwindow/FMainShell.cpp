// Steps of the main window's start-up and close path that reach the other
// subsystems (plots, model, meters, links, band tables).
#include <QLabel>

#include "device/LComm.h"
#include "device/LUnitControl.h"
#include "device/LUsb.h"
#include "mainwindow/FMain.h"

void TfmMain::CreateModel() {
  FModel = new LUnitControl(this);
  // The default model onto every control; the transfer curves keep their
  // start-up points and the dialogs do not exist yet.
  FStarting = 1;
  ClearEqBandSelection();
  ShowModel();
  FStarting = 0;
}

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

void TfmMain::ResetStartMeters() { ResetMeters(); }

void TfmMain::CloseLinks() { CloseAllLinks(); }
