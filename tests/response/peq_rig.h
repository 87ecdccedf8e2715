#pragma once
// The real window set against the emulator over TCP on 127.0.0.1, for the
// PEQ editing tests: connect and read the device, show a channel page, act on
// the plot and the band controls, then compare the model, the controls, the
// curves and the frames the emulator received.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "device/Encodings.h"
#include "device/ModelHost.h"
#include "platform/Widgets.h"
#include "response/ChannelCurves.h"
#include "response/Plot.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_test.h"
#include "tools/emulator/Handlers.h"

namespace peqtest {

using wintest::Frame;
using wintest::NoHid;

// Counts what the model sends on the editor's side (before the link replaces
// a waiting frame) and passes everything on to the window.
class CountingHost : public ModelHost {
 public:
  explicit CountingHost(TfmMain& m) : m_(m) {}
  bool isUpdating() const override { return m_.isUpdating(); }
  void sendCommand(const LCmd& cmd, bool replace) override {
    sent.push_back({cmd.Code(), cmd.Payload()});
    m_.sendCommand(cmd, replace);
  }
  void flagCurveChanged(int channel) override { m_.flagCurveChanged(channel); }
  std::uint8_t deviceId() const override { return m_.deviceId(); }
  std::size_t count(std::uint8_t code) const {
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [code](const Frame& f) { return f.code == code; }));
  }
  std::vector<Frame> sent;

 private:
  TfmMain& m_;
};

// Offsets in the device's parameter block.
inline std::size_t bandAt(int ch, int band) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kPeq : emu::block::out::kPeq) +
         6 * static_cast<std::size_t>(band);
}
inline std::size_t linkAt(int ch) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kLink : emu::block::out::kLink);
}
inline void putBand(emu::Block& b, int ch, int band, int gain, int freq, int q, int type) {
  const std::size_t at = bandAt(ch, band);
  emu::put16(b, at, static_cast<std::uint16_t>(gain));
  emu::put16(b, at + 2, static_cast<std::uint16_t>(freq));
  b[at + 4] = static_cast<std::uint8_t>(q);
  b[at + 5] = static_cast<std::uint8_t>(type);
}

class Rig : public wintest::TestWindowSet {
 public:
  // `setup` shapes the device's parameter block before the editor starts.
  // The level poll and the keep-alive seldom enough never to come between a
  // test's frames.
  explicit Rig(const std::function<void(emu::Block&)>& setup = {}) : TestWindowSet(std::make_shared<NoHid>()) {
    EXPECT_TRUE(serve()) << em.error();
    if (setup) {
      emu::Block b = emu::Device::defaultParams();
      setup(b);
      em.device().setParams(b);
    }
    useTcp();
    shortTimings(60000).keepAliveIdleMs = 600000;
    open();
  }
  // The model's host back to the window before the counting host goes.
  ~Rig() {
    if (host && main) m().FModel->SetHost(main);
  }

  using TestWindowSet::find;
  template <class T>
  T* find(const char* base, int ch) {
    return find<T>(QLatin1String(base) + platform::channelSuffix(ch));
  }
  TMyPEQType8* table(int ch) { return find<TMyPEQType8>("peqPeq", ch); }
  LMyFFTDrawHpLp6dB* plot(int ch) { return find<LMyFFTDrawHpLp6dB>("fftDraw", ch); }
  QSlider* slider(const char* base, int ch) { return find<QSlider>(base, ch); }
  QLineEdit* edit(const char* base, int ch) { return find<QLineEdit>(base, ch); }
  platform::BmpButton* bandButton(int ch, int band) {
    return find<platform::BmpButton>(QStringLiteral("rzbEq%1").arg(band + 1) + platform::channelSuffix(ch));
  }

  // Connected, the device state read, the link idle; the model's sends
  // counted from here on.
  bool connect() {
    if (!qtpump::pumpUntil([this] { return ready(); }, 15000)) {
      ADD_FAILURE() << "not ready";
      return false;
    }
    activate();
    host = std::make_unique<CountingHost>(m());
    m().FModel->SetHost(host.get());
    return true;
  }
  // The channel's page in front, its plot laid out.
  void showPage(int ch) {
    if (auto* b = m().Find<QAbstractButton>("rzbMenu" + platform::channelSuffix(ch))) b->click();
    for (const char* part : {"rzgFft", "rzgParam"})
      if (auto* w = m().Find<QWidget>(QLatin1String(part) + platform::channelSuffix(ch))) {
        w->setVisible(true);
        w->raise();
      }
    QCoreApplication::processEvents();
    if (auto* p = plot(ch)) p->repaint();
    QCoreApplication::processEvents();
  }
  // Everything sent is answered and nothing waits; the curve timers fired.
  bool settle(int ms = 5000) {
    return qtpump::pumpUntil([this] { return curvesDrawn() && linkIdle() && !em.device().awaitingReply(); }, ms);
  }
  bool curvesDrawn() {
    for (const char* t : {"tmEqCurve", "tmMouseEqCurve"})
      if (auto* timer = m().Find<QTimer>(t); timer && timer->isActive()) return false;
    return true;
  }

  // Frames the device received with a fault other than an overlap.
  std::size_t faulted() {
    std::size_t n = 0;
    for (const auto& f : em.device().received()) n += (f.faults & ~emu::kFaultOverlap) != 0;
    return n;
  }
  // The emulator's log and the counted sends forgotten.
  void clear() {
    WindowSet::clear();
    if (host) host->sent.clear();
  }

  // Where band `band` of channel ch is drawn on its plot, in the control's
  // pixels.
  QPoint bandPoint(int ch, int band) {
    LMyFFTDrawHpLp6dB* p = plot(ch);
    const auto& s = m().FPlots[ch]->Section(band);
    const TPaintPage& page = p->PlotPage();
    return {page.Destination.Left + static_cast<int>(p->ScreenX(LogFreqGrid::XOf(s.FreqHz))),
            page.Destination.Top + static_cast<int>(p->ScreenY(table(ch)->GetGainValue(band)))};
  }
  // The control's pixel of a level (dB) at a plot column.
  QPoint areaPoint(int ch, int column, double db) {
    LMyFFTDrawHpLp6dB* p = plot(ch);
    const TPaintPage& page = p->PlotPage();
    return {page.Destination.Left + column, page.Destination.Top + static_cast<int>(p->ScreenY(db))};
  }

  // Mouse events as the plot receives them (the buttons held on a move).
  static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    send(w, QEvent::MouseButtonPress, at, b, b);
  }
  static void move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    send(w, QEvent::MouseMove, at, Qt::NoButton, held);
  }
  static void release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
  }

  // The channel's summed curve computed afresh from the model, the FIR
  // coefficients and the view buttons, in its plot's mode or the one given.
  std::vector<double> expectedSum(int ch) { return expectedSum(ch, m().FPlots[ch]->PhaseMode()); }
  std::vector<double> expectedSum(int ch, bool phase) {
    TfmMain& w = m();
    const LUnitControl& model = *w.FModel;
    Plot p(nullptr);
    p.SetPhaseMode(phase);
    const bool firView = find<QRadioButton>("rbShowFir", ch)->isChecked();
    const bool eqView = find<QRadioButton>("rbShowEq", ch)->isChecked();
    std::vector<PeqBandValues> rows;
    for (int b = 0; b < (ch < 2 ? 14 : 6); ++b) {
      const PeqBand band = model.GetPeqBand(ch, b);
      rows.push_back({IndexToFreq(band.freq), IndexToGain(band.gain), IndexToQ(band.q), band.type,
                      model.IsBandBypassed(ch, b)});
    }
    ComputeEqSections(p, ch, rows, firView);
    const std::span<const float> coeffs(w.FFirCoeffs[ch], 2048);
    if (ch >= 2) {
      const OutputFilterSettings st = model.GetOutputFilterSettings(ch);
      ComputeCutSection(p, ch, true, firView, st.mode, st.hpSlope, IndexToFreq(st.hpFreq));
      ComputeCutSection(p, ch, false, firView, st.mode, st.lpSlope, IndexToFreq(st.lpFreq));
      ComputeOutputFirSection(p, ch, st.mode, eqView, FirDesignOf(st.fir), coeffs, w.FFirCount[ch]);
    } else {
      ComputeInputFirSection(p, ch, model.InputFirBypassed(ch), eqView, coeffs, w.FFirCount[ch]);
    }
    const auto& r = p.Section(kSectionSum).Response;
    return {r.begin(), r.end()};
  }
  // The largest difference between a plot's summed curve and its expected one.
  double sumError(int ch) {
    const std::vector<double> e = expectedSum(ch);
    const auto& got = m().FPlots[ch]->Section(kSectionSum).Response;
    double worst = 0;
    for (std::size_t i = 0; i < e.size(); ++i) worst = std::max(worst, std::abs(static_cast<double>(got[i]) - e[i]));
    return worst;
  }

  std::unique_ptr<CountingHost> host;
};

}  // namespace peqtest
