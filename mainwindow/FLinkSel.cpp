#include "mainwindow/FLinkSel.h"

#include "mainwindow/DialogShell.h"

TfmLinkSel::TfmLinkSel(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmLinkSel", "Link Selection");
}
