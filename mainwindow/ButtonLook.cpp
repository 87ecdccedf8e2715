#include "mainwindow/ButtonLook.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariant>

#include "controls/PlotTypes.h"

namespace buttonlook {

namespace {

// The stay-down (checked) look of a role, as the window's style draws it.
QString stayDown(const QString& role) {
  if (role == QLatin1String("page"))
    return QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #2b6fa3, stop:1 #1b4c74); color: #9fd0ff;");
  if (role == QLatin1String("mute"))
    return QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #b02a20, stop:1 #7d1a14); border: 1px solid #3d0b08; color: #ffffff;");
  return QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #1f5e8c, stop:1 #17476b); color: #ffffff; border: 1px solid #0b2a40;");
}

void apply(QAbstractButton* b) {
  QString sheet;
  const QVariant colour = b->property("FontColor");
  if (colour.isValid())
    sheet += QStringLiteral("QPushButton { color: %1; } ").arg(ToQColor(colour.toUInt()).name());
  const QVariant disabled = b->property("DisabledLook");
  if (disabled.isValid()) sheet += QStringLiteral("QPushButton:disabled { %1 }").arg(stayDown(disabled.toString()));
  b->setStyleSheet(sheet);
}

}  // namespace

bool CopyLook(QAbstractButton* target, const QAbstractButton* model, bool disabledAsStayDown) {
  if (!target || !model) return false;
  target->setProperty("look", model->objectName());
  target->setProperty("role", model->property("role"));
  if (disabledAsStayDown) target->setProperty("DisabledLook", model->property("role").toString());
  apply(target);
  return true;
}

void SetCaptionColour(QAbstractButton* b, std::uint32_t colour) {
  if (!b) return;
  b->setProperty("FontColor", static_cast<uint>(colour));
  apply(b);
}

}  // namespace buttonlook
