// Memory under use: one round of edits over every page of the real main
// window (offscreen), connected to the emulator over TCP loopback, repeated
// many times. A round shows each page through its page button and works its
// controls as a user does. The values differ from round to round, as a
// user's do, and each edit is undone within its round, so the window comes
// back to the same settings after every round:
//   sliders      one to five arrow keys one way, then back
//   value edits  a value typed and entered, then the old text typed back
//   selectors    the next entry picked with an arrow key, then back
//   up-downs     an arrow pressed one way, then the other
//   toggles      clicked twice (mute, polarity, bypass, power)
//   band buttons another band picked, then the first again
//   curve views  each view picked, then the first again
//   band tables  three rows' frequency, Q and gain typed, then typed back;
//                their type picked on and back, their bypass clicked twice
//   plots        band 1 dragged over a dozen places and back
// The buttons that open a dialog or a file chooser are left alone.
//
// Counters, per run of rounds (the process's first round is run before the
// first run and reported apart):
//   heap_B/round   growth of the heap in use (malloc's count), per round
//   rss_kB/round   growth of resident memory, per round
//   first_heap_kB, first_rss_kB  what the process's first round added to
//                the heap and to resident memory
//   heap_MB, rss_MB  the heap in use and resident memory after the run
//   actions, frames  user actions and frames the device received per round
//   boxes        message boxes raised (an edit refused)
// Each run starts where the last one ended: the three runs show whether the
// growth per round goes to nothing.
//
// DSP_BENCH_ROUNDS sets the rounds per run (20); DSP_BENCH_VERBOSE=1 prints
// each control worked and the heap after each round; DSP_BENCH_EXIT_AFTER=0
// or 1 ends the process before or after the first round, for a heap
// profiler to compare the two.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQTable.h"
#include "mainwindow/FMain.h"
#include "platform/Notifier.h"
#include "platform/Widgets.h"
#include "response/Plot.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_set.h"

namespace {

// The window's repaints go out as soon as they are due.
const bool kNoUpdatePacing = [] { return setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 0) == 0; }();

// Heap bytes in use (the allocator's own count) and resident bytes.
double HeapBytes() { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); }
double ResidentBytes() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Counts message boxes instead of showing them.
class CountingNotifier : public platform::Notifier {
 public:
  int boxes = 0;
  QString last;
  void information(QWidget*, const QString&, const QString& text) override {
    ++boxes;
    last = text;
  }
  void error(QWidget*, const QString&, const QString& text) override {
    ++boxes;
    last = text;
  }
};

const char* const kPages[] = {"Gain", "Comp",  "Limit", "Delay", "Matrix", "InA",  "InB",
                              "Out1", "Out2", "Out3",  "Out4",  "Out5",   "Out6"};

struct Session : wintest::WindowSet {
  CountingNotifier boxes;
  wintest::FakeDialogs dialogs;
  bool ok = false;
  long actions = 0;
  long turn = 0;  // the round under way: its values differ from the last round's
  bool verbose = std::getenv("DSP_BENCH_VERBOSE") != nullptr;

  Session() : WindowSet(std::make_shared<wintest::NoHid>()) {
    platform::setNotifier(&boxes);
    platform::setFileDialogs(&dialogs);
    if (!serve()) return;
    useTcp();
    shortTimings(600000).keepAliveIdleMs = 600000;
    open();
    if (!qtpump::pumpUntil([this] { return ready(); }, 20000)) return;
    m().activateWindow();
    ok = QTest::qWaitForWindowActive(&m());
  }
  ~Session() {
    close();
    platform::setNotifier(nullptr);
    platform::setFileDialogs(nullptr);
  }

  void note(const QString& what, const QObject* o) {
    if (verbose) std::fprintf(stderr, "  %s %s\n", qPrintable(what), qPrintable(o->objectName()));
  }
  // Everything sent answered before the next action, as a user waits for
  // the window; a round never outruns the link.
  void act() {
    ++actions;
    settle();
  }

  void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    act();
  }
  // A number 1..n that changes from round to round (and from control to
  // control within one).
  int pick(int n) {
    seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((seed_ >> 33) % static_cast<unsigned>(n)) + 1;
  }
  // A value other than the edit's own, new in each round: its number scaled
  // or moved by a round's amount, or a small number.
  QString otherValue(const QString& text) {
    bool isNumber = false;
    const double v = text.toDouble(&isNumber);
    if (!isNumber) return QString::number(pick(20));
    return QString::number(v > 0 ? v * (0.5 + pick(97) / 97.0) : v - pick(97) / 10.0, 'f', 1);
  }

  void slider(QSlider* s) {
    note("slider", s);
    const bool up = s->value() < s->maximum();
    const int n = pick(5);
    s->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < n; ++i) QTest::keyClick(s, up ? Qt::Key_Up : Qt::Key_Down);
    act();
    for (int i = 0; i < n; ++i) QTest::keyClick(s, up ? Qt::Key_Down : Qt::Key_Up);
    act();
  }
  void edit(QLineEdit* e) {
    note("edit", e);
    const QString before = e->text();
    typeInto(e, otherValue(before));
    typeInto(e, before);
  }
  void combo(QComboBox* c) {
    if (c->count() < 2) return;
    note("combo", c);
    const bool down = c->currentIndex() < c->count() - 1;
    c->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(c, down ? Qt::Key_Down : Qt::Key_Up);
    act();
    QTest::keyClick(c, down ? Qt::Key_Up : Qt::Key_Down);
    act();
  }
  void updown(platform::UpDown* u) {
    note("updown", u);
    const bool up = u->position() < u->maximum();
    const QPoint upper(u->width() / 2, u->height() / 4), lower(u->width() / 2, u->height() * 3 / 4);
    QTest::mouseClick(u, Qt::LeftButton, {}, up ? upper : lower);
    act();
    QTest::mouseClick(u, Qt::LeftButton, {}, up ? lower : upper);
    act();
  }
  void toggle(QAbstractButton* b) {
    note("toggle", b);
    QTest::mouseClick(b, Qt::LeftButton);
    act();
    QTest::mouseClick(b, Qt::LeftButton);
    act();
  }
  void click(QAbstractButton* b) {
    note("click", b);
    QTest::mouseClick(b, Qt::LeftButton);
    act();
  }

  // Three of a band table's rows in use: each value typed on and back, the
  // type picked on and back, the bypass clicked twice.
  void table(TMyPEQTable* t) {
    const int inUse = t->GetChannelNumber();
    for (int i = 0; i < std::min(inUse, 3); ++i) {
      const int r = pick(inUse) - 1;
      for (QLineEdit* e : {static_cast<QLineEdit*>(t->FreqEdit(r)), static_cast<QLineEdit*>(t->QEdit(r)),
                           static_cast<QLineEdit*>(t->GainEdit(r))})
        if (e && e->isVisible() && e->isEnabled()) edit(e);
      if (QComboBox* c = t->TypeCombo(r); c && c->isVisible() && c->isEnabled()) combo(c);
      if (QPushButton* b = t->BypassButton(r); b && b->isVisible() && b->isEnabled()) toggle(b);
    }
  }

  // Band 1 of a channel's plot dragged over a dozen places and back to its
  // point.
  void drag(LMyFFTDrawHpLp6dB* plot, int channel) {
    if (!m().FPlots[channel]) return;
    note("drag", plot);
    const QPoint origin(plot->PlotPage().Destination.Left, plot->PlotPage().Destination.Top);
    const auto& s = m().FPlots[channel]->Section(0);
    const QPoint at = origin + QPoint(static_cast<int>(plot->ScreenX(LogFreqGrid::XOf(s.FreqHz))),
                                      static_cast<int>(plot->ScreenY(s.GainDb)));
    QTest::mousePress(plot, Qt::LeftButton, {}, at);
    // A dozen places, new in each round, then back to the start; the
    // band's read-out follows.
    for (int i = 0; i < 12; ++i) {
      move(plot, at + QPoint(pick(160) - 40, pick(80) - 40), Qt::LeftButton);
      act();
    }
    move(plot, at, Qt::LeftButton);
    act();
    QTest::mouseRelease(plot, Qt::LeftButton, {}, at);
    act();
  }

  static void move(QWidget* w, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  static bool shown(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

  // The controls of a page's two groups, by kind.
  void page(const QString& key) {
    if (verbose) std::fprintf(stderr, "page %s\n", qPrintable(key));
    if (auto* b = m().Find<QAbstractButton>("rzbMenu" + key)) click(b);
    for (const char* part : {"rzgFft", "rzgParam"}) {
      QWidget* group = m().Find<QWidget>(part + key);
      if (!group || !group->isVisible()) continue;
      for (QWidget* w : group->findChildren<QWidget*>()) {
        if (!shown(w)) continue;
        const QString n = w->objectName();
        if (auto* s = qobject_cast<QSlider*>(w)) {
          slider(s);
        } else if (auto* t = qobject_cast<TMyPEQTable*>(w)) {
          table(t);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !n.isEmpty()) {
          combo(c);
        } else if (auto* e = qobject_cast<QLineEdit*>(w); e && !n.isEmpty() && !e->isReadOnly()) {
          edit(e);
        } else if (auto* u = qobject_cast<platform::UpDown*>(w)) {
          updown(u);
        } else if (auto* l = qobject_cast<platform::LedButton*>(w)) {
          if (l->kind() == platform::LedButton::Toggle || n.startsWith("vrbEqBypass")) toggle(l);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
          if (!r->isChecked()) {
            QAbstractButton* was = nullptr;
            for (QRadioButton* o : group->findChildren<QRadioButton*>())
              if (o->isChecked() && o->group() == r->group()) was = o;
            click(r);
            if (was) click(was);
          }
        } else if (auto* b = qobject_cast<platform::BmpButton*>(w)) {
          if (n.startsWith("rzbMute") || n.startsWith("rzbPhase") || n.contains("Bypass")) toggle(b);
          else if (n.startsWith("rzbEq") && !n.startsWith("rzbEq1I") && !n.startsWith("rzbEq1O")) {
            click(b);
            if (auto* first = m().Find<QAbstractButton>("rzbEq1" + key)) click(first);
          }
        } else if (auto* p = qobject_cast<LMyFFTDrawHpLp6dB*>(w)) {
          for (int ch = 0; ch < 8; ++ch)
            if (key == platform::channelSuffix(ch)) drag(p, ch);
        }
      }
    }
  }

  void round() {
    seed_ = static_cast<std::uint64_t>(++turn) * 0x9E3779B97F4A7C15ULL;
    for (const char* key : kPages) page(QString::fromLatin1(key));
    settle();
    QCoreApplication::processEvents();
  }

 private:
  std::uint64_t seed_ = 1;
};

Session& session() {
  static Session* s = new Session;  // lives to the end of the program
  return *s;
}

void BM_EditRound(benchmark::State& state) {
  Session& s = session();
  if (!s.ok) {
    state.SkipWithError("no session");
    return;
  }
  static double firstHeap = -1, firstRss = 0;
  if (firstHeap < 0) {
    // For a heap profile of the session before and after its first round:
    // DSP_BENCH_EXIT_AFTER=0 or 1 ends the process there, its memory as it is.
    const char* exitAfter = std::getenv("DSP_BENCH_EXIT_AFTER");
    if (exitAfter && std::atoi(exitAfter) == 0) std::exit(0);
    const double before = HeapBytes(), rssBefore = ResidentBytes();
    s.round();
    if (exitAfter && std::atoi(exitAfter) == 1) std::exit(0);
    s.clear();
    malloc_trim(0);
    firstHeap = HeapBytes() - before;
    firstRss = ResidentBytes() - rssBefore;
  }
  malloc_trim(0);
  const double heap0 = HeapBytes(), rss0 = ResidentBytes();
  long actions = 0, frames = 0;
  const int boxes = s.boxes.boxes;
  for (auto _ : state) {
    const long before = s.actions;
    s.round();
    actions += s.actions - before;
    frames += static_cast<long>(s.frames().size());
    s.clear();
    if (s.verbose) {
      state.PauseTiming();
      malloc_trim(0);
      std::fprintf(stderr, "round %ld heap %.0f rss %.0f\n", s.turn, HeapBytes(), ResidentBytes());
      state.ResumeTiming();
    }
  }
  malloc_trim(0);
  const double rounds = static_cast<double>(state.iterations());
  state.counters["heap_B/round"] = (HeapBytes() - heap0) / rounds;
  state.counters["rss_kB/round"] = (ResidentBytes() - rss0) / 1024.0 / rounds;
  state.counters["first_heap_kB"] = firstHeap / 1024.0;
  state.counters["first_rss_kB"] = firstRss / 1024.0;
  state.counters["heap_MB"] = HeapBytes() / 1048576.0;
  state.counters["rss_MB"] = ResidentBytes() / 1048576.0;
  state.counters["actions"] = static_cast<double>(actions) / rounds;
  state.counters["frames"] = static_cast<double>(frames) / rounds;
  state.counters["boxes"] = static_cast<double>(s.boxes.boxes - boxes);
  if (s.boxes.boxes > boxes) std::fprintf(stderr, "last box: %s\n", qPrintable(s.boxes.last));
}
// Rounds per run: 20, or DSP_BENCH_ROUNDS.
long RoundsPerRun() {
  const char* n = std::getenv("DSP_BENCH_ROUNDS");
  return n && std::atol(n) > 0 ? std::atol(n) : 20;
}
BENCHMARK(BM_EditRound)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(RoundsPerRun())->Repetitions(3);

}  // namespace
