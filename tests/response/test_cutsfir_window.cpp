// Cut editing, typed frequencies, output mode, the output FIR designer, FIR
// coefficient files and the tap budget, through the real main window against
// the emulator: controls clicked, typed and moved, then the frames the
// device received, the model and the curves.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "platform/Widgets.h"
#include "response/ChannelCurves.h"
#include "response/Plot.h"
#include "response/TypedFrequency.h"
#include "tests/response/cutsfir_rig.h"
#include "tools/emulator/Handlers.h"
#include "tools/emulator/Upload.h"

namespace cutsfirtest {
namespace {

using Curve = std::vector<double>;

// Copied into doubles so the window's curve and an expected curve compare with == element by
// element.
Curve curveOf(const PlotSection& s) { return Curve(s.Response.begin(), s.Response.end()); }
// Output channels start at 2, so Out1's plot is FPlots[2].
Curve section(Rig& rig, int ch, int index) { return curveOf(rig.m().FPlots[ch]->Section(index)); }

// The expected curve is computed on a Plot with no target, through the same curve code the window
// uses, so equality means the window drew exactly these settings.
Curve cutCurve(bool low, int slope, double hz) {
  Plot p(nullptr);
  CalcCutCurve(p, low, slope, hz, kSectionLowCut);
  return curveOf(p.Section(low ? kSectionLowCut : kSectionHighCut));
}

Curve designCurve(int type, int window, int low, int high, int tapsIndex) {
  Plot p(nullptr);
  // A taps index becomes a count as index*32+256: index 8 gives 512, 10 gives 576, 20 gives 896,
  // and 24 gives 1024.
  SetFirDesignSection(p.Section(kSectionOutputFir), type, window, IndexToFreq(low), IndexToFreq(high),
                      tapsIndex * 32 + 256);
  return curveOf(p.Section(kSectionOutputFir));
}

Curve loadedCurve(const std::vector<float>& c) {
  Plot p(nullptr);
  // The curve a loaded coefficient file gives, for comparison with what a file load drew.
  LoadFirTaps(p.Section(kSectionOutputFir), c, static_cast<int>(c.size()));
  return curveOf(p.Section(kSectionOutputFir));
}

// The payload is the channel, the frequency index as two little-endian bytes, then the slope. A
// low cut travels as MCS_HIGH_PASS: cut(true, 2, 100, 10) is MCS_HIGH_PASS {2, 100, 0, 10}.
Command cut(bool low, int ch, int index, int slope) {
  ByteSeq p{static_cast<std::uint8_t>(ch)};
  for (auto b : le16(index)) p.push_back(b);
  p.push_back(static_cast<std::uint8_t>(slope));
  return {low ? MCS_HIGH_PASS : MCS_LOW_PASS, p};
}

Command firCmd(int ch, const FirSettings& f) {
  // Nine bytes in all: channel, type and window, then low, high and taps as little-endian pairs. A
  // taps word of 512 gives {0x00, 0x02}.
  ByteSeq p{static_cast<std::uint8_t>(ch), f.type, f.window};
  for (int v : {int(f.lowCut), int(f.highCut), int(f.taps)})
    for (auto b : le16(v)) p.push_back(b);
  return {MCS_FIR, p};
}

// Two bytes: the channel and the mode, which equals the mode combo's index.
Command modeCmd(int ch, int mode) {
  return {MCS_SET_OUTPUT_MODE, {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(mode)}};
}

void wheel(QWidget* w, int delta) {
  // A vertical delta of -120 is one notch down in Qt's angle units. It is delivered at (5, 5),
  // inside the widget.
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// The block a test's device holds, and the FIR words of its working set.
void outputFir(emu::Block& b, int ch, int mode, int type, int window, int low, int high, int taps) {
  // Mode is a 16-bit word; type and window are single bytes; low, high and taps are words at +2,
  // +4 and +6. The tests below treat the taps word as a taps index for designed types (8 is 512)
  // and as a plain count for type 4 (300 is 300).
  const std::size_t r = emu::block::recordOffset(ch);
  emu::put16(b, r + emu::block::out::kMode, static_cast<std::uint16_t>(mode));
  b[r + emu::block::out::kFir] = static_cast<std::uint8_t>(type);
  b[r + emu::block::out::kFir + 1] = static_cast<std::uint8_t>(window);
  emu::put16(b, r + emu::block::out::kFir + 2, static_cast<std::uint16_t>(low));
  emu::put16(b, r + emu::block::out::kFir + 4, static_cast<std::uint16_t>(high));
  emu::put16(b, r + emu::block::out::kFir + 6, static_cast<std::uint16_t>(taps));
}

std::vector<float> ramp(int n, float scale) {
  std::vector<float> v;
  // (i*37)%101-50 spans -50..50, so values lie in [-scale, scale] and vary from one tap to the
  // next. i=0 gives -scale and i=1 gives -0.26*scale, so a shifted or reordered copy shows up.
  for (int i = 0; i < n; ++i) v.push_back(scale * static_cast<float>((i * 37) % 101 - 50) / 50.0f);
  return v;
}

std::vector<std::uint32_t> words(const std::vector<float>& v) {
  std::vector<std::uint32_t> w;
  // The raw float bit patterns, as the emulator's FIR store holds them.
  for (float f : v) w.push_back(std::bit_cast<std::uint32_t>(f));
  return w;
}

// The first n coefficients of a channel's row; the default of 2048 takes the whole row, so a stray
// write anywhere shows.
std::vector<float> row(TfmMain& m, int ch, int n = 2048) { return std::vector<float>(m.FFirCoeffs[ch], m.FFirCoeffs[ch] + n); }

// A coefficient file of `values` written with nine digits, one a line.
QString writeCoefficients(const QTemporaryDir& dir, const QString& name, const std::vector<float>& values) {
  const QString path = dir.filePath(name);
  std::ofstream out(path.toStdString(), std::ios::binary);
  char buf[32];
  for (float v : values) {
    // Nine significant digits let each float read back to the same value, so the loaded row can be
    // compared with == against `values`.
    std::snprintf(buf, sizeof buf, "%.9g\r\n", static_cast<double>(v));
    out << buf;
  }
  return path;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  // Raw content, for files that are empty or malformed on purpose.
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
  return path;
}

// Messages are compared with the window's own text for a key, so the checks do not depend on the
// language in use.
std::string text(TfmMain& m, const char* key) { return m.LangText(key).toStdString(); }

// ---- cuts ------------------------------------------------------------------

TEST(CutEditing, SliderSlopeAndBypassAreStoredSentAndDrawn) {
  // The device keeps its default parameter block here.
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  auto* slider = rig.find<QSlider>("isLowCutFreqOut1");
  auto* edit = rig.find<QLineEdit>("cvdLowCutFreqOut1");
  auto* slope = rig.find<QComboBox>("rzcLowCutSlopOut1");
  auto* bypass = rig.find<platform::BmpButton>("rzbLowCutBypassOut1");
  // On the wire a slope is the combo index plus one, so index 9 is sent as slope 10.
  slope->setCurrentIndex(9);  // "LR -24"
  // Released, the cut is active; a pressed bypass would send slope 0 in place of the combo's
  // slope.
  bypass->setDown(false);

  // A slider move stores and sends at once and draws once its timer fires.
  slider->setValue(100);
  // The read-out follows the slider at once, before any frame or drawing.
  EXPECT_EQ(edit->text().toStdString(), FreqReadout(100));
  // A single frame for a single move: Out1 is channel 2, and position 100 goes out with slope 10.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 2, 100, 10)});
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(2).hpFreq, 100);
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(2).hpSlope, 10);
  // The curve is drawn only once tmHpLpCurve fires, so the section is read after waiting for it.
  rig.drawPending();
  EXPECT_EQ(section(rig, 2, kSectionLowCut), cutCurve(true, 10, static_cast<float>(IndexToFreq(100))));

  // A burst of positions before the timer runs: each is posted (a waiting
  // one replaced by the next), the last drawn.
  for (int p = 101; p <= 110; ++p) slider->setValue(p);
  rig.drawPending();
  EXPECT_EQ(section(rig, 2, kSectionLowCut), cutCurve(true, 10, static_cast<float>(IndexToFreq(110))));
  // Only the last frame is pinned down, because earlier positions may have been replaced by later
  // ones while they waited.
  EXPECT_EQ(rig.settle().back(), cut(true, 2, 110, 10));
  // The emulator's parameter block ends at the last position, so no stale frame arrived after it.
  EXPECT_EQ(rig.em.device().param16(emu::block::recordOffset(2) + emu::block::out::kHpFreq), 110);

  // A slope picked: stored, sent and drawn at once.
  QTest::keyClick(slope, Qt::Key_Down);
  // Key_Down moves the combo to index 10, which is sent as slope 11 with the unchanged frequency.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 2, 110, 11)});
  // No drawPending here: a slope pick draws without the timer.
  EXPECT_EQ(section(rig, 2, kSectionLowCut), cutCurve(true, 11, IndexToFreq(110)));

  // Bypass: slope 0, also for a slider move; released, the combo's slope
  // comes back with the slider's frequency.
  QTest::mouseClick(bypass, Qt::LeftButton);
  // A click toggles the button's down state.
  ASSERT_TRUE(bypass->isDown());
  EXPECT_EQ(section(rig, 2, kSectionLowCut), cutCurve(true, 0, IndexToFreq(110)));
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 2, 110, 0)});
  slider->setValue(120);
  // While bypassed, a slider move still sends its frequency, but with slope 0.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 2, 120, 0)});
  QTest::mouseClick(bypass, Qt::LeftButton);
  // Released, the frame carries the combo's slope 11 and the frequency the slider reached while
  // bypassed.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 2, 120, 11)});
  EXPECT_EQ(rig.em.device().param8(emu::block::recordOffset(2) + emu::block::out::kHpSlope), 11);

  // The high cut's read-out has a blank in front below 1 kHz.
  auto* high = rig.find<QSlider>("isHighCutFreqOut1");
  // Index 19 is sent as slope 20.
  rig.find<QComboBox>("rzcHighCutSlopOut1")->setCurrentIndex(19);
  rig.find<platform::BmpButton>("rzbHighCutBypassOut1")->setDown(false);
  high->setValue(169);
  EXPECT_EQ(rig.find<QLineEdit>("cvdHighCutFreqOut1")->text(), " 977.2Hz");
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(false, 2, 169, 20)});

  // In the FIR view a bypass click does not draw the cut, a slider move does.
  rig.find<QRadioButton>("rbShowFirOut1")->click();
  // Captured after switching to the FIR view, so it shows what the bypass click below must leave
  // unchanged.
  const Curve before = section(rig, 2, kSectionHighCut);
  QTest::mouseClick(rig.find<platform::BmpButton>("rzbHighCutBypassOut1"), Qt::LeftButton);
  EXPECT_EQ(section(rig, 2, kSectionHighCut), before);
  // In the FIR view the bypass is still sent, with slope 0.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(false, 2, 169, 0)});
  QTest::mouseClick(rig.find<platform::BmpButton>("rzbHighCutBypassOut1"), Qt::LeftButton);
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(false, 2, 169, 20)});
  high->setValue(200);
  rig.drawPending();
  // A slider move in the FIR view still goes through the curve timer and gets drawn.
  EXPECT_EQ(section(rig, 2, kSectionHighCut), cutCurve(false, 20, static_cast<float>(IndexToFreq(200))));
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(false, 2, 200, 20)});
}

TEST(CutEditing, FirModeAndUpdatingSendAndDrawAsTheirRulesSay) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  auto* mode = rig.find<QComboBox>("rzcModeOut2");
  auto* slider = rig.find<QSlider>("isLowCutFreqOut2");
  auto* slope = rig.find<QComboBox>("rzcLowCutSlopOut2");
  auto* bypass = rig.find<platform::BmpButton>("rzbLowCutBypassOut2");
  // A draw is pending only while this timer runs, so an inactive timer shows that no redraw was
  // scheduled.
  auto* timer = m.Find<QTimer>("tmHpLpCurve");
  // Index 4 is slope 5, as the frame checked after leaving FIR mode shows.
  slope->setCurrentIndex(4);
  // Out2 starts at index 2, with index 0 for IIR and 1 for FIR, as the mode tests below show.
  ASSERT_EQ(mode->currentIndex(), 2);

  // FIR mode: the cut groups give way to the designer (the bypass buttons
  // show the stored slopes, 0 here); a change that still reaches the cut
  // handlers is stored and sent, but not drawn.
  QTest::keyClick(mode, Qt::Key_Up);
  // Key_Up from 2 gives index 1, sent as mode 1 for channel 3.
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(3, 1)});
  EXPECT_FALSE(rig.find<QGroupBox>("rzgLowCutOut2")->isEnabled());
  EXPECT_TRUE(rig.find<QGroupBox>("rzgFirTypeOut2")->isVisibleTo(rig.find<QWidget>("rzgParamOut2")));
  EXPECT_TRUE(bypass->isDown());
  // The low-cut curve as FIR mode leaves it; the slider move below must not redraw it.
  const Curve parked = section(rig, 3, kSectionLowCut);
  slider->setValue(50);
  EXPECT_FALSE(timer->isActive());
  // Sent with slope 0 because the bypass shows the stored slope and is down.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(true, 3, 50, 0)});
  EXPECT_EQ(section(rig, 3, kSectionLowCut), parked);

  // Back to IIR, the bypass released; while the window is being updated a
  // slope change still draws but sends nothing, a slider change does
  // neither.
  QTest::keyClick(mode, Qt::Key_Up);
  QTest::mouseClick(bypass, Qt::LeftButton);
  // The order is fixed: the mode first, then the released cut with the combo's slope 5 and the
  // slider's 50.
  EXPECT_EQ(rig.settle(), (std::vector<Command>{modeCmd(3, 0), cut(true, 3, 50, 5)}));
  EXPECT_TRUE(rig.find<QGroupBox>("rzgLowCutOut2")->isEnabled());
  // A non-zero FUpdating makes the window behave as it does while it is being updated.
  m.FUpdating = 1;
  QTest::keyClick(slope, Qt::Key_Down);
  // Key_Down moves the slope to index 5, drawn as slope 6 even though nothing is stored or sent.
  EXPECT_EQ(section(rig, 3, kSectionLowCut), cutCurve(true, 6, IndexToFreq(50)));
  slider->setValue(70);
  EXPECT_FALSE(timer->isActive());
  m.FUpdating = 0;
  // Cleared again before settling, and nothing arrives, so neither change was posted while
  // updating.
  EXPECT_TRUE(rig.settle().empty());
  // The model kept the values from before the update: frequency 50 and slope 5.
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(3).hpFreq, 50);
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(3).hpSlope, 5);
}

TEST(CutEditing, WheelRulesAndTheHiddenBandwidth) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  // Swallowed: the slope combos (but Out1's high cut) and Out1's designer combos.
  for (const char* name : {"rzcLowCutSlopOut3", "rzcHighCutSlopOut2", "rzcFirTypeOut1", "rzcFirWinOut1"}) {
    auto* c = rig.find<QComboBox>(name);
    c->setCurrentIndex(3);
    wheel(c, -120);
    // An unchanged index means the wheel event was swallowed.
    EXPECT_EQ(c->currentIndex(), 3) << name;
  }
  // Swallowed wheel events send nothing either.
  EXPECT_TRUE(rig.settle().empty());
  // Out1's high cut turns with the wheel, and sends.
  auto* high = rig.find<QComboBox>("rzcHighCutSlopOut1");
  rig.find<platform::BmpButton>("rzbHighCutBypassOut1")->setDown(false);
  high->setCurrentIndex(10);
  wheel(high, -120);
  // Asserted, because the frame check below relies on the index having moved.
  ASSERT_NE(high->currentIndex(), 10);
  const int lp = m.FModel->GetOutputFilterSettings(2).lpFreq;
  // Only the slope changes: the stored low-pass frequency goes out with the new index plus one.
  EXPECT_EQ(rig.settle(), std::vector<Command>{cut(false, 2, lp, high->currentIndex() + 1)});
  // Out2's designer combos turn too (nothing is sent before OK).
  auto* win = rig.find<QComboBox>("rzcFirWinOut2");
  win->setCurrentIndex(3);
  wheel(win, -120);
  EXPECT_NE(win->currentIndex(), 3);
  // A wheel change on the designer enables OK but does not commit it.
  EXPECT_TRUE(rig.find<QPushButton>("bnFirOKOut2")->isEnabled());
  EXPECT_TRUE(rig.settle().empty());

  // The hidden bandwidth up-down: its read-out, and the stored cut sent again.
  const OutputFilterSettings st = m.FModel->GetOutputFilterSettings(4);
  rig.find<platform::UpDown>("udLowCutBwOut3")->setPosition(16);
  // Positions 16 and 36 are checked only through their read-outs, "1.00" and "3.20".
  EXPECT_EQ(rig.find<QLineEdit>("cvdLowCutBwOut3")->text(), "1.00");
  rig.find<platform::UpDown>("udHighCutBwOut3")->setPosition(36);
  EXPECT_EQ(rig.find<QLineEdit>("cvdHighCutBwOut3")->text(), "3.20");
  // Each up-down resends its stored cut unchanged, low cut first, then high cut.
  EXPECT_EQ(rig.settle(), (std::vector<Command>{cut(true, 4, st.hpFreq, st.hpSlope), cut(false, 4, st.lpFreq, st.lpSlope)}));
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(4), st);
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  // The buttons held during the event are passed separately, so a move can carry a held left
  // button.
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(CutEditing, ADragOnThePlotGoesThroughTheCutSlider) {
  // The device's Out1 high cut starts at index 250 with slope 10 before the editor reads it.
  Rig rig([](emu::DeviceState& s) {
    const std::size_t r = emu::block::recordOffset(2);
    emu::put16(s.params, r + emu::block::out::kLpFreq, 250);
    s.params[r + emu::block::out::kLpSlope] = 10;
  });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  // The Out1 page must be in front and painted before PlotPage holds the geometry used to find the
  // cut's pixel.
  rig.find<QAbstractButton>("rzbMenuOut1")->click();
  auto* plot = rig.find<LMyFFTDrawHpLp6dB>("fftDrawOut1");
  plot->repaint();
  const TPaintPage& page = plot->PlotPage();
  // The press lands on the cut's frequency at the 0 dB line, mapped through the log frequency grid
  // into the control's pixels.
  const QPoint at(page.Destination.Left + static_cast<int>(plot->ScreenX(LogFreqGrid::XOf(IndexToFreq(250)))),
                  page.Destination.Top + static_cast<int>(plot->ScreenY(0.0)));
  auto* edit = rig.find<QLineEdit>("cvdHighCutFreqOut1");
  mouse(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // Eight moves of 5 px each, leftward, with the left button held, up to 40 px from the press.
  for (int dx = 5; dx <= 40; dx += 5) mouse(plot, QEvent::MouseMove, at - QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
  const int position = rig.find<QSlider>("isHighCutFreqOut1")->value();
  // Dragging left lowers the frequency, so the slider ends below 250.
  EXPECT_LT(position, 250);
  EXPECT_FALSE(edit->styleSheet().isEmpty());  // green while dragged
  rig.drawPending();
  // The curve follows the slider's position once the timer fires, with the stored slope 10.
  EXPECT_EQ(section(rig, 2, kSectionHighCut), cutCurve(false, 10, static_cast<float>(IndexToFreq(position))));
  mouse(plot, QEvent::MouseButtonRelease, at - QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(edit->styleSheet().isEmpty());
  // Releasing sends the final position, and the model stores it.
  EXPECT_EQ(rig.settle().back(), cut(false, 2, position, 10));
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(2).lpFreq, position);
}

// ---- typed frequencies -------------------------------------------------------

TEST(TypedFrequencyEntry, EveryMemberThroughItsEdit) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  // Both cuts are bypassed, so every cut frame below carries slope 0.
  for (const char* b : {"rzbLowCutBypassOut2", "rzbHighCutBypassOut2"}) rig.find<platform::BmpButton>(b)->setDown(true);
  struct Row {
    const char* edit;
    const char* slider;
    const char* typed;
    bool enter;  // Enter, else the edit loses the focus
    int position;
    std::vector<Command> sent;
    bool peq = false;  // the band slider's own handler sends the band
  } rows[] = {
      {"cvdLowCutFreqOut2", "isLowCutFreqOut2", "1 KHZ", true, 170, {cut(true, 3, 170, 0)}},
      {"cvdLowCutFreqOut2", "isLowCutFreqOut2", "1000hz", false, 170, {}},  // unchanged
      {"cvdLowCutFreqOut2", "isLowCutFreqOut2", "19.2", false, 0, {cut(true, 3, 0, 0)}},
      {"cvdLowCutFreqOut2", "isLowCutFreqOut2", "1k5", true, 0, {}},  // invalid
      {"cvdHighCutFreqOut2", "isHighCutFreqOut2", "500", true, 140, {cut(false, 3, 140, 0)}},
      {"cvdHighCutFreqOut2", "isHighCutFreqOut2", "30k", false, 300, {cut(false, 3, 300, 0)}},
      {"cvdHighCutFreqOut2", "isHighCutFreqOut2", "", true, 300, {}},
      {"cvdFirLowCutOut2", "isFirLowCutOut2", "0", true, 88, {}},
      {"cvdFirLowCutOut2", "isFirLowCutOut2", "20.5k", false, 299, {}},
      {"cvdFirHighCutOut2", "isFirHighCutOut2", "0.01k", true, 89, {}},
      {"cvdFirHighCutOut2", "isFirHighCutOut2", "20160", false, 300, {}},
      {"cvdEqFreqOut2", "isEqFreqOut2", "1kHz", true, 170, {}, true},
      {"cvdEqFreqOut2", "isEqFreqOut2", "abc", false, 170, {}, true},
  };
  // The rows run in order on the same controls, so a row with no frame expects the previous row's
  // position to stay.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.edit) + " <- \"" + r.typed + "\"");
    auto* edit = rig.find<QLineEdit>(r.edit);
    auto* slider = rig.find<QSlider>(r.slider);
    // Selecting all first makes the typed text replace the read-out and not add to it.
    edit->selectAll();
    QTest::keyClicks(edit, r.typed);
    if (r.enter) {
      QTest::keyClick(edit, Qt::Key_Return);
    } else {
      // A focus-out event alone commits the text, without moving the focus anywhere.
      QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
      QApplication::sendEvent(edit, &out);
    }
    EXPECT_EQ(slider->value(), r.position);
    // After each row the edit shows the read-out of the slider's position, whatever was typed.
    EXPECT_EQ(edit->text().toStdString(), FreqReadout(r.position));
    // The cursor is put at the end of the rewritten text.
    EXPECT_EQ(edit->cursorPosition(), static_cast<int>(edit->text().size()));
    const std::vector<Command> sent = rig.settle();
    // Band rows skip the frame check because the band slider's own handler sends the band.
    if (!r.peq) {
      EXPECT_EQ(sent, r.sent);
    }
  }
  // The last accepted entries win: "19.2" left the low cut at 0 and "30k" left the high cut at
  // 300.
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(3).hpFreq, 0);
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(3).lpFreq, 300);
}

// ---- output mode, FIR bypass, designer ---------------------------------------

TEST(OutputMode, EachChangeSendsOnlyTheModeAndTheResetFreesTheDesign) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  auto* mode = rig.find<QComboBox>("rzcModeOut3");
  // Out3, which is channel 4, starts at index 2.
  ASSERT_EQ(mode->currentIndex(), 2);
  QTest::keyClick(mode, Qt::Key_Up);
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(4, 1)});
  QTest::keyClick(mode, Qt::Key_Up);
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(4, 0)});
  EXPECT_FALSE(rig.find<QGroupBox>("rzgFirOut3")->isEnabled());
  // Re-activating the current mode must send nothing.
  emit mode->activated(0);  // the mode it already has
  EXPECT_TRUE(rig.settle().empty());
  QTest::keyClick(mode, Qt::Key_Down);
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(4, 1)});
  // The device stores the mode as a 16-bit word.
  EXPECT_EQ(rig.em.device().param16(emu::block::recordOffset(4) + emu::block::out::kMode), 1);

  // A designed LOW PASS committed in FIR mode.
  const int used = m.FFirTapsUsed;
  auto* type = rig.find<QComboBox>("rzcFirTypeOut3");
  // Index 0 and then Key_Down selects type 1, LOW PASS; taps index 8 is 512 taps.
  type->setCurrentIndex(0);
  QTest::keyClick(type, Qt::Key_Down);
  rig.find<QComboBox>("rzcFirTapsOut3")->setCurrentIndex(8);
  QTest::mouseClick(rig.find<QPushButton>("bnFirOKOut3"), Qt::LeftButton);
  const FirSettings design = m.FModel->GetOutputFilterSettings(4).fir;
  EXPECT_EQ(design.type, 1);
  EXPECT_EQ(design.taps, 8);
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(4, design)});
  // The commit reserves the design's 512 taps.
  EXPECT_EQ(m.FFirTapsUsed, used + 512);

  // FIR -> IIR + FIR: BYPASS with 512 taps, a unit impulse, the design's
  // taps back in the budget, and only the mode on the wire.
  m.FFirCoeffs[4][5] = 0.5f;
  QTest::keyClick(mode, Qt::Key_Down);
  // Only the mode goes out; the reset FIR settings are not sent.
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(4, 2)});
  const OutputFilterSettings st = m.FModel->GetOutputFilterSettings(4);
  EXPECT_EQ(st.fir.type, 0);
  EXPECT_EQ(st.fir.taps, 512);
  EXPECT_EQ(st.fir.window, design.window);
  EXPECT_EQ(rig.find<QLabel>("lbNowFirTapsOut3")->text(), "512");
  std::vector<float> impulse(2048, 0.0f);
  impulse[0] = 1.0f;
  EXPECT_EQ(row(m, 4), impulse);
  EXPECT_TRUE(rig.find<platform::BmpButton>("rzbFirBypassOut3")->isDown());
  // The design's 512 taps are given back in full.
  EXPECT_EQ(m.FFirTapsUsed, used);
}

TEST(OutputMode, ARefusedChangeShowsTheStoredModeAndItsPanels) {
  // Out4 is channel 5: stored as IIR with a type 4 file of 2048 taps.
  Rig rig([](emu::DeviceState& s) { outputFir(s.params, 5, 0, 4, 0, 110, 300, 2048); });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  auto* mode = rig.find<QComboBox>("rzcModeOut4");
  mode->setCurrentIndex(0);  // the stored IIR
  // The budget holds 7168 taps, as the TapBudget rows show; 6000 plus 2048 is 8048, so the change
  // is refused.
  m.FFirTapsUsed = 6000;
  QTest::keyClick(mode, Qt::Key_Down);  // IIR -> FIR asks for 2048
  EXPECT_EQ(rig.message(), text(m, "SID_INFO_ERROR_FIR_TAPS"));
  EXPECT_EQ(mode->currentIndex(), 0);
  EXPECT_TRUE(rig.find<QGroupBox>("rzgLowCutOut4")->isEnabled());
  EXPECT_FALSE(rig.find<QGroupBox>("rzgFirOut4")->isEnabled());
  EXPECT_FALSE(rig.find<QGroupBox>("rzgFirTypeOut4")->isVisibleTo(rig.find<QWidget>("rzgParamOut4")));
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(5).mode, 0);
  EXPECT_EQ(m.FFirTapsUsed, 6000);
  EXPECT_TRUE(rig.settle().empty());
  // Granted with room: IIR -> IIR + FIR; above the budget a change that
  // frees taps is still granted (IIR + FIR -> IIR).
  m.FFirTapsUsed = 4000;
  QTest::keyClick(mode, Qt::Key_End);
  // 4000 plus 2048 is 6048, within the budget, so Key_End to IIR + FIR is granted.
  EXPECT_EQ(m.FFirTapsUsed, 6048);
  m.FFirTapsUsed = 7300;
  QTest::keyClick(mode, Qt::Key_Home);
  EXPECT_EQ(rig.message(), "");
  // Going back to IIR frees 2048, so it is granted even from 7300: 7300-2048 is 5252.
  EXPECT_EQ(m.FFirTapsUsed, 7300 - 2048);
  // The refused change sent nothing; only the two granted changes reached the device.
  EXPECT_EQ(rig.settle(), (std::vector<Command>{modeCmd(5, 2), modeCmd(5, 0)}));
}

TEST(OutputFirBypass, ReservesAndSendsTheTapsInUse) {
  // Out5 runs a designed FIR (taps index 8, 512 taps) in IIR + FIR.
  Rig rig([](emu::DeviceState& s) { outputFir(s.params, 6, 2, 2, 4, 100, 300, 8); });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  auto* bypass = rig.find<platform::BmpButton>("rzbFirBypassOut5");
  // Pressed first, so the click below releases it.
  bypass->setDown(true);
  const int used = m.FFirTapsUsed;
  const int count = m.FFirCount[6];
  // Released: the output's coefficients (type 4, their count) in place of
  // the design; the budget moves by the difference of the taps in use.
  QTest::mouseClick(bypass, Qt::LeftButton);
  FirSettings f = m.FModel->GetOutputFilterSettings(6).fir;
  EXPECT_EQ(f.type, 4);
  EXPECT_EQ(f.taps, count);
  // For example, a count of 700 would give used + 188.
  EXPECT_EQ(m.FFirTapsUsed, used + count - 512);
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(6, f)});
  // Pressed: BYPASS, the count back.
  QTest::mouseClick(bypass, Qt::LeftButton);
  f = m.FModel->GetOutputFilterSettings(6).fir;
  EXPECT_EQ(f.type, 0);
  // Pressing gives back the released count and 512 more, ending 512 below the starting value.
  EXPECT_EQ(m.FFirTapsUsed, used - 512);
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(6, f)});
  // The device's stored FIR type byte is 0 again.
  EXPECT_EQ(rig.em.device().param8(emu::block::recordOffset(6) + emu::block::out::kFir), 0);
}

TEST(FirDesigner, InterlockCommitRefusalAndBypass) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  // Out6 is channel 7, moved from IIR + FIR to FIR so the designer is usable.
  QTest::keyClick(rig.find<QComboBox>("rzcModeOut6"), Qt::Key_Up);
  EXPECT_EQ(rig.settle(), std::vector<Command>{modeCmd(7, 1)});
  auto* type = rig.find<QComboBox>("rzcFirTypeOut6");
  auto* low = rig.find<QSlider>("isFirLowCutOut6");
  auto* high = rig.find<QSlider>("isFirHighCutOut6");
  auto* ok = rig.find<QPushButton>("bnFirOKOut6");
  type->setCurrentIndex(1);
  // Index 1 and then Key_Down selects type 2, which enables only the low slider.
  QTest::keyClick(type, Qt::Key_Down);  // HIGH PASS
  EXPECT_TRUE(low->isEnabled());
  EXPECT_FALSE(high->isEnabled());
  high->setValue(180);
  low->setValue(200);
  // Moving low to 200 past high at 180 pushes high to 201, one above low.
  EXPECT_EQ(high->value(), 201);  // pushed out of the way
  // The designer read-outs use FreqReadout's second form.
  EXPECT_EQ(rig.find<QLineEdit>("cvdFirLowCutOut6")->text().toStdString(), FreqReadout(200, true));
  EXPECT_EQ(rig.find<QLineEdit>("cvdFirHighCutOut6")->text().toStdString(), FreqReadout(201, true));
  QTest::keyClick(type, Qt::Key_Down);  // BAND PASS
  low->setValue(150);
  high->setValue(180);
  low->setValue(200);
  // In BAND PASS the low slider moves and high stays: low stops at 179, one below high's 180.
  EXPECT_EQ(low->value(), 179);  // held one step short
  EXPECT_TRUE(ok->isEnabled());
  // Designer changes send nothing before OK.
  EXPECT_TRUE(rig.settle().empty());

  const int used = m.FFirTapsUsed;
  auto* taps = rig.find<QComboBox>("rzcFirTapsOut6");
  taps->setCurrentIndex(8);
  const int window = rig.find<QComboBox>("rzcFirWinOut6")->currentIndex();
  QTest::mouseClick(ok, Qt::LeftButton);
  // The committed design: type 3, the current window, low 179, high 180 and taps index 8.
  const FirSettings design{3, static_cast<std::uint8_t>(window), 179, 180, 8};
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(7).fir, design);
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(7, design)});
  // Taps index 8 reserves 512 taps.
  EXPECT_EQ(m.FFirTapsUsed, used + 512);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(rig.find<QGroupBox>("rzgFirOut6")->isEnabled());
  EXPECT_EQ(section(rig, 7, kSectionOutputFir), designCurve(3, window, 179, 180, 8));

  // Refused (1024 taps with no room): the designer shows the stored design.
  m.FFirTapsUsed = 7000;
  taps->setCurrentIndex(23);
  QTest::keyClick(taps, Qt::Key_Down);
  // Key_Up from 3 gives type 2, an edit that the refusal must undo.
  QTest::keyClick(type, Qt::Key_Up);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(rig.message(), text(m, "SID_INFO_ERROR_FIR_TAPS"));
  // After the refusal the combos show the stored design again.
  EXPECT_EQ(type->currentIndex(), 3);
  EXPECT_EQ(taps->currentIndex(), 8);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(7).fir, design);
  EXPECT_EQ(m.FFirTapsUsed, 7000);
  EXPECT_TRUE(rig.settle().empty());

  // BYPASS: the taps back (also above the budget), 0 taps stored, a unit
  // impulse, the FIR group enabled with its bypass button down.
  m.FFirTapsUsed = 7300;
  m.FFirCoeffs[7][3] = 0.25f;
  type->setCurrentIndex(1);
  // Index 1 and then Key_Up selects type 0, BYPASS.
  QTest::keyClick(type, Qt::Key_Up);
  QTest::mouseClick(ok, Qt::LeftButton);
  const FirSettings off{0, static_cast<std::uint8_t>(window), 179, 180, 0};
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(7).fir, off);
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(7, off)});
  // The design's 512 taps come back: 7300-512 is 6788.
  EXPECT_EQ(m.FFirTapsUsed, 7300 - 512);
  EXPECT_EQ(m.FFirCoeffs[7][0], 1.0f);
  // The whole row is reset, so the planted coefficient is cleared as well.
  EXPECT_EQ(m.FFirCoeffs[7][3], 0.0f);
  EXPECT_TRUE(rig.find<QGroupBox>("rzgFirOut6")->isEnabled());
  EXPECT_TRUE(rig.find<platform::BmpButton>("rzbFirBypassOut6")->isDown());
}

// ---- after an upload -------------------------------------------------------------

TEST(AfterUpload, TapCountAndEachOutputsOwnDesign) {
  // Designed and file FIRs in every mode; Out4's design runs in IIR and
  // takes no taps.
  Rig rig([](emu::DeviceState& s) {
    // The numbers in the comments are the taps each output adds: designed words are indexes (10
    // gives 576), and type 4 words are counts.
    outputFir(s.params, 2, 1, 1, 3, 100, 200, 10);   // 576
    outputFir(s.params, 3, 1, 4, 0, 110, 300, 300);  // 300
    outputFir(s.params, 4, 2, 1, 2, 110, 250, 24);   // 1024
    // Mode 0 is IIR, so this design adds nothing to the budget.
    outputFir(s.params, 5, 0, 2, 5, 120, 300, 8);    // IIR: 0
    outputFir(s.params, 6, 2, 4, 0, 110, 300, 100);  // 100
    outputFir(s.params, 7, 1, 3, 9, 120, 250, 20);   // 896
    const std::size_t in = emu::block::recordOffset(0);
    emu::put16(s.params, in + emu::block::in::kFirBypass, 0);
    // InA's FIR runs with 700 taps; InB keeps its default bypass.
    emu::put16(s.params, in + emu::block::in::kFirTaps, 700);  // 700; InB stays bypassed
  });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  // The sum is 3596, equal to a fresh recount.
  EXPECT_EQ(m.FFirTapsUsed, 576 + 300 + 1024 + 100 + 896 + 700);
  EXPECT_EQ(m.FFirTapsUsed, m.TotalFirTaps());

  // OK on Out1 after a new window: Out1's own design, drawn.
  auto* win = rig.find<QComboBox>("rzcFirWinOut1");
  // Out1's stored window is 3, and Key_Down makes it 4.
  ASSERT_EQ(win->currentIndex(), 3);
  QTest::keyClick(win, Qt::Key_Down);
  QTest::mouseClick(rig.find<QPushButton>("bnFirOKOut1"), Qt::LeftButton);
  // Only the window changes; Out1's own type, cut indexes and taps index are committed.
  const FirSettings own{1, 4, 100, 200, 10};
  EXPECT_EQ(rig.settle(), std::vector<Command>{firCmd(2, own)});
  EXPECT_EQ(m.FModel->GetOutputFilterSettings(2).fir, own);
  EXPECT_EQ(section(rig, 2, kSectionOutputFir), designCurve(1, 4, 100, 200, 10));
  EXPECT_EQ(m.FFirTapsUsed, m.TotalFirTaps());
}

// ---- tap budget --------------------------------------------------------------

TEST(TapBudget, GrantsRefusalsAndTheInputBypass) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  struct Row {
    int used, demand;
    bool refused;
  } rows[] = {{7168, 1, true}, {7168, 0, false}, {4096, 3072, false}, {7200, -16, false}, {7200, 1, true}};
  for (const Row& r : rows) {
    m.FFirTapsUsed = r.used;
    // ReserveFirTaps returns true on refusal and leaves the count unchanged; a grant adds the
    // demand.
    EXPECT_EQ(m.ReserveFirTaps(r.demand), r.refused) << r.used << " " << r.demand;
    EXPECT_EQ(m.FFirTapsUsed, r.refused ? r.used : r.used + r.demand);
    EXPECT_EQ(rig.message(), r.refused ? text(m, "SID_INFO_ERROR_FIR_TAPS") : "");
  }

  // InA's FIR is bypassed with 512 taps: releasing it asks for them.
  ASSERT_TRUE(m.FModel->InputFirBypassed(0));
  const int taps = m.FModel->InputFirTaps(0);
  auto* bypass = rig.find<platform::BmpButton>("rzbFirBypassInA");
  // Set down to match the model's bypass, so the click releases it.
  bypass->setDown(true);
  m.FFirTapsUsed = 7168;
  // 7168 plus 512 is over the budget, so the release is refused and the button stays down.
  QTest::mouseClick(bypass, Qt::LeftButton);
  EXPECT_EQ(rig.message(), text(m, "SID_INFO_ERROR_FIR_TAPS"));
  EXPECT_TRUE(bypass->isDown());
  EXPECT_TRUE(rig.settle().empty());
  m.FFirTapsUsed = 0;
  QTest::mouseClick(bypass, Qt::LeftButton);
  // Released, it reserves exactly InA's taps; pressed again, it frees them.
  EXPECT_EQ(m.FFirTapsUsed, taps);
  EXPECT_FALSE(m.FModel->InputFirBypassed(0));
  QTest::mouseClick(bypass, Qt::LeftButton);
  EXPECT_EQ(m.FFirTapsUsed, 0);
  // Payload {channel, state}: the release sends 0 and the press sends 1, in that order.
  EXPECT_EQ(rig.settle(), (std::vector<Command>{{MCS_SET_INPUT_FIR_BYPASS, {0, 0}}, {MCS_SET_INPUT_FIR_BYPASS, {0, 1}}}));
}

// ---- FIR files -----------------------------------------------------------------

TEST(FirFiles, OutputLoadFillsTheLinkedPairAndSendsTheEditedOutputOnly) {
  const std::vector<float> old = ramp(512, 0.5f);
  Rig rig([&](emu::DeviceState& s) {
    for (int ch : {2, 3}) {
      // Both Out1 and Out2 hold a type 4 file of 512 taps.
      outputFir(s.params, ch, 1, 4, 0, 110, 300, 512);
      // The link word is the same on both outputs, so they edit as a pair.
      emu::put16(s.params, emu::block::recordOffset(ch) + emu::block::out::kLink, 0x03);
    }
    emu::writeFirChannel(s, 0, 2, words(old));
  });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  ASSERT_EQ(m.FModel->LinkedChannelCount(2), 2);
  // The editor read the 512 stored coefficients at connect.
  ASSERT_EQ(row(m, 2, 512), old);
  QTemporaryDir dir;
  const std::vector<float> values = ramp(1024, 0.03f);
  rig.dialogs.next = writeCoefficients(dir, "coeffs1024.csv", values);
  const int used = m.FFirTapsUsed;
  QTest::mouseClick(rig.find<QToolButton>("sbOpenFileOut1"), Qt::LeftButton);
  EXPECT_EQ(rig.message(), "");
  // Each linked output grows from 512 to 1024 taps, so the budget rises by 1024.
  EXPECT_EQ(m.FFirTapsUsed, used + (1024 - 512) * 2);
  for (int ch : {2, 3}) {
    EXPECT_EQ(m.FFirCount[ch], 1024);
    EXPECT_EQ(row(m, ch, 1024), values);
    EXPECT_EQ(m.FModel->GetOutputFilterSettings(ch).fir.type, 4);
    EXPECT_EQ(m.FModel->GetOutputFilterSettings(ch).fir.taps, 1024);
    EXPECT_EQ(section(rig, ch, kSectionOutputFir), loadedCurve(values));
  }
  EXPECT_EQ(rig.find<QLabel>("lbNowFirTapsOut1")->text(), "1024");
  EXPECT_EQ(rig.find<QLabel>("lbNowFirNameOut1")->text(), "coeffs1024");
  const std::vector<Command> sent = rig.settle();
  // 1024 coefficients in blocks of 12 make 85 full blocks (1020) and one block of 4, for 86
  // frames.
  ASSERT_EQ(sent.size(), 86u);  // blocks of 12, the last of 4; no FIR settings
  for (std::size_t b = 0; b < sent.size(); ++b) {
    EXPECT_EQ(sent[b].code, MCS_EXT_FIR);
    EXPECT_EQ(sent[b].payload[0], 2);
    // Each block carries channel 2 and its block number, counting up from 0.
    EXPECT_EQ(sent[b].payload[1], b);
  }
  rig.em.device().withState([&](emu::DeviceState& s) {
    // The device holds the file's exact bit patterns for Out1.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(emu::firWord(s, 0, 2, i), std::bit_cast<std::uint32_t>(values[i])) << i;
    EXPECT_EQ(emu::firWord(s, 0, 3, 0), 0xFFFFFFFFu);  // Out2 got no block
  });
}

TEST(FirFiles, InputLoadSendsTheBypassOffAfterItsBlocks) {
  Rig rig;
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  ASSERT_TRUE(m.FModel->InputFirBypassed(1));
  QTemporaryDir dir;
  // 100 values make 8 full blocks of 12 (96) and one of 4, so 9 blocks plus the bypass frame.
  const std::vector<float> values = ramp(100, 0.8f);
  rig.dialogs.next = writeCoefficients(dir, "in_b.txt", values);
  const int used = m.FFirTapsUsed;
  QTest::mouseClick(rig.find<QToolButton>("sbOpenFirFileInB"), Qt::LeftButton);
  EXPECT_EQ(m.FFirTapsUsed, used + 100);
  EXPECT_EQ(m.FFirCount[1], 100);
  EXPECT_EQ(row(m, 1, 100), values);
  EXPECT_EQ(m.FModel->InputFirTaps(1), 100);
  EXPECT_FALSE(m.FModel->InputFirBypassed(1));
  EXPECT_FALSE(rig.find<platform::BmpButton>("rzbFirBypassInB")->isDown());
  EXPECT_EQ(rig.find<QLabel>("lbNowFirNameInB")->text(), "in_b");
  const std::vector<Command> sent = rig.settle();
  ASSERT_EQ(sent.size(), 10u);
  for (std::size_t b = 0; b < 9; ++b) EXPECT_EQ(sent[b].code, MCS_EXT_FIR);
  // The bypass-off frame comes after the last block.
  EXPECT_EQ(sent.back(), (Command{MCS_SET_INPUT_FIR_BYPASS, {1, 0}}));
  // The device's stored input bypass word is 0 after the load.
  EXPECT_EQ(rig.em.device().param16(emu::block::recordOffset(1) + emu::block::in::kFirBypass), 0);
  rig.em.device().withState([&](emu::DeviceState& s) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(emu::firWord(s, 0, 1, i), std::bit_cast<std::uint32_t>(values[i]));
  });
}

TEST(FirFiles, EveryRefusalShowsItsMessageAndChangesNothing) {
  Rig rig([](emu::DeviceState& s) { outputFir(s.params, 2, 1, 4, 0, 110, 300, 512); });
  ASSERT_TRUE(rig.connect());
  TfmMain& m = rig.m();
  QTemporaryDir dir;
  std::string many;
  // 2049 lines, one more than the 2048 limit.
  for (int i = 0; i < 2049; ++i) many += "0.01\n";
  struct Row {
    const char* what;
    int ch;
    QString path;
    const char* key;
  } rows[] = {
      {"missing", 2, dir.filePath("missing.csv"), "SID_INFO_ERROR_FILE"},
      {"a folder", 0, dir.path(), "SID_INFO_ERROR_FILE"},
      {"empty", 2, writeBytes(dir, "empty.csv", ""), "SID_INFO_ERROR_FIR_COEFF"},
      {"a letter", 0, writeBytes(dir, "x.csv", "0.5\nx\n"), "SID_INFO_ERROR_FIR_COEFF"},
      {"a long token", 2, writeBytes(dir, "long.csv", "0." + std::string(60, '1') + "\n"), "SID_INFO_ERROR_FIR_COEFF"},
      {"not finite", 2, writeBytes(dir, "inf.csv", "0.5\n-1e999\n"), "SID_INFO_ERROR_FIR_COEFF"},
      {"above 50", 1, writeBytes(dir, "big.csv", "1\n50.001\n"), "SID_INFO_ERROR_FIR_COEFF"},
      {"2049 values", 2, writeBytes(dir, "many.csv", many), "SID_INFO_ERROR_TAP_OVER_2048"},
      // Both faults: an output checks the values first, an input the count.
      {"both, output", 2, writeBytes(dir, "both.csv", "60\n" + many), "SID_INFO_ERROR_FIR_COEFF"},
      {"both, input", 0, writeBytes(dir, "both.csv", "60\n" + many), "SID_INFO_ERROR_TAP_OVER_2048"},
  };
  // Snapshots the whole row of all eight channels, so a partial write anywhere fails the
  // comparison.
  const auto coeffs = [&] {
    std::vector<std::vector<float>> all;
    for (int ch = 0; ch < 8; ++ch) all.push_back(row(m, ch));
    return all;
  };
  const auto before = coeffs();
  // Kept to show that no refused load touched the model's block.
  const auto block = rig.modelBlock();
  const int used = m.FFirTapsUsed;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    rig.dialogs.next = r.path;
    // Channel 0 uses InA's button, 1 uses InB's, and 2 uses Out1's.
    const char* button = r.ch == 0 ? "sbOpenFirFileInA" : r.ch == 1 ? "sbOpenFirFileInB" : "sbOpenFileOut1";
    QTest::mouseClick(rig.find<QToolButton>(button), Qt::LeftButton);
    EXPECT_EQ(rig.message(), text(m, r.key));
    // A refused load sends nothing to the device.
    EXPECT_TRUE(rig.settle().empty());
    EXPECT_EQ(coeffs(), before);
    EXPECT_EQ(rig.modelBlock(), block);
    EXPECT_EQ(m.FFirTapsUsed, used);
  }
  // No room for the file's taps; a cancelled dialog.
  m.FFirTapsUsed = 7000;
  // Out1 holds 512 taps, so a 1024-tap file asks for 512 more; 7000 plus 512 is past 7168.
  rig.dialogs.next = writeCoefficients(dir, "big.csv", ramp(1024, 0.1f));
  QTest::mouseClick(rig.find<QToolButton>("sbOpenFileOut1"), Qt::LeftButton);
  EXPECT_EQ(rig.message(), text(m, "SID_INFO_ERROR_FIR_TAPS"));
  // An empty answer stands for a cancelled dialog, which shows no message.
  rig.dialogs.next.clear();
  QTest::mouseClick(rig.find<QToolButton>("sbOpenFileOut1"), Qt::LeftButton);
  EXPECT_EQ(rig.message(), "");
  EXPECT_TRUE(rig.settle().empty());
  EXPECT_EQ(coeffs(), before);
  // The taps count is unchanged after both the refused load and the cancelled one.
  EXPECT_EQ(m.FFirTapsUsed, 7000);
}

}  // namespace
}  // namespace cutsfirtest
