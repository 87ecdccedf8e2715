// What the channel pages show, checked in the picture: the window (or the
// control) grabbed and its pixels looked at, through the real main window
// against the emulator. What the window shows on the screen is read back from
// its surface (the offscreen screen's copy of the window), so a control that
// did not repaint shows its old pixels there.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QWindow>
#include <cmath>
#include <map>

#include "controls/PaintPage.h"
#include "tests/response/peq_rig.h"

namespace {

using namespace peqtest;

// The colour that covers most of a rectangle of a picture.
QColor dominant(const QImage& img, const QRect& r) {
  std::map<QRgb, int> n;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) ++n[img.pixel(x, y) | 0xFF000000u];
  QRgb best = 0;
  int most = -1;
  for (auto [c, k] : n)
    if (k > most) best = c, most = k;
  return QColor::fromRgb(best);
}

double luminance(QColor c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(QColor a, QColor b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The strongest contrast any pixel of r has against the colour that covers
// most of r: what a text drawn there stands out with.
double textContrast(const QImage& img, const QRect& r) {
  const QColor back = dominant(img, r);
  double best = 1;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) best = std::max(best, contrast(QColor::fromRgb(img.pixel(x, y)), back));
  return best;
}

// ---- the band table's bypass buttons ------------------------------------------

TEST(PeqPicture, BypassButtonsDrawTheTablesColoursWithAReadableCaption) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  TMyPEQType8* t = r.table(2);
  QPushButton* bypass = t->BypassButton(2);
  QTest::mouseClick(bypass, Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  ASSERT_TRUE(r.m().FModel->IsBandBypassed(2, 2));
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    QPushButton* b = t->BypassButton(row);
    const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor face = dominant(img, img.rect());
    EXPECT_EQ(face, ToQColor(row == 2 ? TMyPEQTable::BypassedButtonColor : 12632256u)) << face.name().toStdString();
    // The caption stands out from the face, as an enabled control's does.
    EXPECT_GE(textContrast(img, img.rect().adjusted(3, 3, -3, -3)), 4.5);
  }
  QTest::mouseClick(bypass, Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(dominant(bypass->grab().toImage(), bypass->rect()), ToQColor(12632256u));
}

// The band table's cells and lists have the window's look: dark faces as the
// window's own edits and lists have, their texts readable on them.
TEST(PeqPicture, BandTableCellsAndListsHaveTheWindowsLook) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  TMyPEQType8* t = r.table(2);
  QTest::mouseClick(r.bandButton(2, 3), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  const auto shot = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage windowEdit = shot(r.edit("cvdEqFreq", 2));
  const QImage windowList = shot(r.find<QComboBox>("rzcModeOut1"));
  for (int row : {0, 3}) {  // a dim row and the lit one
    SCOPED_TRACE(row);
    for (QWidget* cell : std::initializer_list<QWidget*>{t->FreqEdit(row), t->QEdit(row), t->GainEdit(row)}) {
      const QImage img = shot(cell);
      const QColor face = dominant(img, img.rect());
      EXPECT_EQ(face, dominant(windowEdit, windowEdit.rect())) << face.name().toStdString();
      EXPECT_GE(textContrast(img, img.rect()), 4.5);
    }
    const QImage list = shot(t->TypeCombo(row));
    EXPECT_EQ(dominant(list, list.rect()), dominant(windowList, windowList.rect()));
    EXPECT_GE(textContrast(list, list.rect()), 4.5);
  }
}

}  // namespace
