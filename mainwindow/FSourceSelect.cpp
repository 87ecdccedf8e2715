#include "mainwindow/FSourceSelect.h"

#include "mainwindow/DialogShell.h"

TfmSourceSelect::TfmSourceSelect(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmSourceSelect", "Source Select");
}
