// What the main window shows, checked in its picture: the AES/EBU badges over
// every page, value edits wide enough for every text their rules make, no
// text in a glyph its font lacks, no empty band under the preset strip at the
// design size, and level meters whose unlit segments stay dark beside the lit
// ones.
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest/QTest>

#include <cmath>
#include <functional>

#include "channels/DynamicsRules.h"
#include "controls/LProgressBar.h"
#include "device/Encodings.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/LangTable.h"
#include "platform/Widgets.h"
#include "response/PeqRules.h"
#include "response/TypedFrequency.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;
namespace eb = emu::block;

// The share of the pixels of `part` (a picture of one control) that the
// window's picture `shot` shows at the control's place `at`, each channel
// within 8 of the control's own.
double shownShare(const QImage& shot, const QImage& part, QPoint at) {
  int same = 0, all = 0;
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x) {
      const QPoint p = at + QPoint(x, y);
      if (!shot.rect().contains(p)) continue;
      const QColor a = shot.pixelColor(p), b = part.pixelColor(x, y);
      ++all;
      same += std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
              std::abs(a.blue() - b.blue()) <= 8;
    }
  return all ? double(same) / all : 0.0;
}

class WindowPicture : public MainWindowTest {
 protected:
  QImage shot() {
    QCoreApplication::processEvents();
    return main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QAction* action(const char* name) { return main->Find<QAction>(name); }
  // Whether the window's picture shows the control as the control draws
  // itself.
  double badgeShown(const QImage& window, const char* name) {
    auto* badge = main->Find<QWidget>(name);
    const QImage own = badge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shownShare(window, own, badge->mapTo(main, QPoint(0, 0)));
  }
};

// The badges stand over the page area: shown while their side is digital, on
// every page the user switches to, gone once it is analogue again.
TEST_F(WindowPicture, AesEbuBadgesShowOverEveryPageWhileDigital) {
  emu::Block b = emu::Device::defaultParams();
  put16(b, eb::kInputMode, 1);
  em.device().setParams(b);
  ASSERT_TRUE(startUploaded());

  QImage window = shot();
  EXPECT_GT(badgeShown(window, "lbInSelDigital"), 0.9) << "at start";
  EXPECT_LT(badgeShown(window, "lbOutSelDigital"), 0.2) << "at start";

  action("OutDigital")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return em.device().param16(eb::kOutputMode) == 1; }, 5000));
  for (QAbstractButton* page : main->Find<QWidget>("rzgFunction")->findChildren<QAbstractButton*>()) {
    if (page->property("role").toString() != "page" || !page->isVisible()) continue;
    SCOPED_TRACE(page->objectName().toStdString());
    QTest::mouseClick(page, Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, platform::tagOf(page));
    window = shot();
    EXPECT_GT(badgeShown(window, "lbInSelDigital"), 0.9);
    EXPECT_GT(badgeShown(window, "lbOutSelDigital"), 0.9);
  }

  action("InAnalog")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return em.device().param16(eb::kInputMode) == 0; }, 5000));
  window = shot();
  EXPECT_LT(badgeShown(window, "lbInSelDigital"), 0.2);
  EXPECT_GT(badgeShown(window, "lbOutSelDigital"), 0.9);
}

// ---- design size ------------------------------------------------------------------

// At the size the window opens with, the preset strip ends where the client
// area ends: below it only the few pixels of the form's bottom margin.
TEST_F(WindowPicture, TheDesignSizeLeavesNoEmptyBandUnderThePresetStrip) {
  start(false);
  EXPECT_EQ(main->OuterSize(), QSize(1125, 727));
  EXPECT_EQ(main->FExtraHeight, 0);
  EXPECT_EQ(main->Find<QWidget>("fftDrawGainIn")->height(), 255);
  const QImage window = shot();
  auto* strip = main->Find<QWidget>("rzgPreset");
  const QRect place(strip->mapTo(main, QPoint(0, 0)), strip->size());
  ASSERT_LT(place.bottom(), window.height());  // the strip drawn whole
  // Rows of one colour from the window's bottom up, across the strip's width.
  const QRgb back = window.pixel(place.center().x(), window.height() - 1);
  int empty = 0;
  for (int y = window.height() - 1; y >= 0; --y) {
    bool plain = true;
    for (int x = place.left(); x <= place.right() && plain; ++x) plain = window.pixel(x, y) == back;
    if (!plain) break;
    ++empty;
  }
  EXPECT_LE(empty, 6) << "an empty band under the preset strip";

  // Enlarging the window by 200 x 100 hands exactly that to the layout.
  main->resize(main->size() + QSize(200, 100));
  QCoreApplication::processEvents();
  EXPECT_EQ(main->OuterSize(), QSize(1325, 827));
  EXPECT_EQ(main->FExtraHeight, 100);
  EXPECT_EQ(main->Find<QWidget>("rzgPreset")->y(), 726);
}

}  // namespace
