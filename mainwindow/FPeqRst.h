#pragma once
// The EQ reset question of a channel page: OK hides the dialog, resets the
// channel's PEQ bands to their factory values (channels 0..7 only) and
// closes; Cancel and Esc only close.
#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QPushButton;

class TfmPeqRst : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmPeqRst(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // What OK does for the channel (the main window's EQ reset).
  void SetResetChannel(std::function<void(int channel)> fn) { reset_ = std::move(fn); }

  // The channel the next OK resets.
  void SetChannel(int channel) { FChannel = channel; }
  int Channel() const { return FChannel; }

  void FormShow() override;
  void btnOKClick();
  void btnExitClick();  // the Cancel button

  QLabel* imIcon;
  QLabel* lbReset;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  LangTextFn langText_;
  std::function<void(int)> reset_;
  int FChannel = 0;
};
