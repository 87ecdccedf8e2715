#pragma once
// The setting id/ip window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmNetworkSetup : public QDialog {
  Q_OBJECT
 public:
  explicit TfmNetworkSetup(QWidget* parent = nullptr);
};
