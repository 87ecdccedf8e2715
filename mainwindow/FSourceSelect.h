#pragma once
// The source select window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmSourceSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TfmSourceSelect(QWidget* parent = nullptr);
};
