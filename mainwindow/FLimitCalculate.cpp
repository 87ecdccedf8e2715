#include "mainwindow/FLimitCalculate.h"

#include "mainwindow/DialogShell.h"

TfmLimitCalculate::TfmLimitCalculate(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmLimitCalculate", "Limiter Calculate");
}
