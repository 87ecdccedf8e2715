#pragma once
// Runs calls posted from any thread on the main thread, in order: a std::mutex
// queue and an eventfd that a QSocketNotifier watches. (Our own queue rather
// than a queued Qt call, so the hand-over between threads stays visible to
// the thread checker.) Create it on the main thread.

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/WaitSet.h"

class QSocketNotifier;

namespace upd {

class MainMailbox : public QObject {
 public:
  explicit MainMailbox(QObject* parent = nullptr);
  ~MainMailbox() override;

  // Any thread. Calls posted after the mailbox is closed are dropped.
  void post(std::function<void()> call);
  // Main thread: no more calls run.
  void closeMailbox();

 private:
  void drain();

  std::mutex m_;
  std::deque<std::function<void()>> calls_;
  bool closed_ = false;
  links::Event wake_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace upd
