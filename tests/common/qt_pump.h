#pragma once
// Running the Qt event loop until a condition holds, for tests and
// benchmarks that drive the main window. Blocks on events instead of
// spinning, so a queued reply is served at once; a 5 ms tick re-checks
// conditions that change without an event (state held by another thread).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace qtpump {

// Runs the event loop until pred() holds or `ms` have passed; returns
// whether pred() held.
template <class Pred>
bool pumpUntil(Pred pred, int ms) {
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.start(5);
  while (!pred()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs the event loop for `ms`.
inline void pumpFor(int ms) {
  pumpUntil([] { return false; }, ms);
}

}  // namespace qtpump
