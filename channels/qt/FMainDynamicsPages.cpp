// The compressor, limiter and gate pages' handlers: a change is stored for
// the output's link group and sent (the gate's stays on the page), the other
// members' controls follow, and the page's graph shows the channel changed
// or pressed last.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include "channels/DynamicsRules.h"
#include "channels/qt/ControlEvents.h"
#include "channels/qt/DynamicsControls.h"
#include "device/Constants.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

namespace dynhandlers {

using dynpage::fieldWord;
using dynpage::isInput;
using dynpage::isOutput;
using dynpage::pageWord;

// The compressor's or limiter's graph is drawn for ch once the event loop is
// idle: every change until then shares that drawing, made from the controls
// as they are by then (an up-down takes its position after its handler).
void requestRedraw(TfmMain& w, bool limiter, int ch) {
  // A running timer is left alone: QTimer::start on an active timer restarts it, which would push
  // the drawing back with each new change.
  if (auto* t = w.Find<QTimer>(limiter ? "tmLimitDisp" : "tmCompDisp"))
    if (!t->isActive()) t->start();
  // The last call before the timer fires decides the channel: changes on outputs 3 then 5 leave
  // both fields at 5.
  if (limiter) {
    w.FLimitDispChannel = ch;
    w.FLimitChannel = ch;
  } else {
    w.FCompDispChannel = ch;
    w.FCompChannel = ch;
  }
}

// ch's own value is stored first, then the rest of its link group is brought in line. For the
// compressor and limiter, the sync ends in syncDynamics below.
void setParam(TfmMain& w, bool limiter, int ch, int field, int position) {
  limiter ? w.SetLimitParam(ch, field, position) : w.SetCompParam(ch, field, position);
  limiter ? w.SyncLinkedLimit(ch, field, position) : w.SyncLinkedComp(ch, field, position);
}

// The text a compressor or limiter field shows for a position.
std::string dynamicsText(int field, int value) {
  // Field numbers 0 to 4 are threshold, attack, release, ratio and knee. sliderChange,
  // updownChanging and syncDynamics all use this numbering. Any other number gets knee text. The
  // ratio uses kRatioLimit here, not an up-down's maximum.
  switch (field) {
    case 0: return dynamics::ThresholdText(value);
    case 1: return dynamics::AttackText(value);
    case 2: return dynamics::ReleaseText(value);
    case 3: return dynamics::RatioText(value, kRatioLimit);
    default: return dynamics::KneeText(value);
  }
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Threshold, attack or release slider of either page. The compressor's
// sliders leave their texts to the link sync; the limiter's attack and
// release write their own first.
void sliderChange(TfmMain& w, QObject* sender, bool limiter, int field) {
  // Moves made under an UpdatingScope, as in the link syncs below, return here, so the followers
  // store and send nothing a second time.
  if (w.FUpdating) return;
  auto* slider = qobject_cast<QSlider*>(sender);
  if (!slider) return;
  // A slider's Tag is its output channel, 2 to 7.
  const int ch = platform::tagOf(slider);
  const int p = slider->value();
  if (limiter && field != 0) {
    w.FLimitChannel = ch;
    auto* edit = w.Find<QLineEdit>("cvdLimit" + fieldWord(field, false) + platform::channelSuffix(ch));
    // A missing edit ends the handler before anything is redrawn, stored or sent.
    if (!edit) return;
    edit->setText(qs(dynamicsText(field, p)));
  }
  // Only the redraw request comes before the store; the drawing itself waits for the timer.
  requestRedraw(w, limiter, ch);
  setParam(w, limiter, ch, field, p);
}

// Ratio (field 3) or knee (4) up-down of either page, before it takes
// newValue.
void updownChanging(TfmMain& w, QObject* sender, bool limiter, int field, int newValue) {
  if (w.FUpdating) return;
  auto* ud = qobject_cast<platform::UpDown*>(sender);
  if (!ud) return;
  const int ch = platform::tagOf(ud);
  // An arrow pressed at either end offers a value outside the range. Then nothing is shown, stored
  // or sent.
  if (newValue < ud->minimum() || newValue > ud->maximum()) return;
  auto* edit = w.Find<QLineEdit>("cvd" + pageWord(limiter) + fieldWord(field, false) +
                                 platform::channelSuffix(ch));
  if (!edit) return;
  // The handler runs before the up-down takes newValue, so the text and the store use newValue,
  // not ud->position(). The ratio text here uses this up-down's maximum.
  edit->setText(qs(field == 3 ? dynamics::RatioText(newValue, ud->maximum())
                              : dynamics::KneeText(newValue)));
  requestRedraw(w, limiter, ch);
  setParam(w, limiter, ch, field, newValue);
}

// Brings one field of the compressor or limiter controls of every output of
// ch's link group in line. The ratio and knee come from ch's own up-down,
// whose handler writes ch's text: the sync leaves ch alone for them.
void syncDynamics(TfmMain& w, bool limiter, int ch, int field, int value) {
  // Only outputs and fields 0 to 4 are synced. Without a model, nothing follows.
  if (!isOutput(ch) || field < 0 || field > 4 || !w.FModel) return;
  // For the scope's life, the handlers above return early for the moves made in the loop.
  TfmMain::UpdatingScope updating(w, 1);
  const QString text = qs(dynamicsText(field, value));
  const QString k = pageWord(limiter), f = fieldWord(field, false);
  // Bit m-2 of the mask stands for output m. For example, mask 0b101 selects outputs 2 and 4.
  const std::uint16_t group = w.FModel->LinkedChannels(ch);
  for (int m = 2; m < 8; ++m) {
    // For threshold, attack and release, ch itself is included, so its own text is written here.
    // That is how a compressor slider's text gets updated.
    if (!(group & (1u << (m - 2))) || (field >= 3 && m == ch)) continue;
    const QString s = platform::channelSuffix(m);
    auto* edit = w.Find<QLineEdit>("cvd" + k + f + s);
    if (field < 3) {
      auto* slider = w.Find<QSlider>("is" + k + f + s);
      // A missing slider or edit ends the whole sync, leaving later members as they were.
      if (!slider || !edit) return;
      slider->setValue(value);
    } else {
      auto* ud = w.Find<platform::UpDown>("ud" + k + f + s);
      if (!ud || !edit) return;
      ud->setPosition(value);
    }
    edit->setText(text);
  }
}

// A gate slider: its text, the input's curve at once (a slider's handler
// runs once it holds its position), nothing stored or sent.
void gateChange(TfmMain& w, QObject* sender, int field) {
  if (w.FUpdating) return;
  auto* slider = qobject_cast<QSlider*>(sender);
  if (!slider) return;
  const int ch = platform::tagOf(slider);
  const int p = slider->value();
  const QString s = platform::channelSuffix(ch);
  // FGateChannel is set before any early return below.
  w.FGateChannel = ch;
  auto* edit = w.Find<QLineEdit>("cvdGate" + fieldWord(field, true) + s);
  if (!edit) return;
  // Field 0 is the threshold, shown in threshold text. Fields 1 to 3 (attack, release, hold) are
  // times shown through MsText.
  edit->setText(qs(field == 0 ? dynamics::ThresholdText(p) : dynamics::MsText(p)));
  int threshold = p;
  // The curve depends only on the threshold, so a time slider reads its input's threshold slider.
  if (field != 0) {
    auto* t = w.Find<QSlider>("isGateThreshold" + s);
    if (!t) return;
    threshold = t->value();
  }
  // A missing threshold slider or plot ends the handler before the label and the store.
  auto* ip = w.Find<platform::XYPlot>("ipGate");
  if (!ip) return;
  const auto c = dynamics::GateCurve(threshold);
  dynpage::drawCurve(*ip, c.curve, c.mark);
  if (auto* name = w.Find<QLabel>("lbGateName"))
    name->setText(QStringLiteral("In ") + QChar('A' + ch) + "  " + w.LangText("SID_GATE"));
  w.SetGateParam(ch, field, p);
  w.SyncLinkedGate(ch, field, p);
}

}  // namespace dynhandlers

// ---- compressor ---------------------------------------------------------------

void TfmMain::isCompThresholdOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, false, 0); }
// The field numbers passed here match dynamicsText and syncDynamics.
void TfmMain::isCompAttackOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, false, 1); }
void TfmMain::isCompReleaseOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, false, 2); }

// allowChange is left untouched and direction is unused; updownChanging decides only what to show
// and store.
void TfmMain::udCompRatioOut1ChangingEx(QObject* sender, bool& /*allowChange*/, int newValue, int /*direction*/) {
  dynhandlers::updownChanging(*this, sender, false, 3, newValue);
}

void TfmMain::udCompKneeOut1ChangingEx(QObject* sender, bool& /*allowChange*/, int newValue, int /*direction*/) {
  dynhandlers::updownChanging(*this, sender, false, 4, newValue);
}

// A press shows the curve of the channel in the sender's Tag, without changing any value.
void TfmMain::isCompThresholdOut1MouseDown(QObject* sender) {
  if (qobject_cast<QSlider*>(sender)) ShowCompCurve(platform::tagOf(sender));
}

void TfmMain::cvdCompThresholdOut1MouseDown(QObject* sender) {
  if (qobject_cast<QLineEdit*>(sender)) ShowCompCurve(platform::tagOf(sender));
}

void TfmMain::lbCompOut1MouseDown(QObject* sender) {
  if (qobject_cast<QLabel*>(sender)) ShowCompCurve(platform::tagOf(sender));
}

// Reached from setParam after SetCompParam has stored ch's own value.
void TfmMain::SyncLinkedComp(int ch, int field, int value) { dynhandlers::syncDynamics(*this, false, ch, field, value); }

// ---- limiter ------------------------------------------------------------------

void TfmMain::isLimitThresholdOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, true, 0); }
void TfmMain::isLimitAttackOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, true, 1); }
void TfmMain::isLimitReleaseOut1Change(QObject* sender) { dynhandlers::sliderChange(*this, sender, true, 2); }

void TfmMain::udLimitRatioOut1ChangingEx(QObject* sender, bool& /*allowChange*/, int newValue, int /*direction*/) {
  dynhandlers::updownChanging(*this, sender, true, 3, newValue);
}

void TfmMain::udLimitKneeOut1ChangingEx(QObject* sender, bool& /*allowChange*/, int newValue, int /*direction*/) {
  dynhandlers::updownChanging(*this, sender, true, 4, newValue);
}

void TfmMain::isLimitThresholdOut1MouseDown(QObject* sender) {
  if (qobject_cast<QSlider*>(sender)) ShowLimitCurve(platform::tagOf(sender));
}

void TfmMain::cvdLimitThresholdOut1MouseDown(QObject* sender) {
  if (qobject_cast<QLineEdit*>(sender)) ShowLimitCurve(platform::tagOf(sender));
}

void TfmMain::lbLimitOut1MouseDown(QObject* sender) {
  if (qobject_cast<QLabel*>(sender)) ShowLimitCurve(platform::tagOf(sender));
}

// Reached from setParam after SetLimitParam.
void TfmMain::SyncLinkedLimit(int ch, int field, int value) { dynhandlers::syncDynamics(*this, true, ch, field, value); }

// ---- gate ---------------------------------------------------------------------

void TfmMain::isGateThresholdInAChange(QObject* sender) { dynhandlers::gateChange(*this, sender, 0); }
// Gate fields: 1 attack, 2 release, 3 hold, matching gateChange's MsText branch.
void TfmMain::isGateAttackInAChange(QObject* sender) { dynhandlers::gateChange(*this, sender, 1); }
void TfmMain::isGateReleaseInAChange(QObject* sender) { dynhandlers::gateChange(*this, sender, 2); }
void TfmMain::isGateHoldInAChange(QObject* sender) { dynhandlers::gateChange(*this, sender, 3); }

void TfmMain::cvdGateThresholdInAMouseDown(QObject* sender) {
  if (qobject_cast<QLineEdit*>(sender)) ShowGateCurve(platform::tagOf(sender));
}

void TfmMain::isGateThresholdInAMouseDown(QObject* sender) {
  if (qobject_cast<QSlider*>(sender)) ShowGateCurve(platform::tagOf(sender));
}

void TfmMain::lbGateInAMouseDown(QObject* sender) {
  if (qobject_cast<QLabel*>(sender)) ShowGateCurve(platform::tagOf(sender));
}

void TfmMain::SyncLinkedGate(int ch, int field, int value) {
  // Only inputs 0 and 1, with gate fields 0 to 3, are synced. Here bit m of the mask stands for
  // input m, unlike the outputs' bit m-2.
  if (!dynpage::isInput(ch) || field < 0 || field > 3 || !FModel) return;
  UpdatingScope updating(*this, 1);
  const QString text = dynhandlers::qs(field == 0 ? dynamics::ThresholdText(value) : dynamics::MsText(value));
  const QString f = dynpage::fieldWord(field, true);
  const std::uint16_t group = FModel->LinkedChannels(ch);
  // The input that changed is included, so its own slider and text are set again under the scope.
  for (int m = 0; m < 2; ++m) {
    if (!(group & (1u << m))) continue;
    const QString s = platform::channelSuffix(m);
    auto* slider = Find<QSlider>("isGate" + f + s);
    auto* edit = Find<QLineEdit>("cvdGate" + f + s);
    // A missing slider or edit stops the loop for the remaining input.
    if (!slider || !edit) return;
    slider->setValue(value);
    edit->setText(text);
  }
}

// ---- wiring -------------------------------------------------------------------

void TfmMain::WireDynamicsPages() {
  using Handler = void (TfmMain::*)(QObject*);
  using Changing = void (TfmMain::*)(QObject*, bool&, int, int);
  using Key = void (TfmMain::*)(QObject*, std::uint16_t&);
  // One ControlEvents object carries the mouse-down, exit and key events of all the edits, sliders
  // and labels wired here.
  auto* events = new ControlEvents(this);

  // A timer missing from the window is skipped; otherwise its timeout calls the given member
  // function.
  const auto timer = [this](const char* name, void (TfmMain::*fire)()) {
    if (auto* t = Find<QTimer>(name)) connect(t, &QTimer::timeout, this, [this, fire] { (this->*fire)(); });
  };
  timer("tmCompDisp", &TfmMain::tmCompDispTimer);
  timer("tmLimitDisp", &TfmMain::tmLimitDispTimer);

  // Each helper looks its control up by name and skips a missing one, so the rest are still wired.
  const auto slider = [&](const QString& name, Handler change, Handler mouseDown) {
    auto* s = Find<QSlider>(name);
    if (!s) return;
    // The signal's value is not passed on; the handler reads slider->value() itself.
    connect(s, &QSlider::valueChanged, this, [this, s, change] { (this->*change)(s); });
    events->onMouseDown(s, [this, s, mouseDown] { (this->*mouseDown)(s); });
  };
  const auto updown = [&](const QString& name, Changing changing) {
    auto* u = Find<platform::UpDown>(name);
    if (!u) return;
    // The signal's allow flag is handed on as a reference; the handlers shown leave it as it is.
    connect(u, &platform::UpDown::changing, this, [this, u, changing](int v, int dir, bool* allow) {
      (this->*changing)(u, *allow, v, dir);
    });
  };
  const auto edit = [&](const QString& name, Handler exit, Key keyDown, Handler mouseDown) {
    auto* e = Find<QLineEdit>(name);
    if (!e) return;
    events->onExit(e, [this, e, exit] { (this->*exit)(e); });
    events->onKeyDown(e, [this, e, keyDown](std::uint16_t& key) { (this->*keyDown)(e, key); });
    events->onMouseDown(e, [this, e, mouseDown] { (this->*mouseDown)(e); });
  };
  const auto label = [&](const QString& name, Handler mouseDown) {
    if (auto* l = Find<QLabel>(name)) events->onMouseDown(l, [this, l, mouseDown] { (this->*mouseDown)(l); });
  };

  // exits and keys are indexed by field number: threshold, attack, release, ratio, knee. The edit
  // names are built with fieldWord(f, false) for the same numbers.
  struct Page {
    QString k;
    Handler threshold, attack, release;
    Changing ratio, knee;
    Handler sliderDown, editDown, labelDown;
    Handler exits[5];
    Key keys[5];
  };
  const Page pages[] = {
      {"Comp", &TfmMain::isCompThresholdOut1Change, &TfmMain::isCompAttackOut1Change,
       &TfmMain::isCompReleaseOut1Change, &TfmMain::udCompRatioOut1ChangingEx,
       &TfmMain::udCompKneeOut1ChangingEx, &TfmMain::isCompThresholdOut1MouseDown,
       &TfmMain::cvdCompThresholdOut1MouseDown, &TfmMain::lbCompOut1MouseDown,
       {&TfmMain::cvdCompThresholdOut1Exit, &TfmMain::cvdCompAttackOut1Exit, &TfmMain::cvdCompReleaseOut1Exit,
        &TfmMain::cvdCompRatioOut1Exit, &TfmMain::cvdCompKneeOut1Exit},
       {&TfmMain::cvdCompThresholdOut1KeyDown, &TfmMain::cvdCompAttackOut1KeyDown,
        &TfmMain::cvdCompReleaseOut1KeyDown, &TfmMain::cvdCompRatioOut1KeyDown, &TfmMain::cvdCompKneeOut1KeyDown}},
      {"Limit", &TfmMain::isLimitThresholdOut1Change, &TfmMain::isLimitAttackOut1Change,
       &TfmMain::isLimitReleaseOut1Change, &TfmMain::udLimitRatioOut1ChangingEx,
       &TfmMain::udLimitKneeOut1ChangingEx, &TfmMain::isLimitThresholdOut1MouseDown,
       &TfmMain::cvdLimitThresholdOut1MouseDown, &TfmMain::lbLimitOut1MouseDown,
       {&TfmMain::cvdLimitThresholdOut1Exit, &TfmMain::cvdLimitAttackOut1Exit, &TfmMain::cvdLimitReleaseOut1Exit,
        &TfmMain::cvdLimitRatioOut1Exit, &TfmMain::cvdLimitKneeOut1Exit},
       {&TfmMain::cvdLimitThresholdOut1KeyDown, &TfmMain::cvdLimitAttackOut1KeyDown,
        &TfmMain::cvdLimitReleaseOut1KeyDown, &TfmMain::cvdLimitRatioOut1KeyDown,
        &TfmMain::cvdLimitKneeOut1KeyDown}},
  };
  // Both pages, outputs 2 to 7.
  for (const Page& pg : pages) {
    for (int ch = 2; ch < 8; ++ch) {
      const QString s = platform::channelSuffix(ch);
      // All three sliders share the threshold's mouse-down handler, which uses only the sender's
      // Tag.
      slider("is" + pg.k + "Threshold" + s, pg.threshold, pg.sliderDown);
      slider("is" + pg.k + "Attack" + s, pg.attack, pg.sliderDown);
      slider("is" + pg.k + "Release" + s, pg.release, pg.sliderDown);
      updown("ud" + pg.k + "Ratio" + s, pg.ratio);
      updown("ud" + pg.k + "Knee" + s, pg.knee);
      for (int f = 0; f < 5; ++f)
        edit("cvd" + pg.k + dynpage::fieldWord(f, false) + s, pg.exits[f], pg.keys[f], pg.editDown);
      label("lb" + pg.k + s, pg.labelDown);
    }
  }

  // The gate: every slider, edit and input label selects its input's curve.
  const Handler gateChanges[] = {&TfmMain::isGateThresholdInAChange, &TfmMain::isGateAttackInAChange,
                                 &TfmMain::isGateReleaseInAChange, &TfmMain::isGateHoldInAChange};
  const Handler gateExits[] = {&TfmMain::cvdGateThresholdInAExit, &TfmMain::cvdGateAttackInAExit,
                               &TfmMain::cvdGateReleaseInAExit, &TfmMain::cvdGateHoldInAExit};
  const Key gateKeys[] = {&TfmMain::cvdGateThresholdInAKeyDown, &TfmMain::cvdGateAttackInAKeyDown,
                          &TfmMain::cvdGateReleaseInAKeyDown, &TfmMain::cvdGateHoldInAKeyDown};
  for (int ch = 0; ch < 2; ++ch) {
    const QString s = platform::channelSuffix(ch);
    for (int f = 0; f < 4; ++f) {
      // Each gate slider and edit gets its own field's change or exit handler. All of them share
      // the threshold's mouse-down handler.
      slider("isGate" + dynpage::fieldWord(f, true) + s, gateChanges[f], &TfmMain::isGateThresholdInAMouseDown);
      edit("cvdGate" + dynpage::fieldWord(f, true) + s, gateExits[f], gateKeys[f], &TfmMain::cvdGateThresholdInAMouseDown);
    }
    // lbGateInAMouseDown serves both inputs' labels through their Tags.
    label("lbGate" + s, &TfmMain::lbGateInAMouseDown);
  }
}
