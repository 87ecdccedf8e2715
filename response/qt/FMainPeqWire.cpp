// Connects the response editing handlers to the main window's controls and
// timers and to the EQ reset dialog; the window set calls it once every
// dialog exists.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

#include "mainwindow/FPeqRst.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"
#include "response/PeqRules.h"
#include "response/Plot.h"
#include "response/qt/PeqControls.h"

using namespace pequi;
namespace peqwire {}
using namespace peqwire;

namespace peqwire {

// The Windows key code of a key press, as the stepping keys and Enter are
// told apart; 0 for any other key.
int VirtualKey(const QKeyEvent& e) {
  // The keypad flag is what separates the pad's plus and minus from the main row's. An unshifted
  // equals key reports as the main row's plus, so the key steps the same way with or without
  // Shift.
  const bool pad = e.modifiers() & Qt::KeypadModifier;
  switch (e.key()) {
    case Qt::Key_Return:
    // Both the main Return key and the keypad Enter map to one code, so either one commits a typed
    // Q or gain.
    case Qt::Key_Enter: return peq::kVkReturn;
    case Qt::Key_Shift: return peq::kVkShift;
    case Qt::Key_End: return peq::kVkEnd;
    case Qt::Key_Left: return peq::kVkLeft;
    case Qt::Key_Up: return peq::kVkUp;
    case Qt::Key_Right: return peq::kVkRight;
    case Qt::Key_Down: return peq::kVkDown;
    case Qt::Key_Plus: return pad ? peq::kVkAdd : peq::kVkOemPlus;
    case Qt::Key_Equal: return peq::kVkOemPlus;
    case Qt::Key_Minus: return pad ? peq::kVkSubtract : peq::kVkOemMinus;
    default: return 0;
  }
}

// The events the plain Qt controls do not turn into handler calls: the mouse
// on the ten plots (with the buttons held, for a move), a lost pointer grab,
// Enter and leaving the typed Q and gain edits, the parameter edit's keys,
// and the window losing the activation (which ends a drag).
class PeqEvents : public QObject {
 public:
  // Qt parents the filter to the window and deletes it with the window. alive_ shares ownership of
  // the window's flag, so it can still be read for events that arrive while the window is being
  // torn down.
  PeqEvents(TfmMain* m) : QObject(m), m_(m), alive_(m->FPeqAlive.flag) {}

  enum class Role { Plot, QEdit, GainEdit, ParamEdit, Window };
  // The role is kept as a dynamic property on the watched object, so one filter serves every
  // control. A null control is skipped. Watching the same object again overwrites its role, so the
  // last role wins.
  void watch(QObject* o, Role role) {
    if (!o) return;
    o->setProperty("peqRole", static_cast<int>(role));
    o->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // This first switch lets most events pass without a property lookup or a guarded call.
    switch (e->type()) {  // the events any role handles; the rest pass at once
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
      case QEvent::UngrabMouse:
      case QEvent::Hide:
      case QEvent::WindowDeactivate:
      case QEvent::KeyPress:
      case QEvent::FocusOut: break;
      default: return false;
    }
    // Once the flag is false, no handler is called and every event passes on.
    if (!*alive_) return false;
    const auto role = static_cast<Role>(o->property("peqRole").toInt());
    bool consumed = false;
    // consumed stays false unless handle itself returns true.
    platform::guarded([&] { consumed = handle(o, e, role); });
    return consumed;
  }

 private:
  // Only a parameter-edit key can be consumed. Every other event also goes on to the widget's own
  // handling.
  bool handle(QObject* o, QEvent* e, Role role) {
    switch (role) {
      case Role::Plot: return plot(o, e);
      case Role::Window:
        // A release can land in another window. Ending the drag when activation is lost keeps a
        // band from staying grabbed.
        if (e->type() == QEvent::WindowDeactivate) m_->EndPlotDrag();
        return false;
      case Role::QEdit:
      case Role::GainEdit: {
        const bool q = role == Role::QEdit;
        // The key is forwarded even when VirtualKey gives 0. The event still reaches the edit, so
        // typing goes on as usual.
        if (e->type() == QEvent::KeyPress) {
          const int vk = VirtualKey(*static_cast<QKeyEvent*>(e));
          if (q)
            m_->cvdEqBwInAKeyDown(o, vk);
          else
            m_->cvdEqGainInAKeyDown(o, vk);
        } else if (e->type() == QEvent::FocusOut) {
          const auto reason = static_cast<QFocusEvent*>(e)->reason();
          // Focus lost to another window or to a popup does not count as leaving the edit. The
          // entry stays as typed until focus leaves it within the window.
          if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
          if (q)
            m_->cvdEqBwInAExit(o);
          else
            m_->cvdEqGainInAExit(o);
        }
        return false;
      }
      case Role::ParamEdit:
        if (e->type() == QEvent::KeyPress) {
          const int vk = VirtualKey(*static_cast<QKeyEvent*>(e));
          m_->cvdEqParamInAKeyDown(o, vk);
          // The edit shows nothing; its scroll box must not see the keys.
          return peq::StepForKey(vk).slider != peq::Slider::None;
        }
        return false;
    }
    return false;
  }

  // Plot events go to the handlers in widget coordinates and are never consumed, so the control's
  // own mouse handling still runs.
  bool plot(QObject* o, QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        m_->fftDrawInAMouseDown(o, me->button(), p.x(), p.y());
        return false;
      }
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        // A move passes every button still held, not just the one that changed. This lets the move
        // handler notice that the left button was released elsewhere.
        m_->fftDrawInAMouseMove(o, me->buttons(), p.x(), p.y());
        return false;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        m_->fftDrawInAMouseUp(o, me->button(), p.x(), p.y());
        return false;
      }
      // After a lost grab or a hidden plot no release will follow, so the drag ends here.
      case QEvent::UngrabMouse:
      case QEvent::Hide:
        m_->EndPlotDrag();
        return false;
      default: return false;
    }
  }

  TfmMain* m_;
  std::shared_ptr<bool> alive_;
};

}  // namespace peqwire

void TfmMain::WireResponseEditing() {
  // The control table is created before any handler is connected to a control or timer.
  FPeqControls = new PeqControlTable(this);
  auto* events = new PeqEvents(this);
  // The window itself is watched only for deactivation, which ends a plot drag.
  events->watch(this, PeqEvents::Role::Window);
  if (auto* t = EqCurveTimer(this))
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmEqCurveTimer(); }));
  if (auto* t = MouseEqCurveTimer(this))
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmMouseEqCurveTimer(); }));
  // The two Gain plots are found by name. The channel plots are watched in the loop below.
  for (const char* name : {"fftDrawGainIn", "fftDrawGainOut"})
    events->watch(Find<QObject>(name), PeqEvents::Role::Plot);
  // The points a plot never uses are hidden: they are neither drawn nor
  // grabbed (the Gain plots use none).
  for (int i = 0; i < 10; ++i) {
    // A plot slot that is empty, or whose control is of another type, is skipped.
    auto* control = FPlots[i] ? dynamic_cast<LMyFFTDrawHpLp6dB*>(FPlots[i]->Control()) : nullptr;
    if (!control) continue;
    for (int b = 0; b < LMyFFTDrawHpLp6dB::BlockCount; ++b) {
      // Plots 8 and 9 use no blocks. On plot 0 or 1 only blocks below BandCount(i) are used. From
      // plot 2 on, the low and high cut sections are used as well. For example, on plot 1 the low
      // cut block is hidden unless its index falls below BandCount(1).
      const bool used = i < 8 && (b < BandCount(i) || (i >= 2 && (b == kSectionLowCut || b == kSectionHighCut)));
      if (!used) control->DrawBlock(0.0, 0.0, 0, b, true, 0);
    }
  }

  for (int c = 0; c < 8; ++c) {
    const QString s = Sfx(c);
    if (LMyFFTDrawHpLp6dB* plot = PlotControl(this, c)) {
      // Moves without a button come too: the cursor shows the points.
      plot->setMouseTracking(true);
      events->watch(plot, PeqEvents::Role::Plot);
    }
    if (TMyPEQType8* table = Table(this, c)) {
      table->OnChange = [this](QObject* sender) { platform::guarded([&] { peqPeqInAChange(sender); }); };
      table->OnEditMouseDown = [this](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        platform::guarded([&] { peqPeqInAEditMouseDown(sender); });
      };
      // The wheel callback is not wrapped in guarded, and handled is passed by reference so the
      // handler can mark the wheel as taken.
      table->OnPeqTypeMouseWheel = [this](QObject* sender, Qt::KeyboardModifiers, int, QPoint, bool& handled) {
        peqPeqInAPeqTypeMouseWheel(sender, handled);
      };
    }
    for (int b = 0; b < BandCount(c); ++b)
      if (auto* button = BandButton(this, c, b))
        connect(button, &QAbstractButton::clicked, this,
                platform::guard([this, button] { rzbEq1InAClick(button); }));
    // Each name is looked up through Sibling for this channel, and a missing slider is skipped.
    const struct {
      const char* name;
      void (TfmMain::*handler)(QObject*);
    } sliders[] = {{"isEqFreq", &TfmMain::isEqFreqInAChange},
                   {"isEqBw", &TfmMain::isEqBwInAChange},
                   {"isEqGain", &TfmMain::isEqGainInAChange}};
    for (const auto& sl : sliders)
      if (auto* slider = Sibling<QSlider>(this, sl.name, c))
        connect(slider, &QSlider::valueChanged, this,
                platform::guard([this, slider, h = sl.handler] { (this->*h)(slider); }));
    events->watch(QEdit(this, c), PeqEvents::Role::QEdit);
    events->watch(GainEdit(this, c), PeqEvents::Role::GainEdit);
    events->watch(ParamEdit(this, c), PeqEvents::Role::ParamEdit);

    const struct {
      const char* name;
      void (TfmMain::*handler)(QObject*);
    } buttons[] = {{"rbShowEqFir", &TfmMain::rbShowEqFirInAClick},  {"rbShowFir", &TfmMain::rbShowEqFirInAClick},
                   {"rbShowEq", &TfmMain::rbShowEqFirInAClick},     {"rbShowGain", &TfmMain::rbShowGainInAClick},
                   {"rbShowPhase", &TfmMain::rbShowPhaseInAClick},  {"vrbEqReset", &TfmMain::vrbEqResetInAClick},
                   {"vrbEqBypass", &TfmMain::vrbEqBypassInAClick},  {"vrbEqShowAll", &TfmMain::vrbEqShowAllInAClick}};
    for (const auto& bt : buttons)
      if (auto* button = Sibling<QAbstractButton>(this, bt.name, c))
        connect(button, &QAbstractButton::clicked, this,
                platform::guard([this, button, h = bt.handler] { (this->*h)(button); }));
    // The inputs link only with each other, and the outputs with the other outputs. For c = 3,
    // other runs over 2, 4, 5, 6 and 7. Each button name joins the other channel's mark with this
    // channel's suffix.
    for (int other = c < 2 ? 0 : 2; other < (c < 2 ? 2 : 8); ++other) {
      if (other == c) continue;
      if (auto* button = Find<QAbstractButton>("vrbShow" + platform::channelMark(other) + s))
        connect(button, &QAbstractButton::clicked, this,
                platform::guard([this, button] { vrbShowBInAClick(button); }));
    }
  }
  // Each channel also has one Gain show button, named with "Gain" where the channel suffix would
  // stand.
  for (int c = 0; c < 8; ++c)
    if (auto* button = Find<QAbstractButton>("vrbShow" + platform::channelMark(c) + "Gain"))
      connect(button, &QAbstractButton::clicked, this,
              platform::guard([this, button] { vrbShowAGainClick(button); }));

  // The reset dialog may not exist. When it does, it gets the window's text lookup and channel
  // reset as callbacks.
  if (AppForms* f = appForms(); f && f->fmPeqRst) {
    f->fmPeqRst->SetLangText([this](const QString& key) { return LangText(key); });
    f->fmPeqRst->SetResetChannel([this](int channel) { ResetChannelEq(channel); });
  }
}
