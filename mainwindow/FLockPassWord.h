#pragma once
// The unlock dialog, shown when the connect sequence finds the device locked.
// OK sends the typed password (appended) and waits for the device's verdict,
// which the reply dispatcher hands in through SetResult; a 100 ms check timer
// reads it:
//   0   wrong password: a message box, the edit is reset for another try;
//   1   unlocked: 100 ms later the preset table is requested (for
//       replacement), which continues the connect sequence, and the dialog
//       closes;
//   255 no verdict yet: checked again, up to 31 ticks (about 3.1 s), then
//       "Check Time Out!" over the prompt, and Cancel once the message is
//       closed.
// Cancel (also Esc and the close box) sends the disconnect command (appended),
// starts the main window's disconnect timer and closes.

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

// What the unlock dialog needs of the main window.
using LockPassWordHost = lockui::LockLinkHost;

class TfmLockPassWord : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  static constexpr std::uint8_t kVerdictWaiting = 255;
  static constexpr std::uint8_t kVerdictWrong = 0;
  static constexpr std::uint8_t kVerdictUnlocked = 1;
  // Ticks of the check timer that wait for a verdict; the next one times out.
  static constexpr int kCheckTicks = 30;

  explicit TfmLockPassWord(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(LockPassWordHost host) { host_ = std::move(host); }

  // Shows the dialog modally unless it is already showing: a second request
  // while it is up (the lock status may arrive twice) opens nothing and
  // leaves the running attempt alone. Returns whether it was shown now.
  bool ShowPrompt();

  // The device's verdict on the last password (from the reply dispatcher).
  void SetResult(std::uint8_t verdict) { FVerdict = verdict; }
  std::uint8_t Verdict() const { return FVerdict; }
  int CheckCount() const { return FCheckCount; }

  void FormShow() override;
  void RzBmpButton1Click();  // OK
  void tmCheckTimer();
  void tmCmdTimer();
  void bnCancelClick();

  // Esc and the close box act as Cancel.
  void reject() override;

  QLabel* lblLockPassword;
  QLineEdit* edName;
  QPushButton* btnOK;
  QPushButton* bnCancel;
  QTimer* tmCheck;
  QTimer* tmCmd;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  LangTextFn langText_;
  LockPassWordHost host_;
  std::uint8_t FVerdict = kVerdictWaiting;
  std::int8_t FCheckCount = 0;
  int FShowing = 0;  // counts the closings: a time-out message of an earlier showing continues nothing
  bool closing_ = false;
};
