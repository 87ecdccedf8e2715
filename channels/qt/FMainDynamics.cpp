// The compressor, limiter and gate pages and their transfer curves.
#include "mainwindow/FMain.h"

void TfmMain::ShowCompCurve(int /*ch*/) {}

void TfmMain::ShowLimitCurve(int /*ch*/) {}

void TfmMain::ShowGateCurve(int /*ch*/) {}
