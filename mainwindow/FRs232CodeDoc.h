#pragma once
// The serial control protocol, Chinese window (Help > RS232 Code Table while
// the language is not English).

#include "mainwindow/CodeTableWindow.h"

class TfmRs232Code : public LCodeTableWindow {
  Q_OBJECT
 public:
  explicit TfmRs232Code(QWidget* parent = nullptr);
  static CodeTableContent Content();
};

using TfmRs232CodeDoc = TfmRs232Code;
