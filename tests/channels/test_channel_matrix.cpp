// Routing matrix and mix gains through the real main window against the
// emulator.
#include <QImage>
#include <QLineEdit>
#include <array>

#include "mainwindow/core/MatrixLines.h"
#include "platform/Widgets.h"
#include "tests/channels/channel_rig.h"

namespace {

using chtest::Frame;

// Route masks and mix gains are 16-bit values in each channel's record of the emulator's parameter
// block; mix gains sit two bytes apart, one per input, so input 1 of channel 4 is at kMix + 2.
std::size_t routeAt(int ch) { return emu::block::recordOffset(ch) + emu::block::out::kRoute; }
std::size_t mixAt(int ch, int input) {
  return emu::block::recordOffset(ch) + emu::block::out::kMix + 2 * static_cast<std::size_t>(input);
}

// A string literal cannot be a template argument, so the page name is a named array at namespace
// scope for SharedRig.
constexpr char kMatrixPage[] = "Matrix";

// The rig is shared by every test here, so each test puts the channel links back to one output per
// group before it returns.
class Matrix : public chtest::SharedRig<kMatrixPage> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig);
    ASSERT_TRUE(rig->fresh());
  }
  // Widgets are found by names built from the input letter and the output number, e.g.
  // rzbBMatrixOut3.
  platform::BmpButton* route(char input, int out) {
    return rig->find<platform::BmpButton>(QStringLiteral("rzb%1MatrixOut%2").arg(input).arg(out));
  }
  platform::UpDown* updown(char input, int out) {
    return rig->find<platform::UpDown>(QStringLiteral("udMixGain%1Out%2").arg(input).arg(out));
  }
  QLineEdit* edit(char input, int out) {
    return rig->find<QLineEdit>(QStringLiteral("cvd%1MatrixOut%2").arg(input).arg(out));
  }
  // A press on the up-down's upper or lower arrow.
  void arrow(platform::UpDown* ud, bool up) {
    // The click is 3 px inside the top or bottom edge, at the horizontal middle.
    QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(ud->width() / 2, up ? 3 : ud->height() - 3));
  }
};

TEST_F(Matrix, RouteButtonsSendTheMaskOfTheOneOutput) {
  TfmMain& m = rig->m();
  // Out1..Out3 linked: routing stays per output.
  m.SetChannelLink(2, 0x07);
  m.SetChannelLink(3, 0);
  m.SetChannelLink(4, 0);
  ASSERT_TRUE(rig->fresh());
  ASSERT_TRUE(route('A', 1)->isDown());  // Out1 fed by InA at start
  // Bit 0 of the mask is InA and bit 1 is InB: from mask 1, A clears it to 0, B sets 2, and A
  // again gives 3, matching the three frames below.
  for (char input : {'A', 'B', 'A'}) {
    QTest::mouseClick(route(input, 1), Qt::LeftButton);
    ASSERT_TRUE(rig->settle());
  }
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_MATRIX, {2, 0}}, {MCS_MATRIX, {2, 2}}, {MCS_MATRIX, {2, 3}}}));
  EXPECT_EQ(m.FModel->RouteMask(2), 3);
  EXPECT_EQ(rig->em.device().param16(routeAt(2)), 3);
  // The other members keep their own routing, on screen too.
  EXPECT_EQ(m.FModel->RouteMask(3), 2);
  EXPECT_EQ(m.FModel->RouteMask(4), 1);
  EXPECT_EQ(rig->em.device().param16(routeAt(3)), 2);
  EXPECT_EQ(rig->em.device().param16(routeAt(4)), 1);
  // Out2 is channel 3, which still holds mask 2, so only its B button is down.
  EXPECT_FALSE(route('A', 2)->isDown());
  EXPECT_TRUE(route('B', 2)->isDown());
  // Both released: mask 0.
  rig->clear();
  // From mask 3 the clicks go to 2 and then 0 with no settle between them; the last frame carries
  // mask 0.
  QTest::mouseClick(route('A', 1), Qt::LeftButton);
  QTest::mouseClick(route('B', 1), Qt::LeftButton);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames().back(), (Frame{MCS_MATRIX, {2, 0}}));
  EXPECT_EQ(rig->em.device().param16(routeAt(2)), 0);
  // Restores the default links: channel ch alone in bit ch-2, so Out1..Out6 are each a group of
  // one.
  for (int ch = 2; ch < 8; ++ch) m.SetChannelLink(ch, 1u << (ch - 2));
}

TEST_F(Matrix, ArrowsStepTheMixGainOfTheOneOutput) {
  TfmMain& m = rig->m();
  m.SetChannelLink(4, 0x1C);  // Out3..Out5 linked
  m.SetChannelLink(5, 0);
  m.SetChannelLink(6, 0);
  updown('B', 3)->setPosition(-200);
  ASSERT_TRUE(rig->settle());
  // Above -20 dB a position step is 0.1 dB, so -200 reads -20.0dB.
  EXPECT_EQ(edit('B', 3)->text(), "-20.0dB");
  rig->clear();
  arrow(updown('B', 3), false);
  ASSERT_TRUE(rig->settle());
  // Below -20 dB each step is 0.5 dB, so -201 is -20.5dB and -280 is -60.0dB.
  EXPECT_EQ(updown('B', 3)->position(), -201);
  EXPECT_EQ(edit('B', 3)->text(), "-20.5dB");
  // Payload is channel, input, and the code (position + 280 = 79) low byte then high byte.
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_MIX, {4, 1, 79, 0}}}));
  EXPECT_EQ(m.FModel->MixGain(4, 1), 79);
  EXPECT_EQ(rig->em.device().param16(mixAt(4, 1)), 79);
  // Linked outputs untouched.
  for (int ch : {5, 6}) {
    EXPECT_EQ(m.FModel->MixGain(ch, 1), 280);
    EXPECT_EQ(rig->em.device().param16(mixAt(ch, 1)), 280);
  }
  EXPECT_EQ(updown('B', 4)->position(), 0);
  // The ends: nothing moves, nothing is sent.
  updown('A', 6)->setPosition(0);
  updown('B', 6)->setPosition(-280);
  ASSERT_TRUE(rig->fresh());
  arrow(updown('A', 6), true);
  arrow(updown('B', 6), false);
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  EXPECT_EQ(updown('A', 6)->position(), 0);
  EXPECT_EQ(updown('B', 6)->position(), -280);
  EXPECT_EQ(edit('B', 6)->text(), "-60.0dB");
  // While the model is written the up-down writes its text only.
  m.FUpdating = 1;
  updown('A', 2)->setPosition(-100);
  m.FUpdating = 0;
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  EXPECT_EQ(edit('A', 2)->text(), "-10.0dB");
  EXPECT_EQ(m.FModel->MixGain(3, 0), 280);
  for (int ch = 2; ch < 8; ++ch) m.SetChannelLink(ch, 1u << (ch - 2));
}

TEST_F(Matrix, TypedMixGainTable) {
  struct Row {
    char input;
    int out;
    int start;
    const char* text;
    bool enter;
    const char* shown;
    int position;
    int frames;
  } rows[] = {
      {'A', 1, -10, "3", true, "+0.0dB", 0, 1},
      {'A', 1, 0, "3", true, "+0.0dB", 0, 0},
      {'B', 2, 0, "-20.7", false, "-20.5dB", -201, 1},
      {'B', 2, 0, "-25.3", true, "-25.0dB", -210, 1},
      {'A', 3, 0, "-75", true, "-60.0dB", -280, 1},
      {'A', 3, -201, "-20.5", true, "-20.5dB", -201, 0},
      {'A', 4, -50, "-3.", true, "-5.0dB", -50, 0},
      {'A', 4, -50, "-25.x", false, "-5.0dB", -50, 0},
      // No digit in the number: invalid, not 0 dB.
      {'B', 5, -280, "+", true, "-60.0dB", -280, 0},
      {'B', 5, -280, " ", false, "-60.0dB", -280, 0},
      {'B', 5, -280, "++5", true, "-60.0dB", -280, 0},
      {'B', 6, 0, "-99999999999999999999", true, "-60.0dB", -280, 1},
  };
  TfmMain& m = rig->m();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(1, r.input) + std::to_string(r.out) + " \"" + r.text + "\"");
    auto* ud = updown(r.input, r.out);
    auto* e = edit(r.input, r.out);
    ud->setPosition(r.start);
    ASSERT_TRUE(rig->fresh());
    ASSERT_TRUE(rig->enter(e, r.text, r.enter));
    EXPECT_EQ(e->text(), r.shown);
    EXPECT_EQ(ud->position(), r.position);
    // Out1 is channel 2, so the channel is out + 1, and input A is index 0.
    const int ch = r.out + 1, input = r.input - 'A';
    EXPECT_EQ(static_cast<int>(rig->frames(MCS_MIX).size()), r.frames);
    // The model and the device hold the code position + 280, e.g. -210 gives 70.
    EXPECT_EQ(m.FModel->MixGain(ch, input), r.position + 280);
    EXPECT_EQ(rig->em.device().param16(mixAt(ch, input)), r.position + 280);
    // When a row sends nothing, the caret must end up after the text that is shown again.
    if (r.frames == 0) {
      EXPECT_EQ(e->cursorPosition(), e->text().size());
    }
    // Leaving the edit after Enter must not send the same value a second time.
    if (r.enter) {
      rig->leave(e);
      ASSERT_TRUE(rig->settle());
      EXPECT_EQ(static_cast<int>(rig->frames(MCS_MIX).size()), r.frames);
    }
  }
  // Typing 3 at -1 dB sends code 280 (bytes 0x18, 0x01).
  updown('A', 1)->setPosition(-10);
  ASSERT_TRUE(rig->fresh());
  rig->type(edit('A', 1), "3");
  QTest::keyClick(edit('A', 1), Qt::Key_Return);
  ASSERT_TRUE(rig->settle());
  // The code 280 is 0x0118, sent low byte first.
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_MIX, {2, 0, 0x18, 0x01}}}));
}

// The routing lines follow the route buttons, at the design size and after
// the window grew.
TEST_F(Matrix, RoutingLinesFollowTheButtons) {
  TfmMain& m = rig->m();
  auto* box = rig->find<QWidget>("pbMatrix");
  // A point two thirds along the line from input i to output k.
  auto along = [&](int input, int output) {
    // There are six outputs, indexed from 0; only the given input's bit is set on one output, so
    // exactly one line is expected.
    std::array<std::uint16_t, 6> routes{};
    routes[static_cast<std::size_t>(output)] = static_cast<std::uint16_t>(1u << input);
    const auto lines = matrixlines::Lines(routes, m.FExtraHeight, box->width());
    EXPECT_EQ(lines.size(), 1u);
    const matrixlines::Line& l = lines.front();
    // Two thirds of the way toward the output end, so the test looks at a point on the line away
    // from the buttons.
    return QPoint((l.x0 + 2 * l.x1) / 3, (l.y0 + 2 * l.y1) / 3);
  };
  auto drawnAt = [&](QPoint p) {
    const QImage img = box->grab().toImage();
    // The colour at (1,1) is taken as the background, and the check also looks one pixel above and
    // below the point to allow for rounding in the line's y.
    const QColor background = img.pixelColor(1, 1);
    for (int dy = -1; dy <= 1; ++dy)
      if (img.pixelColor(p + QPoint(0, dy)) != background) return true;
    return false;
  };
  // Nothing routed anywhere.
  for (int out = 1; out <= 6; ++out)
    for (char input : {'A', 'B'})
      if (route(input, out)->isDown()) QTest::mouseClick(route(input, out), Qt::LeftButton);
  ASSERT_TRUE(rig->fresh());
  // Each output was set to mask 0 just above, so no line may be drawn yet.
  EXPECT_FALSE(drawnAt(along(1, 0)));
  QTest::mouseClick(route('B', 1), Qt::LeftButton);
  EXPECT_TRUE(drawnAt(along(1, 0)));
  EXPECT_FALSE(drawnAt(along(0, 0)));
  EXPECT_FALSE(drawnAt(along(1, 3)));
  // A larger window: the lines are drawn for the new geometry.
  const QSize design = m.size();
  // Growing the window raises FExtraHeight, and along() passes it to Lines so that the expected
  // geometry matches the enlarged window.
  m.resize(design + QSize(200, 150));
  qtpump::pumpFor(50);
  ASSERT_GT(m.FExtraHeight, 0);
  EXPECT_TRUE(drawnAt(along(1, 0)));
  QTest::mouseClick(route('B', 1), Qt::LeftButton);
  EXPECT_FALSE(drawnAt(along(1, 0)));
  m.resize(design);
  qtpump::pumpFor(50);
  // Back to the defaults: Out1, Out3, Out5 from InA, the others from InB.
  for (int out = 1; out <= 6; ++out) QTest::mouseClick(route(out % 2 ? 'A' : 'B', out), Qt::LeftButton);
  ASSERT_TRUE(rig->fresh());
  // Channel 7 is Out6, which is fed from InB, mask 2.
  EXPECT_EQ(m.FModel->RouteMask(7), 2);
}

}  // namespace
