/*
 * Runs the unlock prompt over two timers. OK posts the password and arms tmCheck. Each tmCheck
 * tick reads FVerdict, which SetResult fills from outside, and then re-arms itself, reports a
 * wrong password, hands over to tmCmd, or gives up with a time-out message. tmCmd's tick requests
 * the preset table and accepts the dialog. Cancel, Esc and the close box all run bnCancelClick.
 * Hiding the dialog stops both timers and bumps FShowing, which disarms a pending time-out
 * callback from that showing.
 */
#include "mainwindow/FLockPassWord.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "device/Commands.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/PasswordEdit.h"
#include "platform/Notifier.h"
#include "platform/Timings.h"

namespace {
constexpr char kMasked[] = "****";
}

TfmLockPassWord::TfmLockPassWord(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmLockPassWord");
  setWindowTitle("UnLock Setting");
  lblLockPassword = new QLabel("UnLock Password", this);
  lblLockPassword->setObjectName("lblLockPassword");
  edName = lockui::MakePasswordEdit(this, true);
  edName->setText(kMasked);
  btnOK = lockui::MakeButton(this, "btnOK", "OK");
  bnCancel = lockui::MakeButton(this, "bnCancel", "Cancel");
  // Neither timer has an interval here; each gets one from platform::timings() when it is started.
  tmCheck = new QTimer(this);
  tmCheck->setObjectName("tmCheck");
  tmCmd = new QTimer(this);
  tmCmd->setObjectName("tmCmd");

  lockui::LayOutPasswordForm(this, lblLockPassword, edName, btnOK, bnCancel);

  connect(btnOK, &QPushButton::clicked, this, &TfmLockPassWord::RzBmpButton1Click);
  connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);
  connect(tmCheck, &QTimer::timeout, this, &TfmLockPassWord::tmCheckTimer);
  connect(tmCmd, &QTimer::timeout, this, &TfmLockPassWord::tmCmdTimer);
  lockui::ClickOnEnter(edName, btnOK);
}

bool TfmLockPassWord::ShowPrompt() {
  if (isVisible()) return false;
  forms::ShowModal(this);
  return true;
}

void TfmLockPassWord::FormShow() {
  if (langText_) {
    setWindowTitle(langText_("SID_UNLOCK_TITLE"));
    lblLockPassword->setText(langText_("SID_UNLOCK_PASSWORD"));
    btnOK->setText(langText_("SID_EXIT_OK"));
    bnCancel->setText(langText_("SID_EXIT_CANCEL"));
  }
  lockui::ResetEdit(edName, kMasked);
}

void TfmLockPassWord::RzBmpButton1Click() {
  if (host_.sendCommand)
    host_.sendCommand(CM_MCS_PASS_SUBMIT(host_.Id(), lockui::PasswordBytes(edName->text())), false);
  // The count and verdict are reset after posting, so a verdict left from an earlier try is not
  // read. A second OK during a wait restarts the count from zero but leaves the running timer as
  // it is.
  FCheckCount = 0;
  FVerdict = kVerdictWaiting;
  if (!tmCheck->isActive()) tmCheck->start(platform::timings().unlockCheckMs);
}

void TfmLockPassWord::tmCheckTimer() {
  ++FCheckCount;
  // Stopped on every tick: only the waiting branch re-arms it, so a wrong or unlocked verdict ends
  // the checking.
  tmCheck->stop();
  switch (FVerdict) {
    case kVerdictWrong:
      platform::notifier().information(this, "Information", "Password Error!!");
      lockui::ResetEdit(edName, kMasked);
      break;
    case kVerdictUnlocked:
      if (!tmCmd->isActive()) tmCmd->start(platform::timings().unlockCmdMs);
      break;
    case kVerdictWaiting:
      // Ticks 1 to 30 re-arm the timer; on tick 31 the count is 31, above kCheckTicks, and the
      // time-out message is shown.
      if (FCheckCount <= kCheckTicks) {
        tmCheck->start(platform::timings().unlockCheckMs);
      } else {
        // The message first, over the prompt; once the user has closed it the
        // prompt acts as Cancel, whatever state the button is in (unless the
        // prompt was closed meanwhile).
        const int showing = FShowing;
        platform::notifier().informationThen(
            this, QGuiApplication::applicationDisplayName(), "Check Time Out!",
            [self = QPointer<TfmLockPassWord>(this), showing] {
              // The FShowing value taken when the message opened must still match, so a message
              // that outlives a closed and reopened prompt cancels nothing; QPointer covers a
              // dialog that was deleted meanwhile.
              if (self && self->isVisible() && self->FShowing == showing) self->bnCancelClick();
            });
      }
      break;
    default:  // a verdict the device does not give: wait for another try
      break;
  }
}

void TfmLockPassWord::tmCmdTimer() {
  tmCmd->stop();
  if (host_.sendCommand) host_.sendCommand(CM_MCS_CMD(host_.Id(), MCS_PRESET_TABLE), true);
  // While closing_ is set, reject() does nothing, so this close cannot turn into a Cancel with its
  // disconnect.
  closing_ = true;
  done(QDialog::Accepted);
  closing_ = false;
}

void TfmLockPassWord::bnCancelClick() {
  // The disconnect is posted before startDisconnect is called.
  if (host_.sendCommand) host_.sendCommand(CM_MCS_CMD(host_.Id(), MCS_DISCONNECT), false);
  if (host_.startDisconnect) host_.startDisconnect();
  closing_ = true;
  done(QDialog::Rejected);
  closing_ = false;
}

void TfmLockPassWord::reject() {
  if (!closing_) bnCancelClick();
}

void TfmLockPassWord::hideEvent(QHideEvent* e) {
  // A closed prompt neither checks nor continues: a late tick would time out
  // or request the preset table after the connection was given up.
  if (!e->spontaneous()) {
    tmCheck->stop();
    tmCmd->stop();
    ++FShowing;
  }
  QDialog::hideEvent(e);
}
