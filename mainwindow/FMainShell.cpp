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

void TfmMain::ResetStartMeters() { ResetMeters(); }

void TfmMain::CloseLinks() { CloseAllLinks(); }
