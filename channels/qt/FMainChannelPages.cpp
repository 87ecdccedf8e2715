// The channel pages' shared pieces: controls by name, edit events, wiring.
#include <QCoreApplication>
#include <QKeyEvent>

#include "channels/qt/ChannelPages.h"
#include "channels/qt/ControlEvents.h"
#include "platform/Application.h"

namespace chpages {

QObject* findObject(TfmMain& m, const QString& name) { return m.Find<QObject>(name); }

void onEditEvents(TfmMain& m, QObject* edit, std::function<void(QObject*)> exit,
                  std::function<void(QObject*, int)> keyDown) {
  // The edit is left unwired until WireChannelPages has created the shared ControlEvents.
  if (!edit || !m.FChannelPages || !m.FChannelPages->events) return;
  // The lambdas hold the edit pointer, so one window handler can serve every channel's edit by its
  // sender.
  m.FChannelPages->events->onExit(edit, [exit = std::move(exit), edit] { exit(edit); });
  m.FChannelPages->events->onKeyDown(edit, [keyDown = std::move(keyDown), edit](std::uint16_t& key) {
    keyDown(edit, key);
  });
}

void sendEndKey(QObject* edit) {
  if (!edit) return;
  QKeyEvent down(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
  // sendEvent delivers synchronously, so the caret is at the end when sendEndKey returns.
  QCoreApplication::sendEvent(edit, &down);
  QCoreApplication::sendEvent(edit, &up);
}

}  // namespace chpages

void TfmMain::WireChannelPages() {
  if (!FChannelPages) FChannelPages = std::make_shared<ChannelPages>();
  // The events object must exist before the Wire functions run, because they register their hooks
  // on it. It is parented to the window, which deletes it.
  FChannelPages->events = new ControlEvents(this);
  chpages::WireStrips(*this);
  chpages::WireDelay(*this);
  chpages::WireMatrix(*this);
  chpages::WireLinkCopy(*this);
}
