#pragma once
// The program's link dispatcher: posted items wait in the dispatcher's inbox
// (a std::mutex queue) and an eventfd watched by a QSocketNotifier wakes the
// main thread, which drains them in order; keep-alive timers are QTimers.
// Create it on the main thread.

#include <QObject>
#include <map>

#include "device/LinkDispatcher.h"
#include "platform/WaitSet.h"

class QSocketNotifier;
class QTimer;

class LinkDispatcherQt : public QObject, public LinkDispatcherBase {
  Q_OBJECT
 public:
  explicit LinkDispatcherQt(QObject* parent = nullptr);
  ~LinkDispatcherQt() override;

  void restartKeepAlive(LinkCore& link, int ms) override;
  void stopKeepAlive(LinkCore& link) override;

 protected:
  void wake() override { wakeEvent_.signal(); }

 private:
  void onWake();
  links::Event wakeEvent_;
  QSocketNotifier* notifier_ = nullptr;
  std::map<std::uint64_t, QTimer*> timers_;
};
