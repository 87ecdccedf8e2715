#pragma once
// The lock setup dialog: locks the device with a 4-character password (the
// fixed lock password is pre-filled) and then ends the connection. OK sends
// the lock command and the disconnect command (both appended); 100 ms later
// the main window's disconnect timer is started and the dialog closes. The
// dialog waits for no answer of the device.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "mainwindow/PasswordEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The fixed device lock password.
inline constexpr char kDeviceLockPassword[] = "5093";

// What the lock setup dialog needs of the main window.
using LockSetupHost = lockui::LockLinkHost;

class TfmLockSetup : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmLockSetup(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(LockSetupHost host) { host_ = std::move(host); }

  void FormShow() override;
  void btnOKClick();
  void tmCloseTimer();
  void btnExitClick();

  QLabel* lblLockPassword;
  QLineEdit* edName;
  QPushButton* btnOK;
  QPushButton* btnExit;
  QTimer* tmClose;

 private:
  LangTextFn langText_;
  LockSetupHost host_;
};
