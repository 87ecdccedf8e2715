// The small shared windows: texts from the language table at each showing,
// the exit dialog's continuations, the progress dialog that only the program
// closes, and the code table windows' layout, keys and close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <vector>

#include "device/Commands.h"
#include "mainwindow/FAbout.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMemo.h"
#include "mainwindow/FPeqRst.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

namespace {

// What the exit dialog did to its host.
struct ExitRecorder {
  // One entry per command the dialog passes to the host, with the flag it was sent with.
  struct Sent {
    std::uint8_t address, code;
    std::size_t payload;
    bool replace;
  };
  std::vector<Sent> sent;
  std::vector<bool> confirmed;
  int mainCloses = 0;

  // The address callback always answers 7, so every command the dialog builds must carry address
  // 7. The other three callbacks record sends, confirmations and main-window closes.
  ExitHost Host() {
    return {[] { return std::uint8_t{7}; },
            [this](const LCmd& c, bool replace) {
              sent.push_back({c.Address(), c.Code(), c.Payload().size(), replace});
            },
            [this](bool c) { confirmed.push_back(c); }, [this] { ++mainCloses; }};
  }
};

TEST(SmallDialogs, TextsComeFromTheLanguageTableAtEachShowing) {
  LangTexts texts;
  TfmExit exit;
  TfmInformation info;
  TfmProcess process;
  TfmAbout about;
  // Each dialog gets the table's lookup rather than fixed texts, so the later language switch
  // shows up when a dialog is shown again.
  exit.SetLangText(texts.Lookup());
  info.SetLangText(texts.Lookup());
  process.SetLangText(texts.Lookup());
  about.SetLangText(texts.Lookup());

  info.ShowMessage(texts.Text("SID_INFO_CON_FIRST"));
  forms::ShowModal(&exit);
  forms::ShowModeless(&process);
  forms::ShowModal(&about);
  // ShowModal returns while the dialog is still open and modal, which lets the test read its
  // texts.
  EXPECT_TRUE(exit.isModal() && exit.isVisible());  // shown without a nested loop
  EXPECT_EQ(info.windowTitle(), "Information");
  EXPECT_EQ(info.lbMessage->text(), "You Must Connect First !!");
  EXPECT_EQ(info.btnOK->text(), "OK");
  EXPECT_EQ(exit.windowTitle(), "Information");
  EXPECT_EQ(exit.lbExit->text(), "Are you sure to quit ?");
  EXPECT_EQ(exit.btnCancel->text(), "Cancel");
  EXPECT_EQ(process.windowTitle(), "Process");
  EXPECT_EQ(process.StatusText(), "download now");
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.lbProductName->text(), "Product Name : Orvex KT-41R DSP Processor Editor");

  info.btnOK->click();
  EXPECT_FALSE(info.isVisible());
  exit.hide();
  // After the switch, only showing the exit dialog again should bring in the new texts.
  texts.SetLanguage(LangTexts::Language::ChineseGB);
  forms::ShowModal(&exit);
  EXPECT_EQ(exit.lbExit->text(), QString::fromUtf8("确定要退出吗？"));
  EXPECT_EQ(exit.btnOK->text(), QString::fromUtf8("确定"));
  exit.hide();
  process.close();
  about.btnOK->click();
  EXPECT_FALSE(about.isVisible());
}

TEST(ExitDialog, OkSendsDisconnectConfirmsAndClosesTheMainWindow) {
  ExitRecorder rec;
  TfmExit exit;
  exit.SetHost(rec.Host());
  // Counts finished signals so the test can check that OK accepts exactly once.
  QSignalSpy finished(&exit, &QDialog::finished);
  forms::ShowModeless(&exit);
  exit.btnOK->click();
  ASSERT_EQ(rec.sent.size(), 1u);
  EXPECT_EQ(rec.sent[0].code, MCS_DISCONNECT);
  EXPECT_EQ(rec.sent[0].address, 7);
  EXPECT_EQ(rec.sent[0].payload, 0u);
  // replace == false means the disconnect is appended to what is already queued.
  EXPECT_FALSE(rec.sent[0].replace);  // appended
  EXPECT_EQ(rec.confirmed, std::vector<bool>{true});
  EXPECT_EQ(rec.mainCloses, 1);
  EXPECT_FALSE(exit.isVisible());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
}

TEST(ExitDialog, CancelEscAndCloseBoxOnlyWithdraw) {
  ExitRecorder rec;
  TfmExit exit;
  exit.SetHost(rec.Host());
  // Cancel, Esc and the window's close each go through the same show-then-dismiss round; each must
  // report false and neither send nor close the main window.
  const std::function<void()> ways[] = {
      [&] { exit.btnCancel->click(); },
      [&] { QTest::keyClick(&exit, Qt::Key_Escape); },
      [&] { exit.close(); },
  };
  for (const auto& way : ways) {
    forms::ShowModal(&exit);
    ASSERT_TRUE(exit.isVisible());
    way();
    EXPECT_FALSE(exit.isVisible());
  }
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_EQ(rec.confirmed, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(rec.mainCloses, 0);
}

// With no host set, OK only hides the dialog, and no callback is called.
TEST(ExitDialog, WithoutAHostNothingHappensButTheClose) {
  TfmExit exit;
  forms::ShowModal(&exit);
  exit.btnOK->click();
  EXPECT_FALSE(exit.isVisible());
}

// OK resets the channel the dialog was set to only when it is one of the
// eight channels; the dialog closes either way, and Cancel resets nothing.
TEST(PeqResetDialog, OkResetsOnlyOneOfTheEightChannels) {
  struct Case {
    int channel;
    bool resets;
  } cases[] = {{0, true}, {7, true}, {8, false}, {13, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    TfmPeqRst dialog;
    std::vector<int> reset;
    dialog.SetResetChannel([&reset](int ch) { reset.push_back(ch); });
    dialog.SetChannel(c.channel);
    forms::ShowModal(&dialog);
    // Cancel comes first on every case, so the reset list can only hold a call made by OK.
    dialog.btnCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    forms::ShowModal(&dialog);
    dialog.btnOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(reset, c.resets ? std::vector<int>{c.channel} : std::vector<int>{});
  }
}

TEST(ProgressDialog, OnlyTheProgramClosesIt) {
  TfmProcess process;
  QSignalSpy finished(&process, &QDialog::finished);
  forms::ShowModal(&process);
  ASSERT_TRUE(process.isVisible());

  // Esc must not close the progress dialog.
  QTest::keyClick(&process, Qt::Key_Escape);
  EXPECT_TRUE(process.isVisible());

  // A close request from the window system (close box, Alt+F4) arrives as a
  // spontaneous close event.
  QCloseEvent userClose;
  // Marking the event spontaneous makes it look like it came from the window system. It is
  // delivered straight to event(), and the dialog must refuse it.
  QSpontaneKeyEvent::setSpontaneous(&userClose);
  static_cast<QObject&>(process).event(&userClose);
  EXPECT_FALSE(userClose.isAccepted());
  EXPECT_TRUE(process.isVisible());
  EXPECT_EQ(finished.count(), 0);

  // A close from the program is accepted and ends the dialog with one finished signal.
  EXPECT_TRUE(process.close());
  EXPECT_FALSE(process.isVisible());
  EXPECT_EQ(finished.count(), 1);

  // Shown again, it can also be ended by hiding it.
  forms::ShowModeless(&process);
  EXPECT_TRUE(process.isVisible());
  process.hide();
  EXPECT_FALSE(process.isVisible());
}

TEST(ProgressDialog, BarColourChangesAtSeventyAndNinetyPercent) {
  using B = LLevelProgressBar::Band;
  struct Case {
    int value, min, max;
    B band;
  } cases[] = {{0, 0, 100, B::Low},     {69, 0, 100, B::Low},   {70, 0, 100, B::Middle},
               {89, 0, 100, B::Middle}, {90, 0, 100, B::High},  {100, 0, 100, B::High},
               {13, 0, 20, B::Low},     {14, 0, 20, B::Middle}, {18, 0, 20, B::High},
               {5, 0, 0, B::Low},       {15, 10, 20, B::Low}};
  for (const Case& c : cases)
    EXPECT_EQ(LLevelProgressBar::BandOf(c.value, c.min, c.max), c.band) << c.value << "/" << c.max;
  TfmProcess process;
  process.ProgressBar->setRange(0, 40);
  // 36 of 40 is 90%, so the bar is in the High band.
  process.ProgressBar->setValue(36);
  EXPECT_EQ(process.ProgressBar->CurrentBand(), B::High);
  process.SetStatusText("Upload preset now , please wait...");
  EXPECT_EQ(process.StatusText(), "Upload preset now , please wait...");
}

// The transfers' bar operations: a position past the end (a reply counted
// beyond the steps announced) leaves the bar full, never where it was.
TEST(ProgressDialog, BarOperationsKeepThePositionInRange) {
  TfmProcess process;
  QProgressBar* bar = process.ProgressBar;
  process.StartProgress(17);
  EXPECT_EQ(bar->maximum(), 17);
  EXPECT_EQ(bar->value(), 0);
  // One step without an argument moves by 1, then 5 more, giving 6.
  process.StepProgress();
  process.StepProgress(5);
  EXPECT_EQ(bar->value(), 6);
  process.SetProgress(9);
  EXPECT_EQ(bar->value(), 9);
  // A position beyond the maximum of 17 is held at 17.
  process.SetProgress(40);
  EXPECT_EQ(bar->value(), 17);
  // The two-argument form sets a new maximum and the position together.
  process.SetProgress(3, 1261);
  EXPECT_EQ(bar->maximum(), 1261);
  EXPECT_EQ(bar->value(), 3);
  process.FillProgress();
  EXPECT_EQ(bar->value(), 1261);
}

TEST(MessageList, ClearEmptiesTheMemo) {
  TfmMemo memo;
  EXPECT_EQ(memo.windowTitle(), "Message List");
  // The memo starts with the text "Memo" until cleared.
  EXPECT_EQ(memo.Memo->toPlainText(), "Memo");
  memo.bnClearMemo->click();
  EXPECT_TRUE(memo.Memo->toPlainText().isEmpty());
}

TEST(CodeTable, ColumnLeftFollowsTheWidth) {
  // The column stays at 50 up to width 750, is 52 at 754, and reaches 175 at 1000, where it stays.
  const std::pair<int, int> cases[] = {{600, 50}, {749, 50}, {750, 50}, {754, 52}, {1000, 175}, {1001, 175}};
  for (auto [w, left] : cases) EXPECT_EQ(LCodeTableWindow::ColumnLeft(w), left) << w;

  TfmRs232CodeEnglish win;
  // A hidden window gets its resize event only when shown, so the window is shown before it is
  // resized.
  forms::ShowModeless(&win);  // a hidden window gets its resize event when shown
  win.resize(1000, 662);
  EXPECT_EQ(win.RTFLabel->x(), 175);
  for (auto* pic : win.AdvOfficeImage) EXPECT_EQ(pic->x(), 175);
  win.resize(700, 662);
  // Narrowing to 700 brings the pictures back to 50.
  EXPECT_EQ(win.AdvOfficeImage[9]->x(), 50);
  win.close();
}

TEST(CodeTable, PagesAreLaidOutAsDesigned) {
  TfmRs232CodeEnglish en;
  TfmRs232Code zh;
  EXPECT_EQ(en.windowTitle(), "RS232 Protocal Code");
  EXPECT_EQ(zh.windowTitle(), QString::fromUtf8("232通讯协议控制代码"));
  EXPECT_EQ(en.size(), QSize(754, 662));
  EXPECT_EQ(zh.size(), QSize(745, 671));
  EXPECT_EQ(en.RTFLabel->geometry(), QRect(50, 24, 630, 1400));
  // English pictures fit their places; in either window no picture covers
  // the next one, whatever the fonts.
  const int enTops[] = {72, 208, 363, 508, 648, 792, 940, 1145, 1294, 1427};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(en.AdvOfficeImage[i]->y(), enTops[i]) << i + 1;
  for (LCodeTableWindow* w : {static_cast<LCodeTableWindow*>(&en), static_cast<LCodeTableWindow*>(&zh)}) {
    for (int i = 0; i < 10; ++i) {
      const auto* pic = w->AdvOfficeImage[i];
      EXPECT_EQ(pic->objectName(), QStringLiteral("AdvOfficeImage%1").arg(i + 1));
      EXPECT_EQ(pic->width(), 630);
      EXPECT_FALSE(pic->Section().rows.empty());
      if (i < 9) {
        // Each picture must end above the next one's top.
        EXPECT_LT(pic->geometry().bottom(), w->AdvOfficeImage[i + 1]->y()) << i + 1;
      }
    }
    // The page must be taller than the last picture's bottom so that scrolling can reach all of
    // it.
    EXPECT_GT(w->Page->minimumHeight(), w->AdvOfficeImage[9]->geometry().bottom());
  }
}

TEST(CodeTable, KeysAndWheelScrollAndCloseRestoresTheStandardSize) {
  TfmRs232CodeEnglish win;
  forms::ShowModal(&win);
  QScrollBar* v = win.verticalScrollBar();
  QScrollBar* h = win.horizontalScrollBar();
  // The content must be taller than one 662-pixel page for the key steps below to be possible.
  ASSERT_GT(v->maximum(), 662);
  EXPECT_EQ(v->value(), 0);
  // Page Down moves by the 662-pixel page and the arrows by 30: 662 - 30 + 60 = 692, then 692 -
  // 662 = 30.
  QTest::keyClick(&win, Qt::Key_PageDown);
  EXPECT_EQ(v->value(), 662);
  QTest::keyClick(&win, Qt::Key_Up);
  EXPECT_EQ(v->value(), 632);
  QTest::keyClick(&win, Qt::Key_Down);
  QTest::keyClick(&win, Qt::Key_Down);
  EXPECT_EQ(v->value(), 692);
  QTest::keyClick(&win, Qt::Key_PageUp);
  EXPECT_EQ(v->value(), 30);
  QTest::keyClick(&win, Qt::Key_PageUp);
  EXPECT_EQ(v->value(), 0);  // clamped
  // Keys that do not scroll change nothing and leave the window open.
  QTest::keyClick(&win, Qt::Key_A);
  EXPECT_EQ(v->value(), 0);
  EXPECT_TRUE(win.isVisible());
  for (int i = 0; i < 100; ++i) QTest::keyClick(&win, Qt::Key_PageDown);
  EXPECT_EQ(v->value(), v->maximum());

  // A wheel step up moves 30 back from the end; the -120 notch down returns to the maximum, where
  // the value stops.
  win.FormMouseWheelUp();
  EXPECT_EQ(v->value(), v->maximum() - 30);
  QWheelEvent notchDown(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(win.viewport(), &notchDown);
  EXPECT_EQ(v->value(), v->maximum());

  // At 600 wide the page no longer fits, so the horizontal bar has a range and Right moves it by
  // 30 (or to its maximum, if smaller).
  win.resize(600, 500);  // narrower than the page: the horizontal bar scrolls by 30
  QTest::keyClick(&win, Qt::Key_Right);
  EXPECT_EQ(h->value(), std::min(30, h->maximum()));
  QTest::keyClick(&win, Qt::Key_Left);
  EXPECT_EQ(h->value(), 0);

  win.showMaximized();
  // Closing a maximized window restores the 755 x 666 size and clears the maximized state, and
  // showing it again keeps both.
  win.close();
  EXPECT_EQ(win.size(), QSize(755, 666));
  EXPECT_FALSE(win.windowState() & Qt::WindowMaximized);
  forms::ShowModal(&win);
  EXPECT_EQ(win.size(), QSize(755, 666));
  EXPECT_FALSE(win.isMaximized());
  win.close();
}

}  // namespace
