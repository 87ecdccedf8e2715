#include "mainwindow/FLockSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <span>

#include "device/Commands.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/PasswordEdit.h"
#include "platform/Timings.h"

TfmLockSetup::TfmLockSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("fmLockSetup");
  setWindowTitle("Lock Setting");
  lblLockPassword = new QLabel("Lock Password", this);
  lblLockPassword->setObjectName("lblLockPassword");
  edName = lockui::MakePasswordEdit(this, false);
  edName->setText(kDeviceLockPassword);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setAutoDefault(false);
  btnExit = new QPushButton("Cancel", this);
  btnExit->setObjectName("btnExit");
  btnExit->setAutoDefault(false);
  tmClose = new QTimer(this);
  tmClose->setObjectName("tmClose");

  auto* row = new QHBoxLayout;
  row->addWidget(lblLockPassword);
  row->addWidget(edName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnExit);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &TfmLockSetup::btnOKClick);
  connect(btnExit, &QPushButton::clicked, this, &TfmLockSetup::btnExitClick);
  connect(tmClose, &QTimer::timeout, this, &TfmLockSetup::tmCloseTimer);
  lockui::ClickOnEnter(edName, btnOK);
}

void TfmLockSetup::FormShow() {
  if (langText_) {
    setWindowTitle(langText_("SID_LOCK_TITLE"));
    lblLockPassword->setText(langText_("SID_LOCK_PASSWORD"));
    btnOK->setText(langText_("SID_EXIT_OK"));
    btnExit->setText(langText_("SID_EXIT_CANCEL"));
  }
  lockui::ResetEdit(edName, kDeviceLockPassword);
}

void TfmLockSetup::btnOKClick() {
  if (host_.sendCommand) {
    const std::uint8_t id = host_.deviceId ? host_.deviceId() : 1;
    const QByteArray pw = lockui::PasswordBytes(edName->text());
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(pw.constData()),
                                 static_cast<std::size_t>(pw.size()));
    host_.sendCommand(CM_MCS_SET_LOCK(id, bytes, 1), false);
    host_.sendCommand(CM_MCS_CMD(id, MCS_DISCONNECT), false);
  }
  if (!tmClose->isActive()) tmClose->start(platform::timings().lockCloseMs);
}

void TfmLockSetup::tmCloseTimer() {
  tmClose->stop();
  if (host_.startDisconnect) host_.startDisconnect();
  close();
}

void TfmLockSetup::btnExitClick() { close(); }

void TfmLockSetup::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    FormShow();
    forms::CentreOnScreen(this);
  }
  QDialog::showEvent(e);
}
