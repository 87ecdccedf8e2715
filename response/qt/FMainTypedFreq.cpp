// Frequencies typed into the edits under the frequency sliders: the PEQ band
// frequency, the two cuts and the FIR designer's cut-offs. The typed text
// sets the slider, whose own change handler stores, sends and draws.
#include <QLineEdit>
#include <QSlider>

#include "mainwindow/FMain.h"
#include "response/TypedFrequency.h"
#include "response/qt/CutsFirCommon.h"

namespace typedentry {

struct Kind {
  const char* edit;
  const char* slider;
  typedfreq::Member member;
};

constexpr Kind kKinds[] = {
    {"cvdEqFreq", "isEqFreq", typedfreq::Member::PeqBand},
    {"cvdHighCutFreq", "isHighCutFreq", typedfreq::Member::HighCut},
    {"cvdLowCutFreq", "isLowCutFreq", typedfreq::Member::LowCut},
    {"cvdFirLowCut", "isFirLowCut", typedfreq::Member::FirLowCut},
    {"cvdFirHighCut", "isFirHighCut", typedfreq::Member::FirHighCut},
};

}  // namespace typedentry

void TfmMain::TypedFrequencyEntry(QObject* sender) {
  auto* edit = qobject_cast<QLineEdit*>(sender);
  if (!edit) return;
  const int ch = cutsfir::ChannelOf(edit);
  const QString suffix = platform::channelSuffix(ch);
  const typedentry::Kind* kind = nullptr;
  for (const typedentry::Kind& k : typedentry::kKinds)
    if (edit->objectName() == QLatin1String(k.edit) + suffix) kind = &k;
  if (!kind) return;
  auto* slider = Find<QSlider>(QLatin1String(kind->slider) + suffix);
  if (!slider) return;
  const std::optional<int> index = typedfreq::EntryIndex(edit->text().toLatin1().toStdString(), kind->member);
  edit->clear();
  if (index && *index != slider->value()) {
    slider->setValue(*index);
    edit->setText(QString::fromStdString(FreqReadout(slider->value())));
    return;
  }
  edit->setText(QString::fromStdString(FreqReadout(slider->value())));
  edit->end(false);
}
