// PEQ band selection, editing and reset.
#include "mainwindow/FMain.h"

void TfmMain::ClearEqBandSelection() {}

void TfmMain::SelectFirstEqBands() {}

void TfmMain::ResetChannelEq(int /*channel*/) {}
