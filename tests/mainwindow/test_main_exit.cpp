// Exit: while connected the device gets the disconnect command before the
// link closes (once it is answered, or after the disconnect delay when it is
// not), then the window closes; offline nothing is sent.
#include <QAction>
#include <QElapsedTimer>
#include <QTimer>

#include "mainwindow/FExit.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;
using namespace std::chrono_literals;

class Exit : public MainWindowTest {
 protected:
  void confirm() {
    main->Find<QAction>("Exit")->trigger();
    ASSERT_TRUE(forms->fmExit->isVisible());
    EXPECT_TRUE(forms->fmExit->isModal());
    forms->fmExit->btnOK->click();
  }
};

TEST_F(Exit, WhileConnectedTheDisconnectIsAnsweredBeforeTheLinkCloses) {
  // The disconnect delay far beyond the test, so only the answer can close
  // the link; the answer is held until the test lets it go.
  platform::timings().disconnectCloseMs = 600000;
  platform::timings().keepAliveIdleMs = 600000;
  ASSERT_TRUE(startUploaded());
  // No level poll in flight: the disconnect is the next frame, and its
  // answer the one held.
  main->Find<QTimer>("tmInLevelDet")->stop();
  ASSERT_TRUE(settle());
  em.device().setHold(true);
  confirm();
  EXPECT_FALSE(forms->fmExit->isVisible());
  EXPECT_EQ(main->FExitConfirmed, 1);
  ASSERT_TRUE(pumpUntil([&] { return em.device().heldCount() > 0; }, 5000));
  EXPECT_EQ(count(MCS_DISCONNECT), 1);
  // The window and the link wait for the answer.
  pumpFor(20);
  EXPECT_TRUE(main->isVisible());
  EXPECT_NE(main->OpenLink(), nullptr);
  em.device().setHold(false);
  em.device().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return !main->isVisible(); }, 5000));
  EXPECT_EQ(main->OpenLink(), nullptr);
  const auto disconnects = received(MCS_DISCONNECT);
  ASSERT_EQ(disconnects.size(), 1u);
  // The device answered it before the link went.
  bool answered = false;
  for (const auto& f : em.device().sent()) answered = answered || f.time > disconnects[0].time;
  EXPECT_TRUE(answered);
}

TEST_F(Exit, AnUnansweredDisconnectClosesAfterTheDelay) {
  ASSERT_TRUE(startUploaded());
  // No level poll in flight that the mute device would leave unanswered
  // ahead of the disconnect.
  main->Find<QTimer>("tmInLevelDet")->stop();
  ASSERT_TRUE(settle());
  em.device().setDropAll(true);
  QElapsedTimer clock;
  clock.start();
  confirm();
  EXPECT_TRUE(main->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return !main->isVisible(); }, 5000));
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_EQ(main->OpenLink(), nullptr);
  EXPECT_TRUE(pumpUntil([&] { return count(MCS_DISCONNECT) == 1; }, 2000));
}

TEST_F(Exit, OfflineSendsNothingAndEndsAtOnce) {
  start(false);
  const auto before = em.device().commandCount();
  confirm();
  EXPECT_FALSE(main->isVisible());
  pumpFor(20);
  EXPECT_EQ(em.device().commandCount(), before);
}

}  // namespace
