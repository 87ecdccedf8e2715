#pragma once
// The channel name window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmChNameList : public QDialog {
  Q_OBJECT
 public:
  explicit TfmChNameList(QWidget* parent = nullptr);
};
