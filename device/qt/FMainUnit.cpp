// Whole-unit upload into a unit file and download from one.
#include "mainwindow/FMain.h"

void TfmMain::BeginPresetUpload(int) {}

void TfmMain::OnPresetChunkReply(const LCmd&) {}

void TfmMain::OnPresetFirPageReply(const LCmd&) {}

void TfmMain::OnDownloadBlockAck(const LCmd&) {}

void TfmMain::DownloadNextPreset(int) {}

void TfmMain::tmDownloadEndTimer() {}
