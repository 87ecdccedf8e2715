#include "mainwindow/ButtonLook.h"

#include <QAbstractButton>
#include <QVariant>

namespace buttonlook {

namespace {

// The window's style draws both properties (caption colour, and the
// stay-down look of a disabled button); the button only needs a repaint.
void apply(QAbstractButton* b) { b->update(); }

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
