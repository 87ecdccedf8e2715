#pragma once
// The updater's traffic window: one line per report written or read while the
// window is shown; each new line becomes the selected item, so the list
// follows the traffic. Nothing clears it.

#include <QWidget>

class QListWidget;

namespace upd {

class TfmHidData : public QWidget {
  Q_OBJECT
 public:
  explicit TfmHidData(QWidget* owner = nullptr);
  void AddLine(const QString& line);

  QListWidget* hbHidData = nullptr;
};

}  // namespace upd
