/*
 * Builds the shared parts of the password dialogs: an edit that upper-cases its text through a
 * validator and holds at most kPasswordChars characters, a hook that turns Enter in that edit into
 * a click on OK, and the conversion of the typed text to the bytes sent to the device. A dialog
 * makes its edit and buttons first, lays them out with LayOutPasswordForm, then connects Enter
 * with ClickOnEnter.
 */
#include "mainwindow/PasswordEdit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "mainwindow/DialogShell.h"
#include "platform/AnsiCodec.h"

namespace lockui {

namespace {
// Accepts any text and turns it into upper case (typed or set by program).
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // The validator never rejects input. It only rewrites the text, so typing or setting "ab1c"
  // leaves "AB1C" in the edit.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};
}  // namespace

QLineEdit* MakePasswordEdit(QWidget* parent, bool masked) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("edName");
  edit->setMaxLength(kPasswordChars);
  edit->setValidator(new UpperCaseValidator(edit));
  edit->setAlignment(Qt::AlignCenter);
  if (masked) {
    edit->setEchoMode(QLineEdit::Password);
  } else {
    // Only the unmasked edit turns input methods off. The masked one relies on Password echo mode
    // alone.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  return edit;
}

void ClickOnEnter(QLineEdit* edit, QAbstractButton* ok) {
  // The connection uses ok as its context, so it ends when the button is destroyed. A disabled OK
  // ignores Enter instead of being clicked.
  QObject::connect(edit, &QLineEdit::returnPressed, ok, [ok] {
    if (ok->isEnabled()) ok->click();
  });
}

void ResetEdit(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setFocus();
  edit->selectAll();
}

std::vector<std::uint8_t> PasswordBytes(const QString& text) {
  const QByteArray a = platform::toAnsi(text, kPasswordChars);
  return std::vector<std::uint8_t>(a.begin(), a.end());
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

void LayOutPasswordForm(QDialog* dialog, QLabel* label, QLineEdit* edit, QPushButton* ok,
                        QPushButton* cancel) {
  LayOutRowAndButtons(dialog, label, edit, ok, cancel);
}

}  // namespace lockui
