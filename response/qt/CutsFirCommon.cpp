// Steps the cut, output-mode and FIR-file handlers share.
#include "response/qt/CutsFirCommon.h"

#include <QLineEdit>
#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "response/Plot.h"

namespace cutsfir {

// Does nothing when the forms or their information dialog do not exist yet.
void Inform(TfmMain* w, const char* key) {
  AppForms* f = appForms();
  if (f && f->fmInformation) f->fmInformation->ShowMessage(w->LangText(key));
}

void SetFontColour(QLineEdit* edit, const QColor& colour) {
  // A null edit is ignored. The colour is stored in the property as well as in the style sheet. An
  // empty sheet for black returns the edit to the window's look.
  if (!edit) return;
  edit->setProperty("FontColor", colour);
  // Black is the edit's own colour in the window's look.
  edit->setStyleSheet(colour == kBlack ? QString() : QStringLiteral("color: %1;").arg(colour.name()));
}

int ChannelOf(const QObject* sender) { return sender ? platform::tagOf(sender) : -1; }

void Repaint(TfmMain* w, int ch) {
  // Only channels 0 to 7 have plots. Other channels, and channels whose plot is null, are skipped.
  if (ch < 0 || ch > 7) return;
  Plot* p = w->FPlots[ch];
  if (!p) return;
  p->DrawSum(ch);
  // The curve page is updated only when the plot's control is an LMyFFTDrawHpLp6dB.
  if (auto* c = dynamic_cast<LMyFFTDrawHpLp6dB*>(p->Control())) c->UpdateCurvePage();
}

// The count is clamped to 1..2048, so a count of 0 or less checks only c[0]. For example, count 3
// requires c[0] == 1 and c[1] == c[2] == 0.
bool IsUnitImpulse(const float* c, int count) {
  if (c[0] != 1.0f) return false;
  for (int i = 1; i < std::clamp(count, 1, 2048); ++i)
    if (c[i] != 0.0f) return false;
  return true;
}

void MakeUnitImpulse(float* c) {
  // The buffer must hold 2048 floats.
  std::fill(c, c + 2048, 0.0f);
  c[0] = 1.0f;
}

}  // namespace cutsfir
