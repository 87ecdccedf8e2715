#include "mainwindow/PasswordEdit.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QValidator>

#include "platform/AnsiCodec.h"

namespace lockui {

namespace {
// Accepts any text and turns it into upper case (typed or set by program).
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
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
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  return edit;
}

void ClickOnEnter(QLineEdit* edit, QAbstractButton* ok) {
  QObject::connect(edit, &QLineEdit::returnPressed, ok, [ok] {
    if (ok->isEnabled()) ok->click();
  });
}

void ResetEdit(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setFocus();
  edit->selectAll();
}

QByteArray PasswordBytes(const QString& text) {
  return platform::toAnsi(text, kPasswordChars);
}

}  // namespace lockui
