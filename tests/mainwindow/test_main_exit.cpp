// Exit: while connected the device gets the disconnect command before the
// link closes (once it is answered, or after the disconnect delay when it is
// not), then the window closes; offline nothing is sent.
#include <QAction>
#include <QElapsedTimer>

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
  ASSERT_TRUE(startUploaded());
  em.device().setDelay(100ms);  // every reply takes 100 ms
  QElapsedTimer clock;
  clock.start();
  confirm();
  EXPECT_FALSE(forms->fmExit->isVisible());
  EXPECT_EQ(main->FExitConfirmed, 1);
  // The window and the link wait for the answer.
  EXPECT_TRUE(main->isVisible());
  EXPECT_NE(main->OpenLink(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return !main->isVisible(); }, 5000));
  EXPECT_EQ(main->OpenLink(), nullptr);
  const auto disconnects = received(MCS_DISCONNECT);
  ASSERT_EQ(disconnects.size(), 1u);
  // The device answered it before the link went.
  bool answered = false;
  for (const auto& f : em.device().sent()) answered = answered || f.time > disconnects[0].time;
  EXPECT_TRUE(answered);
  EXPECT_GE(clock.elapsed(), 100);
}

TEST_F(Exit, AnUnansweredDisconnectClosesAfterTheDelay) {
  ASSERT_TRUE(startUploaded());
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
