// Delay: the sliders and edits in ms, m and ft, the unit buttons and the
// delay lines.
#include "mainwindow/FMain.h"

void TfmMain::DrawDelayLine(int /*ch*/) {}

void TfmMain::rzbUnit0Click(int /*unit*/) {}
