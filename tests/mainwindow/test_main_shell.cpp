// The editor's shell: start-up offline, the scan dialog (where it opens) and
// its Demo, the exit path, and the layout rule (stretch above the design size, scroll
// below). The device address is 0.0.0.0 and there are no serial ports, so
// nothing is ever contacted.
#include "tests/common/qt_wait.h"
#include <QAction>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <thread>

#include "controls/MyPEQType8.h"
#include "mainwindow/FExit.h"
#include "response/Plot.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/Forms.h"
#include "platform/Controls.h"
#include "tests/common/window_set.h"
#include "platform/Widgets.h"

namespace {

class MainShell : public ::testing::Test {
 protected:
  void SetUp() override {
    wintest::offlineEndpoints();
    clock.start();
    forms = std::make_unique<AppForms>();
    main = forms->fmMain;
    main->show();
  }
  void TearDown() override { forms.reset(); }

  // The page pair in front of the page area.
  QString frontPage() const {
    auto* area = main->Find<QWidget>("rzgMain");
    QString front;
    for (QObject* c : area->children())
      if (auto* w = qobject_cast<QWidget*>(c); w && w->isVisible() && w->objectName().startsWith("rzgFft"))
        front = w->objectName();
    return front;
  }

  QElapsedTimer clock;
  std::unique_ptr<AppForms> forms;
  TfmMain* main = nullptr;
};

TEST_F(MainShell, StartsOfflineOnTheGainPageAndOpensTheScanAfterItsDelay) {
  EXPECT_EQ(main->windowTitle(), "Orvex KT-41R DSP Processor Editor V1.2");
  EXPECT_EQ(main->OuterSize(), QSize(1125, 727));
  EXPECT_EQ(main->FCurrentPage, 10);
  EXPECT_EQ(frontPage(), "rzgFftGain");
  EXPECT_TRUE(main->Find<QWidget>("rzgParamGain")->isVisible());
  EXPECT_EQ(main->FDeviceId, 1);
  EXPECT_EQ(main->Find<QLabel>("lbShowIdNumber")->text(), "ID : 1");
  EXPECT_EQ(main->Find<QLabel>("lbDspMips")->text(), "DSP:0.0%");
  EXPECT_EQ(main->FExtraHeight, 0);
  EXPECT_EQ(main->FIpAddress[0], 0);  // from the endpoints, not the LAN default
  for (int ch = 0; ch < 8; ++ch) {
    EXPECT_EQ(main->FFirCoeffs[ch][0], 1.0f);
    EXPECT_EQ(main->FFirCoeffs[ch][1], 0.0f);
    // The default model written onto the controls: its tap counts (512 on
    // every channel) replace the start values, as the taps labels show.
    EXPECT_EQ(main->FFirCount[ch], 512);
  }
  EXPECT_EQ(main->Find<QLabel>("lbNowFirTapsInA")->text(), "512");
  EXPECT_EQ(main->Find<platform::XYPlot>("ipComp")->points(0).size(), 4);
  EXPECT_EQ(main->Find<platform::XYPlot>("ipGate")->points(1).value(0), QPointF(-89.8, -90.4));
  EXPECT_TRUE(main->Find<QWidget>("rbShowEqFirOut1")->isEnabled());
  // One plot wrapper per response plot, in the window's order; the model.
  const char* plots[10] = {"fftDrawInA",  "fftDrawInB",  "fftDrawOut1", "fftDrawOut2",  "fftDrawOut3",
                           "fftDrawOut4", "fftDrawOut5", "fftDrawOut6", "fftDrawGainIn", "fftDrawGainOut"};
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(main->FPlots[i], nullptr);
    EXPECT_EQ(dynamic_cast<QWidget*>(main->FPlots[i]->Control()), main->Find<QWidget>(plots[i]));
    EXPECT_FALSE(main->FPlots[i]->PhaseMode());
  }
  EXPECT_NE(main->FModel, nullptr);
  // The captions come from the language table.
  EXPECT_EQ(main->LangText("sid_exit"), "Exit");
  EXPECT_EQ(main->Find<QAction>("Exit")->text(), "Exit");
  EXPECT_EQ(main->Find<QLabel>("lbFftParamOut6")->text(), main->LangText("SID_PARAM_KEY"));
  EXPECT_EQ(main->Find<QLabel>("lbEqInB")->text(), main->LangText("SID_IN_EQ_PARAM_TITLE"));
  EXPECT_EQ(main->Find<QLabel>("lbLimitKneeOut6")->text(), "Knee");
  EXPECT_EQ(main->Find<QLabel>("lbCompName")->text(), "Out 1  RMS Compressor");
  EXPECT_EQ(main->Find<QLabel>("lbLimitName")->text(), "Out 1  Peak Limit");
  EXPECT_EQ(main->Find<QLabel>("lbGateName")->text(), "In A  Gate");
  EXPECT_EQ(main->Find<QAbstractButton>("rzbPhaseBackupOut3")->text(), "Normal");
  EXPECT_EQ(main->Find<TMyPEQType8>("peqPeqOut6")->TypeName(7), "Allpass1");
  // Every dialog exists, in creation order after the main window.
  int n = 0;
  for (QWidget* w : *forms) {
    EXPECT_NE(w, nullptr);
    ++n;
  }
  EXPECT_EQ(n, 27);
  EXPECT_EQ(*forms->begin(), main);

  // The scan dialog opens once the start timer has run.
  TfmNetwork* scan = forms->fmNetwork;
  EXPECT_FALSE(scan->isVisible());
  DSP_WAIT_FOR(scan->isVisible(), 3000);
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_TRUE(scan->isModal());
  EXPECT_FALSE(main->Find<QTimer>("tmStartConnect")->isActive());
  EXPECT_FALSE(main->Find<QWidget>("rzbMenuLink")->isEnabled());
  EXPECT_EQ(scan->lblScan->text(), "No Device found.");
  EXPECT_EQ(scan->btnExit->text(), "Demo");

  // Demo: offline and fully editable (the buttons come back once the scan
  // has found nothing to try).
  DSP_WAIT_FOR(scan->btnExit->isEnabled(), 5000);
  scan->btnExit->click();
  DSP_WAIT_FOR(!scan->isVisible(), 5000);
  EXPECT_TRUE(main->isEnabled());
  EXPECT_TRUE(main->Find<QWidget>("rzbMenuLink")->isEnabled());
  EXPECT_EQ(main->Find<QAbstractButton>("rzbMenuLink")->text(), "OffLine");
  auto* gain = main->Find<QSlider>("isGainBackupInA");
  ASSERT_TRUE(gain && gain->isEnabled() && gain->isVisible());
  gain->setValue(-30);
  EXPECT_EQ(gain->value(), -30);
  EXPECT_EQ(main->FDeviceOnline, 0);
}

// The scan dialog opens centred on the free desktop of its screen, wherever
// the main window stands: at the start and when the connect button opens it
// again.
TEST_F(MainShell, TheScanOpensCentredOnTheScreen) {
  TfmNetwork* scan = forms->fmNetwork;
  auto expectCentred = [scan](const char* when) {
    SCOPED_TRACE(when);
    QScreen* screen = scan->screen();
    ASSERT_NE(screen, nullptr);
    const QRect desk = screen->availableGeometry();
    const QRect frame = scan->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - desk.center().x()), 1)
        << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " on a desktop of " << desk.width() << "x" << desk.height();
    EXPECT_LE(std::abs(frame.center().y() - desk.center().y()), 1)
        << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " on a desktop of " << desk.width() << "x" << desk.height();
  };
  DSP_WAIT_FOR(scan->isVisible(), 3000);
  expectCentred("at the start");
  DSP_WAIT_FOR(scan->btnExit->isEnabled(), 5000);
  scan->btnExit->click();
  DSP_WAIT_FOR(!scan->isVisible(), 5000);

  main->move(main->x() + 150, main->y() + 90);
  QTest::mouseClick(main->Find<QWidget>("rzbMenuLink"), Qt::LeftButton);
  DSP_WAIT_FOR(scan->isVisible(), 3000);
  expectCentred("from the connect button");
  // It scans as before: nothing to try here, so it ends with its status.
  DSP_WAIT_FOR(scan->btnExit->isEnabled(), 5000);
  EXPECT_EQ(scan->lblScan->text(), "No Device found.");
  scan->btnExit->click();
  DSP_WAIT_FOR(!scan->isVisible(), 5000);
}

TEST_F(MainShell, ClosingAsksFirstCancelKeepsEverythingOkQuits) {
  TfmExit* exitDlg = forms->fmExit;
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  DSP_WAIT_FOR(exitDlg->isVisible(), 5000);
  EXPECT_EQ(exitDlg->lbExit->text(), "Are you sure to quit ?");

  exitDlg->btnCancel->click();
  DSP_WAIT_FOR(!exitDlg->isVisible(), 5000);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->FExitConfirmed, 0);

  // A second request asks again.
  EXPECT_FALSE(main->close());
  DSP_WAIT_FOR(exitDlg->isVisible(), 5000);
  exitDlg->btnOK->click();
  DSP_WAIT_FOR(!main->isVisible(), 5000);
  EXPECT_EQ(main->FExitConfirmed, 1);
}

TEST_F(MainShell, TheHiddenLanguageMenuSwitchesEveryCaption) {
  main->LanguageMenuClick(0);
  EXPECT_EQ(main->FLanguage, "ChineseGB");
  EXPECT_TRUE(main->Find<QAction>("ChineseSimplified")->isChecked());
  EXPECT_FALSE(main->Find<QAction>("English")->isChecked());
  EXPECT_EQ(main->Find<QAction>("File")->text(), main->LangText("SID_FILE"));
  EXPECT_NE(main->Find<QAction>("File")->text(), "File");
  main->LanguageMenuClick(2);
  EXPECT_EQ(main->Find<QAction>("File")->text(), "File");
  EXPECT_EQ(main->LangText("SID_NO_SUCH_KEY"), "//---------------------- Menu ------------------------");
}

TEST_F(MainShell, MessagesReachTheirHandlersAndOthersTheFramework) {
  TMessage m;
  m.Msg = WM_CMD_RECEIVED;
  EXPECT_TRUE(main->Dispatch(m));
  m.Msg = WM_LINK_EVENT;
  EXPECT_TRUE(main->Dispatch(m));
  m.Msg = 0x552;
  EXPECT_FALSE(main->Dispatch(m));
}

TEST_F(MainShell, StretchesAboveTheDesignSizeAndScrollsBelow) {
  auto* scroll = main->findChild<QScrollArea*>();
  ASSERT_TRUE(scroll);
  auto* plot = main->Find<QWidget>("fftDrawInA");
  auto* mainArea = main->Find<QWidget>("rzgMain");
  EXPECT_EQ(plot->height(), 255);
  EXPECT_EQ(mainArea->height(), 629);
  EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  const QSize design = main->size();
  main->resize(main->WindowSizeFor(QSize(1325, 827)));
  QCoreApplication::processEvents();
  EXPECT_EQ(main->size(), design + QSize(200, 100));
  EXPECT_EQ(main->FExtraHeight, 100);
  EXPECT_EQ(mainArea->height(), 729);
  EXPECT_EQ(mainArea->width(), 1312);
  EXPECT_EQ(plot->height(), 2 * ((100 + 255) / 2) + 1);
  EXPECT_EQ(main->Find<QWidget>("rzgPreset")->y(), 726);
  // The preset strip stays inside the client area.
  EXPECT_LE(main->Find<QWidget>("rzgPreset")->geometry().bottom(), main->Client()->height());

  main->resize(900, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(main->FExtraHeight, 100);  // heights keep the last values
  EXPECT_NE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);

  main->resize(design);
  QCoreApplication::processEvents();
  EXPECT_EQ(main->FExtraHeight, 0);
  EXPECT_EQ(plot->height(), 255);
  EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
