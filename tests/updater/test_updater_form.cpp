// The updater's form as the user sees it open: where it is placed. A program
// of its own: it shows the window, whose painting runs in Qt's own worker
// threads, so it stays out of the ThreadSanitizer build (which compiles only
// the link and window programs).
#include <gtest/gtest.h>

#include <QRect>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "tests/updater/updater_rig.h"

namespace {

using namespace updtest;

// The window opens centred on the free desktop of its screen: its frame's
// centre is that area's centre.
TEST(UpdaterForm, TheWindowOpensCentredOnTheDesktop) {
  BoxRecorder boxes;
  Rig r;
  r.start(fastTimings(), images(smallImage(60)));
  r.w->show();
  UPD_WAIT_FOR(r.w->windowHandle() && r.w->windowHandle()->isExposed(), 5000);
  QScreen* screen = r.w->screen();
  ASSERT_NE(screen, nullptr);
  const QRect desk = screen->availableGeometry();
  const QRect frame = r.w->frameGeometry();
  EXPECT_LE(std::abs(frame.center().x() - desk.center().x()), 1)
      << "frame at x " << frame.x() << ", width " << frame.width() << "; desktop width " << desk.width();
  EXPECT_LE(std::abs(frame.center().y() - desk.center().y()), 1)
      << "frame at y " << frame.y() << ", height " << frame.height() << "; desktop height " << desk.height();
  EXPECT_TRUE(desk.contains(frame));
}

}  // namespace
