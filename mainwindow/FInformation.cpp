/*
 * Builds the information dialog: an information icon beside a fixed-width message label, and a
 * centred OK button. ShowMessage puts the text into the label and shows the dialog through
 * forms::ShowModal. FormShow replaces the English title and button text when a language table is
 * set, and OK only closes.
 */
#include "mainwindow/FInformation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "mainwindow/FormShow.h"

TfmInformation::TfmInformation(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("fmInformation");
  setWindowTitle("Information");
  imIcon = new QLabel(this);
  imIcon->setObjectName("imIcon");
  imIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  lbMessage = new QLabel(this);
  lbMessage->setObjectName("lbMessage");
  lbMessage->setFixedWidth(280);
  lbMessage->setWordWrap(false);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addWidget(imIcon);
  row->addWidget(lbMessage, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addStretch();
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  setSizeGripEnabled(false);
  // With SetFixedSize the dialog takes its layout's size hint and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &TfmInformation::btnOKClick);
}

void TfmInformation::ShowMessage(const QString& text) {
  lbMessage->setText(text);
  forms::ShowModal(this);
}

void TfmInformation::FormShow() {
  // Without a language table, the English captions set in the constructor stay.
  if (!langText_) return;
  setWindowTitle(langText_("SID_INFO_TITLE"));
  btnOK->setText(langText_("SID_EXIT_OK"));
}

void TfmInformation::btnOKClick() { close(); }
