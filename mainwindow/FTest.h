#pragma once
// The input signal select window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmTest : public QDialog {
  Q_OBJECT
 public:
  explicit TfmTest(QWidget* parent = nullptr);
};
