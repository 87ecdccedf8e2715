// FIR coefficient files loaded into an input or an output (stored for the
// channel's link group, sent for the edited channel), and the input FIR
// bypass.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "platform/FileDialogs.h"
#include "platform/Application.h"
#include "platform/Widgets.h"
#include "response/ChannelCurves.h"
#include "response/FirFile.h"
#include "response/FirTaps.h"
#include "response/OutputFir.h"
#include "response/Plot.h"
#include "response/qt/CutsFirCommon.h"

namespace firload {

// Two filter entries, one for .csv and one for .txt, each extension listed in three letter cases.
const QString kFilter = QStringLiteral("FIR files (*.csv *.Csv *.CSV);;FIR files (*.txt *.Txt *.TXT)");

// The channels of ch's link group (ChannelIndex values, rising).
std::vector<int> groupOf(const LUnitControl& m, int ch) {
  // An input's bit is its channel index and an output's bit is its index minus 2: for ch 4 a mask
  // of 0x05 yields channels 2 and 4.
  const std::uint16_t mask = m.LinkedChannels(ch);
  std::vector<int> out;
  // Only channels of ch's own kind are scanned: 0..1 for an input, 2..7 for an output.
  for (int c = ch < 2 ? 0 : 2; c < (ch < 2 ? 2 : 8); ++c)
    if (mask & (1u << (ch < 2 ? c : c - 2))) out.push_back(c);
  return out;
}

// The file read, or the reason it cannot be used told to the user.
std::optional<firfile::Result> readFile(TfmMain* w, const QString& path) {
  // The path is handed to the reader in the file system's 8-bit encoding from QFile::encodeName.
  firfile::Result r = firfile::ReadFile(QFile::encodeName(path).toStdString());
  switch (r.status) {
    case firfile::Status::Ok:
    // TooMany still carries values and goes back to the caller, which reports it through tooMany
    // in its own order of checks.
    case firfile::Status::TooMany:
      return r;
    case firfile::Status::OpenFailed:
    case firfile::Status::ReadFailed:
      // Open and read failures get the file-error message; the parse failures below get the
      // coefficient-error message.
      cutsfir::Inform(w, "SID_INFO_ERROR_FILE");
      break;
    case firfile::Status::NoValues:
    case firfile::Status::BadByte:
    case firfile::Status::TokenTooLong:
    case firfile::Status::NotFinite:
      cutsfir::Inform(w, "SID_INFO_ERROR_FIR_COEFF");
      break;
  }
  // The user has already been told, so callers just return on nullopt.
  return std::nullopt;
}

// True, after telling the user, only for TooMany; every other status passes.
bool tooMany(TfmMain* w, const firfile::Result& r) {
  if (r.status != firfile::Status::TooMany) return false;
  cutsfir::Inform(w, "SID_INFO_ERROR_TAP_OVER_2048");
  return true;
}

// Only the last suffix is dropped: "room.v2.csv" gives "room.v2".
QString fileTitle(const QString& path) { return QFileInfo(path).completeBaseName(); }

// Each row holds 2048 coefficients; when from equals to, only the count is assigned and no copy is
// made.
void copyRow(TfmMain* w, int from, int to) {
  w->FFirCount[to] = w->FFirCount[from];
  if (from != to) std::copy(w->FFirCoeffs[from], w->FFirCoeffs[from] + 2048, w->FFirCoeffs[to]);
}

void askFile(TfmMain* w, int ch, void (TfmMain::*load)(int, const QString&)) {
  // The empty path of a cancelled dialog loads nothing; ch and the member pointer are captured by
  // value for the callback.
  platform::fileDialogs().open(w, QString(), kFilter, [w, ch, load](const QString& path) {
    if (!path.isEmpty()) platform::guarded([&] { (w->*load)(ch, path); });
  });
}

}  // namespace firload

// True means rejected, after the message. The count is clamped to 0..2048 first: 3000 checks the
// first 2048 values, and a negative count checks none.
bool TfmMain::CheckFirCoeffs(const float* coefficients, int count) {
  if (!firfile::OverLimit(std::span<const float>(coefficients, static_cast<std::size_t>(std::clamp(count, 0, 2048)))))
    return false;
  cutsfir::Inform(this, "SID_INFO_ERROR_FIR_COEFF");
  return true;
}

void TfmMain::sbOpenFileOut1Click(QObject* sender) {
  const int ch = cutsfir::ChannelOf(sender);
  // Only outputs 2..7 open a file here; any other sender channel is ignored.
  if (ch >= 2 && ch <= 7) firload::askFile(this, ch, &TfmMain::LoadOutputFirFile);
}

void TfmMain::sbOpenFirFileInAClick(QObject* sender) {
  const int ch = cutsfir::ChannelOf(sender);
  // Only inputs 0 and 1 open a file here.
  if (ch == 0 || ch == 1) firload::askFile(this, ch, &TfmMain::LoadInputFirFile);
}

void TfmMain::LoadOutputFirFile(int ch, const QString& path) {
  if (ch < 2 || ch > 7 || !FModel) return;
  const QString s = platform::channelSuffix(ch);
  auto* name = Find<QLabel>("lbNowFirName" + s);
  auto* taps = Find<QLabel>("lbNowFirTaps" + s);
  auto* eqView = Find<QRadioButton>("rbShowEq" + s);
  auto* bypass = Find<platform::BmpButton>("rzbFirBypass" + s);
  // All four controls must exist before the file is even read.
  if (!name || !taps || !eqView || !bypass) return;
  const std::optional<firfile::Result> file = firload::readFile(this, path);
  if (!file) return;
  const int count = static_cast<int>(file->values.size());
  // The coefficients are checked before the tap count; either rejection returns before any state
  // changes.
  if (CheckFirCoeffs(file->values.data(), count) || firload::tooMany(this, *file)) return;
  const OutputFilterSettings stored = FModel->GetOutputFilterSettings(ch);
  const outfir::Change change = outfir::FileLoad(stored, count);
  // Taps are reserved only when the stored mode is not 0, for every linked channel, since each
  // member receives the same taps. A true result refuses the load.
  if (stored.mode != 0 && ReserveFirTaps(change.demand * FModel->LinkedChannelCount(ch))) return;

  // Only the file's values are written; the rest of the 2048-entry row keeps its old contents.
  std::copy(file->values.begin(), file->values.end(), FFirCoeffs[ch]);
  FModel->SetOutputFilterSettings(ch, change.next);
  FFirCount[ch] = count;
  bypass->setDown(false);
  ShowOutModePanels(ch);
  taps->setText(QString::number(count));
  name->setText(firload::fileTitle(path));
  // Uses the mode stored before the change was written: the section is parked while the EQ view is
  // shown or that mode was 0.
  const bool park = eqView->isChecked() || stored.mode == 0;
  // Each linked channel gets ch's row and count, its output FIR section, a repaint and an overlay
  // flag.
  for (int member : firload::groupOf(*FModel, ch)) {
    firload::copyRow(this, ch, member);
    if (Plot* p = FPlots[member]) {
      PlotSection& section = p->Section(kSectionOutputFir);
      if (park) ParkSection(section);
      else LoadFirTaps(section, std::span<const float>(FFirCoeffs[member], 2048), FFirCount[member]);
    }
    cutsfir::Repaint(this, member);
    flagCurveChanged(member);
  }
  // The coefficients are sent once, for the edited channel only.
  SendFirCoeffs(ch, count);
}

void TfmMain::LoadInputFirFile(int ch, const QString& path) {
  if ((ch != 0 && ch != 1) || !FModel) return;
  const QString s = platform::channelSuffix(ch);
  auto* name = Find<QLabel>("lbNowFirName" + s);
  auto* taps = Find<QLabel>("lbNowFirTaps" + s);
  auto* bypass = Find<platform::BmpButton>("rzbFirBypass" + s);
  auto* eqView = Find<QRadioButton>("rbShowEq" + s);
  if (!name || !taps || !bypass || !eqView) return;
  const std::optional<firfile::Result> file = firload::readFile(this, path);
  if (!file) return;
  const int count = static_cast<int>(file->values.size());
  // Here the tap count is checked before the coefficients.
  if (firload::tooMany(this, *file) || CheckFirCoeffs(file->values.data(), count)) return;
  // The load leaves the input's FIR active with `count` taps.
  const int demand = firtaps::InputTapsInUse(false, count) -
                     firtaps::InputTapsInUse(FModel->InputFirBypassed(ch), FModel->InputFirTaps(ch));
  // The demand is the input's tap use after the load (active, count taps) minus its use now,
  // counted for every linked channel.
  if (ReserveFirTaps(demand * FModel->LinkedChannelCount(ch))) return;

  std::copy(file->values.begin(), file->values.end(), FFirCoeffs[ch]);
  name->setText(firload::fileTitle(path));
  taps->setText(QString::number(count));
  FFirCount[ch] = count;
  // The model's tap count is set here; the bypass is cleared in the model only at the end.
  FModel->SetInputFirTaps(ch, count);
  for (int member : firload::groupOf(*FModel, ch)) {
    firload::copyRow(this, ch, member);
    // In the EQ view the section gets the unit-impulse row instead of the file's coefficients,
    // still with count taps.
    if (Plot* p = FPlots[member])
      LoadFirTaps(p->Section(kSectionInputFir),
                  std::span<const float>(eqView->isChecked() ? FUnitImpulse : FFirCoeffs[member], 2048), count);
    cutsfir::Repaint(this, member);
  }
  SendFirCoeffs(ch, count);
  bypass->setDown(false);
  // Only ch itself is flagged for the overlays here.
  flagCurveChanged(ch);
  FModel->SetInputFirBypass(ch, 0);
}

void TfmMain::rzbFirBypassInAClick(QObject* sender) {
  auto* button = qobject_cast<platform::BmpButton*>(sender);
  const int ch = cutsfir::ChannelOf(sender);
  if (!button || (ch != 0 && ch != 1) || !FModel || !FPlots[ch]) return;
  auto* eqView = Find<QRadioButton>("rbShowEq" + platform::channelSuffix(ch));
  if (!eqView) return;
  // isDown() is the state the click has just left the button in.
  const bool down = button->isDown();
  // The demand depends on the stored bypass, the new state and the stored tap count; it is counted
  // for every linked channel.
  const int demand = outfir::InputBypassDemand(FModel->InputFirBypassed(ch), down, FModel->InputFirTaps(ch));
  if (ReserveFirTaps(demand * FModel->LinkedChannelCount(ch))) {
    // On refusal the button is held down (bypassed) and nothing else changes.
    button->setDown(true);
    return;
  }
  PlotSection& section = FPlots[ch]->Section(kSectionInputFir);
  // A stored count outside 0..2048 is clamped before it sizes the span.
  const int count = std::clamp(FFirCount[ch], 0, 2048);
  if (down) {
    FUnitImpulse[0] = 1.0f;
    // Bypass draws a single tap of 1.0, a flat response.
    LoadFirTaps(section, std::span<const float>(FUnitImpulse, 2049), 1);
  } else {
    // Un-bypassed, the section is parked when the row is a unit impulse or the EQ view is shown;
    // otherwise it gets the stored taps.
    if (cutsfir::IsUnitImpulse(FFirCoeffs[ch], count) || eqView->isChecked()) ParkSection(section);
    else LoadFirTaps(section, std::span<const float>(FFirCoeffs[ch], 2048), count);
  }
  cutsfir::Repaint(this, ch);
  flagCurveChanged(ch);
  // The model is written last, after the plot: 1 when bypassed, 0 otherwise.
  FModel->SetInputFirBypass(ch, down ? 1 : 0);
}
