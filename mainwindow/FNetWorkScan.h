#pragma once
// The scan dialog: finds the device over USB, the network and the serial
// ports, or lets the user work offline ("Demo"). This is the dialog's frame
// with its controls; the scan itself runs in the connect operations.
#include <QDialog>
#include <functional>

#include "mainwindow/LangTable.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TfmNetwork : public QDialog {
  Q_OBJECT
 public:
  explicit TfmNetwork(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // Called by Demo: the main window enables its connect button and menu item.
  std::function<void()> OnDemo;

  void FormShow();
  void btnOKClick();
  void btnExitClick();
  void btnIdClick();
  unsigned char GetConnectResult() const { return FConnectResult; }

  QLabel* lblScan;
  QLabel* lblDeviceID;
  QProgressBar* pbScan;
  QComboBox* cbCOM;
  QPushButton* btnOK;
  QPushButton* btnExit;
  QPushButton* btnId;
  unsigned char FConnectResult = 0;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString text(const char* key) const;
  LangTextFn langText_;
};
