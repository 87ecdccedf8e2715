/*
 * Builds the EQ reset question: an icon, a question label and OK/Cancel buttons laid out by
 * LayOutQuestion. OK runs the reset callback for the stored channel when it lies in 0..7; Cancel
 * only closes with Rejected.
 */
#include "mainwindow/FPeqRst.h"

#include <QLabel>
#include <QPushButton>

#include "mainwindow/DialogShell.h"

TfmPeqRst::TfmPeqRst(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmPeqRst");
  setWindowTitle("Information");
  imIcon = new QLabel(this);
  imIcon->setObjectName("imIcon");
  lbReset = new QLabel("Are you sure to RESET EQ ?", this);
  lbReset->setObjectName("lbReset");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  // OK is the default button, so Enter confirms the reset.
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");

  LayOutQuestion(this, imIcon, lbReset, btnOK, btnCancel);

  connect(btnOK, &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfmPeqRst::btnExitClick);
}

void TfmPeqRst::FormShow() {
  // Without a language function, the English texts set in the constructor stay.
  if (!langText_) return;
  setWindowTitle(langText_("SID_PEQRST"));
  lbReset->setText(langText_("SID_PEQRST_RESET"));
  btnOK->setText(langText_("SID_PEQRST_OK"));
  btnCancel->setText(langText_("SID_PEQRST_CANCEL"));
}

void TfmPeqRst::btnOKClick() {
  // The question is hidden before the reset runs, so it is gone while the callback works.
  hide();
  // Channels outside 0..7 or a missing callback skip the reset, but the dialog still closes as
  // Accepted.
  if (FChannel >= 0 && FChannel < 8 && reset_) reset_(FChannel);
  done(QDialog::Accepted);
}

void TfmPeqRst::btnExitClick() { done(QDialog::Rejected); }
