#include "mainwindow/FChannelName.h"

#include "mainwindow/DialogShell.h"

TfmChannelName::TfmChannelName(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmChannelName", "Channel Name");
}
