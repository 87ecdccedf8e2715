// Dragging a PEQ band on Out1's response plot, with the real main window
// (offscreen) connected to an emulator that answers every command over TCP
// loopback.
//   BM_DragMove          one move through to the repaint: mouse move -> band
//                        table -> model -> frame posted (the emulator answers)
//                        -> the curve timer recomputes the band's section and
//                        the sum -> the plot is repainted.
//   BM_DragMoveHandler   the move handler alone (the timer and the paint are
//                        left out).
//   BM_DragQueuedMoves   1,000 moves queued before the curve timer fires; the
//                        counter `draws` is the plot repaints they cause.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "platform/HidBackend.h"
#include "device/LinkCore.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "response/Plot.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"

namespace {

// The window's repaints go out as soon as they are due: the platform's pacing
// of window updates would otherwise be measured instead of a move's work.
const bool kNoUpdatePacing = [] { return setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 0) == 0; }();

// The window set, connected, Out1's page shown and band 3 of Out1 grabbed.
struct Session {
  emu::Emulator em;
  std::unique_ptr<AppForms> forms;
  TfmMain* main = nullptr;
  LMyFFTDrawHpLp6dB* plot = nullptr;
  wintest::PaintCounter paints;
  QPoint origin;
  int width = 0, height = 0;
  bool ok = false;

  Session() {
    auto& e = platform::endpoints();
    if (!em.startTcp(0)) return;
    e.deviceAddress = "127.0.0.1";
    e.tcpPort = em.tcpPort();
    e.serialPorts = [] { return std::vector<std::string>{}; };
    e.hidBackend = std::make_shared<wintest::NoHid>();
    auto& t = platform::timings();
    t.startConnectMs = 10;
    t.levelPollMs = 600000;
    t.keepAliveIdleMs = 600000;
    forms = std::make_unique<AppForms>();
    main = forms->fmMain;
    main->show();
    const bool ready = qtpump::pumpUntil(
        [&] {
          const LinkCore* link = main->OpenLink();
          return main->FDeviceOnline && main->FAckState == 0 && main->FOperation == 0 &&
                 !forms->fmProcess->isVisible() && link && !link->Busy() && link->QueueLength() == 0;
        },
        20000);
    if (!ready) return;
    if (auto* page = main->Find<QAbstractButton>("rzbMenuOut1")) page->click();
    plot = main->Find<LMyFFTDrawHpLp6dB>("fftDrawOut1");
    if (!plot) return;
    plot->repaint();
    QCoreApplication::processEvents();
    origin = QPoint(plot->PlotPage().Destination.Left, plot->PlotPage().Destination.Top);
    width = plot->GetPlotWidth();
    height = plot->GetPlotHeight();
    // Band 3's point.
    const auto& s = main->FPlots[2]->Section(2);
    const QPoint at = origin + QPoint(static_cast<int>(plot->ScreenX(LogFreqGrid::XOf(s.FreqHz))),
                                      static_cast<int>(plot->ScreenY(s.GainDb)));
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (main->FDragIndex != 2) return;
    plot->installEventFilter(&paints);
    ok = true;
  }
  ~Session() {
    if (plot) send(QEvent::MouseButtonRelease, origin, Qt::LeftButton);
    forms.reset();
    em.stop();
  }

  void send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(at), plot->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &e);
  }
  // Move n of a sweep over the plot area: a new position every time.
  QPoint place(long n) const {
    const int x = static_cast<int>(n * 7 % (width - 20)) + 10;
    const int y = static_cast<int>(n * 13 % (height - 20)) + 10;
    return origin + QPoint(x, y);
  }
  bool timerIdle() const {
    auto* t = main->Find<QTimer>("tmMouseEqCurve");
    return !t || !t->isActive();
  }
};

Session& session() {
  static Session* s = new Session;  // lives to the end of the program
  return *s;
}

// The session, or null with the benchmark marked as skipped.
Session* readySession(benchmark::State& state) {
  Session& s = session();
  if (s.ok) return &s;
  state.SkipWithError("no session");
  return nullptr;
}

void BM_DragMove(benchmark::State& state) {
  Session* ready = readySession(state);
  if (!ready) return;
  Session& s = *ready;
  long n = 0;
  for (auto _ : state) {
    const int before = s.paints.paints;
    s.send(QEvent::MouseMove, s.place(++n), Qt::NoButton);
    // Through the curve timer to the repaint.
    while (s.paints.paints == before || !s.timerIdle())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DragMoveHandler(benchmark::State& state) {
  Session* ready = readySession(state);
  if (!ready) return;
  Session& s = *ready;
  long n = 0;
  for (auto _ : state) {
    s.send(QEvent::MouseMove, s.place(++n), Qt::NoButton);
    if (n % 64 == 0) {
      // Now and then the timer, the paint and the replies catch up.
      state.PauseTiming();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMoveHandler)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_DragQueuedMoves(benchmark::State& state) {
  Session* ready = readySession(state);
  if (!ready) return;
  Session& s = *ready;
  long n = 0;
  double draws = 0;
  for (auto _ : state) {
    QCoreApplication::processEvents();
    const int before = s.paints.paints;
    for (int i = 0; i < 1000; ++i) {
      const QPoint at = s.place(++n);
      QCoreApplication::postEvent(s.plot, new QMouseEvent(QEvent::MouseMove, QPointF(at), s.plot->mapToGlobal(QPointF(at)),
                                                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }
    while (s.paints.paints == before || !s.timerIdle())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    draws += s.paints.paints - before;
  }
  state.counters["draws"] = benchmark::Counter(draws / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DragQueuedMoves)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

