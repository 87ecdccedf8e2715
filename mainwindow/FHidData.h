#pragma once
// The hiddata window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmHidData : public QDialog {
  Q_OBJECT
 public:
  explicit TfmHidData(QWidget* parent = nullptr);
};
