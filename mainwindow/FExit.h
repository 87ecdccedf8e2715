#pragma once
// The exit confirmation. Shown modally from File > Exit and non-modally when
// the user closes the main window. OK sends the disconnect command (appended),
// confirms the exit and closes the main window again; Cancel only withdraws
// the confirmation and closes the dialog.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class LCmd;
class QLabel;
class QPushButton;

// What the exit dialog needs of the main window.
struct ExitHost {
  std::function<std::uint8_t()> deviceId;
  // Frames and posts a command on the open link (sends nothing offline).
  std::function<void(const LCmd& cmd, bool replace)> sendCommand;
  std::function<void(bool confirmed)> setExitConfirmed;  // FExitConfirmed
  std::function<void()> closeMainWindow;
};

class TfmExit : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmExit(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(ExitHost host) { host_ = std::move(host); }

  void FormShow() override;
  void btnOKClick();
  void btnExitClick();  // the Cancel button

  // Esc and the close box act as Cancel.
  void reject() override;

  QLabel* imIcon;
  QLabel* lbExit;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  LangTextFn langText_;
  ExitHost host_;
  bool accepting_ = false;
};
