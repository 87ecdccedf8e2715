// The upload of the device state after connecting, the level replies and
// the meters.
#include "mainwindow/FMain.h"

void TfmMain::OnPresetTableReply(const LCmd&) {}

void TfmMain::OnCurrentPresetReply(std::uint8_t) {}

void TfmMain::OnPresetNameReply(const LCmd&) {}

void TfmMain::OnFirPageReply(const LCmd&) {}

void TfmMain::OnParamChunkReply(const LCmd&) {}

void TfmMain::OnLevelReply(const LCmd&) {}

void TfmMain::ResetMeters() {}

// Called by ResetTransferState (disconnect, link loss): stop the upload's
// timers and forget its position.
void TfmMain::ResetUploadState() {}
