#include "mainwindow/DialogShell.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

void BuildDialogShell(QDialog* dialog, const char* objectName, const char* caption) {
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(caption);
  auto* lay = new QVBoxLayout(dialog);
  auto* close = new QPushButton(QStringLiteral("Close"), dialog);
  close->setObjectName("btnClose");
  lay->addStretch();
  lay->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
  dialog->resize(320, 160);
}
