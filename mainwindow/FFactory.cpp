#include "mainwindow/FFactory.h"

#include "mainwindow/DialogShell.h"

TfmFactory::TfmFactory(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmFactory", "Factory Default");
}
