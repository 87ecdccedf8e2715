/*
 * Builds the lock setup dialog and drives it with one timer. OK posts the lock command with the
 * typed password, then the disconnect, and arms tmClose. The first tmClose tick hands over to the
 * main window's disconnect and closes the dialog. Cancel only closes.
 */
#include "mainwindow/FLockSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "device/Commands.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/PasswordEdit.h"
#include "platform/Timings.h"

TfmLockSetup::TfmLockSetup(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmLockSetup");
  setWindowTitle("Lock Setting");
  lblLockPassword = new QLabel("Lock Password", this);
  lblLockPassword->setObjectName("lblLockPassword");
  edName = lockui::MakePasswordEdit(this, false);
  edName->setText(kDeviceLockPassword);
  btnOK = lockui::MakeButton(this, "btnOK", "OK");
  btnExit = lockui::MakeButton(this, "btnExit", "Cancel");
  tmClose = new QTimer(this);
  tmClose->setObjectName("tmClose");

  lockui::LayOutPasswordForm(this, lblLockPassword, edName, btnOK, btnExit);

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
  // Without a host nothing is posted, but tmClose still runs and the dialog still closes.
  if (host_.sendCommand) {
    const std::uint8_t id = host_.Id();
    host_.sendCommand(CM_MCS_SET_LOCK(id, lockui::PasswordBytes(edName->text()), 1), false);
    host_.sendCommand(CM_MCS_CMD(id, MCS_DISCONNECT), false);
  }
  // A second OK while tmClose runs posts both commands again but does not restart the delay.
  if (!tmClose->isActive()) tmClose->start(platform::timings().lockCloseMs);
}

void TfmLockSetup::tmCloseTimer() {
  // tmClose is not single-shot, so stopping it here keeps the disconnect from starting more than
  // once.
  tmClose->stop();
  if (host_.startDisconnect) host_.startDisconnect();
  close();
}

void TfmLockSetup::btnExitClick() { close(); }
