// The keyboard focus is visible on every kind of control that takes it, in
// the dialogs and on the main window: pressing Tab changes the window's
// picture exactly where the focus left and where it arrived, and nowhere
// else. DSP_SCREENSHOT_DIR keeps the pictures with the focus on each
// control.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest/QTest>

#include <functional>

#include "mainwindow/FChNameList.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FTest.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

QImage picture(QWidget* window) {
  QCoreApplication::processEvents();
  return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The control's place in its window's picture.
QRect placeIn(QWidget* window, QWidget* w) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// How the two pictures of one window differ: the pixels that differ inside
// each of two places, and those outside both.
struct Change {
  int inFirst = 0, inSecond = 0, elsewhere = 0;
};

Change compare(const QImage& a, const QImage& b, const QRect& first, const QRect& second) {
  Change c;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      const QPoint p(x, y);
      if (first.contains(p)) ++c.inFirst;
      else if (second.contains(p)) ++c.inSecond;
      else ++c.elsewhere;
    }
  return c;
}

class FocusMarks : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    start(false);
    activate(main);
  }
  static void activate(QWidget* window) {
    ASSERT_TRUE(activated(window)) << window->objectName().toStdString();
  }
  static QWidget* focused() { return QApplication::focusWidget(); }

  // Tabs through `window` until `target` takes the focus; then steps back to
  // the control before it and takes the focus to `target` again with Tab,
  // with the window's picture before and after. The picture changes inside
  // both controls (the mark left one and came to the other) and nowhere
  // else.
  void tabOnto(QWidget* window, QWidget* target, int presses = 200) {
    ASSERT_TRUE(target && target->isVisible()) << "the target shows";
    const std::string name = target->objectName().toStdString();
    if (focused() == target) QTest::keyClick(target, Qt::Key_Backtab);
    QWidget* before = nullptr;
    for (int i = 0; i < presses && focused() != target; ++i) {
      before = focused();
      QTest::keyClick(focused() ? focused() : window, Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), target) << name << " is reached by Tab";
    ASSERT_NE(before, nullptr);
    QTest::keyClick(target, Qt::Key_Backtab);
    ASSERT_EQ(focused(), before) << "Shift+Tab goes back from " << name;

    const QImage a = picture(window);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(focused(), target);
    const QImage b = picture(window);
    if (const QByteArray keep = qgetenv("DSP_SCREENSHOT_DIR"); !keep.isEmpty())
      b.save(QString::fromLocal8Bit(keep) + "/focus-" + window->objectName() + "-" + target->objectName() + ".png");
    const QRect left = placeIn(window, before), came = placeIn(window, target);
    const Change c = compare(a, b, came, left);
    // At least a ring round half the control that took the focus.
    EXPECT_GE(c.inFirst, target->width() + target->height())
        << name << " shows no focus mark (" << c.inFirst << " pixels changed)";
    EXPECT_GE(c.inSecond, before->width() + before->height())
        << before->objectName().toStdString() << " keeps its focus mark (" << c.inSecond
        << " pixels changed)";
    EXPECT_EQ(c.elsewhere, 0) << "Tab onto " << name << " changed other controls";
    // Back again: the first picture.
    QTest::keyClick(target, Qt::Key_Backtab);
    ASSERT_EQ(focused(), before);
    EXPECT_EQ(compare(a, picture(window), came, left).inFirst, 0) << name;
  }
};

// The exit dialog's OK and Cancel: Tab moves the mark from one to the other.
TEST_F(FocusMarks, TheExitDialogsButtons) {
  TfmExit* exit = forms->fmExit;
  main->Find<QAction>("Exit")->trigger();
  ASSERT_TRUE(exit->isVisible());
  activate(exit);
  tabOnto(exit, exit->btnCancel);
  tabOnto(exit, exit->btnOK);
  QTest::keyClick(focused(), Qt::Key_Escape);
  EXPECT_FALSE(exit->isVisible());
  EXPECT_TRUE(main->isVisible());
}

// The test signal dialog's radio buttons, list to pick from, slider and
// push button; the name list's edits, one of them empty.
TEST_F(FocusMarks, RadioButtonsListsSlidersAndEditsInTheDialogs) {
  TfmTest* test = forms->fmTest;
  main->Find<QAction>("TestTone")->trigger();
  ASSERT_TRUE(test->isVisible());
  activate(test);
  for (QWidget* w : std::initializer_list<QWidget*>{test->rbAnalogIn, test->cbSineFreq, test->isToneGain,
                                                    test->bnExit}) {
    SCOPED_TRACE(w->objectName().toStdString());
    tabOnto(test, w);
  }
  test->bnExit->click();
  ASSERT_FALSE(test->isVisible());

  TfmChNameList* list = forms->fmChNameList;
  main->Find<QAction>("ChNameList")->trigger();
  ASSERT_TRUE(list->isVisible());
  activate(list);
  // An empty edit too: nothing is selected when the focus comes.
  QLineEdit* out6 = list->NameEdit(7);
  QTest::mouseClick(out6, Qt::LeftButton);
  QTest::keyClick(out6, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(out6, Qt::Key_Delete);
  ASSERT_TRUE(out6->text().isEmpty());
  for (int ch : {1, 2, 7}) {
    SCOPED_TRACE(ch);
    tabOnto(list, list->NameEdit(ch));
  }
  list->btnCancel->click();
}

// The main window's own controls: page and strip buttons, the overlay
// lamps' toggles, the faders and value edits of the Gain page, the mix gain
// arrows of the matrix page.
TEST_F(FocusMarks, TheMainWindowsControls) {
  struct Case {
    const char* page;
    const char* control;
  } cases[] = {{"rzbMenuGain", "rzbMenuComp"},       {"rzbMenuGain", "vrbShowBGain"},
               {"rzbMenuGain", "isGainBackupOut2"},  {"rzbMenuGain", "rzbMuteBackupOut3"},
               {"rzbMenuGain", "cvdGainBackupOut4"}, {"rzbMenuMatrix", "udMixGainAOut2"},
               {"rzbMenuMatrix", "rzbBMatrixOut5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    QTest::mouseClick(main->Find<QWidget>(c.page), Qt::LeftButton);
    tabOnto(main, main->Find<QWidget>(c.control));
  }
}

}  // namespace
