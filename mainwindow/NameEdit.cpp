/*
 * Builds the common body of the name-entry dialogs (a caption, a field label, a length-limited
 * edit, OK and Cancel) and converts a stored ANSI name into edit text. The dialog's size is fixed
 * to its layout. Enter in the edit clicks OK unless the caller disconnects that connection.
 */
#include "mainwindow/NameEdit.h"

#include <QByteArray>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/AnsiCodec.h"

namespace nameedit {

Body Build(QDialog* dialog, const char* captionName, const QString& caption, const char* fieldName,
           const QString& field, int maxLength) {
  Body b;
  b.caption = new QLabel(caption, dialog);
  b.caption->setObjectName(captionName);
  b.field = new QLabel(field, dialog);
  b.field->setObjectName(fieldName);
  b.edit = new QLineEdit(dialog);
  b.edit->setObjectName("edName");
  // QLineEdit counts maxLength in characters, not in encoded bytes.
  b.edit->setMaxLength(maxLength);
  b.ok = new QPushButton("OK", dialog);
  b.ok->setObjectName("btnOK");
  b.cancel = new QPushButton("Cancel", dialog);
  b.cancel->setObjectName("bnCancel");
  // Neither button is auto-default. A caller that wants Enter to go to a button sets that itself.
  b.ok->setAutoDefault(false);
  b.cancel->setAutoDefault(false);

  auto* row = new QHBoxLayout;
  row->addWidget(b.field);
  row->addWidget(b.edit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(b.ok);
  buttons->addWidget(b.cancel);
  auto* box = new QVBoxLayout(dialog);
  box->addWidget(b.caption);
  box->addLayout(row);
  box->addLayout(buttons);
  // The layout just installed on the dialog fixes the dialog's size to the layout's size hint.
  dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);

  QObject::connect(b.edit, &QLineEdit::returnPressed, b.ok, &QPushButton::click);
  return b;
}

QString EditText(const QByteArray& name) {
  const QString text = platform::fromAnsi(name);
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return text.left(end);
}

}  // namespace nameedit
