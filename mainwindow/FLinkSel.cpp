#include "mainwindow/FLinkSel.h"

#include "mainwindow/DialogShell.h"

TfmLinkSel::TfmLinkSel(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmLinkSel", "Link Selection");
}

void TfmLinkSel::ShowLinks(int /*ch*/) {}

void TfmLinkSel::UpdateMainOverlays() {}

void TfmLinkSel::UpdateMainCaptions() {}
