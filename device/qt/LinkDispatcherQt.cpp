/*
 * Runs the dispatcher's wake-up and keep-alive timers on the Qt event loop. A socket notifier on
 * the wake event calls drain() on the main thread, and one QTimer per link generation calls
 * keepAliveFired.
 */
#include "device/qt/LinkDispatcherQt.h"

#include <QSocketNotifier>
#include <QTimer>

LinkDispatcherQt::LinkDispatcherQt(QObject* parent) : QObject(parent) {
  notifier_ = new QSocketNotifier(wakeEvent_.fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { onWake(); });
}

LinkDispatcherQt::~LinkDispatcherQt() {
  // Timers still in the map are deleted here. Stopped ones were already removed and scheduled with
  // deleteLater.
  for (auto& [gen, t] : timers_) delete t;
}

void LinkDispatcherQt::onWake() {
  // The event is reset before draining, so a wake signalled during the drain fires the notifier
  // again.
  wakeEvent_.reset();
  drain();
}

void LinkDispatcherQt::restartKeepAlive(LinkCore& link, int ms) {
  const std::uint64_t gen = link.Generation();
  // operator[] makes a null entry for a new generation. The timer is created and connected only
  // once, and later calls just restart it.
  QTimer*& t = timers_[gen];
  if (!t) {
    t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this, gen] { keepAliveFired(gen); });
  }
  t->start(ms);
}

void LinkDispatcherQt::stopKeepAlive(LinkCore& link) {
  auto it = timers_.find(link.Generation());
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}
