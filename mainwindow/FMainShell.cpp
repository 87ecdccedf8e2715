// Steps of the main window's start-up and close path that reach the other
// subsystems (plots, model, meters, links, band tables).
#include <QLabel>

#include "mainwindow/FMain.h"

void TfmMain::CreatePlots() {}

void TfmMain::CreateModel() {}

void TfmMain::ShowStartCurves() {}

void TfmMain::ResetStartMeters() {
  FDspResource = 8181;
  if (auto* l = Find<QLabel>("lbDspMips")) {
    l->setText(QString::asprintf("DSP:%2.1f%%", 0.0));
    l->setStyleSheet("color: white; font-size: 10pt;");
  }
}

void TfmMain::CloseLinks() {}

void TfmMain::ApplyPeqTableLanguage(int) {}

void TfmMain::RedrawDelayLines() {}
