#pragma once
// The factory default confirmation: OK returns the device to its factory
// settings (and the editor reads it again); Cancel only closes.

#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QPushButton;

class TfmFactory : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmFactory(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // The main window's factory reset.
  void SetFactoryReset(std::function<void()> fn) { factoryReset_ = std::move(fn); }

  void FormShow() override;
  void btnOKClick();
  void bnCancelClick() { close(); }

  QLabel* lbMessage;
  QPushButton* btnOK;
  QPushButton* bnCancel;

 private:
  LangTextFn langText_;
  std::function<void()> factoryReset_;
};
