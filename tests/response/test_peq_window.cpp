// PEQ editing through the real main window against the emulator: drags on
// the plots, the band table, buttons and sliders, typed Q and gain and the
// stepping keys, the model written onto the controls after an upload, EQ
// reset, bypass and legend, views and overlays.
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "device/FirImage.h"
#include "device/PresetFile.h"
#include "mainwindow/DarkStyle.h"
#include "mainwindow/FPeqRst.h"
#include "response/PeqRules.h"
#include "tests/common/lookup_misses.h"
#include "tests/response/peq_rig.h"
#include "tools/emulator/Handlers.h"

namespace {

using namespace peqtest;

// Reads band b of channel ch from the model. Every test compares this against the device's copy,
// the band table, the sliders and the expected frame payloads.
PeqBand bandOf(const LUnitControl& m, int ch, int b) { return m.GetPeqBand(ch, b); }

// Reads the band as the emulator holds it, starting at the offset bandAt gives. Gain and frequency
// are 16-bit values at offsets 0 and 2, and Q and type are single bytes at 4 and 5. The result can
// then be compared to the model's band with PeqBand equality.
PeqBand deviceBand(Rig& r, int ch, int b) {
  const std::size_t at = bandAt(ch, b);
  PeqBand band;
  band.gain = r.em.device().param16(at);
  band.freq = r.em.device().param16(at + 2);
  band.q = r.em.device().param8(at + 4);
  band.type = r.em.device().param8(at + 5);
  return band;
}

// Builds the nine-byte MCS_PEQ payload a band edit is expected to send. The order is: channel,
// band, gain low byte then high byte, frequency low byte then high byte, Q, type, and a bypass
// byte of 1 or 0. For example, gain 150 goes out as 150 followed by 0.
ByteSeq peqPayload(int ch, int b, const PeqBand& v, bool bypass) {
  return {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(v.gain & 0xFF),
          static_cast<std::uint8_t>(v.gain >> 8), static_cast<std::uint8_t>(v.freq & 0xFF),
          static_cast<std::uint8_t>(v.freq >> 8), v.q, v.type, static_cast<std::uint8_t>(bypass ? 1 : 0)};
}

// Band b of channel ch is shown alike everywhere: band table row, sliders and
// their edits.
void expectShown(Rig& r, int ch, int b, const PeqBand& v) {
  // The table's positions are offset from the model's indices. Frequency position plus 170 and
  // gain steps plus 120 give the model values, so a band at frequency index 170 and gain 120 shows
  // position 0 and 0 steps. The band must also be the table's current row.
  TMyPEQType8* t = r.table(ch);
  EXPECT_EQ(t->FreqPosition(b) + 170, v.freq);
  EXPECT_EQ(t->GainSteps(b) + 120, v.gain);
  EXPECT_EQ(t->QIndexOf(b), v.q);
  EXPECT_EQ(t->GetTypeValue(b), v.type);
  EXPECT_EQ(t->GetNowIndex(), b);
  // Unlike the table, the sliders hold the model's raw indices.
  EXPECT_EQ(r.slider("isEqFreq", ch)->value(), v.freq);
  EXPECT_EQ(r.slider("isEqGain", ch)->value(), v.gain);
  EXPECT_EQ(r.slider("isEqBw", ch)->value(), v.q);
  // The read-outs must match the rules' own formatting exactly, so a change to FreqText, GainText
  // or QText shows up here too.
  EXPECT_EQ(r.edit("cvdEqFreq", ch)->text().toStdString(), peq::FreqText(IndexToFreq(v.freq)));
  EXPECT_EQ(r.edit("cvdEqGain", ch)->text().toStdString(), peq::GainText(v.gain));
  EXPECT_EQ(r.edit("cvdEqBw", ch)->text().toStdString(), peq::QText(v.q));
}


// ---- drags ------------------------------------------------------------------

TEST(PeqDrag, LinkedPairHeldRepliesEveryMovePostedLastOneSent) {
  // Channels 2 and 3 get the same link word before connecting. This makes them a pair, as the
  // later checks show: channel 3's band must follow every edit made on channel 2.
  Rig r([](emu::Block& b) {
    emu::put16(b, linkAt(2), 0x03);
    emu::put16(b, linkAt(3), 0x03);
  });
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  const int band = 2;
  const QPoint at = r.bandPoint(2, band);
  r.clear();
  // With replies held, the first frame stays in flight. Every later frame must wait in the link's
  // queue, which is what the counts below measure.
  r.em.device().setHold(true);
  Rig::press(plot, at);
  // FDragIndex names the grabbed band or section, and -1 means no drag is in progress.
  ASSERT_EQ(r.m().FDragIndex, band);
  EXPECT_TRUE(r.bandButton(2, band)->isDown());
  const int w = plot->GetPlotWidth();
  QPoint last = at;
  // The fifty moves wander by modular steps. (i*37)%300-150 gives horizontal offsets from -150 to
  // 149, and (i*23)%100-50 gives vertical offsets from -50 to 49. For i=1 the move is (-113, -27).
  for (int i = 1; i <= 50; ++i) {
    last = at + QPoint((i * 37) % 300 - 150, (i * 23) % 100 - 50);
    // Two moves leave the area on purpose to check clamping. Above and left must give gain 240 and
    // frequency index 0; below and right must give gain 0 and index 300.
    if (i == 20) last = r.areaPoint(2, -40, 30.0);    // above and left of the area
    if (i == 30) last = r.areaPoint(2, w + 40, -30.0);  // below and right
    Rig::move(plot, last);
    const PeqBand now = bandOf(*r.m().FModel, 2, band);
    if (i == 20) {
      EXPECT_EQ(now.gain, 240);
      EXPECT_EQ(now.freq, 0);
    }
    if (i == 30) {
      EXPECT_EQ(now.gain, 0);
      EXPECT_EQ(now.freq, 300);
    }
  }
  // One PEQ posted per move; the device has the first in hand and the link
  // keeps only the newest of the rest.
  EXPECT_EQ(r.host->count(MCS_PEQ), 50u);
  // The device holds only the first frame. A queue length of 1 then shows the link kept just the
  // newest of the other 49 moves, although the host posted all fifty.
  ASSERT_TRUE(qtpump::pumpUntil([&] { return r.frames(MCS_PEQ).size() == 1; }, 5000));
  EXPECT_EQ(r.m().OpenLink()->QueueLength(), 1u);
  // The release ends the drag before the hold is lifted. Once the held reply is let go, the queued
  // newest frame follows, so exactly two frames reach the device.
  Rig::release(plot, last);
  EXPECT_EQ(r.m().FDragIndex, -1);
  r.em.device().setHold(false);
  r.em.device().releaseHeld();
  ASSERT_TRUE(r.settle());

  const PeqBand v = bandOf(*r.m().FModel, 2, band);
  const auto peqs = r.frames(MCS_PEQ);
  // The second frame carries the band's final values. The linked channel 3 must hold the same band
  // in both the model and the device.
  ASSERT_EQ(peqs.size(), 2u);
  EXPECT_EQ(peqs[1].payload, peqPayload(2, band, v, false));
  EXPECT_EQ(bandOf(*r.m().FModel, 3, band), v);
  EXPECT_EQ(deviceBand(r, 2, band), v);
  EXPECT_EQ(deviceBand(r, 3, band), v);
  expectShown(r, 2, band, v);
  // On the grid, drawn where the model says, the sum as computed afresh.
  EXPECT_DOUBLE_EQ(r.m().FPlots[2]->Section(band).FreqHz, IndexToFreq(v.freq));
  // sumError compares the plotted sum with one computed afresh from the model, so a stale curve
  // after the drag would fail here.
  EXPECT_LT(r.sumError(2), 1e-9);
  EXPECT_EQ(r.faulted(), 0u);
}

TEST(PeqDrag, OnlyPlacedPointsAreGrabbedOnAllTenPlots) {
  Rig r([](emu::Block& b) { putBand(b, 0, 0, 170, 100, 10, 0); });  // InA band 1 at +5 dB
  ASSERT_TRUE(r.connect());
  const char* pages[10] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Gain", "Gain"};
  const char* plots[10] = {"fftDrawInA",  "fftDrawInB",  "fftDrawOut1", "fftDrawOut2",   "fftDrawOut3",
                           "fftDrawOut4", "fftDrawOut5", "fftDrawOut6", "fftDrawGainIn", "fftDrawGainOut"};
  r.clear();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(plots[i]);
    // The page's plot and parameter groups are shown and raised so the plot lays out at a real
    // size. Both Gain plots live on the one page named "Gain".
    for (const char* part : {"rzgFft", "rzgParam"})
      if (auto* g = r.m().Find<QWidget>(QLatin1String(part) + pages[i])) {
        g->show();
        g->raise();
      }
    auto* plot = r.find<LMyFFTDrawHpLp6dB>(plots[i]);
    // Repainting refreshes PlotPage and the plot width before any pixel position is computed from
    // them.
    plot->repaint();
    const TPaintPage& page = plot->PlotPage();
    ASSERT_GT(plot->GetPlotWidth(), 0);
    const int left = page.Destination.Left, top = page.Destination.Top;
    // The origin of the area, its left edge at 0 dB and at the levels of
    // InA's bands (what a Gain plot would have dragged), its right edge.
    std::vector<QPoint> places{{left, top}, {left, top + static_cast<int>(plot->ScreenY(0.0))},
                               {left + plot->GetPlotWidth() - 1, top + static_cast<int>(plot->ScreenY(0.0))}};
    for (double db : {5.0, 0.0, -5.0}) places.push_back({left, top + static_cast<int>(plot->ScreenY(db))});
    for (const QPoint& p : places) {
      Rig::press(plot, p);
      // A press that grabs nothing leaves FDragIndex at -1. The moves and the release that follow
      // must then send nothing, which is checked once after all the plots.
      EXPECT_EQ(r.m().FDragIndex, -1) << p.x() << "," << p.y();
      Rig::move(plot, p + QPoint(30, 20));
      Rig::move(plot, p + QPoint(60, -20));
      Rig::release(plot, p + QPoint(60, -20));
    }
  }
  // Out1 in the FIR view parks its bands and cut points: their places take
  // nothing either.
  r.showPage(2);
  std::vector<QPoint> placed;
  for (int b = 0; b < 6; ++b) placed.push_back(r.bandPoint(2, b));
  // The points are recorded in the EQ view before switching. In the FIR view the bands and cuts
  // are parked, so those same pixels must no longer be grabbable.
  r.find<QRadioButton>("rbShowFirOut1")->click();
  for (const QPoint& p : placed) {
    Rig::press(r.plot(2), p);
    EXPECT_EQ(r.m().FDragIndex, -1);
    Rig::release(r.plot(2), p);
  }
  ASSERT_TRUE(r.settle());
  // No frame may reach the device and the host may send nothing. The streamed front frame only
  // names what went out if the check fails.
  EXPECT_TRUE(r.frames().empty()) << r.frames().front();
  EXPECT_TRUE(r.host->sent.empty());
  EXPECT_EQ(r.faulted(), 0u);
}

TEST(PeqDrag, ACutPointMovesItsSliderStoresAndSendsTheCut) {
  Rig r([](emu::Block& b) {
    // Out1's high-pass record starts at frequency index 60 with slope 8, so the low-cut point sits
    // at a known place before it is dragged.
    const std::size_t rec = emu::block::recordOffset(2);
    emu::put16(b, rec + emu::block::out::kHpFreq, 60);
    b[rec + emu::block::out::kHpSlope] = 8;
  });
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  const TPaintPage& page = plot->PlotPage();
  const auto& cut = r.m().FPlots[2]->Section(kSectionLowCut);
  // The press point is the low-cut section's frequency on the log grid and the 0 dB level, both
  // converted to pixels and offset by the plot page's origin in the control.
  const QPoint at(page.Destination.Left + static_cast<int>(plot->ScreenX(LogFreqGrid::XOf(cut.FreqHz))),
                  page.Destination.Top + static_cast<int>(plot->ScreenY(0.0)));
  r.clear();
  Rig::press(plot, at);
  ASSERT_EQ(r.m().FDragIndex, kSectionLowCut);
  // Moving right raises the high-pass frequency index, and the slope must stay untouched.
  Rig::move(plot, at + QPoint(60, 40));
  const OutputFilterSettings st = r.m().FModel->GetOutputFilterSettings(2);
  EXPECT_GT(st.hpFreq, 60);
  EXPECT_EQ(st.hpSlope, 8);
  EXPECT_EQ(r.slider("isLowCutFreq", 2)->value(), st.hpFreq);
  EXPECT_EQ(r.edit("cvdLowCutFreq", 2)->text().toStdString(), peq::FreqText(IndexToFreq(st.hpFreq)));
  // The frequency read-out gets a style sheet while its cut is dragged. The release must clear it
  // again.
  EXPECT_FALSE(r.edit("cvdLowCutFreq", 2)->styleSheet().isEmpty());  // green while dragged
  EXPECT_EQ(r.table(2)->GetNowIndex(), 0);  // the row stays current, unlit
  EXPECT_FALSE(r.bandButton(2, 0)->isDown());
  Rig::release(plot, at + QPoint(60, 40));
  EXPECT_TRUE(r.edit("cvdLowCutFreq", 2)->styleSheet().isEmpty());
  ASSERT_TRUE(r.settle());
  const auto cuts = r.frames(MCS_HIGH_PASS);
  ASSERT_FALSE(cuts.empty());
  // An MCS_HIGH_PASS payload is channel, frequency low byte, frequency high byte and slope. A cut
  // drag sends no PEQ frames at all.
  EXPECT_EQ(cuts.back().payload, (ByteSeq{2, static_cast<std::uint8_t>(st.hpFreq & 0xFF),
                                          static_cast<std::uint8_t>(st.hpFreq >> 8), 8}));
  EXPECT_EQ(r.em.device().param16(emu::block::recordOffset(2) + emu::block::out::kHpFreq), st.hpFreq);
  EXPECT_TRUE(r.frames(MCS_PEQ).empty());
}

// Every way a drag can end without a normal release must still reset FDragIndex to -1.
TEST(PeqDrag, AlwaysEnds) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  const QPoint at = r.bandPoint(2, 1);
  // The cursor over a point and beside it.
  Rig::move(plot, at, Qt::NoButton);
  EXPECT_EQ(plot->cursor().shape(), Qt::CrossCursor);
  Rig::move(plot, at + QPoint(0, 60), Qt::NoButton);
  EXPECT_EQ(plot->cursor().shape(), Qt::ArrowCursor);
  // A lost grab.
  Rig::press(plot, at);
  ASSERT_EQ(r.m().FDragIndex, 1);
  // Losing the mouse grab must end the drag, just as a release would.
  QEvent ungrab(QEvent::UngrabMouse);
  QApplication::sendEvent(plot, &ungrab);
  EXPECT_EQ(r.m().FDragIndex, -1);
  // The window losing the activation.
  Rig::press(plot, at);
  ASSERT_EQ(r.m().FDragIndex, 1);
  QEvent off(QEvent::WindowDeactivate);
  QApplication::sendEvent(&r.m(), &off);
  EXPECT_EQ(r.m().FDragIndex, -1);
  // A move without the left button: the release went elsewhere.
  Rig::press(plot, at);
  ASSERT_EQ(r.m().FDragIndex, 1);
  r.clear();
  // A move without the left button during a drag means the release was delivered elsewhere. The
  // drag must end here without sending a PEQ frame.
  Rig::move(plot, at + QPoint(40, 40), Qt::NoButton);
  EXPECT_EQ(r.m().FDragIndex, -1);
  EXPECT_EQ(r.host->count(MCS_PEQ), 0u);
  // A release with a control of the plot's page missing.
  Rig::press(plot, at);
  ASSERT_EQ(r.m().FDragIndex, 1);
  // Renaming the low-cut edit makes the release's lookup by name fail. The guard expects exactly
  // one such miss, and the drag must still end.
  auto* cutEdit = r.edit("cvdLowCutFreq", 2);
  cutEdit->setObjectName("renamed");
  {
    dsptest::ExpectLookupMisses renamed(1);
    Rig::release(plot, at);
  }
  EXPECT_EQ(r.m().FDragIndex, -1);
  // The restored name carries the page suffix, which is how the rig's edit lookup finds the
  // control for channel 2.
  cutEdit->setObjectName("cvdLowCutFreqOut1");
  // Nothing swallows the band edits that follow.
  r.table(2)->SetGainValue(1, 3.0);
  EXPECT_EQ(r.host->count(MCS_PEQ), 1u);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(deviceBand(r, 2, 1).gain, 150);
}

// A plot squeezed to 26 pixels high keeps no plot area. Presses at the page origin and on band 2's
// point must grab nothing, and no move or hover may send anything.
TEST(PeqDrag, PlotWithoutPixelsTakesNoPointer) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  LMyFFTDrawHpLp6dB* plot = r.plot(2);
  // So low that no plot area is left.
  plot->resize(plot->width(), 26);
  // Painting recomputes the page layout after the resize, so GetPlotHeight reports the new size.
  plot->Paint();
  ASSERT_EQ(plot->GetPlotHeight(), 0);
  r.clear();
  const TPaintPage& page = plot->PlotPage();
  for (const QPoint& at : {QPoint(page.Destination.Left, page.Destination.Top), r.bandPoint(2, 1)}) {
    Rig::press(plot, at);
    EXPECT_EQ(r.m().FDragIndex, -1);
    Rig::move(plot, at + QPoint(3, 3));
    Rig::move(plot, at + QPoint(9, -3), Qt::NoButton);
    Rig::release(plot, at + QPoint(3, 3));
  }
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.host->sent.empty());
}

// ---- sliders, band buttons, rows --------------------------------------------

TEST(PeqBands, SliderBurstIsOneChangeOneFrameOneRedraw) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  // Band 1 is selected first. Settling and processing events let the selection finish its own
  // frames and repaint before anything is counted.
  r.bandButton(2, 0)->click();
  ASSERT_TRUE(r.settle());
  QCoreApplication::processEvents();  // the selection's own repaint
  r.clear();
  TMyPEQType8* table = r.table(2);
  int changes = 0;
  // OnChange is wrapped so each call is counted and still runs the original handler. The original
  // is put back at the end of the test.
  const auto original = table->OnChange;
  table->OnChange = [&](QObject* s) {
    ++changes;
    original(s);
  };
  wintest::PaintCounter paints;
  r.plot(2)->installEventFilter(&paints);
  QSlider* gain = r.slider("isEqGain", 2);
  // Twenty values from 121 to 140 are set. The read-out updates at once to index 140, which is
  // +2.0 dB, but OnChange only runs once events are processed. The burst then yields one change,
  // one frame and one repaint.
  for (int i = 1; i <= 20; ++i) gain->setValue(120 + i);
  EXPECT_EQ(r.edit("cvdEqGain", 2)->text(), "+2.0dB");
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(r.settle());
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.host->count(MCS_PEQ), 1u);
  EXPECT_EQ(paints.paints, 1);
  EXPECT_EQ(deviceBand(r, 2, 0).gain, 140);
  table->OnChange = original;
}

TEST(PeqBands, TypedValueLandsOnItsOwnBand) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  TMyPEQType8* table = r.table(2);
  const PeqBand before1 = bandOf(*r.m().FModel, 2, 1), before3 = bandOf(*r.m().FModel, 2, 3);
  // A gain typed for band 1, then band 3's button.
  QTest::mouseClick(r.bandButton(2, 0), Qt::LeftButton);
  // The gain is typed while band index 0 is current. Clicking band 3's button commits it to band 0
  // as index 170, and leaves the newly selected band at 120.
  r.type(r.edit("cvdEqGain", 2), "5");
  QTest::mouseClick(r.bandButton(2, 2), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 0).gain, 170);
  EXPECT_EQ(table->GetNowIndex(), 2);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 2).gain, 120);
  // A Q typed for band 3, then a click into row 4.
  r.type(r.edit("cvdEqBw", 2), "2");
  QTest::mouseClick(table->FreqEdit(3), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 2).q, 28);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 3), before3);
  EXPECT_EQ(table->GetNowIndex(), 3);
  EXPECT_TRUE(r.bandButton(2, 3)->isDown());
  // A gain typed for band 4, then the Q slider.
  r.type(r.edit("cvdEqGain", 2), "-3");
  QSlider* q = r.slider("isEqBw", 2);
  q->setFocus(Qt::MouseFocusReason);
  q->setValue(40);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 3).gain, 90);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 3).q, 40);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 1), before1);
  const auto peqs = r.frames(MCS_PEQ);
  ASSERT_FALSE(peqs.empty());
  // The last frame carries band index 3's final gain and Q.
  EXPECT_EQ(peqs.back().payload, peqPayload(2, 3, bandOf(*r.m().FModel, 2, 3), false));
}

TEST(PeqBands, TypeChangeWhileUpdatingCorrectsTheQAndSendsNothing) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  r.clear();
  TMyPEQType8* table = r.table(2);
  // With FUpdating set, changing the type to Low Shelf still applies the Q rule and moves Q index
  // 60 to 10 (0.71). It must not send a frame, even after updating is switched off again.
  r.m().FUpdating = 1;
  table->SetQValue(0, 60);
  EXPECT_EQ(table->QIndexOf(0), 60);
  table->SetTypeValue(0, 1);  // Low Shelf: Q 0.71
  EXPECT_EQ(table->QIndexOf(0), 10);
  r.m().FUpdating = 0;
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.host->sent.empty());
  EXPECT_TRUE(r.frames().empty());
}

// ---- typed entry and keys ----------------------------------------------------

TEST(PeqTyped, EnterSendsOneFrameUnchangedSendsNone) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  QTest::mouseClick(r.bandButton(2, 0), Qt::LeftButton);
  ASSERT_TRUE(r.settle());
  r.clear();
  QLineEdit* q = r.edit("cvdEqBw", 2);
  // A typed 3 with Return sends one frame, sets Q index 35 and reformats the text to "3.00". A
  // second Return on unchanged text, and then the invalid "abc", must send nothing. The text is
  // restored with the cursor after its four characters.
  r.type(q, "3");
  QTest::keyClick(q, Qt::Key_Return);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.host->count(MCS_PEQ), 1u);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 0).q, 35);
  EXPECT_EQ(q->text(), "3.00");
  QTest::keyClick(q, Qt::Key_Return);
  r.type(q, "abc");
  QTest::keyClick(q, Qt::Key_Return);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(q->text(), "3.00");
  EXPECT_EQ(q->cursorPosition(), 4);
  EXPECT_EQ(r.host->count(MCS_PEQ), 1u);

  QLineEdit* g = r.edit("cvdEqGain", 2);
  // -3.45 dB is index 86 and reads back as "-3.4dB". Typing -3.4 afterwards gives the same index,
  // so no second frame is sent.
  r.type(g, "-3.45dB");
  QTest::keyClick(g, Qt::Key_Return);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.host->count(MCS_PEQ), 2u);
  EXPECT_EQ(bandOf(*r.m().FModel, 2, 0).gain, 86);
  EXPECT_EQ(g->text(), "-3.4dB");
  r.type(g, "-3.4");
  QTest::keyClick(g, Qt::Key_Return);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.host->count(MCS_PEQ), 2u);
  EXPECT_EQ(deviceBand(r, 2, 0), bandOf(*r.m().FModel, 2, 0));
}

TEST(PeqTyped, KeysStepTheBandAndNothingAtTheEnds) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  // Clicking a band button leaves the focus in the parameter edit, which is where the stepping
  // keys are read.
  QTest::mouseClick(r.bandButton(2, 1), Qt::LeftButton);
  QLineEdit* param = r.edit("cvdEqParam", 2);
  ASSERT_TRUE(param->hasFocus());
  ASSERT_TRUE(r.settle());
  r.clear();
  const PeqBand start = bandOf(*r.m().FModel, 2, 1);
  // Right steps the frequency up and Up steps the gain up. Keypad Plus and plain Minus move Q up
  // and back down, so Q ends where it began after four frames.
  QTest::keyClick(param, Qt::Key_Right);
  ASSERT_TRUE(r.settle());
  QTest::keyClick(param, Qt::Key_Up);
  ASSERT_TRUE(r.settle());
  QTest::keyClick(param, Qt::Key_Plus, Qt::KeypadModifier);
  ASSERT_TRUE(r.settle());
  QTest::keyClick(param, Qt::Key_Minus);
  ASSERT_TRUE(r.settle());
  const PeqBand stepped = bandOf(*r.m().FModel, 2, 1);
  EXPECT_EQ(stepped.freq, start.freq + 1);
  EXPECT_EQ(stepped.gain, start.gain + 1);
  EXPECT_EQ(stepped.q, start.q);
  EXPECT_EQ(r.host->count(MCS_PEQ), 4u);
  // At the ends of the sliders' ranges.
  r.slider("isEqFreq", 2)->setValue(300);
  r.slider("isEqGain", 2)->setValue(240);
  ASSERT_TRUE(r.settle());
  r.slider("isEqBw", 2)->setValue(100);
  ASSERT_TRUE(r.settle());
  r.clear();
  for (auto key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Plus}) {
    QTest::keyClick(param, key);
    ASSERT_TRUE(r.settle());
  }
  EXPECT_EQ(r.host->count(MCS_PEQ), 0u);
  // A Low Shelf at Q 3.0.
  r.table(2)->TypeCombo(1)->setCurrentIndex(1);
  r.table(2)->PeqTypeChange(1);
  r.slider("isEqBw", 2)->setValue(35);
  ASSERT_TRUE(r.settle());
  ASSERT_EQ(bandOf(*r.m().FModel, 2, 1).q, 35);
  param->setFocus();
  r.clear();
  QTest::keyClick(param, Qt::Key_Plus);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.host->count(MCS_PEQ), 0u);
  EXPECT_EQ(r.slider("isEqBw", 2)->value(), 35);
}

// ---- the model written onto the controls ------------------------------------

TEST(PeqShown, AfterAnUploadBandOneEverywhereCurvesAsComputedBypassCaptions) {
  // putBand takes channel, band, gain, frequency, Q and type. The bypass words set per-band bits
  // for InA and Out3, and channel-wide bits for InB, Out2 and Out5, which are the three channels
  // whose captions read BYPASS.
  Rig r([](emu::Block& b) {
    putBand(b, 0, 0, 180, 120, 30, 0);
    putBand(b, 0, 5, 60, 200, 50, 1);
    putBand(b, 1, 13, 200, 280, 5, 8);
    putBand(b, 2, 0, 150, 60, 20, 2);
    putBand(b, 4, 3, 90, 160, 35, 6);
    putBand(b, 7, 5, 230, 250, 80, 0);
    emu::put16(b, emu::block::kBandBypass + 2 * 0, 0x0020);  // InA band 6
    emu::put16(b, emu::block::kBandBypass + 2 * 4, 0x0009);  // Out3 bands 1 and 4
    emu::put16(b, emu::block::kInputEqBypass, 0x0002);       // InB
    emu::put16(b, emu::block::kOutputEqBypass, 0x0012);      // Out2, Out5
  });
  ASSERT_TRUE(r.connect());
  // Loading the device's block on connect must not echo any PEQ or bypass frame back to it.
  EXPECT_TRUE(r.frames(MCS_PEQ).empty());
  EXPECT_TRUE(r.frames(MCS_SET_EQ_BYPASS).empty());
  const bool captions[8] = {false, true, false, true, false, false, true, false};
  for (int ch = 0; ch < 8; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_TRUE(r.bandButton(ch, 0)->isDown());
    EXPECT_TRUE(r.slider("isEqFreq", ch)->isEnabled());
    expectShown(r, ch, 0, bandOf(*r.m().FModel, ch, 0));
    // Inputs have 14 bands and outputs have 6. Every row's bypass box and frequency must follow
    // the model.
    for (int b = 0; b < (ch < 2 ? 14 : 6); ++b) {
      EXPECT_EQ(r.table(ch)->GetBypassValue(b), r.m().FModel->IsBandBypassed(ch, b)) << b;
      EXPECT_EQ(r.table(ch)->FreqPosition(b) + 170, bandOf(*r.m().FModel, ch, b).freq) << b;
    }
    EXPECT_LT(r.sumError(ch), 1e-9);
    EXPECT_EQ(r.plot(ch)->CaptionText(), captions[ch] ? "BYPASS" : "");
  }
  EXPECT_TRUE(r.m().FModel->IsBandBypassed(4, 3));
}

TEST(PeqShown, APresetFileOpenedOnLineShowsItsBandsAndCurves) {
  // Band 1 of InA and band 1 of channel 5 are set in a separate model. The fourth argument of
  // SetPeqBand sets the band's bypass, as the check at the end shows. The file also carries unit
  // impulses as its FIR data.
  LUnitControl source;
  PeqBand b;
  b.gain = 200;
  b.freq = 140;
  b.q = 40;
  b.type = 0;
  source.SetPeqBand(0, 0, b, false);
  b.type = 2;
  b.q = 10;
  source.SetPeqBand(5, 0, b, true);
  const std::vector<std::uint8_t> file = presetfile::build(source.Block(), fir::unitImpulses());
  QTemporaryDir dir;
  const QString path = dir.filePath("bands.prs");
  ASSERT_TRUE(wintest::writeFile(path, file));
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(5);
  r.m().OpenPresetFileNamed(path);
  // Opening a file while connected uploads it, so the test waits up to 20 seconds for the rig to
  // be ready and updating to be over.
  ASSERT_TRUE(qtpump::pumpUntil([&] { return r.ready() && !r.m().FUpdating; }, 20000));
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(bandOf(*r.m().FModel, 5, 0), b);
  for (int ch = 0; ch < 8; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_TRUE(r.bandButton(ch, 0)->isDown());
    EXPECT_TRUE(r.slider("isEqGain", ch)->isEnabled());
    expectShown(r, ch, 0, bandOf(*r.m().FModel, ch, 0));
    EXPECT_LT(r.sumError(ch), 1e-9);
  }
  EXPECT_TRUE(r.table(5)->GetBypassValue(0));
}

// ---- the form's values -------------------------------------------------------

TEST(PeqForm, BandTablesAndPlotsTakeTheFormsValues) {
  Rig r;
  ASSERT_TRUE(r.connect());
  for (int ch = 0; ch < 8; ++ch) {
    SCOPED_TRACE(ch);
    TMyPEQType8* t = r.table(ch);
    // The form's system colours (the desktop, the edit face) are the
    // window's look's; the table's rows are drawn in that look.
    EXPECT_EQ(t->GetLabelColor(), FromQColor(LDarkStyle::Palette().color(QPalette::Text)));
    EXPECT_EQ(t->GetEditBackColor(), FromQColor(LDarkStyle::Palette().color(QPalette::Base)));
    EXPECT_TRUE(t->WindowLook());
    // The bypass box colour is compared as a fixed raw colour value.
    EXPECT_EQ(t->GetBypassBackColor(), 12632256u);
    EXPECT_EQ(t->GetChannelNumber(), ch < 2 ? 14 : 6);
    EXPECT_TRUE(t->OnChange && t->OnEditMouseDown && t->OnPeqTypeMouseWheel);
    if (ch < 2) {
      // 560 x 400 with rows of 26 pixels, scrolling in its box.
      EXPECT_EQ(t->geometry(), QRect(-5, -20, 560, 400));
      EXPECT_EQ(t->RowLabel(1)->y() - t->RowLabel(0)->y(), 26);
      auto* box = r.find<QScrollArea>("scbPeq", ch);
      EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
      EXPECT_EQ(r.bandButton(ch, 5)->geometry(), QRect(11, 22 + 26 * 5, 25, 20));
    } else {
      EXPECT_EQ(t->x(), -11);
      EXPECT_EQ(t->y(), -12);
      EXPECT_EQ(t->width(), 452);
    }
    // A wheel over a type box changes nothing.
    bool handled = false;
    // A wheel turn over a type box is marked handled, so it neither scrolls nor changes the type.
    t->OnPeqTypeMouseWheel(t, Qt::NoModifier, 120, QPoint(), handled);
    EXPECT_TRUE(handled);
    LMyFFTDrawHpLp6dB* plot = r.plot(ch);
    EXPECT_EQ(plot->AxisLabelFont().Name, "Tahoma");
    EXPECT_EQ(plot->AxisLabelFont().Height, -11);
    EXPECT_EQ(plot->AxisTitleFont().Color, 65280u);
    EXPECT_EQ(plot->PlotTitleFont().Color, 65280u);
    EXPECT_EQ(plot->MouseCoordFont().Color, 65280u);
  }
  // A press on an input's band brings its row into view.
  r.showPage(0);
  auto* box = r.find<QScrollArea>("scbPeq", 0);
  box->verticalScrollBar()->setValue(0);
  // Band 13 is moved to frequency index 250 and its plot sections are refreshed, so its point can
  // be pressed. The press must scroll its row into view at 12 times 26 pixels, capped at the
  // scroll bar's maximum.
  r.table(0)->SetEqParamValue(12, IndexToFreq(250), 10, 6.0, 0, false);
  ASSERT_TRUE(r.settle());
  r.m().RefreshEqSections(r.plot(0));
  const QPoint at = r.bandPoint(0, 12);
  Rig::press(r.plot(0), at);
  EXPECT_EQ(r.m().FDragIndex, 12);
  EXPECT_EQ(box->verticalScrollBar()->value(), std::min(12 * 26, box->verticalScrollBar()->maximum()));
  Rig::release(r.plot(0), at);
}

// ---- reset, bypass, legend ---------------------------------------------------

TEST(PeqButtons, ResetAsksThenResetsEveryBandDownToBandOne) {
  Rig r([](emu::Block& b) {
    // Out1's band 1 starts at gain 180, and the bypass bit 0x0004 marks its band 3. The reset must
    // undo both.
    putBand(b, 2, 0, 180, 100, 50, 0);
    emu::put16(b, emu::block::kBandBypass + 2 * 2, 0x0004);
  });
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  r.clear();
  auto* dialog = r.forms->fmPeqRst;
  // The first press only opens the confirmation dialog. Cancel closes it and sends nothing.
  r.find<QAbstractButton>("vrbEqResetOut1")->click();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->lbReset->text(), "Are you sure to RESET EQ ?");
  dialog->btnCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.frames().empty());

  r.find<QAbstractButton>("vrbEqResetOut1")->click();
  ASSERT_TRUE(dialog->isVisible());
  dialog->btnOK->click();
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_TRUE(r.settle());
  const LUnitControl& m = *r.m().FModel;
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(bandOf(m, 2, b), m.DefaultPeqBand(2, b)) << b;
    EXPECT_FALSE(m.IsBandBypassed(2, b));
    EXPECT_FALSE(r.table(2)->GetBypassValue(b));
    EXPECT_EQ(deviceBand(r, 2, b), m.DefaultPeqBand(2, b));
  }
  // Each band's default reached the device as an appended frame, from band 6
  // down to band 1.
  std::vector<int> bands;
  // Only frames carrying a band's default payload count, and repeats of the same band in a row are
  // folded into one. The order must then run from band index 5 down to 0.
  for (const auto& f : r.frames(MCS_PEQ))
    if (f.payload == peqPayload(2, f.payload[1], m.DefaultPeqBand(2, f.payload[1]), false) &&
        (bands.empty() || bands.back() != f.payload[1]))
      bands.push_back(f.payload[1]);
  EXPECT_EQ(bands, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // After the reset band 1 is current again and is shown with its default values.
  expectShown(r, 2, 0, m.DefaultPeqBand(2, 0));
  EXPECT_TRUE(r.bandButton(2, 0)->isDown());
  EXPECT_LT(r.sumError(2), 1e-9);
}

TEST(PeqButtons, BypassOfALinkedPairAndOfTwoChannelsBehindAHeldReply) {
  Rig r([](emu::Block& b) {
    // Out2 and Out3, channels 3 and 4, share a link word, making them a linked pair.
    emu::put16(b, linkAt(3), 0x06);  // Out2 and Out3
    emu::put16(b, linkAt(4), 0x06);
  });
  ASSERT_TRUE(r.connect());
  r.showPage(3);
  r.clear();
  auto* bypass = r.find<QAbstractButton>("vrbEqBypassOut2");
  // One click on Out2's bypass sets the bypass mask for both linked channels. It sends a single
  // frame for channel 3 with the value 1.
  bypass->click();
  EXPECT_EQ(r.m().FModel->EqBypassMask(3), 0x0006);
  EXPECT_EQ(r.plot(3)->CaptionText(), "BYPASS");
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.frames(MCS_SET_EQ_BYPASS), (std::vector<Frame>{{MCS_SET_EQ_BYPASS, {3, 1}}}));
  bypass->click();
  EXPECT_EQ(r.m().FModel->EqBypassMask(3), 0x0000);
  EXPECT_EQ(r.plot(3)->CaptionText(), "");
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.frames(MCS_SET_EQ_BYPASS).back(), (Frame{MCS_SET_EQ_BYPASS, {3, 0}}));

  // Out1 and Out4 wait behind InA's: neither takes the other's place.
  r.clear();
  // While InA's bypass frame is held, Out1's and Out4's frames both wait in the queue. Unlike PEQ
  // moves, neither replaces the other, so all three reach the device in click order. That leaves
  // bits 0 and 3 set in the output mask and bit 0 in the input mask.
  r.em.device().setHold(true);
  r.find<QAbstractButton>("vrbEqBypassInA")->click();
  ASSERT_TRUE(qtpump::pumpUntil([&] { return r.frames().size() == 1; }, 5000));
  r.find<QAbstractButton>("vrbEqBypassOut1")->click();
  r.find<QAbstractButton>("vrbEqBypassOut4")->click();
  EXPECT_EQ(r.m().OpenLink()->QueueLength(), 2u);
  r.em.device().setHold(false);
  r.em.device().releaseHeld();
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.frames(MCS_SET_EQ_BYPASS), (std::vector<Frame>{{MCS_SET_EQ_BYPASS, {0, 1}},
                                                              {MCS_SET_EQ_BYPASS, {2, 1}},
                                                              {MCS_SET_EQ_BYPASS, {5, 1}}}));
  EXPECT_EQ(r.em.device().param16(emu::block::kOutputEqBypass), 0x0009);
  EXPECT_EQ(r.em.device().param16(emu::block::kInputEqBypass), 0x0001);
}

TEST(PeqButtons, ShowAllTurnsEveryReadOutOnAndOff) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(0);
  r.clear();
  auto* all = r.find<QAbstractButton>("vrbEqShowAllInA");
  // The show-all button only toggles the plot's parameter read-outs. It sends no frame.
  all->click();
  EXPECT_TRUE(r.plot(0)->ParameterDisplay());
  all->click();
  EXPECT_FALSE(r.plot(0)->ParameterDisplay());
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.frames().empty()) << r.frames().front();
}

// ---- views and overlays ------------------------------------------------------

TEST(PeqViews, FirViewParksEqViewRestoresPhaseRelabels) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  const Plot& plot = *r.m().FPlots[2];
  // The FIR view parks all six bands and both cuts at 32000 Hz, and the sum still matches a fresh
  // computation.
  r.find<QRadioButton>("rbShowFirOut1")->click();
  for (int s : {0, 1, 2, 3, 4, 5, kSectionLowCut, kSectionHighCut}) EXPECT_EQ(plot.Section(s).FreqHz, 32000.0) << s;
  EXPECT_LT(r.sumError(2), 1e-9);
  // The EQ and FIR view puts band 1 back at its model frequency.
  r.find<QRadioButton>("rbShowEqFirOut1")->click();
  EXPECT_NEAR(plot.Section(0).FreqHz, IndexToFreq(bandOf(*r.m().FModel, 2, 0).freq), 1e-9);
  EXPECT_LT(r.sumError(2), 1e-9);
  // The phase view relabels the axis from +180 to -180 over seven horizontal grid lines. The gain
  // view labels its top +18dB.
  r.find<QRadioButton>("rbShowPhaseOut1")->click();
  EXPECT_TRUE(plot.PhaseMode());
  const auto labels = r.plot(2)->YAxisLabels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels[0].second, "+180");
  EXPECT_EQ(labels[1].second, "-180");
  EXPECT_EQ(r.plot(2)->NumHorzGrid(), 7);
  EXPECT_LT(r.sumError(2), 1e-9);
  EXPECT_TRUE(r.plot(2)->CurveDisplay());
  r.find<QRadioButton>("rbShowGainOut1")->click();
  EXPECT_FALSE(plot.PhaseMode());
  EXPECT_EQ(r.plot(2)->YAxisLabels()[0].second, "+18dB");
  EXPECT_LT(r.sumError(2), 1e-9);
}

TEST(PeqViews, AnEditOnOut2ShowsAsOut1sOverlay) {
  Rig r;
  ASSERT_TRUE(r.connect());
  r.showPage(2);
  auto* toggle = r.find<QAbstractButton>("vrbShow2Out1");
  // The toggle shows Out2's copy on Out1's plot in section 40. GetPlotNumPoints reports that
  // section as drawn.
  toggle->click();  // shows the copy taken last
  int n = 0;
  EXPECT_TRUE(r.plot(2)->GetPlotNumPoints(n, 40));
  r.showPage(3);
  // An edit on Out2 sets bit 3 of Out1's overlay-dirty word. Refreshing Out1's overlays clears the
  // bit and copies Out2's sum into section 40; the +6 dB band lifts that copy above 5 dB.
  r.table(3)->SetGainValue(0, 6.0);
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.m().FOverlayDirty[2] & (1u << 3));
  r.showPage(2);
  r.m().RefreshChannelOverlays(2);  // as the page switch does
  EXPECT_FALSE(r.m().FOverlayDirty[2] & (1u << 3));
  const auto& copy = r.m().FPlots[2]->Section(40).Response;
  const auto& out2 = r.m().FPlots[3]->Section(kSectionSum).Response;
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), out2.begin()));
  EXPECT_GT(*std::max_element(copy.begin(), copy.end()), 5.0);
  // Pages without a plot of their own change nothing.
  const auto before = std::vector<std::uint32_t>(r.m().FOverlayDirty, r.m().FOverlayDirty + 10);
  // Page -1 and pages 8 to 13 have no channel plot, so refreshing them must leave all ten dirty
  // words as they were.
  for (int page : {-1, 8, 9, 10, 11, 12, 13}) r.m().RefreshChannelOverlays(page);
  EXPECT_EQ(std::vector<std::uint32_t>(r.m().FOverlayDirty, r.m().FOverlayDirty + 10), before);
}

// The rows of a plot control's column where the curve of `colour` shows in
// `with` and not in `without`: the pixels that curve adds to the picture.
std::vector<int> addedRows(const QImage& with, const QImage& without, int x, TColor colour) {
  std::vector<int> rows;
  // Pixels must match the curve's colour exactly, and only rows that differ from the picture
  // without the curve are kept.
  const QRgb c = ToQColor(colour).rgb();
  for (int y = 0; y < with.height(); ++y)
    if (with.pixel(x, y) == c && without.pixel(x, y) != c) rows.push_back(y);
  return rows;
}

bool anyNear(const std::vector<int>& rows, double y, double within) {
  // Reports whether any row lies within the given number of pixels of y.
  return std::any_of(rows.begin(), rows.end(), [&](int r) { return std::abs(r - y) <= within; });
}

// Compares the two curves only over their common length, widening each float to a double.
double largestDifference(const std::vector<double>& a, std::span<const float> b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - static_cast<double>(b[i])));
  return worst;
}

// The grid point (on the plot's visible part) where `want` lies farthest
// from every curve of `others`, in the control's pixels.
int farthestPoint(LMyFFTDrawHpLp6dB* p, const std::vector<double>& want,
                  const std::vector<std::vector<double>>& others, double* distance) {
  // The scan keeps 20 grid points clear of each end of the visible range. It skips points where
  // the wanted curve is beyond 16 dB, and clamps the other curves to plus or minus 18 before
  // converting them to pixels. The point with the largest smallest pixel gap wins; if no point is
  // scanned the result is -1 with distance -1.
  int best = -1;
  *distance = -1;
  for (int i = static_cast<int>(p->XMin()) + 20; i < static_cast<int>(p->XMax()) - 20; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (std::abs(want[at]) > 16) continue;
    double d = 1e9;
    for (const auto& o : others) d = std::min(d, std::abs(p->ScreenY(want[at]) - p->ScreenY(std::clamp(o[at], -18.0, 18.0))));
    if (d > *distance) {
      *distance = d;
      best = i;
    }
  }
  return best;
}

// Copies the plot's sum curve into doubles so it can be passed to farthestPoint.
std::vector<double> sumOf(const Plot& plot) {
  const auto& r = plot.Section(kSectionSum).Response;
  return {r.begin(), r.end()};
}

// An overlay is drawn in the mode of the plot it lies on, whatever the other
// channel's own plot shows; the Gain plots always show magnitudes. Out1
// holds a +12 dB bell at 1 kHz, so its magnitude and phase lie far apart.
TEST(PeqViews, OverlaysAndGainCurvesLieOnTheirPlotsAxes) {
  // Out1's band 1 is a +12 dB bell at 1 kHz with Q 1.0.
  Rig r([](emu::Block& b) { putBand(b, 2, 0, GainToIndex(12.0), FreqToIndex(1000.0), QToIndex(1.0), 0); });
  ASSERT_TRUE(r.connect());
  // Out1's curve colour is the one its overlay is drawn in on other plots.
  const TColor out1 = ChannelColors[2];

  // Out2's plot in phase: Out1's overlay there is Out1's phase curve.
  r.showPage(3);
  r.find<QRadioButton>("rbShowPhaseOut2")->click();
  ASSERT_TRUE(r.m().FPlots[3]->PhaseMode());
  ASSERT_FALSE(r.m().FPlots[2]->PhaseMode());
  // expectedSum with true gives Out1's phase curve and with false its magnitude. Only the phase
  // curve may appear on Out2's phase plot.
  const std::vector<double> phase1 = r.expectedSum(2, true), mag1 = r.expectedSum(2, false);
  EXPECT_LT(largestDifference(phase1, r.m().FPlots[3]->Section(kSectionOverlay).Response), 1e-4);
  LMyFFTDrawHpLp6dB* plot2 = r.plot(3);
  // Grabbing the plot before and after the overlay is switched on isolates the pixels the overlay
  // adds.
  const QImage off = plot2->grab().toImage();
  r.find<QAbstractButton>("vrbShow1Out2")->click();
  const QImage on = plot2->grab().toImage();
  double apart = 0;
  // The chosen column keeps Out1's phase curve more than 12 pixels from both its magnitude curve
  // and Out2's own sum. A hit within 3 pixels of one curve therefore cannot be the other.
  const int i = farthestPoint(plot2, phase1, {mag1, sumOf(*r.m().FPlots[3])}, &apart);
  ASSERT_GT(apart, 12.0);
  const TRect& d = plot2->PlotPage().Destination;
  const int x = d.Left + static_cast<int>(plot2->ScreenX(i));
  const std::vector<int> rows = addedRows(on, off, x, out1);
  EXPECT_TRUE(anyNear(rows, d.Top + plot2->ScreenY(phase1[static_cast<std::size_t>(i)]), 3)) << i;
  EXPECT_FALSE(anyNear(rows, d.Top + plot2->ScreenY(mag1[static_cast<std::size_t>(i)]), 3)) << i;

  // Out1 edited on its own (magnitude) plot: Out2's overlay follows as a
  // phase curve when Out2's page is shown again.
  r.showPage(2);
  // Raising Out1's gain to 6 dB must move its phase curve by more than half a unit. Out2's overlay
  // has to follow that change when its page is shown again.
  r.table(2)->SetGainValue(0, 6.0);
  ASSERT_TRUE(r.settle());
  r.showPage(3);
  const std::vector<double> phase1b = r.expectedSum(2, true);
  double changed = 0;
  for (std::size_t k = 0; k < phase1.size(); ++k) changed = std::max(changed, std::abs(phase1b[k] - phase1[k]));
  ASSERT_GT(changed, 0.5);  // the edit moved Out1's phase curve
  EXPECT_LT(largestDifference(phase1b, r.m().FPlots[3]->Section(kSectionOverlay).Response), 1e-4);
  // Back to magnitude: the copies are taken again in magnitude.
  r.find<QRadioButton>("rbShowGainOut2")->click();
  EXPECT_LT(largestDifference(r.expectedSum(2, false), r.m().FPlots[3]->Section(kSectionOverlay).Response), 1e-4);

  // Out1's plot in phase: the Gain page still shows Out1's magnitude.
  r.showPage(2);
  r.find<QRadioButton>("rbShowPhaseOut1")->click();
  const std::vector<double> mag1b = r.expectedSum(2, false), phase1c = r.expectedSum(2, true);
  // Out1's own plot is now in phase, yet the Gain page's output plot must still carry Out1's
  // magnitude in section 2 and draw it. That overlay is on by default, so the second grab is taken
  // with it switched off.
  r.find<QAbstractButton>("rzbMenuGain")->click();
  for (const char* part : {"rzgFftGain", "rzgParamGain"}) r.find<QWidget>(part)->show();
  EXPECT_LT(largestDifference(mag1b, r.m().FPlots[9]->Section(2).Response), 1e-4);
  auto* gain = r.find<LMyFFTDrawHpLp6dB>("fftDrawGainOut");
  auto* toggle = r.find<QAbstractButton>("vrbShow1Gain");
  ASSERT_TRUE(toggle->isChecked());
  const QImage with = gain->grab().toImage();
  toggle->click();
  const QImage without = gain->grab().toImage();
  const int j = farthestPoint(gain, mag1b, {phase1c}, &apart);
  ASSERT_GT(apart, 12.0);
  const TRect& g = gain->PlotPage().Destination;
  const int gx = g.Left + static_cast<int>(gain->ScreenX(j));
  const std::vector<int> gainRows = addedRows(with, without, gx, out1);
  EXPECT_TRUE(anyNear(gainRows, g.Top + gain->ScreenY(mag1b[static_cast<std::size_t>(j)]), 3)) << j;
  EXPECT_FALSE(anyNear(gainRows, g.Top + gain->ScreenY(phase1c[static_cast<std::size_t>(j)]), 3)) << j;
}

// On both Gain plots the "1KHz" label must be centred on 1 kHz within a pixel, and 24 kHz must lie
// at the plot's right edge.
TEST(PeqViews, GainPlotsLabelTheirAxisOnTheirCurvesGrid) {
  Rig r;
  ASSERT_TRUE(r.connect());
  for (const char* name : {"fftDrawGainIn", "fftDrawGainOut"}) {
    SCOPED_TRACE(name);
    auto* plot = r.find<LMyFFTDrawHpLp6dB>(name);
    r.showPage(0);
    for (const char* part : {"rzgFftGain", "rzgParamGain"}) r.find<QWidget>(part)->show();
    plot->repaint();
    // The label's x is its left edge, so half its advance in the axis label font gives its centre.
    const QFontMetrics fm(plot->AxisLabelFont().ToQFont());
    bool oneK = false;
    for (const auto& [x, text] : plot->XAxisLabels())
      if (text == "1KHz") {
        oneK = true;
        EXPECT_NEAR(x + fm.horizontalAdvance(text) * 0.5, plot->ScreenX(LogFreqGrid::XOf(1000.0)), 1.0);
      }
    EXPECT_TRUE(oneK);
    EXPECT_NEAR(plot->ScreenX(LogFreqGrid::XOf(24000.0)), plot->GetPlotWidth(), 1.0);
  }
}

}  // namespace
