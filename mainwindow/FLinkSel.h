#pragma once
// The link selection window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmLinkSel : public QDialog {
  Q_OBJECT
 public:
  explicit TfmLinkSel(QWidget* parent = nullptr);
};
