/*
 * Collects per-control handlers for mouse, focus-leave and key events and calls them from one
 * event filter. Each on... call registers its control through hooksOf, which installs the filter
 * the first time and forgets the control when it is destroyed. eventFilter looks up the watched
 * control's Hooks, copies them, and calls whichever handler matches the event type. It never
 * consumes the event.
 */
#include "channels/qt/ControlEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

ControlEvents::Hooks& ControlEvents::hooksOf(QObject* control) {
  // The filter and the destroyed connection are set up once per control. Later registrations only
  // fill another slot of the same Hooks.
  if (!hooks_.contains(control)) {
    control->installEventFilter(this);
    // Removing the entry on destruction keeps a later object at the same address from reaching
    // stale handlers.
    connect(control, &QObject::destroyed, this, [this, control] { hooks_.remove(control); });
  }
  // operator[] creates an empty Hooks the first time, so every slot starts unset.
  return hooks_[control];
}

void ControlEvents::onMouseDown(QObject* control, std::function<void()> handler) {
  // A null control is ignored. Registering again for the same control and event replaces the
  // earlier handler.
  if (control) hooksOf(control).mouseDown = std::move(handler);
}

void ControlEvents::onMouseDownAt(QObject* control, std::function<void(int, int)> handler) {
  if (control) hooksOf(control).mouseDownAt = std::move(handler);
}

void ControlEvents::onMouseMove(QObject* control, std::function<void(int, int)> handler) {
  if (control) hooksOf(control).mouseMove = std::move(handler);
}

void ControlEvents::onMouseUp(QObject* control, std::function<void(int, int)> handler) {
  if (control) hooksOf(control).mouseUp = std::move(handler);
}

void ControlEvents::onExit(QObject* control, std::function<void()> handler) {
  if (control) hooksOf(control).exit = std::move(handler);
}

void ControlEvents::onKeyDown(QObject* control, std::function<void(std::uint16_t&)> handler) {
  if (control) hooksOf(control).keyDown = std::move(handler);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
  // A control being destroyed is no longer its kind: nothing reaches the
  // window then.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::KeyPress: break;
    default: return false;  // paints, timers and the rest: no hook
  }
  const auto it = hooks_.constFind(watched);
  // During destruction the QWidget cast fails, so no handler runs for a half-destroyed control.
  if (it == hooks_.constEnd() || !qobject_cast<QWidget*>(watched)) return false;
  // Working on a copy keeps the handlers valid even if a handler registers, replaces or removes
  // hooks while running.
  const Hooks h = it.value();  // a handler may change the table
  const auto at = [event] { return static_cast<QMouseEvent*>(event)->position().toPoint(); };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (h.mouseDown) h.mouseDown();
      // A press runs both the plain and the positioned handler; a double click's second press
      // counts as a press.
      if (h.mouseDownAt) h.mouseDownAt(at().x(), at().y());
      break;
    case QEvent::MouseMove:
      if (h.mouseMove) h.mouseMove(at().x(), at().y());
      break;
    case QEvent::MouseButtonRelease:
      if (h.mouseUp) h.mouseUp(at().x(), at().y());
      break;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus lost to a window switch or a popup is not a leaving, so the edit's exit handler does
      // not fire then.
      if (h.exit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) h.exit();
      break;
    }
    case QEvent::KeyPress:
      if (h.keyDown) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Both Return and the keypad Enter arrive as 13, the value the window's key handlers test
        // for.
        std::uint16_t key = (k == Qt::Key_Return || k == Qt::Key_Enter) ? 13 : static_cast<std::uint16_t>(k);
        h.keyDown(key);
      }
      break;
    default:
      break;
  }
  // Returning false lets the control still get its own mouse, focus and key handling.
  return false;
}
