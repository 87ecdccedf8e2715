#pragma once
// The lock mode dialog, offered when the device reports its lock mode.
// One Time hides the main window's LockMode menu item, sends the one-time
// lock (the fixed lock password, mode 0; appended) and closes; Permanent and
// Cancel only close. The dialog waits for no answer of the device.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class LCmd;
class QLabel;
class QPushButton;

// What the lock mode dialog needs of the main window.
struct LockModeHost {
  std::function<std::uint8_t()> deviceId;
  // Frames and posts a command on the open link (sends nothing offline).
  std::function<void(const LCmd& cmd, bool replace)> sendCommand;
  // Hides the main window's LockMode menu item.
  std::function<void()> hideLockModeItem;
};

class TfmLockMode : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmLockMode(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(LockModeHost host) { host_ = std::move(host); }

  void FormShow() override;
  void btnOneTimeClick();
  void btnPermanentClick();
  void btnCancelClick();

  QLabel* lbExit;  // the message
  QPushButton* btnOneTime;
  QPushButton* btnPermanent;
  QPushButton* btnCancel;

 private:
  LangTextFn langText_;
  LockModeHost host_;
};
