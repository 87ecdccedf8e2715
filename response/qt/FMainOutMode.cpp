// The output processing mode and the output FIR designer: which of the two
// control sets (cuts or designer) an output page shows, the mode change, the
// output FIR bypass, the designer's sliders and combos and its OK.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "device/Commands.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "platform/Widgets.h"
#include "response/ChannelCurves.h"
#include "response/OutputFir.h"
#include "response/Plot.h"
#include "response/TypedFrequency.h"
#include "response/qt/CutsFirCommon.h"

namespace outmode {

// Outputs are channels 2..7; 0 and 1 are inputs.
bool isOutput(int ch) { return ch >= 2 && ch <= 7; }

// The designer's controls of one output.
struct Designer {
  // In any Designer that Of returns, all thirteen pointers are non-null.
  QGroupBox *lowGroup, *highGroup, *tapsGroup, *typeGroup, *winGroup;
  QComboBox *type, *win, *taps;
  QSlider *lowSlider, *highSlider;
  QLineEdit *lowEdit, *highEdit;
  QPushButton* ok;

  // Every control is looked up by its name plus the channel suffix. The braces fill the fields in
  // declaration order, so the field order above must match.
  static std::optional<Designer> Of(const TfmMain* w, int ch) {
    const QString s = platform::channelSuffix(ch);
    Designer d{w->Find<QGroupBox>("rzgFirLowCut" + s), w->Find<QGroupBox>("rzgFirHighCut" + s),
               w->Find<QGroupBox>("rzgFirTaps" + s),   w->Find<QGroupBox>("rzgFirType" + s),
               w->Find<QGroupBox>("rzgFirWin" + s),    w->Find<QComboBox>("rzcFirType" + s),
               w->Find<QComboBox>("rzcFirWin" + s),    w->Find<QComboBox>("rzcFirTaps" + s),
               w->Find<QSlider>("isFirLowCut" + s),    w->Find<QSlider>("isFirHighCut" + s),
               w->Find<QLineEdit>("cvdFirLowCut" + s), w->Find<QLineEdit>("cvdFirHighCut" + s),
               w->Find<QPushButton>("bnFirOK" + s)};
    if (!d.lowGroup || !d.highGroup || !d.tapsGroup || !d.typeGroup || !d.winGroup || !d.type || !d.win ||
        !d.taps || !d.lowSlider || !d.highSlider || !d.lowEdit || !d.highEdit || !d.ok)
      return std::nullopt;
    return d;
  }
  // All five designer groups, for showing, hiding, enabling and disabling together.
  std::array<QGroupBox*, 5> groups() const { return {highGroup, lowGroup, tapsGroup, typeGroup, winGroup}; }
  // The cut-off controls a FIR type uses, each slider with its edit.
  void enableCutOffs(int firType) const {
    // Type 1 uses only the high cut-off, 2 only the low, 3 both; 0 or any other value uses
    // neither.
    const bool low = firType == 2 || firType == 3;
    const bool high = firType == 1 || firType == 3;
    lowSlider->setEnabled(low);
    lowEdit->setEnabled(low);
    highSlider->setEnabled(high);
    highEdit->setEnabled(high);
  }
};

// Cut groups (IIR, IIR + FIR) or designer groups (FIR) in front; the set
// behind is hidden.
void showSet(const std::array<QGroupBox*, 2>& cuts, const Designer& d, bool designerInFront) {
  // The shown set is raised above the hidden one, so the two sets can share the same place on the
  // page.
  for (QGroupBox* g : cuts) {
    g->setVisible(!designerInFront);
    if (!designerInFront) g->raise();
  }
  for (QGroupBox* g : d.groups()) {
    g->setVisible(designerInFront);
    if (designerInFront) g->raise();
  }
}

}  // namespace outmode

void TfmMain::ShowOutModePanels(int ch) {
  if (!outmode::isOutput(ch) || !FModel) return;
  const OutputFilterSettings st = FModel->GetOutputFilterSettings(ch);
  const QString s = platform::channelSuffix(ch);
  auto* mode = Find<QComboBox>("rzcMode" + s);
  auto* lowCut = Find<QGroupBox>("rzgLowCut" + s);
  auto* highCut = Find<QGroupBox>("rzgHighCut" + s);
  auto* lowBypass = Find<platform::BmpButton>("rzbLowCutBypass" + s);
  auto* highBypass = Find<platform::BmpButton>("rzbHighCutBypass" + s);
  auto* firBypass = Find<platform::BmpButton>("rzbFirBypass" + s);
  auto* fir = Find<QGroupBox>("rzgFir" + s);
  const std::optional<outmode::Designer> d = outmode::Designer::Of(this, ch);
  if (!mode || !lowCut || !highCut || !lowBypass || !highBypass || !firBypass || !fir || !d) return;

  // All three bypass buttons are released first; each case below and the slope checks at the end
  // press only those that apply.
  lowBypass->setDown(false);
  highBypass->setDown(false);
  firBypass->setDown(false);
  // Mode 0 shows the cuts alone, 1 the designer, and any other index the cuts with the FIR group
  // enabled as well.
  switch (mode->currentIndex()) {
    case 0:
      fir->setEnabled(false);
      lowCut->setEnabled(true);
      highCut->setEnabled(true);
      outmode::showSet({highCut, lowCut}, *d, false);
      break;
    case 1:
      lowCut->setEnabled(false);
      highCut->setEnabled(false);
      fir->setEnabled(true);
      // Below type 4 the designer is live; at 4 and above its groups are disabled, its edits
      // greyed and the type combo reset to 0.
      if (st.fir.type < 4) {
        for (QGroupBox* g : d->groups()) g->setEnabled(true);
        cutsfir::SetFontColour(d->lowEdit, cutsfir::kBlack);
        cutsfir::SetFontColour(d->highEdit, cutsfir::kBlack);
        // This runs the type handler, which (when not updating) enables OK and writes the taps and
        // type combos into the snapshot.
        rzcFirTypeOut1Change(d->type);
        // Type 0 is the FIR bypassed: no cut-offs and the FIR bypass pressed. Types 1..3 leave the
        // FIR group disabled.
        if (st.fir.type == 0) {
          d->type->setCurrentIndex(0);
          d->enableCutOffs(0);
          firBypass->setDown(true);
        } else {
          fir->setEnabled(false);
        }
      } else {
        d->type->setCurrentIndex(0);
        for (QGroupBox* g : d->groups()) g->setEnabled(false);
        cutsfir::SetFontColour(d->lowEdit, cutsfir::kGray);
        cutsfir::SetFontColour(d->highEdit, cutsfir::kGray);
      }
      outmode::showSet({highCut, lowCut}, *d, true);
      break;
    default:
      fir->setEnabled(true);
      lowCut->setEnabled(true);
      highCut->setEnabled(true);
      outmode::showSet({highCut, lowCut}, *d, false);
      // In the combined mode the FIR bypass shows pressed for any type below 4.
      if (st.fir.type < 4) firBypass->setDown(true);
      break;
  }
  // A slope of 0 shows that cut as bypassed.
  lowBypass->setDown(st.hpSlope == 0);
  highBypass->setDown(st.lpSlope == 0);
}

void TfmMain::rzcModeOut1Change(QObject* sender) {
  // Changes made while the window is being updated are ignored.
  if (FUpdating) return;
  auto* mode = qobject_cast<QComboBox*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!mode || !outmode::isOutput(ch)) return;
  const QString s = platform::channelSuffix(ch);
  auto* table = Find<TMyPEQType8>("peqPeq" + s);
  auto* control = Find<LMyFFTDrawHpLp6dB>("fftDraw" + s);
  auto* tapsReadout = Find<QLabel>("lbNowFirTaps" + s);
  if (!table || !Find<QRadioButton>("rbShowFir" + s) || !Find<QRadioButton>("rbShowEq" + s) || !control ||
      !tapsReadout)
    return;
  const OutputFilterSettings stored = FModel->GetOutputFilterSettings(ch);
  const int newMode = mode->currentIndex();
  // Re-selecting the stored mode does nothing.
  if (newMode == stored.mode) return;
  const outfir::Change change = outfir::ModeChange(stored, newMode);
  // The demand from ModeChange is counted for every linked channel; a true result refuses the
  // change.
  if (ReserveFirTaps(change.demand * FModel->LinkedChannelCount(ch))) {
    // Refused: the stored mode again, and its panels.
    mode->setCurrentIndex(stored.mode);
    ShowOutModePanels(ch);
    return;
  }
  // When the change asks for a unit impulse, the taps read-out takes the new tap count and ch's
  // row is reset to a unit impulse.
  if (change.unitImpulse) {
    tapsReadout->setText(QString::number(change.next.fir.taps));
    cutsfir::MakeUnitImpulse(FFirCoeffs[ch]);
  }
  // The model is written before the command is sent, and ShowOutModePanels then reads the new mode
  // from it.
  FModel->SetOutputFilterSettings(ch, change.next);
  SendCommand(CM_MCS_CMD(deviceId(), MCS_SET_OUTPUT_MODE, static_cast<std::uint8_t>(ch),
                         static_cast<std::uint8_t>(newMode)),
              true);
  ShowOutModePanels(ch);
  // Each section is rebuilt for the new mode before the selected band and the sum are drawn again.
  RefreshFirSection(control);
  RefreshLowCutSection(control);
  RefreshHighCutSection(control);
  RefreshEqSections(control);
  // The table's current band is shown again over the rebuilt sections.
  const int row = table->GetNowIndex();
  if (Plot* p = FPlots[ch]) {
    p->ShowSelected(table->GetTypeValue(row), row, static_cast<float>(table->GetGainValue(row)),
                    static_cast<float>(table->GetQValue(row)), true);
    p->DrawSum(ch);
  }
  control->UpdateCurvePage();
  flagCurveChanged(ch);
}

void TfmMain::rzbFirBypassOut1Click(QObject* sender) {
  auto* button = qobject_cast<platform::BmpButton*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!button || !outmode::isOutput(ch) || !FPlots[ch]) return;
  const OutputFilterSettings stored = FModel->GetOutputFilterSettings(ch);
  auto* eqView = Find<QRadioButton>("rbShowEq" + platform::channelSuffix(ch));
  if (!eqView) return;
  const bool down = button->isDown();
  // FirBypassChange works from the stored settings, the new button state and the channel's tap
  // count.
  const outfir::Change change = outfir::FirBypassChange(stored, down, FFirCount[ch]);
  if (ReserveFirTaps(change.demand * FModel->LinkedChannelCount(ch))) {
    // On refusal the button is held down and nothing else changes.
    button->setDown(true);
    return;
  }
  PlotSection& section = FPlots[ch]->Section(kSectionOutputFir);
  // The section is parked when bypassed, when the row is a unit impulse, in mode 0, or in the EQ
  // view.
  if (down || cutsfir::IsUnitImpulse(FFirCoeffs[ch], FFirCount[ch]) || stored.mode == 0 || eqView->isChecked())
    ParkSection(section);
  else
    LoadFirTaps(section, std::span<const float>(FFirCoeffs[ch], 2048), std::clamp(FFirCount[ch], 0, 2048));
  cutsfir::Repaint(this, ch);
  flagCurveChanged(ch);
  // SetFir runs before ShowOutModePanels, so the button states that function sets come from the
  // new settings.
  FModel->SetFir(ch, change.next.fir);
  ShowOutModePanels(ch);
}

namespace outmode {

// A designer control of output `ch` changed (not while the window is being
// updated): its designer with OK enabled, or nothing.
std::optional<Designer> changed(TfmMain* w, QObject* sender, int& ch) {
  // Programmatic changes made while updating neither enable OK nor touch the snapshot.
  if (w->FUpdating) return std::nullopt;
  // ch is written before the output check, so the caller sees the sender's channel even when
  // nullopt comes back.
  ch = cutsfir::ChannelOf(sender);
  if (!isOutput(ch)) return std::nullopt;
  std::optional<Designer> d = Designer::Of(w, ch);
  // Any designer change enables OK until a commit or a refusal disables it.
  if (d) d->ok->setEnabled(true);
  return d;
}

// A cut-off slider moved: the other one kept clear of it as the type says,
// then the moved one's read-out and snapshot field.
void sliderMoved(TfmMain* w, QObject* sender, bool low) {
  int ch = 0;
  const std::optional<Designer> d = changed(w, sender, ch);
  if (!d) return;
  const outfir::CutOffs next =
      outfir::Interlock(d->type->currentIndex(), low, {d->lowSlider->value(), d->highSlider->value()});
  QSlider* moved = low ? d->lowSlider : d->highSlider;
  QSlider* other = low ? d->highSlider : d->lowSlider;
  other->setValue(low ? next.high : next.low);
  moved->setValue(low ? next.low : next.high);
  (low ? d->lowEdit : d->highEdit)->setText(QString::fromStdString(FreqReadout(moved->value(), true)));
  (low ? w->FirSnapshot(ch).lowCut : w->FirSnapshot(ch).highCut) = static_cast<std::uint16_t>(moved->value());
}

// A combo with no current item (index -1) counts as item 0.
std::uint8_t itemOf(const QComboBox* c) { return static_cast<std::uint8_t>(std::max(c->currentIndex(), 0)); }

}  // namespace outmode

// The low cut-off slider's handler.
void TfmMain::isFirLowCutOut1Change(QObject* sender) { outmode::sliderMoved(this, sender, true); }

// The high cut-off slider's handler.
void TfmMain::isFirHighCutOut1Change(QObject* sender) { outmode::sliderMoved(this, sender, false); }

void TfmMain::rzcFirTypeOut1Change(QObject* sender) {
  int ch = 0;
  const std::optional<outmode::Designer> d = outmode::changed(this, sender, ch);
  if (!d) return;
  // The cut-off controls follow the new type; the taps are stored too, since a mode switch calls
  // this to refresh the snapshot.
  d->enableCutOffs(d->type->currentIndex());
  FirSnapshot(ch).taps = outmode::itemOf(d->taps);
  FirSnapshot(ch).type = outmode::itemOf(d->type);
}

void TfmMain::rzcFirWinOut1Change(QObject* sender) {
  int ch = 0;
  // The window item goes into the snapshot.
  if (const std::optional<outmode::Designer> d = outmode::changed(this, sender, ch))
    FirSnapshot(ch).window = outmode::itemOf(d->win);
}

void TfmMain::rzcFirTapsOut1Change(QObject* sender) {
  int ch = 0;
  // The taps item goes into the snapshot.
  if (const std::optional<outmode::Designer> d = outmode::changed(this, sender, ch))
    FirSnapshot(ch).taps = outmode::itemOf(d->taps);
}

// Copies all five designer values into the snapshot, overwriting whatever the change handlers
// stored there.
void TfmMain::LoadFirSnapshot(int ch) {
  if (!outmode::isOutput(ch)) return;
  const std::optional<outmode::Designer> d = outmode::Designer::Of(this, ch);
  if (!d) return;
  FirSettings& f = FirSnapshot(ch);
  f.type = outmode::itemOf(d->type);
  f.taps = outmode::itemOf(d->taps);
  f.window = outmode::itemOf(d->win);
  f.lowCut = static_cast<std::uint16_t>(d->lowSlider->value());
  f.highCut = static_cast<std::uint16_t>(d->highSlider->value());
}

void TfmMain::bnFirOKOut1Click(QObject* sender) {
  if (FUpdating) return;
  const int ch = cutsfir::ChannelOf(sender);
  if (!outmode::isOutput(ch) || !FPlots[ch]) return;
  const QString s = platform::channelSuffix(ch);
  const std::optional<outmode::Designer> d = outmode::Designer::Of(this, ch);
  auto* nameGroup = Find<QGroupBox>("rzgShowFirName" + s);
  auto* tapsGroup = Find<QGroupBox>("rzgShowFirTaps" + s);
  auto* fir = Find<QGroupBox>("rzgFir" + s);
  auto* firBypass = Find<platform::BmpButton>("rzbFirBypass" + s);
  if (!d || !nameGroup || !tapsGroup || !fir || !firBypass) return;
  const OutputFilterSettings stored = FModel->GetOutputFilterSettings(ch);
  // The design this output's designer shows is the one committed.
  LoadFirSnapshot(ch);
  FirSettings& snapshot = FirSnapshot(ch);
  const outfir::Change change = outfir::DesignCommit(stored, snapshot);
  // The commit's demand is counted for every linked channel.
  const int demand = change.demand * FModel->LinkedChannelCount(ch);
  // Only types 1..3 can be refused. Type 0 reserves without checking the result, and other types
  // reserve nothing.
  if (snapshot.type >= 1 && snapshot.type <= 3) {
    if (ReserveFirTaps(demand)) {
      // Refused: the designer shows the stored design again (the sliders
      // keep what the user set).
      snapshot = stored.fir;
      // Stored types above 3 show the type combo at item 0.
      d->type->setCurrentIndex(stored.fir.type <= 3 ? stored.fir.type : 0);
      d->enableCutOffs(stored.fir.type);
      // For stored type 4, the file name and tap read-outs stand in place of the window and taps
      // groups.
      if (stored.fir.type == 4) {
        d->winGroup->setVisible(false);
        d->tapsGroup->setVisible(false);
        nameGroup->setVisible(true);
        tapsGroup->setVisible(true);
        nameGroup->raise();
        tapsGroup->raise();
      } else {
        d->win->setCurrentIndex(stored.fir.window);
        d->taps->setCurrentIndex(stored.fir.taps);
        d->winGroup->setVisible(true);
        d->tapsGroup->setVisible(true);
        d->winGroup->raise();
        d->tapsGroup->raise();
        nameGroup->setVisible(false);
        tapsGroup->setVisible(false);
      }
      // OK stays disabled until the next designer change.
      d->ok->setEnabled(false);
      return;
    }
  } else if (snapshot.type == 0) {
    ReserveFirTaps(demand);
    // Type 0 stores a taps item of 0.
    snapshot.taps = 0;
  }
  // When the commit asks for it, the channel's row is reset to a unit impulse.
  if (change.unitImpulse) cutsfir::MakeUnitImpulse(FFirCoeffs[ch]);
  d->ok->setEnabled(false);
  FModel->SetFir(ch, snapshot);
  // The cut-off indexes are turned into frequencies, and the taps item into a count: item 3 gives
  // 3*32+256 = 352.
  SetFirDesignSection(FPlots[ch]->Section(kSectionOutputFir), snapshot.type, snapshot.window,
                      IndexToFreq(snapshot.lowCut), IndexToFreq(snapshot.highCut),
                      snapshot.taps * 32 + 256);
  cutsfir::Repaint(this, ch);
  // Type 0 enables the FIR group with its bypass pressed; types 1..3 disable it; other types leave
  // it as it was.
  if (snapshot.type == 0) {
    fir->setEnabled(true);
    firBypass->setDown(true);
  } else if (snapshot.type <= 3) {
    fir->setEnabled(false);
  }
}
