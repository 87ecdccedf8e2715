#pragma once
// The message list: a memo with a Clear button, shown non-modally from a
// Help menu entry that the main window keeps hidden. Nothing writes to it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfmMemo : public QDialog {
  Q_OBJECT
 public:
  explicit TfmMemo(QWidget* parent = nullptr);

  void bnClearMemoClick();

  QPlainTextEdit* Memo;
  QPushButton* bnClearMemo;
};
