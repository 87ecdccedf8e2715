#include "mainwindow/FTest.h"

#include "mainwindow/DialogShell.h"

TfmTest::TfmTest(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmTest", "Input Signal Select");
}
