#include "mainwindow/FPeqRst.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmPeqRst::TfmPeqRst(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmPeqRst");
  setWindowTitle("Information");
  imIcon = new QLabel(this);
  imIcon->setObjectName("imIcon");
  imIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lbReset = new QLabel("Are you sure to RESET EQ ?", this);
  lbReset->setObjectName("lbReset");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");

  auto* row = new QHBoxLayout;
  row->addWidget(imIcon);
  row->addWidget(lbReset, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfmPeqRst::btnExitClick);
}

void TfmPeqRst::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_PEQRST"));
  lbReset->setText(langText_("SID_PEQRST_RESET"));
  btnOK->setText(langText_("SID_PEQRST_OK"));
  btnCancel->setText(langText_("SID_PEQRST_CANCEL"));
}

void TfmPeqRst::btnOKClick() {
  hide();
  if (FChannel >= 0 && FChannel < 8 && reset_) reset_(FChannel);
  done(QDialog::Accepted);
}

void TfmPeqRst::btnExitClick() { done(QDialog::Rejected); }
