// Curve views and the overlays of other channels' curves.
#include "mainwindow/FMain.h"

void TfmMain::RefreshGainOverlays() {}

void TfmMain::RefreshChannelOverlays(int /*channel*/) {}
