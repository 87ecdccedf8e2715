// Delay: unit buttons, typed delays in ms, m and ft, the delay lines and
// their drag, the focus guard, through the real main window against the
// emulator.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include "channels/DelayRules.h"
#include "device/Encodings.h"
#include "platform/Widgets.h"
#include "tests/channels/channel_rig.h"

namespace {

using chtest::delayAt;
using chtest::Frame;

QString sfx(int ch) { return platform::channelSuffix(ch); }
QString text(int samples, int unit) { return QString::fromStdString(DelayText(samples, unit)); }

constexpr char kDelayPage[] = "Delay";

class Delay : public chtest::SharedRig<kDelayPage> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig);
    TfmMain& m = rig->m();
    for (int ch = 0; ch < 8; ++ch) m.SetChannelLink(ch, ch < 2 ? 1u << ch : 1u << (ch - 2));
    QTest::mouseClick(rig->find<platform::BmpButton>("rzbUnit0"), Qt::LeftButton);
    for (int ch = 0; ch < 8; ++ch) slider(ch)->setValue(0);
    ASSERT_TRUE(rig->fresh());
  }
  QSlider* slider(int ch) { return rig->find<QSlider>("isDelay" + sfx(ch)); }
  QLineEdit* edit(int ch) { return rig->find<QLineEdit>("cvdDelay" + sfx(ch)); }
  QWidget* image(int ch) { return rig->find<QWidget>("imDelay" + sfx(ch)); }
  QLabel* line(int ch) { return rig->find<QLabel>("lbDelayLine" + sfx(ch)); }
  QLabel* time(int ch) { return rig->find<QLabel>("lbFftDelayTime" + sfx(ch)); }
};

TEST_F(Delay, UnitSwitchRewritesEveryTextAndSendsTheUnitOnce) {
  TfmMain& m = rig->m();
  for (int ch = 0; ch < 8; ++ch) slider(ch)->setValue(48 + 1000 * ch);
  ASSERT_TRUE(rig->fresh());
  for (int unit : {2, 1, 0}) {
    QTest::mouseClick(rig->find<platform::BmpButton>(QStringLiteral("rzbUnit%1").arg(unit)), Qt::LeftButton);
    ASSERT_TRUE(rig->settle());
    EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_DELAYUNIT, {static_cast<std::uint8_t>(unit)}}}));
    EXPECT_EQ(m.FModel->DelayUnit(), unit);
    EXPECT_EQ(rig->em.device().param16(emu::block::kDelayUnit), unit);
    for (int ch = 0; ch < 8; ++ch) {
      EXPECT_EQ(edit(ch)->text(), text(48 + 1000 * ch, unit)) << ch;
      EXPECT_EQ(time(ch)->text(), text(48 + 1000 * ch, unit)) << ch;
      EXPECT_EQ(m.FModel->GetDelay(ch), 48 + 1000 * ch);
      EXPECT_EQ(rig->em.device().param16(delayAt(ch)), 48 + 1000 * ch);
    }
    rig->clear();
  }
  EXPECT_EQ(edit(0)->text(), "1.000ms");
}

// Typed delays through the real edits: shown text, samples, delay frames,
// caret after the text.
TEST_F(Delay, TypedDelayTable) {
  struct Row {
    int unit;
    int start;
    const char* text;  // null: the edit is entered and left untouched
    bool enter;
    int samples;
    int frames;
  } rows[] = {
      {0, 0, "1.5", true, 72, 1},
      {0, 0, "700", false, 32640, 1},
      {1, 0, "2", true, 279, 1},
      {1, 0, "2m", false, 279, 1},
      {2, 0, "1ft", true, 42, 1},
      {0, 0, "3,5", true, 144, 1},  // reads 3
      {1, 100, "1.5ms", true, 100, 0},  // another unit's suffix
      {0, 100, "-5", true, 100, 0},
      {0, 100, "", false, 100, 0},
      // No digit in the number: the delay stays instead of becoming 0.
      {0, 100, " ", true, 100, 0},
      {2, 100, ",", false, 100, 0},
      {1, 100, ".", true, 100, 0},
      // What the edit shows reads back as the delay it shows: entering and
      // leaving the edit changes nothing, also where the conversion alone
      // would read one sample less.
      {0, 3, nullptr, false, 3, 0},
      {1, 3, nullptr, false, 3, 0},
      {2, 5, nullptr, false, 5, 0},
      {0, 3, "0.062", true, 3, 0},
      {1, 32639, "233.573m", true, 32639, 0},
      // Many digits saturate, then clamp.
      {0, 0, "9999999999999999999999999", true, 32640, 1},
  };
  TfmMain& m = rig->m();
  for (const Row& r : rows) {
    SCOPED_TRACE("unit " + std::to_string(r.unit) + " start " + std::to_string(r.start) + " \"" +
                 (r.text ? r.text : "(untouched)") + "\"");
    QTest::mouseClick(rig->find<platform::BmpButton>(QStringLiteral("rzbUnit%1").arg(r.unit)), Qt::LeftButton);
    auto* s = slider(3);
    auto* e = edit(3);
    s->setValue(r.start);
    ASSERT_TRUE(rig->fresh());
    ASSERT_TRUE(rig->enter(e, r.text, r.enter));
    EXPECT_EQ(e->text(), text(r.samples, r.unit));
    EXPECT_EQ(s->value(), r.samples);
    EXPECT_EQ(m.FModel->GetDelay(3), r.samples);
    EXPECT_EQ(rig->em.device().param16(delayAt(3)), r.samples);
    EXPECT_EQ(static_cast<int>(rig->frames(MCS_DELAY).size()), r.frames);
    EXPECT_EQ(e->cursorPosition(), e->text().size());
    if (r.enter) {  // leaving after Enter sends nothing more
      rig->leave(e);
      ASSERT_TRUE(rig->settle());
      EXPECT_EQ(static_cast<int>(rig->frames(MCS_DELAY).size()), r.frames);
      EXPECT_EQ(s->value(), r.samples);
    }
  }
  // The texts of some of them.
  EXPECT_EQ(text(72, 0), "1.500ms");
  EXPECT_EQ(text(279, 1), "1.997m");
  EXPECT_EQ(text(3, 0), "0.062ms");
  EXPECT_EQ(text(3, 1), "0.021m");
  EXPECT_EQ(text(5, 2), "0.117ft");
}

TEST_F(Delay, MouseDragOnTheLineMatchesTheGeometry) {
  TfmMain& m = rig->m();
  for (int ch : {0, 2}) {
    SCOPED_TRACE(ch);
    QLabel* l = line(ch);
    const int w = l->width();
    // Press on the hot spot (image Left - 25, half the line's height), drag.
    const QPoint hot(image(ch)->x() - 25, l->height() / 2);
    QTest::mousePress(l, Qt::LeftButton, {}, hot);
    EXPECT_EQ(m.FDelayDragging, 1);
    QTest::mouseMove(l, QPoint(207, hot.y()));
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(207, hot.y()));
    EXPECT_EQ(m.FDelayDragging, 0);
    ASSERT_TRUE(rig->settle());
    const int p = (207 - 15) * 32640 / (w - 90);
    const int left = delays::DelayImageLeft(p, w, 32640);
    EXPECT_EQ(slider(ch)->value(), p);
    EXPECT_EQ(image(ch)->x(), left);
    EXPECT_EQ(time(ch)->x(), left + image(ch)->width());
    EXPECT_EQ(l->text(), QString((207 - 15) / 6, '-'));
    EXPECT_EQ(edit(ch)->text(), text(p, 0));
    EXPECT_EQ(time(ch)->text(), text(p, 0));
    EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_DELAY,
                                                  {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(p & 0xFF),
                                                   static_cast<std::uint8_t>(p >> 8)}}}));
    EXPECT_EQ(rig->em.device().param16(delayAt(ch)), p);
    rig->clear();
  }
  // Past the end of the line: the maximum; before its start: 0.
  QLabel* l = line(1);
  QTest::mousePress(l, Qt::LeftButton, {}, QPoint(image(1)->x() - 25, l->height() / 2));
  QTest::mouseMove(l, QPoint(l->width() + 50, 10));
  EXPECT_EQ(slider(1)->value(), 32640);
  EXPECT_EQ(image(1)->x(), l->width() - 50);
  QTest::mouseMove(l, QPoint(-40, 10));
  QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(-40, 10));
  EXPECT_EQ(slider(1)->value(), 0);
  EXPECT_EQ(image(1)->x(), 40);
  // A press 15 pixels off the hot spot starts no drag: moving only shows the
  // cursor.
  ASSERT_TRUE(rig->fresh());
  const QPoint off(image(2)->x() - 25 + 15, line(2)->height() / 2);
  QTest::mousePress(line(2), Qt::LeftButton, {}, off);
  QTest::mouseMove(line(2), QPoint(300, off.y()));
  QTest::mouseRelease(line(2), Qt::LeftButton, {}, QPoint(300, off.y()));
  EXPECT_EQ(m.FDelayDragging, 0);
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  QTest::mouseMove(line(2), QPoint(image(2)->x() - 25, off.y()));
  EXPECT_EQ(line(2)->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(line(2), QPoint(image(2)->x() + 40, off.y()));
  EXPECT_EQ(line(2)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Delay, ALinkedPairFollowsADrag) {
  TfmMain& m = rig->m();
  m.SetChannelLink(0, 0x03);
  m.SetChannelLink(1, 0);
  ASSERT_TRUE(rig->fresh());
  QLabel* l = line(0);
  QTest::mousePress(l, Qt::LeftButton, {}, QPoint(image(0)->x() - 25, l->height() / 2));
  QTest::mouseMove(l, QPoint(300, 20));
  QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(300, 20));
  ASSERT_TRUE(rig->settle());
  const int p = slider(0)->value();
  EXPECT_EQ(p, (300 - 15) * 32640 / (l->width() - 90));
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_DELAY, {0, static_cast<std::uint8_t>(p & 0xFF),
                                                             static_cast<std::uint8_t>(p >> 8)}}}));
  EXPECT_EQ(slider(1)->value(), p);
  EXPECT_EQ(image(1)->x(), image(0)->x());
  EXPECT_EQ(time(1)->x(), image(1)->x() + image(1)->width());
  EXPECT_EQ(edit(1)->text(), text(p, 0));
  EXPECT_EQ(time(1)->text(), text(p, 0));
  EXPECT_EQ(line(1)->text(), QString(delays::DelayDashCount(image(0)->x()), '-'));
  EXPECT_EQ(m.FModel->GetDelay(1), p);
  EXPECT_EQ(rig->em.device().param16(delayAt(1)), p);
  // Out1 is no member.
  EXPECT_EQ(slider(2)->value(), 0);
}

// A line too narrow to map a position on ignores a drag.
TEST_F(Delay, ANarrowLineIgnoresTheDrag) {
  slider(7)->setValue(1000);
  ASSERT_TRUE(rig->fresh());
  QLabel* l = line(7);
  const QSize design = l->size();
  for (int w : {90, 60}) {
    l->resize(w, design.height());
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(image(7)->x() - 25, l->height() / 2));
    ASSERT_EQ(rig->m().FDelayDragging, 1) << w;
    QTest::mouseMove(l, QPoint(50, l->height() / 2));
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(50, l->height() / 2));
    EXPECT_EQ(slider(7)->value(), 1000) << w;
  }
  l->resize(design);
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
}

// A delay slider that just got the focus goes back to the stored delay:
// the click on its track that focused it moves nothing, and the stored delay
// is sent again. Later clicks move it.
TEST_F(Delay, FocusGuardUndoesTheFocusingClick) {
  TfmMain& m = rig->m();
  auto* s = slider(4);
  s->setValue(960);
  ASSERT_TRUE(rig->fresh());
  rig->find<QWidget>("rzbMenuLink")->setFocus(Qt::TabFocusReason);
  ASSERT_FALSE(s->hasFocus());
  // A click on the track below the handle (a page down).
  const QPoint below(s->width() / 2, s->height() - 4);
  QTest::mouseClick(s, Qt::LeftButton, {}, below);
  EXPECT_TRUE(s->hasFocus());
  EXPECT_TRUE(rig->find<QTimer>("tmSlider")->isActive());
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(s->value(), 960);
  EXPECT_EQ(m.FModel->GetDelay(4), 960);
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_DELAY, {4, 0xC0, 0x03}}}));
  // Once the guard's 100 ms are over the next click moves the slider.
  ASSERT_TRUE(qtpump::pumpUntil([&] { return !rig->find<QTimer>("tmSlider")->isActive(); }, 2000));
  rig->clear();
  QTest::mouseClick(s, Qt::LeftButton, {}, below);
  ASSERT_TRUE(rig->settle());
  EXPECT_NE(s->value(), 960);
  EXPECT_EQ(m.FModel->GetDelay(4), s->value());
  EXPECT_EQ(rig->frames(MCS_DELAY).size(), 1u);
}

}  // namespace
