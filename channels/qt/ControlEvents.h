#pragma once
// The form events a plain Qt control lacks as a signal, delivered to the
// window's handlers: a mouse press on a control (OnMouseDown, any button, a
// double click's second press too), the mouse moved over it or released
// (OnMouseMove, OnMouseUp; with the position in the control), an edit left
// for another control (OnExit; not a switch to another window) and a key
// pressed in an edit (OnKeyDown, Enter as key 13). The events go on to the
// control.
#include <QHash>
#include <QObject>
#include <cstdint>
#include <functional>

class ControlEvents : public QObject {
 public:
  explicit ControlEvents(QObject* parent) : QObject(parent) {}
  void onMouseDown(QObject* control, std::function<void()> handler);
  void onMouseDownAt(QObject* control, std::function<void(int x, int y)> handler);
  void onMouseMove(QObject* control, std::function<void(int x, int y)> handler);
  void onMouseUp(QObject* control, std::function<void(int x, int y)> handler);
  void onExit(QObject* control, std::function<void()> handler);
  void onKeyDown(QObject* control, std::function<void(std::uint16_t& key)> handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Hooks {
    std::function<void()> mouseDown;
    std::function<void(int, int)> mouseDownAt, mouseMove, mouseUp;
    std::function<void()> exit;
    std::function<void(std::uint16_t&)> keyDown;
  };
  Hooks& hooksOf(QObject* control);
  QHash<QObject*, Hooks> hooks_;
};
