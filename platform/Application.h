#pragma once
// The application object. Qt lets an exception thrown inside an event handler
// unwind through the event loop, which ends the program; here every handler
// runs inside a guard that shows the exception to the user and lets the loop
// go on.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception message to the user (through the notifier).
void reportException(const QString& what);

// Runs f; an exception it throws is reported and swallowed. Returns false
// when f threw. Use it around timer and lambda slots, which Qt calls outside
// notify() when the connection is direct.
bool guarded(const std::function<void()>& f);

// Wraps a slot without arguments so that it runs guarded:
// connect(t, &QTimer::timeout, guard([..] {..}))
template <class F>
auto guard(F f) {
  return [f = std::move(f)]() { guarded(f); };
}

}  // namespace platform
