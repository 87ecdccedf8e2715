/*
 * Builds the setting ID/IP window as a plain shell dialog.
 */
#include "mainwindow/FNetworkSetup.h"

#include "mainwindow/DialogShell.h"

TfmNetworkSetup::TfmNetworkSetup(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmNetworkSetup", "Setting ID/IP");
}
