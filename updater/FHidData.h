#pragma once
// The updater's traffic window: one line per report written or read while the
// window is shown; each new line becomes the selected item, so the list
// follows the traffic. Nothing clears it.

#include <QWidget>
#include <atomic>

class QListWidget;

namespace upd {

class TfmHidData : public QWidget {
  Q_OBJECT
 public:
  explicit TfmHidData(QWidget* owner = nullptr);
  void AddLine(const QString& line);
  // Any thread: whether lines are wanted (the window is shown).
  bool Shown() const { return shown_.load(); }

  QListWidget* hbHidData = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  std::atomic<bool> shown_{false};
};

}  // namespace upd
