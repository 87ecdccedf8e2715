// The channel pages' shared pieces: controls by name, event hooks, wiring.
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "channels/qt/ChannelPages.h"
#include "platform/Application.h"

namespace chpages {

namespace {

class EventHook : public QObject {
 public:
  EventHook(QObject* target, std::function<void(QObject*, QEvent*)> f)
      : QObject(target), f_(std::move(f)) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (f_) f_(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> f_;
};

}  // namespace

QObject* findObject(TfmMain& m, const QString& name) {
  if (!m.FChannelPages) m.FChannelPages = std::make_shared<ChannelPages>();
  auto& cache = m.FChannelPages->controls;
  const auto it = cache.constFind(name);
  if (it != cache.constEnd() && *it) return *it;
  QObject* o = m.Find<QObject>(name);
  if (o) cache.insert(name, o);
  return o;
}

void onEvents(QObject* target, std::function<void(QObject*, QEvent*)> f) {
  if (target) new EventHook(target, std::move(f));
}

void onEditEvents(QObject* edit, std::function<void(QObject*)> exit,
                  std::function<void(QObject*, int)> keyDown) {
  onEvents(edit, [exit = std::move(exit), keyDown = std::move(keyDown)](QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && exit) {
      // Leaving the edit for another control; a switch to another window or
      // a popup is no exit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
      platform::guarded([&] { exit(o); });
    } else if (e->type() == QEvent::KeyPress && keyDown) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      // Enter is key code 13 wherever it comes from.
      const int code = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : key;
      platform::guarded([&] { keyDown(o, code); });
    }
  });
}

void sendEndKey(QObject* edit) {
  if (!edit) return;
  QKeyEvent down(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &down);
  QCoreApplication::sendEvent(edit, &up);
}

}  // namespace chpages

void TfmMain::WireChannelPages() {
  if (!FChannelPages) FChannelPages = std::make_shared<ChannelPages>();
  chpages::WireStrips(*this);
  chpages::WireDelay(*this);
  chpages::WireMatrix(*this);
  chpages::WireLinkCopy(*this);
}
