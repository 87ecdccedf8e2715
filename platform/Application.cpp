/*
 * Runs every event delivery through guarded. An exception is then reported by a log line and a
 * notifier message, and guarded returns false instead of letting the exception leave the event
 * loop.
 */
#include "platform/Application.h"

#include "platform/Notifier.h"

#include <QDebug>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  // result stays false when the handler threw, so the event reads as not handled.
  guarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

void reportException(const QString& what) {
  qWarning().noquote() << "exception:" << what;
  notifier().error(nullptr, QApplication::applicationName(), what);
}

bool guarded(const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    reportException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    // An exception of another type carries no text, so the message shown is empty.
    reportException(QString());
  }
  return false;
}

}  // namespace platform
