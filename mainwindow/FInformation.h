#pragma once
// The information dialog: every part of the editor reports its errors and
// notices through it. A caller puts its text into lbMessage (or calls
// ShowMessage) and shows the dialog modally; the call returns at once.

#include <QDialog>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QPushButton;

class TfmInformation : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmInformation(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // Sets the message and shows the dialog modally.
  void ShowMessage(const QString& text);

  void FormShow() override;
  void btnOKClick();

  QLabel* imIcon;
  QLabel* lbMessage;  // fixed width, one line
  QPushButton* btnOK;

 private:
  LangTextFn langText_;
};
