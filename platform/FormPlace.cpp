/*
 * Centres a form's frame on the free area of its screen, or of the primary screen; without either,
 * nothing moves.
 */
#include "platform/FormPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void CentreOnScreen(QWidget* form) {
  if (!form) return;
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = form->frameGeometry();
  // The frame, borders included, is centred, so the window's whole outline sits in the middle.
  frame.moveCenter(screen->availableGeometry().center());
  form->move(frame.topLeft());
}

}  // namespace platform
