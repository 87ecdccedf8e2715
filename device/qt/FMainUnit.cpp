// Whole-unit upload into a unit file and download from one.
//
// The upload reads every stored preset (unit data, then per stored preset
// select, 17 chunks and its FIR pages) into a scratch coefficient buffer of
// its own, so the working set's coefficients stay as they were. The download
// returns the device to its factory settings, writes the unit data, every
// stored record as 17 blocks (the slot always from the record's position in
// the file), every slot's FIR coefficients, then restarts the device.
#include <QTimer>

#include "device/Commands.h"
#include "device/FirTransfer.h"
#include "device/LUnitControl.h"
#include "device/UnitFile.h"
#include "device/qt/FileIo.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/FileDialogs.h"

namespace unitops {

// Progress steps reserved per stored preset. The bar's total is this times the stored count: 3
// stored presets give 3831.
constexpr int kUploadStepsPerPreset = 1277;

void inform(TfmMain* w, const char* key) {
  AppForms* f = appForms();
  if (f && f->fmInformation) f->fmInformation->ShowMessage(w->LangText(key));
}

}  // namespace unitops

using namespace unitops;

// ---- upload -------------------------------------------------------------------

void TfmMain::UploadUnit() {
  if (!FDeviceOnline || !FModel) {
    inform(this, "SID_INFO_CON_FIRST");
    return;
  }
  int stored = 0;
  FUploadPreset = 255;
  // FUploadPreset becomes the first stored slot + 1: with slots 2 and 5 stored it is 3. Every
  // unstored slot gets the empty FIR image, so the file has an image for all 20.
  for (int slot = 0; slot < 20; ++slot) {
    if (FModel->IsPresetStored(slot)) {
      if (stored++ == 0) FUploadPreset = slot + 1;
    } else {
      const FirImage empty = LUnitControl::EmptyFirImage();
      FPresetFirData[slot] = QByteArray(reinterpret_cast<const char*>(empty.data()),
                                        static_cast<qsizetype>(empty.size()));
    }
  }
  // No stored preset: FUploadPreset stays 255 and nothing is sent.
  if (stored == 0) {
    inform(this, "SID_INFO_NO_SAVE_EXIST");
    return;
  }
  if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
  FPresetUploadMode = 0;
  FUploadActive = 1;
  // A fresh scratch buffer receives the uploaded coefficients, so the working set is left
  // untouched.
  FUploadFir = std::make_unique<UploadFirBuffer>();
  // The reply to this read (MCS_READ_EEPROM) is parsed into the model and calls BeginPresetUpload.
  SendCommand(CM_MCS_READ_EEPROM(static_cast<std::uint8_t>(FDeviceId), 0, 21), true);
  if (TfmProcess* p = ProcessWindow()) {
    p->StartProgress(kUploadStepsPerPreset * stored);
    p->SetStatusText(LangText("SID_UPLOAD_PRESET"));
    forms::ShowModal(p);
  }
}

void TfmMain::BeginPresetUpload(int preset) {
  // A unit-data reply that no upload asked for starts nothing.
  if (!FUploadActive || preset < 1 || preset > 20) return;
  // State 4 makes the select's acknowledgement request chunk 0.
  FAckState = 4;
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_SELECT_PRESET,
                         static_cast<std::uint8_t>(preset)),
              true);
}

void TfmMain::OnPresetChunkReply(const LCmd& reply) {
  if (!FUploadActive || !FModel || FUploadPreset < 1 || FUploadPreset > 20) return;
  // The first byte is the chunk index. Chunks 0..16 make 17: below 16 the next one is requested,
  // and at 16 the FIR pages begin.
  const int k = reply.At(0);
  FModel->ParsePresetChunk(FUploadPreset, reply.Payload());
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  if (k < 16) {
    SendCommand(CM_MCS_CMD(id, MCS_PRESET_CHUNK, static_cast<std::uint8_t>(k + 1)), true);
    return;
  }
  // A non-zero FPresetUploadMode routes FIR page replies to OnPresetFirPageReply instead of the
  // working-set reader.
  FPresetUploadMode = FUploadPreset;
  FPresetFirReader.Reset();
  SendCommand(CM_MCS_CMD(id, MCS_FIR_PAGE, static_cast<std::uint8_t>(FUploadPreset), 0, 0), true);
}

void TfmMain::OnPresetFirPageReply(const LCmd& reply) {
  if (!FUploadActive || !FUploadFir || !FModel || FUploadPreset < 1 || FUploadPreset > 20) return;
  const int n = FPresetFirReader.Read(reply.Payload(), FUploadFir->c);
  if (n < 0) return;  // not the page asked for
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  if (n < firpage::kLastPage) {
    const int next = n + 1;
    // The page number is sent as low byte, then high byte: page 300 goes as 0x2C, 0x01.
    SendCommand(CM_MCS_CMD(id, MCS_FIR_PAGE, static_cast<std::uint8_t>(FUploadPreset),
                           static_cast<std::uint8_t>(next & 0xFF), static_cast<std::uint8_t>(next >> 8)),
                true);
    if (TfmProcess* p = ProcessWindow()) p->StepProgress(1);
    return;
  }
  // The preset is complete.
  const int slot = FUploadPreset - 1;
  FirCoeffSet coeffs;
  std::memcpy(coeffs.data(), FUploadFir->c, sizeof FUploadFir->c);
  // The image is built from the scratch coefficients, not the working set.
  const FirImage image = FModel->PresetFirImage(slot, coeffs);
  FPresetFirData[slot] =
      QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
  // Moving on to the next stored slot restarts the select, chunk and page sequence for it.
  for (int next = slot + 1; next < 20; ++next) {
    if (FModel->IsPresetStored(next)) {
      FUploadPreset = next + 1;
      BeginPresetUpload(FUploadPreset);
      return;
    }
    if (TfmProcess* p = ProcessWindow()) p->StepProgress(kUploadStepsPerPreset);
  }
  // Clearing the mode returns FIR page replies to the working-set path.
  FPresetUploadMode = 0;
  FUploadActive = 0;
  FUploadFir.reset();
  if (TfmProcess* p = ProcessWindow()) {
    p->FillProgress();
    p->close();
  }
  // The save dialog opens on the tmUpload timeout, not inside this reply handler.
  if (auto* t = Find<QTimer>("tmUpload")) t->start();
}

void TfmMain::tmUploadTimer() {
  if (auto* t = Find<QTimer>("tmUpload")) t->stop();
  if (!FModel) return;
  unitfile::SlotFirImages images{};
  for (int slot = 0; slot < 20; ++slot) {
    const QByteArray& b = FPresetFirData[slot];
    // A slot whose bytes are not exactly fir::kImageSize gets the empty image instead.
    if (b.size() == static_cast<qsizetype>(fir::kImageSize))
      std::memcpy(images[static_cast<std::size_t>(slot)].data(), b.constData(), fir::kImageSize);
    else
      images[static_cast<std::size_t>(slot)] = LUnitControl::EmptyFirImage();
  }
  std::shared_ptr<unitfile::UnitImage> unit = unitfile::fromModel(*FModel, images);
  // The generation is captured so that the delayed select is dropped if ResetPresetState runs
  // first.
  const int generation = FTransferGeneration;
  platform::saveFileAs(
      this, QString(), "*.unt|*.unt", "unt",
      [](const QString& chosen) { return QString::fromStdString(presetfile::savedFileName(chosen.toStdString(), "unt")); },
      [this, unit, generation](const QString& path) {
        if (!path.isEmpty() && fileio::saveUnitFile(path, *unit) != fileio::Status::Ok)
          inform(this, "SID_INFO_ERROR_FILE");
        // The device leaves the preset it was reading 300 ms later; a link
        // lost meanwhile takes that step with it.
        QTimer::singleShot(300, this, [this, generation] {
          if (generation != FTransferGeneration || !FDeviceOnline) return;
          SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_SELECT_PRESET, 21), true);
          if (auto* t = Find<QTimer>("tmInLevelDet")) t->start();
        });
      });
}

// ---- download -----------------------------------------------------------------

void TfmMain::OpenUnitFile() {
  if (!FDeviceOnline) {
    inform(this, "SID_INFO_CON_FIRST");
    return;
  }
  platform::fileDialogs().open(this, QString(), "*.unt|*.unt",
                               [this](const QString& path) { OpenUnitFileNamed(path); });
}

void TfmMain::OpenUnitFileNamed(const QString& path) {
  if (path.isEmpty()) return;
  auto unit = std::make_unique<unitfile::UnitImage>();
  if (fileio::readUnitFile(path, *unit) != fileio::Status::Ok) {
    inform(this, "SID_INFO_ERROR_DOWNLAOD");
    return;
  }
  if (!FDeviceOnline) {  // the link went while the dialog was open
    inform(this, "SID_INFO_CON_FIRST");
    return;
  }
  // The header is copied so that OnAck state 10 can write bytes 1..20 of it.
  std::copy(unit->info.begin(), unit->info.end(), FUnitHeader);
  FUnitImage = std::move(unit);
  FDownloadPreset = 1;
  if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
  ResetMeters();
  if (auto* t = Find<QTimer>("tmMipsFlash")) t->stop();
  FDspOverloadHold = 0;
  SetLinkTimeout(10000);
  // State 10 makes the factory reset's acknowledgement start the header write.
  FAckState = 10;
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_FACTORY_RESET), true);
  // The main window is disabled, while the modeless process window is enabled. tmDownloadEndTimer
  // or ResetTransferState re-enables the main window.
  setEnabled(false);
  if (TfmProcess* p = ProcessWindow()) {
    p->SetStatusText(LangText("SID_READ_UNIT_FILE"));
    p->StartProgress(600);
    forms::ShowModeless(p);
    p->setEnabled(true);
    if (auto* t = Find<QTimer>("tmPresetLoadCount")) t->start();
  }
}

void TfmMain::DownloadNextPreset(int preset) {
  if (!FUnitImage) return;
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  // A preset below 1 starts at 1. An unstored record only steps the bar by 16. A stored record
  // sends block 0 and returns, and its acknowledgements drive the remaining blocks.
  for (int p = std::max(preset, 1); p <= 20; ++p) {
    const unitfile::Record& r = FUnitImage->records[static_cast<std::size_t>(p - 1)];
    if (!unitfile::isStored(r)) {
      if (TfmProcess* p = ProcessWindow()) p->StepProgress(16);
      continue;
    }
    FDownloadPreset = p;
    SendCommand(unitfile::downloadBlock(id, r, p - 1, 0), true);
    if (TfmProcess* p = ProcessWindow()) p->StepProgress(1);
    return;
  }
  // With FOperation 14, OnDownloadBlockAck ignores further replies. The FIR commands for all 20
  // slots are queued, then a connect whose reply starts tmDownloadEnd.
  FOperation = 14;
  for (int slot = 0; slot < 20; ++slot) DownloadPresetFir(slot);
  SendCommand(CM_MCS_CMD(id, MCS_CONNECT), true);
}

void TfmMain::OnDownloadBlockAck(const LCmd& reply) {
  if (!FUnitImage || FDownloadPreset < 1 || FDownloadPreset > 20 || FOperation == 14) return;
  const int k = reply.At(0);
  // k of 16 or more means the 17th block was answered, so the next preset starts.
  if (k >= 16) {
    DownloadNextPreset(FDownloadPreset + 1);
    return;
  }
  const unitfile::Record& r = FUnitImage->records[static_cast<std::size_t>(FDownloadPreset - 1)];
  // The slot is always the record's position: FDownloadPreset 3 writes slot 2.
  SendCommand(unitfile::downloadBlock(static_cast<std::uint8_t>(FDeviceId), r, FDownloadPreset - 1, k + 1),
              true);
}

void TfmMain::DownloadPresetFir(int slot) {
  if (!FUnitImage || slot < 0 || slot > 19) return;
  // A scratch set: the working set's coefficients are not the preset's.
  auto coeffs = std::make_unique<FirCoeffSet>();
  const unitfile::FirDownload d = unitfile::firCommands(
      static_cast<std::uint8_t>(FDeviceId), slot, FUnitImage->records[static_cast<std::size_t>(slot)], *coeffs);
  int steps = 0;
  for (int ch = 0; ch < fir::kChannels; ++ch)
    steps += d.loads[static_cast<std::size_t>(ch)] == FirChannelLoad::Loaded ? 1 : (ch < 2 ? 155 : 156);
  if (TfmProcess* p = ProcessWindow()) p->StepProgress(steps);
  for (const LCmd& cmd : d.commands) SendCommand(cmd, true);
}

void TfmMain::tmDownloadEndTimer() {
  if (auto* t = Find<QTimer>("tmDownloadEnd")) t->stop();
  if (!FUnitImage) return;  // no download is ending
  FUnitImage.reset();
  if (TfmProcess* p = ProcessWindow()) {
    // The window is hidden, not closed.
    p->hide();
    p->SetStatusText(QString());
  }
  setEnabled(true);
  activateWindow();
  // After the device reset, tmDisconnect starts.
  SendCommand(CM_MCS_MCU_RESET(static_cast<std::uint8_t>(FDeviceId)), true);
  if (auto* t = Find<QTimer>("tmDisconnect")) t->start();
}
