/*
 * Builds a top-level window holding one list, keeps an atomic shown flag in step with its show and
 * hide events, and appends lines that each become the current row.
 */
#include "updater/FHidData.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace upd {

TfmHidData::TfmHidData(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("fmHidData");
  setWindowTitle("Hid Data");
  resize(654, 545);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  hbHidData = new QListWidget(this);
  hbHidData->setObjectName("hbHidData");
  layout->addWidget(hbHidData);
}

void TfmHidData::showEvent(QShowEvent* e) {
  shown_.store(true);
  QWidget::showEvent(e);
}

void TfmHidData::hideEvent(QHideEvent* e) {
  shown_.store(false);
  QWidget::hideEvent(e);
}

void TfmHidData::AddLine(const QString& line) {
  hbHidData->addItem(line);
  // Selecting the last row scrolls the list to the newest line.
  hbHidData->setCurrentRow(hbHidData->count() - 1);
}

}  // namespace upd
