#pragma once
// The updater's image window: a dump of the image last loaded for sending.

#include <QWidget>

class QPlainTextEdit;

namespace upd {

class TfmProgData : public QWidget {
  Q_OBJECT
 public:
  explicit TfmProgData(QWidget* owner = nullptr);

  QPlainTextEdit* moShowCode = nullptr;
};

}  // namespace upd
