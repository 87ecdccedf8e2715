#include "mainwindow/FFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmFactory::TfmFactory(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmFactory");
  setWindowTitle("Information");
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lbMessage = new QLabel("Are you Sure to Return Factory Default?", this);
  lbMessage->setObjectName("lbMessage");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  bnCancel = new QPushButton("Cancel", this);
  bnCancel->setObjectName("bnCancel");
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(lbMessage, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(bnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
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
  if (factoryReset_) factoryReset_();
  close();
}
