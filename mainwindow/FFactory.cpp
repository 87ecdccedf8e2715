/*
 * Builds the factory default question through LayOutQuestion; the icon label stays local since
 * nothing reads it later. OK runs the factory reset callback, if one was set, then closes; Cancel
 * only closes.
 */
#include "mainwindow/FFactory.h"

#include <QLabel>
#include <QPushButton>

#include "mainwindow/DialogShell.h"

TfmFactory::TfmFactory(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmFactory");
  setWindowTitle("Information");
  auto* icon = new QLabel(this);
  lbMessage = new QLabel("Are you Sure to Return Factory Default?", this);
  lbMessage->setObjectName("lbMessage");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  bnCancel = new QPushButton("Cancel", this);
  bnCancel->setObjectName("bnCancel");
  LayOutQuestion(this, icon, lbMessage, btnOK, bnCancel);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { bnCancelClick(); });
}

void TfmFactory::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_INFO_TITLE"));
  lbMessage->setText(langText_("SID_FACTORY_DEFAULT"));
  btnOK->setText(langText_("SID_EXIT_OK"));
  bnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmFactory::btnOKClick() {
  // The reset runs while the dialog is still open; the dialog closes afterwards even without a
  // callback.
  if (factoryReset_) factoryReset_();
  close();
}
