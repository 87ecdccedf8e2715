/*
 * Builds the lock mode question: a question icon, a prompt and One Time, Permanent and Cancel
 * buttons in a fixed-size dialog. FormShow takes the captions from the language table when one is
 * set. One Time hides the host's lock mode menu item and, when the host can send, sends a set-lock
 * command carrying the device lock password before closing. Permanent and Cancel only close.
 */
#include "mainwindow/FLockMode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>
#include <span>

#include "device/Commands.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FormShow.h"

TfmLockMode::TfmLockMode(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmLockMode");
  setWindowTitle("Lock Mode");
  auto* icon = new QLabel(this);
  icon->setObjectName("imIcon");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lbExit = new QLabel("Select Lock Mode!", this);
  lbExit->setObjectName("lbExit");
  btnOneTime = new QPushButton("One Time", this);
  btnOneTime->setObjectName("btnOneTime");
  btnPermanent = new QPushButton("Permanent", this);
  btnPermanent->setObjectName("btnPermanent");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // No button is an auto default, so Enter does not press whichever one has focus.
  for (QPushButton* b : {btnOneTime, btnPermanent, btnCancel}) b->setAutoDefault(false);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(lbExit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOneTime);
  buttons->addWidget(btnPermanent);
  buttons->addWidget(btnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOneTime, &QPushButton::clicked, this, &TfmLockMode::btnOneTimeClick);
  connect(btnPermanent, &QPushButton::clicked, this, &TfmLockMode::btnPermanentClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfmLockMode::btnCancelClick);
}

void TfmLockMode::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_LOCK_MODE_SETUP"));
  lbExit->setText(langText_("SID_LOCK_MODE"));
  btnOneTime->setText(langText_("SID_LOCK_ONE_TIME"));
  btnPermanent->setText(langText_("SID_LOCK_PERMANENT"));
  btnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmLockMode::btnOneTimeClick() {
  if (host_.hideLockModeItem) host_.hideLockModeItem();
  if (host_.sendCommand) {
    // A host without deviceId addresses device 1.
    const std::uint8_t id = host_.deviceId ? host_.deviceId() : 1;
    // strlen leaves the terminating zero out of the password bytes.
    const auto pw = std::span(reinterpret_cast<const std::uint8_t*>(kDeviceLockPassword),
                              std::strlen(kDeviceLockPassword));
    host_.sendCommand(CM_MCS_SET_LOCK(id, pw, 0), false);
  }
  close();
}

void TfmLockMode::btnPermanentClick() { close(); }

void TfmLockMode::btnCancelClick() { close(); }
