#include "mainwindow/FCopy.h"

#include "mainwindow/DialogShell.h"

TfmCopy::TfmCopy(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmCopy", "Channel Copy");
}
