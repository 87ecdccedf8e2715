#include "mainwindow/FMainStyle.h"

#include <QLabel>

#include "mainwindow/DarkStyle.h"

void ApplyMainStyle(QWidget* window) {
  LDarkStyle::Install();
  // A window made before the look was installed (outside the program's
  // window set) takes the application's palette and font now: before the
  // event loop runs, Qt passes no such change on to the windows that exist.
  window->setPalette(QPalette());
  window->setFont(QFont());
}

void SetDspLoadLook(QLabel* label, const QColor& colour, int pointSize) {
  if (!label) return;
  QFont f = label->font();
  f.setPointSize(pointSize);
  f.setBold(true);
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::Active, QPalette::WindowText, colour);
  p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  label->setPalette(p);
}
