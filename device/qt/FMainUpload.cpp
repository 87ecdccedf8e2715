// The upload of the device state after connecting: preset table, current
// preset, the 20 preset names, the FIR pages of the working set, the
// parameter block in chunks and the closing poll, with the progress window;
// the level poll that follows.
#include <QAbstractButton>
#include <QAction>
#include <QTimer>
#include <array>

#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/Timings.h"

namespace {

constexpr int kUploadPresetNames = 20;
constexpr int kUploadLastChunk = 16;
constexpr int kUploadChunkCount = 17;

}  // namespace

// Timers of the upload: the delayed showing of the progress window and the
// level poll. Wired once, the first time the upload needs them.
void TfmMain::WireUploadTimers() {
  if (FUploadTimersWired) return;
  FUploadTimersWired = 1;
  if (auto* t = Find<QTimer>("tmProcessShow")) {
    t->setSingleShot(true);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmProcessShowTimer(); }));
  }
  if (auto* t = Find<QTimer>("tmInLevelDet")) {
    t->setSingleShot(false);
    t->setInterval(platform::timings().levelPollMs);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmInLevelDetTimer(); }));
  }
}

void TfmMain::OnPresetTableReply(const LCmd& reply) {
  WireUploadTimers();
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_CURRENT_PRESET), true);
  if (FModel) FModel->ParsePresetTable(reply.Payload());
  if (AppForms* f = appForms()) presetdialogs::SetDefaultPresetNames(f->fmStorePreset, f->fmRecallPreset);
}

void TfmMain::OnCurrentPresetReply(std::uint8_t preset) {
  FCurrentPreset = preset;
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_PRESET_NAME, 0), true);
}

void TfmMain::OnPresetNameReply(const LCmd& reply) {
  const int n = reply.At(0);
  if (n > kUploadPresetNames) return;  // stops the chain
  if (n < kUploadPresetNames) {
    // 14 name bytes; a zero byte, or one the reply lacks, is a blank.
    std::array<std::uint8_t, kPresetNameBytes> name{};
    for (std::size_t i = 0; i < name.size(); ++i) {
      const std::uint8_t c = reply.At(1 + i);
      name[i] = c == 0 ? ' ' : c;
    }
    if (AppForms* f = appForms())
      presetdialogs::SetPresetNameInLists(f->fmStorePreset, f->fmRecallPreset, n + 1, name);
  }
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  if (n + 1 < kUploadPresetNames) {
    SendCommand(CM_MCS_CMD(id, MCS_PRESET_NAME, static_cast<std::uint8_t>(n + 1)), true);
    return;
  }
  // The FIR read of the working set.
  SendCommand(CM_MCS_CMD(id, MCS_FIR_PAGE, 0, 0, 0), true);
  ResetFirReader();
  FUploadRunning = 1;
  if (TfmProcess* p = ProcessWindow()) {
    p->SetStatusText(LangText("SID_UPLOAD_FIR_COEFFICIENT"));
    p->SetProgress(0, firpage::kPageCount);
  }
}

void TfmMain::ResetFirReader() {
  FFirReader.Reset();
  FFirCursor = FFirPageOffset = FFirChannel = 0;
}

int TfmMain::ReadFirPage(const LCmd& reply) {
  const int n = FFirReader.Read(reply.Payload(), FFirCoeffs);
  FFirCursor = FFirReader.Cursor();
  FFirPageOffset = FFirReader.PageOffset();
  FFirChannel = FFirReader.Channel();
  return n;
}

void TfmMain::OnFirPageReply(const LCmd& reply) {
  WireUploadTimers();
  const int page = reply.U16be(1);
  if (page == 0) {
    FUploadRunning = 1;
    if (auto* t = Find<QTimer>("tmProcessShow"); t && !t->isActive()) t->start();
  }
  const int n = ReadFirPage(reply);
  if (n < 0) return;  // not the page asked for: already answered
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  if (n < firpage::kLastPage) {
    const int next = n + 1;
    SendCommand(CM_MCS_CMD(id, MCS_FIR_PAGE, 0, static_cast<std::uint8_t>(next & 0xFF),
                           static_cast<std::uint8_t>(next >> 8)),
                true);
    if (TfmProcess* p = ProcessWindow()) p->SetProgress(n);
    return;
  }
  SendCommand(CM_MCS_CMD(id, MCS_GET_PARAM_CHUNK, 0), true);
  if (TfmProcess* p = ProcessWindow()) {
    p->SetStatusText(LangText("SID_UPLOAD_PARAMETER"));
    p->SetProgress(0, kUploadChunkCount);
  }
}

void TfmMain::OnParamChunkReply(const LCmd& reply) {
  platform::makeProgramFolderCurrent();
  const int k = reply.At(0);  // a reply without it reads as chunk 0
  if (FModel) FModel->ParseParamChunk(reply.Payload());
  if (k < kUploadLastChunk) {
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_GET_PARAM_CHUNK,
                           static_cast<std::uint8_t>(k + 1)),
                true);
    if (TfmProcess* p = ProcessWindow()) p->SetProgress(k);
    return;
  }
  // The upload is complete.
  TfmProcess* process = ProcessWindow();
  if (process) process->SetProgress(kUploadChunkCount);
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_POLL), false);
  FUploadRunning = 0;
  if (auto* t = Find<QTimer>("tmProcessShow")) t->stop();
  if (process && process->isVisible()) process->close();
  ShowModel();
  WireUploadTimers();
  if (auto* t = Find<QTimer>("tmInLevelDet"); t && !t->isActive()) t->start();
  if (auto* a = Find<QAction>("Connect")) a->setEnabled(true);
  if (auto* b = Find<QAbstractButton>("rzbMenuLink")) {
    b->setEnabled(true);
    b->setDown(false);
    b->setDown(true);
  }
}

// Shows the progress window 100 ms into the FIR read, unless the upload has
// ended in the meantime (nothing would close it then).
void TfmMain::tmProcessShowTimer() {
  if (auto* t = Find<QTimer>("tmProcessShow")) t->stop();
  if (!FUploadRunning) return;
  if (TfmProcess* p = ProcessWindow()) forms::ShowModal(p);
}

// The level poll, on every tick while connected and no transfer runs.
void TfmMain::tmInLevelDetTimer() {
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_LEVELS), false);
}

// Called by ResetTransferState (disconnect, link loss): stop the upload's
// timers and forget its position.
void TfmMain::ResetUploadState() {
  FUploadRunning = 0;
  if (auto* t = Find<QTimer>("tmProcessShow")) t->stop();
  ResetFirReader();
}
