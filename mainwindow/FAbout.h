#pragma once
// The about box: product name and version; shown modally from Help > About.

#include <QDialog>

#include "mainwindow/LangTable.h"

class QLabel;
class QPushButton;

class TfmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfmAbout(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }

  void FormShow();
  void btnOKClick();

  QLabel* lbProductName;
  QLabel* lbVersion;
  QPushButton* btnOK;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  LangTextFn langText_;
};
