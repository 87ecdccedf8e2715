// A gain move on the Gain page of a linked group of the six outputs, end to
// end: the slider's change, the model and the frame posted on the link, the
// mirrored sliders and edits of every member on both pages, and the repaint
// of what changed, with the real main window against the emulator over TCP
// loopback (its replies are served in the same event loop).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <memory>

#include "device/Commands.h"
#include "device/Encodings.h"
#include "mainwindow/FMain.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/Handlers.h"

namespace {

// The window system's update request is served at the next pass of the
// event loop instead of after its idle time, so the benchmark measures the
// repaint rather than waits for it. Set before the application exists.
const bool kUpdateAtOnce = [] {
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  return true;
}();

void gainMoveOnSixLinkedOutputs(benchmark::State& state) {
  (void)kUpdateAtOnce;
  wintest::WindowSet w(std::make_shared<wintest::NoHid>());
  emu::Emulator& em = w.em;
  if (!w.serve()) {
    state.SkipWithError("no emulator");
    return;
  }
  // Out1 heads a group of all six outputs.
  em.device().withState([](emu::DeviceState& s) {
    for (int ch = 2; ch < 8; ++ch)
      emu::put16(s.params, emu::block::recordOffset(ch) + emu::block::out::kLink, ch == 2 ? 0x3F : 0);
  });
  w.useTcp();
  w.shortTimings(600000).keepAliveIdleMs = 600000;
  w.open();
  TfmMain& m = w.m();
  const bool ready = qtpump::pumpUntil([&] { return w.ready(); }, 20000);
  if (!ready || m.FModel->LinkedChannelCount(7) != 6) {
    state.SkipWithError("not connected with six linked outputs");
    return;
  }
  qtpump::pumpFor(100);
  auto* slider = m.Find<QSlider>("isGainBackupOut1");
  wintest::PaintCounter probe;
  // The last member's controls on the page shown are repainted last.
  m.Find<QSlider>("isGainBackupOut6")->installEventFilter(&probe);
  m.Find<QLineEdit>("cvdGainBackupOut6")->installEventFilter(&probe);

  em.device().clearLog();
  int position = 0;
  QElapsedTimer guard;
  for (auto _ : state) {
    position = position >= kGainPositionMax ? kGainPositionMin : position + 1;
    probe.paints = 0;
    slider->setValue(position);
    guard.start();
    while (probe.paints < 2) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (guard.elapsed() > 2000) {
        state.SkipWithError("no repaint");
        return;
      }
    }
  }
  // Everything reached the device: the last value in all six outputs.
  w.settle();
  qtpump::pumpFor(50);
  const int code = GainPositionToCode(position);
  for (int ch = 2; ch < 8; ++ch)
    if (em.device().param16(emu::block::recordOffset(ch) + emu::block::out::kGain) != code ||
        m.FModel->GetGain(ch) != code) {
      state.SkipWithError("the group does not hold the last gain");
      return;
    }
  // Moves posted while a frame is in flight replace the waiting one: fewer
  // frames than moves reach the device.
  const int frames = w.count(MCS_GAIN);
  state.counters["gain_frames_per_move"] =
      static_cast<double>(frames) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

BENCHMARK(gainMoveOnSixLinkedOutputs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
