// Connects the cut, typed-frequency, output-mode, FIR designer and FIR file
// controls of the main window to their handlers.
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"
#include "platform/Widgets.h"
#include "response/qt/CutsFirCommon.h"

namespace cutsfir {

// Enter and leaving the edit run the typed-frequency rule (other keys reach
// the edit as usual); a wheel turn over the slope and designer combos that
// swallow it changes nothing.
class WiringEvents : public QObject {
 public:
  // The filter is parented to the window, so it is deleted with it. One instance serves every
  // marked edit and combo.
  explicit WiringEvents(TfmMain* w) : QObject(w), w_(w) {}

  // Wheel events on combos marked SwallowWheel are the only ones consumed. Focus and key events
  // always go on to the edit, after the entry rule has run.
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Wheel:
        // Returning true consumes the turn, so the combo's selection stays. Unmarked objects, such
        // as the typed edits, get the wheel as usual.
        return o->property("SwallowWheel").toBool();
      case QEvent::FocusOut:
        // Leaving a marked edit applies its text just as Enter does, so a value typed and then
        // left is still read.
        if (o->property("TypedFrequency").toBool()) platform::guarded([&] { w_->TypedFrequencyEntry(o); });
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Both the main Return key and the keypad Enter apply the text.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && o->property("TypedFrequency").toBool())
          platform::guarded([&] { w_->TypedFrequencyEntry(o); });
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  TfmMain* w_;
};

}  // namespace cutsfir

void TfmMain::WireCutsAndFir() {
  using platform::guard;
  auto* events = new cutsfir::WiringEvents(this);
  // Marks an edit with the TypedFrequency property the filter checks. A name Find does not return
  // is skipped.
  const auto typed = [&](const QString& name) {
    if (auto* e = Find<QLineEdit>(name)) {
      e->setProperty("TypedFrequency", true);
      e->installEventFilter(events);
    }
  };
  const auto swallowWheel = [&](const QString& name) {
    if (auto* c = Find<QComboBox>(name)) {
      c->setProperty("SwallowWheel", true);
      c->installEventFilter(events);
    }
  };
  // Channels 0 and 1 are the inputs and 2 to 7 the outputs. Each channel gets a typed PEQ
  // frequency edit and a low-cut slope combo that swallows the wheel. The inputs then get only
  // their FIR file and FIR bypass buttons.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    typed("cvdEqFreq" + s);
    swallowWheel("rzcLowCutSlop" + s);
    if (ch < 2) {
      if (auto* b = Find<QToolButton>("sbOpenFirFile" + s))
        connect(b, &QToolButton::clicked, this, guard([this, b] { sbOpenFirFileInAClick(b); }));
      if (auto* b = Find<platform::BmpButton>("rzbFirBypass" + s))
        connect(b, &QAbstractButton::clicked, this, guard([this, b] { rzbFirBypassInAClick(b); }));
      continue;
    }
    // The inputs keep no cut filter: their (never shown) cut controls are
    // left unconnected.
    for (const char* cut : {"LowCut", "HighCut"}) {
      // low is true for "LowCut". It chooses the low- or high-cut handler in each connection
      // below.
      const bool low = cut[0] == 'L';
      const QString k = QString::fromLatin1(cut);
      typed("cvd" + k + "Freq" + s);
      if (auto* sl = Find<QSlider>("is" + k + "Freq" + s))
        connect(sl, &QSlider::valueChanged, this, guard([this, sl, low] {
                  low ? isLowCutFreqInAChange(sl) : isHighCutFreqInAChange(sl);
                }));
      if (auto* c = Find<QComboBox>("rzc" + k + "Slop" + s))
        connect(c, &QComboBox::activated, this, guard([this, c, low] {
                  low ? rzcLowCutSlopInAChange(c) : rzcHighCutSlopInAChange(c);
                }));
      if (auto* b = Find<platform::BmpButton>("rzb" + k + "Bypass" + s))
        connect(b, &QAbstractButton::clicked, this, guard([this, b, low] {
                  low ? rzbLowCutBypassInAClick(b) : rzbHighCutBypassInAClick(b);
                }));
      // The signal's new value is passed on. Its other two arguments are not used here.
      if (auto* ud = Find<platform::UpDown>("ud" + k + "Bw" + s))
        connect(ud, &platform::UpDown::changing, this, [this, ud, low](int value, int, bool*) {
          platform::guarded([&] { low ? udLowCutBwOut1ChangingEx(ud, value) : udHighCutBwOut1ChangingEx(ud, value); });
        });
    }
    // Channel 2's high-cut slope combo is left out, so it still takes wheel turns.
    if (ch >= 3) swallowWheel("rzcHighCutSlop" + s);
    typed("cvdFirLowCut" + s);
    typed("cvdFirHighCut" + s);
    if (auto* c = Find<QComboBox>("rzcMode" + s))
      connect(c, &QComboBox::activated, this, guard([this, c] { rzcModeOut1Change(c); }));
    if (auto* b = Find<platform::BmpButton>("rzbFirBypass" + s))
      connect(b, &QAbstractButton::clicked, this, guard([this, b] { rzbFirBypassOut1Click(b); }));
    if (auto* sl = Find<QSlider>("isFirLowCut" + s))
      connect(sl, &QSlider::valueChanged, this, guard([this, sl] { isFirLowCutOut1Change(sl); }));
    if (auto* sl = Find<QSlider>("isFirHighCut" + s))
      connect(sl, &QSlider::valueChanged, this, guard([this, sl] { isFirHighCutOut1Change(sl); }));
    if (auto* c = Find<QComboBox>("rzcFirType" + s))
      connect(c, &QComboBox::activated, this, guard([this, c] { rzcFirTypeOut1Change(c); }));
    if (auto* c = Find<QComboBox>("rzcFirWin" + s))
      connect(c, &QComboBox::activated, this, guard([this, c] { rzcFirWinOut1Change(c); }));
    if (auto* c = Find<QComboBox>("rzcFirTaps" + s))
      connect(c, &QComboBox::activated, this, guard([this, c] { rzcFirTapsOut1Change(c); }));
    if (auto* b = Find<QAbstractButton>("bnFirOK" + s))
      connect(b, &QAbstractButton::clicked, this, guard([this, b] { bnFirOKOut1Click(b); }));
    // Channel 2's open button has its own name, while the others follow the channel suffix. All of
    // them call the same handler.
    if (auto* b = Find<QToolButton>(ch == 2 ? QStringLiteral("sbOpenFileOut1") : "sbOpenFirFile" + s))
      connect(b, &QToolButton::clicked, this, guard([this, b] { sbOpenFileOut1Click(b); }));
  }
  // Out1's designer combos swallow the wheel; those of Out2..Out6 do not.
  for (const char* name : {"rzcFirTapsOut1", "rzcFirTypeOut1", "rzcFirWinOut1"}) swallowWheel(name);
  // The timer is single-shot, and armCutTimer starts it only when idle. So a run of slider moves
  // is drawn once, from the latest FCutPendingEdit.
  if (auto* t = Find<QTimer>("tmHpLpCurve")) {
    t->setSingleShot(true);
    connect(t, &QTimer::timeout, this, guard([this] { tmHpLpCurveTimer(); }));
  }
  // On timeout tmCompEqCurve only stops itself; nothing is drawn from it here.
  if (auto* t = Find<QTimer>("tmCompEqCurve")) connect(t, &QTimer::timeout, t, &QTimer::stop);
}
