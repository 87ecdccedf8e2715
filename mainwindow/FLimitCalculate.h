#pragma once
// The limiter calculate window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmLimitCalculate : public QDialog {
  Q_OBJECT
 public:
  explicit TfmLimitCalculate(QWidget* parent = nullptr);
};
