#pragma once
// The serial control protocol, English window (Help > RS232 Code Table while
// the language is English).

#include "mainwindow/CodeTableWindow.h"

class TfmRs232CodeEnglish : public LCodeTableWindow {
  Q_OBJECT
 public:
  explicit TfmRs232CodeEnglish(QWidget* parent = nullptr);
  static CodeTableContent Content();
};

using TfmRs232CodeDocEnglish = TfmRs232CodeEnglish;
