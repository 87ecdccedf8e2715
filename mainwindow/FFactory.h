#pragma once
// The factory default window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmFactory : public QDialog {
  Q_OBJECT
 public:
  explicit TfmFactory(QWidget* parent = nullptr);
};
