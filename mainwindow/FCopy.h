#pragma once
// The channel copy window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmCopy : public QDialog {
  Q_OBJECT
 public:
  explicit TfmCopy(QWidget* parent = nullptr);
};
