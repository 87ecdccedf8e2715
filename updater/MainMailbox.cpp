/*
 * Queues calls from any thread under a mutex and signals an event whose descriptor a socket
 * notifier watches. The notifier then runs drain on the main thread, which runs the calls in
 * posting order.
 */
#include "updater/MainMailbox.h"

#include <QSocketNotifier>

namespace upd {

MainMailbox::MainMailbox(QObject* parent) : QObject(parent) {
  notifier_ = new QSocketNotifier(wake_.fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

MainMailbox::~MainMailbox() { closeMailbox(); }

void MainMailbox::post(std::function<void()> call) {
  {
    std::lock_guard l(m_);
    if (closed_) return;
    calls_.push_back(std::move(call));
  }
  wake_.signal();
}

void MainMailbox::closeMailbox() {
  std::lock_guard l(m_);
  closed_ = true;
  calls_.clear();
}

void MainMailbox::drain() {
  // The reset comes before the queue is emptied, so a post arriving during the drain signals again
  // rather than being lost.
  wake_.reset();
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard l(m_);
      if (closed_ || calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // The call runs outside the lock, so it may post again.
    call();
  }
}

}  // namespace upd
