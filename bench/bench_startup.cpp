// Start-up of the editor to the first paint of its main window: the main
// window (every control of every page, the ten plots, the model written
// onto the controls), the 26 dialogs, show, and the first paint pass. The
// QApplication itself is made once, before the runs, as the program makes it
// before its windows.
//
// The first run in a process also installs the look and fills the font and
// glyph caches, as a real start does: it is reported apart as "first_s",
// and the resident memory right after it as "rss_MB". No scan starts: the
// device address is 0.0.0.0 and the start timer is far off.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"

namespace {

// Notes the first paint of a window or any control in it. Painting runs
// synchronously for the whole window, so once the event loop returns with a
// paint seen, the window is painted.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* root) : root_(root) { qApp->installEventFilter(this); }
  ~PaintSpy() override { qApp->removeEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!painted && e->type() == QEvent::Paint)
      if (auto* w = qobject_cast<QWidget*>(o); w && (w == root_ || root_->isAncestorOf(w))) painted = true;
    return false;
  }

 private:
  QWidget* root_;
};

// Resident memory of this process in MB.
double ResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// Seconds from nothing to the painted main window; the window set is torn
// down afterwards, outside the time.
double StartOnce(double* rssMb) {
  QElapsedTimer clock;
  clock.start();
  auto forms = std::make_unique<AppForms>();
  PaintSpy spy(forms->fmMain);
  forms->fmMain->show();
  const bool painted = qtpump::pumpUntil([&] { return spy.painted; }, 10000);
  const double seconds = clock.nsecsElapsed() * 1e-9;
  if (rssMb) *rssMb = ResidentMb();
  forms.reset();
  return painted ? seconds : -1.0;
}

void StartUpToFirstPaint(benchmark::State& state) {
  auto& e = platform::endpoints();
  e.deviceAddress = "0.0.0.0";
  e.serialPorts = [] { return std::vector<std::string>{}; };
  e.hidBackend.reset();
  platform::timings().startConnectMs = 600000;
  static double first = -1, rss = 0;
  if (first < 0) first = StartOnce(&rss);
  for (auto _ : state) {
    const double s = StartOnce(nullptr);
    if (s < 0) {
      state.SkipWithError("the main window was never painted");
      break;
    }
    state.SetIterationTime(s);
  }
  state.counters["first_s"] = first;
  state.counters["rss_MB"] = rss;
}

BENCHMARK(StartUpToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
