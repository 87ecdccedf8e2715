#pragma once
// The traffic monitor: while it is shown, one line of hexadecimal bytes for
// each frame written to or read from the open link. The list keeps the newest
// kMaxLines lines.

#include <QWidget>
#include <string>

#include "device/LinkCore.h"

class QListWidget;
class QPushButton;
class LinkDispatcherBase;

class TfmHidData : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 10000;

  explicit TfmHidData(QWidget* parent = nullptr);

  // Lines of the links of this dispatcher come here; the links make lines
  // only while the monitor is shown.
  void Attach(LinkDispatcherBase& dispatcher);
  // Appends a line when the window is shown and selects it.
  void AddLine(LinkKind kind, const std::string& line);
  void bnClearClick();
  void SetMaxLines(int n) { maxLines_ = n > 0 ? n : 1; }
  int MaxLines() const { return maxLines_; }

  QListWidget* hbHidData = nullptr;
  QPushButton* bnClear = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  LinkDispatcherBase* dispatcher_ = nullptr;
  int maxLines_ = kMaxLines;
};
