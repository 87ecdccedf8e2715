// The application object: an exception thrown inside an event handler is
// shown to the user and the event loop goes on.
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Notifier.h"

namespace {

struct RecordingNotifier : platform::Notifier {
  QStringList messages;
  void information(QWidget*, const QString&, const QString& t) override { messages << t; }
  void error(QWidget*, const QString&, const QString& t) override { messages << t; }
};

TEST(Application, ExceptionsInHandlersAreShownAndTheLoopGoesOn) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  platform::Application app(argc, argv);
  RecordingNotifier rec;
  platform::setNotifier(&rec);
  int ticks = 0;
  QTimer t;
  // A plain slot, not wrapped: the application's notify() is the guard.
  QObject::connect(&t, &QTimer::timeout, [&] {
    ++ticks;
    if (ticks == 1) throw std::runtime_error("first tick failed");
    if (ticks == 2) throw 7;
    t.stop();
    app.quit();
  });
  t.start(1);
  QTimer::singleShot(5000, &app, [&] { app.exit(2); });  // no hang
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(rec.messages, (QStringList{"first tick failed", ""}));
  platform::setNotifier(nullptr);
}

}  // namespace
