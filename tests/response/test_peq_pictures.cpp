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
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "controls/PaintPage.h"
#include "tests/response/peq_rig.h"

namespace {

using namespace peqtest;

constexpr QRgb kYellow = 0xFFFFFF00;  // the selected band's read-out
constexpr QRgb kWhite = 0xFFFFFFFF;   // the other bands' read-outs, marker labels

// The window as it shows on the screen now: what its controls painted last.
QImage onScreen(Rig& r) {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return r.m().screen()->grabWindow(r.m().winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The plot page of channel ch's plot, in the window's pixels.
QRect pageInWindow(Rig& r, int ch) {
  LMyFFTDrawHpLp6dB* p = r.plot(ch);
  const TRect& d = p->PlotPage().Destination;
  return QRect(p->mapTo(&r.m(), QPoint(d.Left, d.Top)), QSize(d.Width(), d.Height()));
}

int count(const QImage& img, const QRect& rect, const std::function<bool(QRgb)>& match) {
  int n = 0;
  const QRect in = rect.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += match(img.pixel(x, y) | 0xFF000000u);
  return n;
}
int count(const QImage& img, const QRect& rect, QRgb colour) {
  return count(img, rect, [colour](QRgb c) { return c == colour; });
}

// A grey of the selected band's translucent fill over the black plot.
bool fillGrey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 4 && qRed(c) <= 80; }

// The pixels a text leaves in the plot's read-out font (the page's font at
// 8 points) and a colour, drawn alone on the plot's background.
int textPixels(LMyFFTDrawHpLp6dB* plot, const QString& text, TColor colour) {
  TPaintPage page;
  page.SetBounds(0, 0, 300, 40);
  page.Clear(0);
  TFont f = plot->PlotPage().Canvas.Font;
  f.SetSize(8);
  f.Color = colour;
  page.SetFont(f);
  page.Canvas.TransparentText = true;
  {
    QPainter p(&page.Bitmap);
    page.TextOut(p, 10, 10, text);
  }
  return count(page.Bitmap, page.Bitmap.rect(), ToQColor(colour).rgb());
}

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

// ---- the plot -------------------------------------------------------------------

// SHOW ALL EQ: the click shows every band's read-out on the channel's plot at
// once, and the next click takes them off again.
TEST(PeqPicture, ShowAllEqShowsAndHidesEveryReadOutAtOnce) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  ASSERT_TRUE(r.settle());
  const QImage before = onScreen(r);
  const QRect page = pageInWindow(r, 2);
  // Where each band's read-out goes: the bands lie on 0 dB, so above the
  // point, from 20 pixels left of it.
  const auto readout = [&](int b) {
    const QPoint at = r.plot(2)->mapTo(&r.m(), r.bandPoint(2, b));
    return QRect(at.x() - 20, at.y() - 69, 64, 39).intersected(page);
  };
  ASSERT_EQ(r.table(2)->GetNowIndex(), 0);
  for (int b = 1; b < 6; ++b) ASSERT_EQ(count(before, readout(b), kWhite), 0) << b;
  auto* all = r.find<QAbstractButton>("vrbEqShowAllOut1");
  QTest::mouseClick(all, Qt::LeftButton);
  const QImage shown = onScreen(r);
  for (int b = 1; b < 6; ++b) EXPECT_GT(count(shown, readout(b), kWhite), 40) << b;
  QTest::mouseClick(all, Qt::LeftButton);
  EXPECT_TRUE(onScreen(r).copy(page) == before.copy(page));
}

// The FIR view of an output shows the FIR curve and the sum alone: the
// selected band's read-out and fill go with the switch, whichever of Mag and
// Phase is chosen there, and come back with the EQ+FIR view.
TEST(PeqPicture, FirViewShowsNoBandReadOutOrFill) {
  Rig r([](emu::Block& b) { putBand(b, 2, 0, 180, 170, 16, 0); });  // +6 dB at 1 kHz
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  ASSERT_TRUE(r.settle());
  ASSERT_EQ(r.table(2)->GetNowIndex(), 0);
  // The plot page but the view buttons' box over its top right corner
  // (their chosen caption is yellow too).
  const QRect page = pageInWindow(r, 2);
  auto* views = r.find<QWidget>("rzgFftShowCurveOut1");
  const QRect box(views->mapTo(&r.m(), QPoint(0, 0)), views->size());
  const auto expectReadout = [&](bool shown, const char* when) {
    SCOPED_TRACE(when);
    QImage img = onScreen(r);
    QPainter(&img).fillRect(box, Qt::black);
    if (shown) {
      EXPECT_GT(count(img, page, kYellow), 40);
      EXPECT_GT(count(img, page, fillGrey), 200);
    } else {
      EXPECT_EQ(count(img, page, kYellow), 0);
      EXPECT_EQ(count(img, page, fillGrey), 0);
    }
  };
  expectReadout(true, "EQ+FIR");
  QTest::mouseClick(r.find<QRadioButton>("rbShowFirOut1"), Qt::LeftButton);
  expectReadout(false, "FIR");
  QTest::mouseClick(r.find<QRadioButton>("rbShowPhaseOut1"), Qt::LeftButton);
  expectReadout(false, "FIR, phase");
  QTest::mouseClick(r.find<QRadioButton>("rbShowGainOut1"), Qt::LeftButton);
  expectReadout(false, "FIR, magnitude");
  QTest::mouseClick(r.find<QRadioButton>("rbShowEqFirOut1"), Qt::LeftButton);
  expectReadout(true, "EQ+FIR again");
}

// The pixels of a page that the selected band's fill greys.
std::vector<bool> fillPixels(const QImage& img, const QRect& page) {
  std::vector<bool> grey;
  grey.reserve(static_cast<std::size_t>(page.width() * page.height()));
  for (int y = page.top(); y <= page.bottom(); ++y)
    for (int x = page.left(); x <= page.right(); ++x) grey.push_back(fillGrey(img.pixel(x, y) | 0xFF000000u));
  return grey;
}
int differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

// Mag and Phase take the selected band's fill into the new mode at once, on
// every switch: its grey pixels are those the band's own selection draws in
// that mode (the band chosen again, which hands its curve over afresh), never
// the curve of the mode left (a +12 dB bump on the degree axis, or the phase
// shape on the dB axis), alone or beside the new one. An output and an input.
TEST(PeqPicture, SelectedBandsFillFollowsEveryMagPhaseSwitch) {
  Rig r([](emu::Block& b) {
    putBand(b, 2, 3, 240, 170, 16, 0);  // Out1 band 4: +12 dB at 1 kHz, Q 1
    putBand(b, 0, 5, 240, 170, 16, 0);  // InA band 6 the same
  });
  ASSERT_TRUE(r.connect());
  for (auto [ch, band] : {std::pair{2, 3}, std::pair{0, 5}}) {
    SCOPED_TRACE(ch);
    r.showPage(ch);
    ASSERT_TRUE(r.settle());
    const QRect page = pageInWindow(r, ch);
    const auto shown = [&] { return fillPixels(onScreen(r), page); };
    const auto choose = [&](int b) {
      QTest::mouseClick(r.bandButton(ch, b), Qt::LeftButton);
      ASSERT_TRUE(r.settle());
    };
    const auto press = [&](const char* base) {
      QTest::mouseClick(r.find<QRadioButton>(base, ch), Qt::LeftButton);
      ASSERT_TRUE(r.settle());
    };
    // The fill drawn by the band's selection in each mode.
    choose(band);
    const std::vector<bool> magnitude = shown();
    press("rbShowPhase");
    const std::vector<bool> afterPhase = shown();
    choose(band - 1);
    choose(band);
    const std::vector<bool> phase = shown();
    const int size = static_cast<int>(std::count(magnitude.begin(), magnitude.end(), true));
    ASSERT_GT(size, 1000);
    ASSERT_GT(differing(magnitude, phase), size / 2) << "the two modes' fills alike";
    // Each switch, the first one too, shows the new mode's fill alone.
    EXPECT_LE(differing(afterPhase, phase), size / 100) << "Phase";
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      press("rbShowGain");
      EXPECT_LE(differing(shown(), magnitude), size / 100) << "Mag";
      press("rbShowPhase");
      EXPECT_LE(differing(shown(), phase), size / 100) << "Phase";
    }
    press("rbShowGain");
  }
}

// Read-outs at the plot's right edge are whole and keep off its frame: a
// band's (SHOW ALL EQ) and the high cut's when its slider moves to 20.16 kHz.
TEST(PeqPicture, ReadOutsAtThePlotsRightEdgeAreWhole) {
  Rig r([](emu::Block& b) {
    putBand(b, 2, 5, 0, 300, 25, 0);  // band 6: -12 dB at 20.16 kHz
    emu::put16(b, emu::block::recordOffset(2) + emu::block::out::kLpFreq, 299);
  });
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  ASSERT_TRUE(r.settle());
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  const QRect page = pageInWindow(r, 2);
  auto* views = r.find<QWidget>("rzgFftShowCurveOut1");
  const QRect box(views->mapTo(&r.m(), QPoint(0, 0)), views->size());
  const auto shown = [&] {
    QImage img = onScreen(r);
    QPainter(&img).fillRect(box, Qt::black);  // the chosen view's caption is yellow too
    return img;
  };
  // The page's last 110 columns, rows dy0..dy1 from the level db.
  const auto strip = [&](double db, int dy0, int dy1) {
    const int py = page.top() + static_cast<int>(plot->ScreenY(db));
    return QRect(page.right() - 109, py + dy0, 110, dy1 - dy0).intersected(page);
  };
  // The frame's column and the one beside it, in the rows of a strip: the
  // read-out keeps off them, and the frame stays whole.
  const QColor frame = ToQColor(plot->AxisColor());
  const auto edge = [&](const QRect& s) { return QRect(page.right() - 1, s.top(), 2, s.height()); };
  const auto frameWhole = [&](const QImage& img, const QRect& s) {
    return count(img, QRect(page.right(), s.top(), 1, s.height()), frame.rgb()) == s.height();
  };

  auto* all = r.find<QAbstractButton>("vrbEqShowAllOut1");
  QTest::mouseClick(all, Qt::LeftButton);
  const TMyPEQType8* t = r.table(2);
  const float hz = static_cast<float>(t->GetFreqValue(5));
  ASSERT_EQ(ReadoutFreqText(hz), "20.16KHz");
  const int band6 = textPixels(plot, ReadoutQText(t->GetQValue(5)), 0xFFFFFF) +
                    textPixels(plot, ReadoutFreqText(hz), 0xFFFFFF) +
                    textPixels(plot, ReadoutGainText(t->GetGainValue(5)), 0xFFFFFF);
  const QImage all6 = shown();
  EXPECT_EQ(count(all6, strip(-12, -69, -30), kWhite), band6);
  EXPECT_EQ(count(all6, edge(strip(-12, -69, -30)), kWhite), 0);
  EXPECT_TRUE(frameWhole(all6, strip(-12, -69, -30)));
  QTest::mouseClick(all, Qt::LeftButton);

  auto* highCut = r.find<QSlider>("isHighCutFreqOut1");
  highCut->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(highCut, Qt::Key_End);
  ASSERT_EQ(highCut->value(), 300);
  auto* timer = r.m().Find<QTimer>("tmHpLpCurve");
  ASSERT_TRUE(qtpump::pumpUntil([&] { return !timer->isActive(); }, 5000));
  const QImage end = shown();
  EXPECT_EQ(count(end, strip(0, -43, -30), kYellow), textPixels(plot, "20.16KHz", 0x00FFFF));
  EXPECT_EQ(count(end, edge(strip(0, -43, -30)), kYellow), 0);
  EXPECT_TRUE(frameWhole(end, strip(0, -43, -30)));
}

// EQ Bypass writes "BYPASS" across the plot with the font, antialiased:
// its letters have soft edges (greys between the caption's colour and the
// black plot), and keep them when the plot is composed again.
TEST(PeqPicture, BypassCaptionIsDrawnAntialiased) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  ASSERT_TRUE(r.settle());
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  QTest::mouseClick(r.find<QAbstractButton>("vrbEqBypassOut1"), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  ASSERT_EQ(plot->CaptionText(), "BYPASS");
  // The caption's place: from (width / 3, height / 4) of the page, as wide
  // and high as its font makes it.
  const QRect page = pageInWindow(r, 2);
  QFont f = plot->PlotPage().Canvas.Font.ToQFont();
  f.setPixelSize(80);  // 60 points
  const QFontMetrics fm(f);
  const QRect caption(page.left() + plot->width() / 3, page.top() + plot->height() / 4,
                      fm.horizontalAdvance("BYPASS"), fm.height());
  const auto greys = [&](const QImage& img, int lo, int hi) {
    return count(img, caption.intersected(page), [lo, hi](QRgb c) {
      return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= lo && qRed(c) <= hi;
    });
  };
  const QImage first = onScreen(r);
  const int solid = greys(first, 0xF0, 0xF0);  // the caption's colour, clBtnFace
  const int soft = greys(first, 0x20, 0xD0);
  EXPECT_GT(solid, 2000);
  EXPECT_GT(soft, solid / 10);
  // The page updated again and again (as every edit does) and composed
  // anew (a band chosen, the plot repainted): the same soft edges.
  for (int i = 0; i < 4; ++i) plot->UpdateCurvePage();
  const QImage updated = onScreen(r);
  EXPECT_EQ(greys(updated, 0x20, 0xD0), soft);
  EXPECT_EQ(greys(updated, 0xF0, 0xF0), solid);
  QTest::mouseClick(r.bandButton(2, 1), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  plot->update();
  const QImage again = onScreen(r);
  EXPECT_EQ(greys(again, 0x20, 0xD0), soft);
  EXPECT_EQ(greys(again, 0xF0, 0xF0), solid);
}

}  // namespace
