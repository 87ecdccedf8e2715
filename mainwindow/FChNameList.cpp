#include "mainwindow/FChNameList.h"

#include "mainwindow/DialogShell.h"

TfmChNameList::TfmChNameList(QWidget* parent) : QDialog(parent) {
  BuildDialogShell(this, "fmChNameList", "Channel Name");
}
