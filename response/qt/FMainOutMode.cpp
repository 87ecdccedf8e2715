// The output processing mode and the output FIR designer's panels.
#include "mainwindow/FMain.h"

void TfmMain::ShowOutModePanels(int /*ch*/) {}
