#include "mainwindow/FPeqRst.h"

#include "mainwindow/DialogShell.h"

TfmPeqRst::TfmPeqRst(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmPeqRst", "Information");
}
