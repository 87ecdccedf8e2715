/*
 * Builds an otherwise empty window named fmHidData through BuildDialogShell.
 */
#include "mainwindow/FHidData.h"

#include "mainwindow/DialogShell.h"

TfmHidData::TfmHidData(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmHidData", "HidData");
}
