/*
 * Builds the input FIR password prompt from the lockui helpers: a label, a password edit prefilled
 * with four asterisks, OK and Cancel, with Enter in the edit pressing OK. Each FormShow sets the
 * captions and then resets the edit. OK compares the typed text with kInputFirAccessCode: a match
 * shows the input FIR options, hides the menu item and closes; any other text only reports an
 * error and leaves the dialog open.
 */
#include "mainwindow/FInFirPassWord.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mainwindow/FormShow.h"
#include "mainwindow/PasswordEdit.h"

TfmInFirPassWord::TfmInFirPassWord(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmInFirPassWord");
  setWindowTitle("Input FIR Setting");
  lbInFirPassword = new QLabel("Input FIR Password", this);
  lbInFirPassword->setObjectName("lbInFirPassword");
  edName = lockui::MakePasswordEdit(this, true);
  edName->setText("****");
  btnOK = lockui::MakeButton(this, "btnOK", "OK");
  bnCancel = lockui::MakeButton(this, "bnCancel", "Cancel");

  lockui::LayOutPasswordForm(this, lbInFirPassword, edName, btnOK, bnCancel);

  connect(btnOK, &QPushButton::clicked, this, &TfmInFirPassWord::btnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &TfmInFirPassWord::bnCancelClick);
  lockui::ClickOnEnter(edName, btnOK);
}

void TfmInFirPassWord::FormShow() {
  if (langText_) {
    setWindowTitle(langText_("SID_IN_FIR_TITLE"));
    lbInFirPassword->setText(langText_("SID_IN_FIR_PASSWORD"));
    btnOK->setText(langText_("SID_EXIT_OK"));
    bnCancel->setText(langText_("SID_EXIT_CANCEL"));
  }
  // The reset runs even without a language table, so each showing starts from the asterisks rather
  // than the last typed text.
  lockui::ResetEdit(edName, "****");
}

void TfmInFirPassWord::btnOKClick() {
  // The comparison is exact and case-sensitive, the QString compared with kInputFirAccessCode read
  // as Latin-1.
  if (edName->text() == QLatin1String(kInputFirAccessCode)) {
    if (host_.showInputFirOptions) host_.showInputFirOptions();
    if (host_.hideInFirItem) host_.hideInFirItem();
    close();
  } else if (host_.showInformation) {
    // The error text is fixed English, not looked up in the language table.
    host_.showInformation("Password Error!!");
  }
}

void TfmInFirPassWord::bnCancelClick() { close(); }
