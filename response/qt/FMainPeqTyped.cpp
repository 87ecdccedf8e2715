// Typed Q and gain of the selected band, and the keys that step the band
// while the channel's parameter edit has the focus. Both only move a band
// slider; its change handler does the rest.
#include <algorithm>

#include "response/PeqRules.h"
#include "response/qt/PeqControls.h"

using namespace pequi;
namespace peqtyped {}
using namespace peqtyped;

namespace peqtyped {

// The shared end of a typed entry: the slider's position when the entry asks
// for another one (its change handler runs), then the text of the position
// the slider holds; an invalid or unchanged entry only restores the text and
// leaves the caret at its end.
template <class TextOf>
void TakeTyped(QLineEdit* edit, QSlider* slider, const peq::Typed& typed, TextOf textOf) {
  edit->clear();
  const bool move = typed.valid && typed.position != slider->value();
  if (move) slider->setValue(typed.position);
  edit->setText(QString::fromStdString(textOf(slider->value())));
  if (!move) edit->end(false);
}

}  // namespace peqtyped

void TfmMain::cvdEqBwInAExit(QObject* sender) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  if (!edit) return;
  const std::string text = edit->text().toStdString();
  auto* slider = QSliderOf(this, platform::tagOf(edit));
  if (!slider) return;
  TakeTyped(edit, slider, peq::TypedQ(text), peq::QText);
}

void TfmMain::cvdEqBwInAKeyDown(QObject* sender, int key) {
  if (key == peq::kVkReturn) cvdEqBwInAExit(sender);
}

void TfmMain::cvdEqGainInAExit(QObject* sender) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  if (!edit) return;
  const std::string text = edit->text().toStdString();
  auto* slider = GainSlider(this, platform::tagOf(edit));
  if (!slider) return;
  TakeTyped(edit, slider, peq::TypedGain(text), peq::GainText);
}

void TfmMain::cvdEqGainInAKeyDown(QObject* sender, int key) {
  if (key == peq::kVkReturn) cvdEqGainInAExit(sender);
}

void TfmMain::cvdEqParamInAKeyDown(QObject* sender, int key) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  if (!edit) return;
  const int c = platform::tagOf(edit);
  auto* freq = FreqSlider(this, c);
  auto* q = QSliderOf(this, c);
  auto* gain = GainSlider(this, c);
  if (!freq || !q || !gain || !Table(this, c) || !KeyLegend(this, c)) return;
  const peq::KeyStep step = peq::StepForKey(key);
  QSlider* slider = step.slider == peq::Slider::Freq ? freq
                    : step.slider == peq::Slider::Q  ? q
                    : step.slider == peq::Slider::Gain ? gain
                                                       : nullptr;
  if (!slider) return;
  // The slider keeps its position inside its range, and the Q of a shelf or
  // pass band stops at 3.0: at an end nothing moves and nothing is sent.
  int target = slider->value() + step.delta;
  if (slider == q) {
    TMyPEQType8* table = Table(this, c);
    target = std::max(peq::LimitQPosition(table->GetTypeValue(table->GetNowIndex()), target), 0);
    if (target < slider->value() && step.delta > 0) target = slider->value();
  }
  if (target != slider->value()) slider->setValue(target);
}
