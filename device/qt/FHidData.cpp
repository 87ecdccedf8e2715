/*
 * Builds the traffic monitor, a list above a Clear button, and feeds it a dispatcher's traffic
 * lines. Showing and hiding the window turn the dispatcher's traffic on and off, so lines are made
 * only while the list can display them.
 */
#include "device/qt/FHidData.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/LinkDispatcher.h"

TfmHidData::TfmHidData(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("fmHidData"));
  setWindowTitle(QStringLiteral("Hid Data"));
  auto* layout = new QVBoxLayout(this);
  hbHidData = new QListWidget(this);
  hbHidData->setObjectName(QStringLiteral("hbHidData"));
  hbHidData->setUniformItemSizes(true);
  bnClear = new QPushButton(QStringLiteral("Clear"), this);
  bnClear->setObjectName(QStringLiteral("bnClear"));
  layout->addWidget(hbHidData);
  layout->addWidget(bnClear);
  connect(bnClear, &QPushButton::clicked, this, [this] { bnClearClick(); });
  resize(520, 360);
}

void TfmHidData::Attach(LinkDispatcherBase& d) {
  dispatcher_ = &d;
  d.onTraffic = [this](LinkKind kind, const std::string& line) { AddLine(kind, line); };
  // Matches the current visibility, so attaching a hidden window leaves traffic off.
  d.setTrafficWanted(isVisible());
}

void TfmHidData::AddLine(LinkKind, const std::string& line) {
  if (!isVisible()) return;
  while (hbHidData->count() >= maxLines_) delete hbHidData->takeItem(0);
  // Latin-1 maps each byte to one character.
  hbHidData->addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
  hbHidData->setCurrentRow(hbHidData->count() - 1);
}

void TfmHidData::bnClearClick() { hbHidData->clear(); }

void TfmHidData::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (dispatcher_) dispatcher_->setTrafficWanted(true);
}

void TfmHidData::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (dispatcher_) dispatcher_->setTrafficWanted(false);
}
