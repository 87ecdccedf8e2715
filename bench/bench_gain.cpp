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
#include "platform/HidBackend.h"
#include "device/LUnitControl.h"
#include "device/LinkCore.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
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

class NoHid : public HidBackend {
 public:
  std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
  std::shared_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
  void setListener(HidListener*) override {}
};

// Counts the paint events of the controls it watches.
class PaintProbe : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void gainMoveOnSixLinkedOutputs(benchmark::State& state) {
  (void)kUpdateAtOnce;
  emu::Emulator em;
  if (!em.startTcp(0)) {
    state.SkipWithError("no emulator");
    return;
  }
  // Out1 heads a group of all six outputs.
  em.device().withState([](emu::DeviceState& s) {
    for (int ch = 2; ch < 8; ++ch)
      emu::put16(s.params, emu::block::recordOffset(ch) + emu::block::out::kLink, ch == 2 ? 0x3F : 0);
  });
  auto& e = platform::endpoints();
  e.deviceAddress = "127.0.0.1";
  e.tcpPort = em.tcpPort();
  e.serialPorts = [] { return std::vector<std::string>{}; };
  e.hidBackend = std::make_shared<NoHid>();
  auto& t = platform::timings();
  t.startConnectMs = 10;
  t.scanStepMs = 10;
  t.levelPollMs = 600000;
  t.keepAliveIdleMs = 600000;

  auto forms = std::make_unique<AppForms>();
  TfmMain& m = *forms->fmMain;
  m.show();
  const bool ready = qtpump::pumpUntil(
      [&] {
        const LinkCore* link = m.OpenLink();
        return m.FDeviceOnline && m.FAckState == 0 && m.FOperation == 0 && link && !link->Busy();
      },
      20000);
  if (!ready || m.FModel->LinkedChannelCount(7) != 6) {
    state.SkipWithError("not connected with six linked outputs");
    return;
  }
  qtpump::pumpFor(100);
  auto* slider = m.Find<QSlider>("isGainBackupOut1");
  PaintProbe probe;
  // The last member's controls on the page shown are repainted last.
  m.Find<QSlider>("isGainBackupOut6")->installEventFilter(&probe);
  m.Find<QLineEdit>("cvdGainBackupOut6")->installEventFilter(&probe);

  em.device().clearLog();
  int position = 0;
  QElapsedTimer guard;
  for (auto _ : state) {
    position = position >= 120 ? -280 : position + 1;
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
  qtpump::pumpUntil([&] { return !m.OpenLink()->Busy() && !em.device().awaitingReply(); }, 5000);
  qtpump::pumpFor(50);
  const int code = position + 280;
  for (int ch = 2; ch < 8; ++ch)
    if (em.device().param16(emu::block::recordOffset(ch) + emu::block::out::kGain) != code ||
        m.FModel->GetGain(ch) != code) {
      state.SkipWithError("the group does not hold the last gain");
      return;
    }
  // Moves posted while a frame is in flight replace the waiting one: fewer
  // frames than moves reach the device.
  std::size_t frames = 0;
  for (const auto& f : em.device().received()) frames += f.code == MCS_GAIN ? 1 : 0;
  state.counters["gain_frames_per_move"] =
      static_cast<double>(frames) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  forms.reset();
  em.stop();
}

BENCHMARK(gainMoveOnSixLinkedOutputs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
