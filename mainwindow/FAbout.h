#pragma once
// The about box: product name and version; shown modally from Help > About.

#include <QDialog>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QPushButton;

class TfmAbout : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmAbout(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }

  void FormShow() override;
  void btnOKClick();

  QLabel* lbProductName;
  QLabel* lbVersion;
  QPushButton* btnOK;

 private:
  LangTextFn langText_;
};
