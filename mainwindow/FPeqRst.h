#pragma once
// The information window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmPeqRst : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPeqRst(QWidget* parent = nullptr);
};
