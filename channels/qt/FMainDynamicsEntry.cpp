// Typed values on the compressor, limiter and gate pages: the text of a value
// edit becomes the position of its slider or up-down, whose own handler
// stores, sends and redraws. An invalid text, or one that gives the value
// already held, shows the held value again with the caret at its end.
#include <QLineEdit>
#include <QSlider>

#include "channels/DynamicsRules.h"
#include "channels/qt/ChannelPages.h"
#include "mainwindow/FMain.h"
#include "platform/AnsiCodec.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

namespace dynentry {

// Which text rule an edit uses. CompRatio and LimitRatio differ only in the flag given to
// RatioEntry; both are formatted by RatioText with the target's maximum.
enum class Rule { Threshold, Knee, Attack, Ms, CompRatio, LimitRatio };

// The slider or up-down an edit sets.
struct Target {
  // typedEntry sets exactly one of the two pointers. Each accessor tests slider first, so updown
  // must be non-null whenever slider is null.
  QSlider* slider = nullptr;
  platform::UpDown* updown = nullptr;
  int position() const { return slider ? slider->value() : updown->position(); }
  int minimum() const { return slider ? slider->minimum() : updown->minimum(); }
  int maximum() const { return slider ? slider->maximum() : updown->maximum(); }
  void setPosition(int p) const { slider ? slider->setValue(p) : updown->setPosition(p); }
};

// The text is built from the position the control holds, not from the entry's result. After
// setPosition, a QSlider clamps a value outside its range, and the shown text follows the clamped
// value.
std::string formatted(Rule rule, const Target& t) {
  const int p = t.position();
  switch (rule) {
    case Rule::Threshold: return dynamics::ThresholdText(p);
    case Rule::Knee: return dynamics::KneeText(p);
    case Rule::Attack: return dynamics::AttackText(p);
    case Rule::Ms: return dynamics::MsText(p);
    // Both ratio rules land here.
    default: return dynamics::RatioText(p, t.maximum());
  }
}

// Threshold, knee and attack get the held position. Ms also gets the control's range. The ratio
// rules get only the text and whether the ratio is the limiter's.
dynamics::Entry apply(Rule rule, const std::string& text, const Target& t) {
  switch (rule) {
    case Rule::Threshold: return dynamics::ThresholdEntry(text, t.position());
    case Rule::Knee: return dynamics::KneeEntry(text, t.position());
    case Rule::Attack: return dynamics::AttackEntry(text, t.position());
    case Rule::Ms: return dynamics::MsEntry(text, t.position(), t.minimum(), t.maximum());
    case Rule::CompRatio: return dynamics::RatioEntry(text, false);
    default: return dynamics::RatioEntry(text, true);
  }
}

// `base` is the target's name without its channel ("isCompThreshold").
void typedEntry(TfmMain& w, QObject* sender, const QString& base, Rule rule) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  if (!edit) return;
  // The edit's Tag gives the channel, so the same handler serves every channel's edit.
  const QString name = base + platform::channelSuffix(platform::tagOf(edit));
  Target t;
  // Base names starting with "ud" are the knee and ratio up-downs; all the others are sliders.
  if (base.startsWith("ud")) t.updown = w.Find<platform::UpDown>(name);
  else t.slider = w.Find<QSlider>(name);
  // No control of that name: the typed text is left in the edit untouched.
  if (!t.slider && !t.updown) return;
  // The rules receive the text as ANSI bytes.
  const QByteArray text = platform::toAnsi(edit->text());
  const dynamics::Entry e = apply(rule, text.toStdString(), t);
  edit->setText(QString());
  if (e.valid) {
    // Setting the position runs the control's own handler. Only then is the text read back from
    // the control.
    t.setPosition(e.position);
    edit->setText(QString::fromStdString(formatted(rule, t)));
    return;
  }
  edit->setText(QString::fromStdString(formatted(rule, t)));
  // sendEndKey follows setText, so the caret lands at the end of the replaced text.
  chpages::sendEndKey(edit);
}

void typedKey(TfmMain& w, QObject* sender, std::uint16_t key, const QString& base, Rule rule) {
  // Only Enter (13) applies the text here; leaving the edit applies it through the Exit handler.
  if (key == 13) typedEntry(w, sender, base, rule);
}

}  // namespace dynentry

// Defines the Exit and KeyDown handlers for one edit. The Out1 and InA in the names do not limit
// them to one channel, because the channel comes from the sender's Tag.
#define DSP_TYPED_ENTRY(Edit, Base, R)                                      \
  void TfmMain::Edit##Exit(QObject* sender) {                               \
    dynentry::typedEntry(*this, sender, Base, dynentry::Rule::R);           \
  }                                                                         \
  void TfmMain::Edit##KeyDown(QObject* sender, std::uint16_t& key) {        \
    dynentry::typedKey(*this, sender, key, Base, dynentry::Rule::R);        \
  }

// Release and the gate's three times share the Ms rule, which is bounded by each slider's own
// range.
DSP_TYPED_ENTRY(cvdCompThresholdOut1, "isCompThreshold", Threshold)
DSP_TYPED_ENTRY(cvdLimitThresholdOut1, "isLimitThreshold", Threshold)
DSP_TYPED_ENTRY(cvdGateThresholdInA, "isGateThreshold", Threshold)
DSP_TYPED_ENTRY(cvdCompKneeOut1, "udCompKnee", Knee)
DSP_TYPED_ENTRY(cvdLimitKneeOut1, "udLimitKnee", Knee)
DSP_TYPED_ENTRY(cvdCompAttackOut1, "isCompAttack", Attack)
DSP_TYPED_ENTRY(cvdLimitAttackOut1, "isLimitAttack", Attack)
DSP_TYPED_ENTRY(cvdCompReleaseOut1, "isCompRelease", Ms)
DSP_TYPED_ENTRY(cvdLimitReleaseOut1, "isLimitRelease", Ms)
DSP_TYPED_ENTRY(cvdGateAttackInA, "isGateAttack", Ms)
DSP_TYPED_ENTRY(cvdGateReleaseInA, "isGateRelease", Ms)
DSP_TYPED_ENTRY(cvdGateHoldInA, "isGateHold", Ms)
DSP_TYPED_ENTRY(cvdCompRatioOut1, "udCompRatio", CompRatio)
DSP_TYPED_ENTRY(cvdLimitRatioOut1, "udLimitRatio", LimitRatio)

#undef DSP_TYPED_ENTRY
