// The main window's side of the link: the send operation, the setters that
// tune the open link, the reply dispatcher with its acknowledgement steps and
// the link-event handler.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "device/Commands.h"
#include "device/LComm.h"
#include "device/LUnitControl.h"
#include "device/LUsb.h"
#include "mainwindow/FLockPassWord.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"

namespace {

// QTimer::start on a running timer restarts its interval. Starting only an idle timer keeps a
// pending timeout on schedule.
void startOnce(QTimer* t) {
  if (t && !t->isActive()) t->start();
}

}  // namespace

TfmProcess* TfmMain::ProcessWindow() const {
  AppForms* f = appForms();
  return f ? f->fmProcess : nullptr;
}

// The first non-null link wins, checked in order: FCommLink, then FUsbLink, then FNetLink.
LinkCore* TfmMain::OpenLink() const {
  if (FCommLink) return FCommLink;
  if (FUsbLink) return FUsbLink;
  if (FNetLink) return FNetLink;
  return nullptr;
}

void TfmMain::SendCommand(const LCmd& cmd, bool append, std::uint8_t mode) {
  LinkCore* link = OpenLink();
  // With no open link the command is dropped without any report.
  if (!link) return;
  link->Post(cmd.BuildFrame(mode), append);
}

// The meaning of the flag is inverted here: replace = true posts with append = false. The frame
// mode is always 1.
void TfmMain::sendCommand(const LCmd& cmd, bool replace) { SendCommand(cmd, !replace, 1); }

void TfmMain::SetLinkTimeout(int ms) {
  // With no open link this does nothing, and the value is not kept for a later link. The same
  // holds for the two setters below.
  if (LinkCore* link = OpenLink()) link->SetReplyTimeout(ms);
}

void TfmMain::SetLinkRetries(int n) {
  if (LinkCore* link = OpenLink()) link->SetRetryLimit(n);
}

void TfmMain::SetKeepAlivePaused(bool paused) {
  if (LinkCore* link = OpenLink()) link->SetKeepAlivePaused(paused);
}

void TfmMain::SetDeviceId(int id) {
  // Ids outside 1..254, such as 0 or 255, change nothing: not the label, not the link, not
  // FDeviceId.
  if (id < 1 || id > 254) return;
  FDeviceId = id;
  if (auto* l = Find<QLabel>("lbShowIdNumber")) l->setText("ID : " + QString::number(id));
  if (LinkCore* link = OpenLink()) link->SetDeviceId(id);
}

void TfmMain::ResetTransferState() {
  FAckState = 0;
  FOperation = 0;
  FPresetUploadMode = 0;
  ResetUploadState();
  ResetPresetState();
  // The process window is closed only if it is showing. setEnabled(true) undoes the disable made
  // at the start of a unit download.
  if (TfmProcess* p = ProcessWindow(); p && p->isVisible()) p->close();
  setEnabled(true);
}

void TfmMain::WMCommandReceived(const TMessage& message) {
  // The dispatcher's own copy: handlers read it with LCmd::At, so a short
  // reply reads its missing bytes as 0 and never past its end.
  const LCmd reply(message.Frame, 1);
  // A reply from another address - or a frame whose trailer is damaged, whose
  // address is unknown - is never handled; during a scan it ends the
  // candidate.
  if (!reply.WellFormed() || reply.Address() != FDeviceId) {
    if (auto* t = Find<QTimer>("tmComScan")) startOnce(t);
    return;
  }
  AppForms* f = appForms();
  TfmProcess* process = ProcessWindow();
  // A poll is never appended (append = false), unlike the replies' follow-up commands.
  const auto poll = [this] { SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_POLL), false); };
  switch (reply.Code()) {
    case MCS_ACK:
      OnAck();
      break;
    case MCS_CONNECT:
      // DownloadNextPreset sets FOperation 14 after the last block. The connect reply that follows
      // then ends the unit download through tmDownloadEnd instead of being handled as a normal
      // connect.
      if (FOperation == 14) {
        FOperation = 0;
        if (auto* t = Find<QTimer>("tmDownloadEnd")) startOnce(t);
      } else {
        OnConnectReply(reply);
      }
      break;
    case MCS_IDENTIFY:
      if (f && f->fmNetwork) f->fmNetwork->SetConnectResult(1);
      OnIdentityReply(reply);
      break;
    case MCS_CURRENT_PRESET:
      OnCurrentPresetReply(reply.At(0));
      break;
    case MCS_READ_EEPROM:
      if (FModel) FModel->ParseUnitInfo(reply.Payload());
      // The unit data reply always leads into BeginPresetUpload. That call returns at once unless
      // an upload is active.
      BeginPresetUpload(FUploadPreset);
      break;
    case MCS_PRESET_TABLE:
      OnPresetTableReply(reply);
      break;
    case MCS_PARAM_CHUNK:
      OnParamChunkReply(reply);
      break;
    case MCS_DOWNLOAD:
      if (process) process->StepProgress();
      OnDownloadBlockAck(reply);
      break;
    case MCS_PRESET_CHUNK:
      OnPresetChunkReply(reply);
      break;
    case MCS_PRESET_NAME:
      OnPresetNameReply(reply);
      break;
    case MCS_LOCK_STATUS:
      OnLockStatusReply(reply);
      break;
    case MCS_PASS_SUBMIT:
      // The password result is taken only when the first payload byte is 0. It is the second byte.
      if (reply.At(0) == 0 && f && f->fmLockPassWord) f->fmLockPassWord->SetResult(reply.At(1));
      break;
    case MCS_LEVELS:
      OnLevelReply(reply);
      // After a preset file is sent (operation 12), the levels reply ends the operation only once
      // progress is past 10.
      if (FOperation == 12 && process && process->ProgressBar->value() > 10) {
        FOperation = 0;
        poll();
        process->close();
      }
      break;
    case MCS_FIR_PAGE:
      // FPresetUploadMode 0 means the working set's FIR read. Any other value is the preset being
      // uploaded.
      if (FPresetUploadMode == 0)
        OnFirPageReply(reply);
      else
        OnPresetFirPageReply(reply);
      break;
    case MCS_OPERATION_DONE:
      // The device's completion report ends the operation only when its first byte is 1 and an
      // operation is running.
      if (reply.At(0) == 1 && FOperation != 0) {
        poll();
        if (process) process->FillProgress();
        FOperation = 0;
        if (process) process->close();
      }
      break;
    default:
      break;
  }
}

void TfmMain::OnAck() {
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  TfmProcess* process = ProcessWindow();
  // The state is read and cleared before acting, so each acknowledgement consumes it once. Cases
  // that continue a sequence set it again: 2 goes to 9, 10 goes to 5.
  const int state = FAckState;
  FAckState = 0;
  switch (state) {
    case 1:
      if (auto* t = Find<QTimer>("tmPresetLoadCount")) t->stop();
      if (process) {
        process->FillProgress();
        process->close();
      }
      SetLinkTimeout(5000);
      // After a recall: FIR page 0 of the working set is requested, and the bar restarts at 0 of
      // 1261 steps.
      SendCommand(CM_MCS_CMD(id, MCS_FIR_PAGE, 0, 0, 0), true);
      ResetFirReader();
      if (process) {
        process->SetStatusText(LangText("SID_UPLOAD_FIR_COEFFICIENT"));
        process->SetProgress(0, 1261);
      }
      break;
    case 2:
      SetLinkTimeout(10000);
      // After the preset name was accepted: the store command follows, and its acknowledgement
      // arrives in state 9.
      SendCommand(CM_MCS_CMD(id, MCS_STORE_PRESET, static_cast<std::uint8_t>(FCurrentPreset)), true);
      FAckState = 9;
      if (process) process->SetProgress(1);
      break;
    case 9:
      if (process) process->FillProgress();
      SendCommand(CM_MCS_CMD(id, MCS_POLL), false);
      if (process) process->close();
      if (auto* t = Find<QTimer>("tmInLevelDet")) startOnce(t);
      break;
    case 3:
    case 6:
      SetLinkTimeout(5000);
      // After a factory reset: the preset table is requested.
      SendCommand(CM_MCS_CMD(id, MCS_PRESET_TABLE), true);
      break;
    case 4:
      SetLinkTimeout(5000);
      // After a preset select: chunk 0 is requested. OnPresetChunkReply asks for the later chunks.
      SendCommand(CM_MCS_CMD(id, MCS_PRESET_CHUNK, 0), true);
      break;
    case 10: {
      if (auto* t = Find<QTimer>("tmPresetLoadCount")) t->stop();
      if (process) {
        process->SetProgress(0, 25520);
        process->SetStatusText(LangText("SID_DOWNLOAD_PRESET"));
      }
      FAckState = 5;
      // During a unit download, after the factory reset: the 20 header bytes from FUnitHeader[1]
      // are written (FUnitHeader[0] is skipped). The next acknowledgement runs state 5.
      CM_MCS_WRITE_EEPROM cmd(id, 1, 20, std::span<const std::uint8_t>(FUnitHeader + 1, 20));
      SendCommand(cmd, true);
      break;
    }
    case 5:
      // The block download starts at FDownloadPreset, which OpenUnitFileNamed set to 1.
      DownloadNextPreset(FDownloadPreset);
      FAckState = 0;
      break;
    default:
      // Unmatched acknowledgements during a file load (12) or a unit download (14) only advance
      // the bar.
      if ((FOperation == 12 || FOperation == 14) && process)
        process->StepProgress();
      break;
  }
}

void TfmMain::WMLinkEvent(const TMessage& message) {
  AppForms* f = appForms();
  if (message.WParam == kLinkNoReply && FLinkOpening) {
    // A candidate of the scan gave no answer to the connect command.
    FLinkOpening = 0;
    CloseOpenLink();
    if (f && f->fmNetwork) f->fmNetwork->SetConnectResult(0);
    return;
  }
  // Any other link event while on-line counts as a lost connection.
  if (FDeviceOnline) {
    // An established connection is lost.
    Disconnect();
    if (f && f->fmNetwork) {
      f->fmNetwork->pbScan->setValue(0);
      f->fmNetwork->ReportLinkBroken();
      f->fmNetwork->ShowScan();
    }
  }
}
