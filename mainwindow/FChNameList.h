#pragma once
// The channel name list: all eight channel names at once. Shown modally from
// the main window's menu; Set hands every changed name to the main window
// (unchanged names send nothing) and closes.

#include <QDialog>

#include "mainwindow/FChannelName.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TfmChNameList : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmChNameList(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(ChannelNameHost host) { host_ = std::move(host); }

  // Fills the eight edits from the model, then the captions.
  void FormShow() override;
  void btnOKClick();
  void btnCancelClick() { close(); }
  // The name edit of channel ch (edMatrixChNameInA .. edMatrixChNameOut6).
  QLineEdit* NameEdit(int ch) const;

  QGroupBox* gbInput;
  QGroupBox* gbOutput;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  LangTextFn langText_;
  ChannelNameHost host_;
};
