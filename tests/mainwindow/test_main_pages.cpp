// Page switching through the real page buttons: every page, the page of a
// linked channel, a channel no master holds, and the serial link's pending
// resend.
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/PlotTypes.h"
#include "device/Constants.h"
#include "device/LComm.h"
#include "device/LUnitControl.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

constexpr uint kHighlight = 0xFF9933;
constexpr uint kWhite = 0xFFFFFF;

class Pages : public MainWindowTest {
 protected:
  platform::BmpButton* button(const QString& key) { return main->Find<platform::BmpButton>("rzbMenu" + key); }
  // The page pair in front: the upper group the page area shows on top.
  QString front() const {
    QWidget* area = main->Find<QWidget>("rzgMain");
    QString top;
    for (QObject* c : area->children())
      if (auto* w = qobject_cast<QWidget*>(c); w && w->isVisible() && w->objectName().startsWith("rzgFft"))
        top = w->objectName();
    return top;
  }
  QString frontLower() const {
    QWidget* area = main->Find<QWidget>("rzgMain");
    QString top;
    for (QObject* c : area->children())
      if (auto* w = qobject_cast<QWidget*>(c); w && w->isVisible() && w->objectName().startsWith("rzgParam"))
        top = w->objectName();
    return top;
  }
  void click(const QString& key) {
    auto* b = button(key);
    ASSERT_TRUE(b);
    if (b->isVisible())
      QTest::mouseClick(b, Qt::LeftButton);
    else
      main->rzbMenuInAClick(b);  // the hidden Gate button
  }
};

TEST_F(Pages, EveryButtonShowsItsPageOnce) {
  start(false);
  struct Page {
    const char* key;
    int index;
  } pages[] = {{"Comp", 8},  {"Limit", 13}, {"Delay", 9}, {"Matrix", 11}, {"InA", 0},  {"InB", 1},
               {"Out1", 2},  {"Out2", 3},   {"Out3", 4},  {"Out4", 5},    {"Out5", 6}, {"Out6", 7},
               {"Gate", 12}, {"Gain", 10}};
  QString previous = "Gain";
  for (const Page& p : pages) {
    SCOPED_TRACE(p.key);
    click(p.key);
    EXPECT_EQ(main->FCurrentPage, p.index);
    EXPECT_EQ(front(), QStringLiteral("rzgFft") + p.key);
    EXPECT_EQ(frontLower(), QStringLiteral("rzgParam") + p.key);
    EXPECT_FALSE(main->Find<QWidget>("rzgFft" + previous)->isVisible());
    EXPECT_EQ(button(p.key)->property("FontColor").toUInt(), kHighlight);
    EXPECT_EQ(button(previous)->property("FontColor").toUInt(), kWhite);
    if (QString(p.key) != "Gate") {
      EXPECT_TRUE(button(p.key)->isDown());
    }
    previous = p.key;
  }
  // The channel pages are headed by their own names.
  EXPECT_EQ(main->Find<QLabel>("lbFftChannelOut4")->text(), "Out4");
  // Clicking the page shown does nothing.
  click("Gain");
  EXPECT_EQ(main->FCurrentPage, 10);
  EXPECT_EQ(front(), "rzgFftGain");
}

TEST_F(Pages, ALinkedChannelShowsItsMastersPageUnderItsOwnName) {
  start(false);
  // Out1 heads Out1 + Out2; Out2's own mask is 0. Out2 is muted, Out1 not.
  main->FModel->Block().outputs[0].linkMask = 0x03;
  main->FModel->Block().outputs[1].linkMask = 0;
  main->FModel->Block().outputMute = 0x02;
  auto* plot = main->Find<LMyFFTDrawHpLp6dB>("fftDrawOut1");
  click("Out2");
  EXPECT_EQ(main->FCurrentPage, 3);
  EXPECT_EQ(front(), "rzgFftOut1");
  EXPECT_EQ(frontLower(), "rzgParamOut1");
  EXPECT_EQ(main->Find<QLabel>("lbFftChannelOut1")->text(), "Out2");
  EXPECT_EQ(main->Find<QLabel>("lbGainNameOut1")->text(), "Out2");
  EXPECT_TRUE(main->Find<platform::BmpButton>("rzbMuteOut1")->isDown());
  TColor c = 0;
  ASSERT_TRUE(plot->GetPlotColor(c, 33));
  EXPECT_EQ(c, ChannelColors[3]);

  click("Out1");
  EXPECT_EQ(front(), "rzgFftOut1");
  EXPECT_EQ(main->Find<QLabel>("lbFftChannelOut1")->text(), "Out1");
  EXPECT_FALSE(main->Find<platform::BmpButton>("rzbMuteOut1")->isDown());
  ASSERT_TRUE(plot->GetPlotColor(c, 33));
  EXPECT_EQ(c, ChannelColors[2]);

  // A channel whose mask is 0 and that no master holds heads itself.
  main->FModel->Block().outputs[4].linkMask = 0;  // Out5
  click("Out5");
  EXPECT_EQ(main->FCurrentPage, 6);
  EXPECT_EQ(front(), "rzgFftOut5");
  EXPECT_EQ(main->Find<QLabel>("lbFftChannelOut5")->text(), "Out5");
}

// The button pictures of start-up: copies of their model buttons; the
// channel buttons look stay-down while disabled. The delay sliders' guard.
TEST_F(Pages, ButtonLooksAndTheDelaySliderGuard) {
  start(false);
  auto* out3 = button("Out3");
  EXPECT_EQ(out3->property("look").toString(), "rzbMenuGain");
  EXPECT_EQ(out3->property("DisabledLook").toString(), "page");
  EXPECT_EQ(main->Find<QWidget>("rzbMuteBackupOut2")->property("DisabledLook").toString(), "mute");
  EXPECT_EQ(main->Find<QWidget>("rzbAMatrixOut4")->property("look").toString(), "rzbAMatrixOut1");
  EXPECT_FALSE(main->Find<QWidget>("rzbAMatrixOut4")->property("DisabledLook").isValid());
  // Disabled, Out3 is drawn as the page button that stays down.
  const auto background = [](QWidget* w) { return w->grab().toImage().pixelColor(6, w->height() / 2); };
  const QColor up = background(out3);
  out3->setEnabled(false);
  EXPECT_NE(background(out3), up);
  EXPECT_EQ(background(out3), background(button("Gain")));
  out3->setEnabled(true);

  auto* guard = main->Find<QTimer>("tmSlider");
  EXPECT_FALSE(guard->isActive());
  QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(main->Find<QWidget>("isDelayOut2"), &in);
  EXPECT_TRUE(guard->isActive());
  EXPECT_EQ(guard->interval(), 100);
  EXPECT_TRUE(pumpUntil([&] { return !guard->isActive(); }, 2000));
}

// The serial link: a page switch grants one resend that does not count;
// clicking the page shown grants none.
TEST_F(Pages, SerialLinkGetsItsPendingResendOnASwitchOnly) {
  ASSERT_TRUE(em.startPty());
  const std::string path = em.ptyPath();
  platform::endpoints().serialPorts = [path] { return std::vector<std::string>{path}; };
  start(false, false);  // the address is 0.0.0.0: the scan finds the terminal
  ASSERT_TRUE(pumpUntil([&] { return main->FCommLink && main->FConnected; }, 15000));
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_LEVELS) > 0; }, 20000));
  main->FCommLink->SetPendingResend(0);
  click("Gain");  // the page shown
  EXPECT_EQ(main->FCommLink->PendingResends(), 0);
  click("Out3");
  EXPECT_EQ(main->FCommLink->PendingResends(), 1);
}

}  // namespace
