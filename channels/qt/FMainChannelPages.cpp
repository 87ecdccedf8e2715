// The channel pages' shared pieces: controls by name, event hooks, wiring.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include "channels/qt/ChannelPages.h"
#include "channels/qt/ControlEvents.h"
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

void onEditEvents(TfmMain& m, QObject* edit, std::function<void(QObject*)> exit,
                  std::function<void(QObject*, int)> keyDown) {
  if (!edit || !m.FChannelPages || !m.FChannelPages->events) return;
  m.FChannelPages->events->onExit(edit, [exit = std::move(exit), edit] { exit(edit); });
  m.FChannelPages->events->onKeyDown(edit, [keyDown = std::move(keyDown), edit](std::uint16_t& key) {
    keyDown(edit, key);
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
  FChannelPages->events = new ControlEvents(this);
  chpages::WireStrips(*this);
  chpages::WireDelay(*this);
  chpages::WireMatrix(*this);
  chpages::WireLinkCopy(*this);
}
