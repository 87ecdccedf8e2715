/*
 * Builds the about box: two fixed labels above a right-aligned OK button that closes the window.
 * FormShow only replaces the title, and only when a language lookup was set; the product and
 * version labels stay as written here.
 */
#include "mainwindow/FAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/FormShow.h"

TfmAbout::TfmAbout(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmAbout");
  setWindowTitle("About");
  lbProductName = new QLabel("Product Name : Orvex KT-41R DSP Processor Editor", this);
  lbProductName->setObjectName("lbProductName");
  lbVersion = new QLabel("Version : V1.2", this);
  lbVersion->setObjectName("lbVersion");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  // As the default button, OK is pressed by Enter.
  btnOK->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(24, 20, 24, 16);
  box->setSpacing(10);
  box->addWidget(lbProductName);
  box->addWidget(lbVersion);
  box->addSpacing(8);
  box->addLayout(buttons);
  // layout() is the box created above with this dialog as parent; the fixed size keeps the window
  // at its hint.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &TfmAbout::btnOKClick);
}

void TfmAbout::FormShow() {
  if (langText_) setWindowTitle(langText_("SID_ABOUT"));
}

void TfmAbout::btnOKClick() { close(); }
