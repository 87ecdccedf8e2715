// Preset store, recall and factory reset; the preset read-out; the wiring of
// the preset and factory default dialogs and of the file menu's preset and
// unit entries.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>

#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "mainwindow/FFactory.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "mainwindow/core/Names.h"
#include "platform/AnsiCodec.h"
#include "platform/Widgets.h"

namespace presetops {

// A timer that Find cannot locate is skipped.
void stopTimer(TfmMain* w, const char* name) {
  if (auto* t = w->Find<QTimer>(name)) t->stop();
}

// A running timer is left alone, so its interval is not restarted.
void startNamedTimer(TfmMain* w, const char* name) {
  if (auto* t = w->Find<QTimer>(name); t && !t->isActive()) t->start();
}

// The DSP-load read-out back to its quiet look.
void quietDspLoad(TfmMain* w) {
  stopTimer(w, "tmMipsFlash");
  w->SetDspLoadLook(false, 10);
  w->FDspOverloadHold = 0;
}

}  // namespace presetops

using namespace presetops;

void TfmMain::ShowPresetNumber() {
  if (auto* l = Find<QLabel>("lbPstNum")) l->setText(QString::fromStdString(names::PresetNumberText(FCurrentPreset)));
  // The name is converted from a fixed-size ANSI field of the size the model returns.
  if (auto* l = Find<QLabel>("lbPstName"); l && FModel) {
    const auto name = FModel->PresetName();
    l->setText(platform::fromAnsiField(reinterpret_cast<const char*>(name.data()), name.size()));
  }
}

void TfmMain::StorePreset(int slot, const std::array<std::uint8_t, 14>& name) {
  // slot is 0-based (0..19), while FCurrentPreset is 1-based: slot 0 shows as preset 1.
  if (!FDeviceOnline || !FModel || slot < 0 || slot > 19) return;
  // State 2 makes the name's acknowledgement send the store command. The bar's 2 steps match these
  // two acknowledgements.
  FAckState = 2;
  stopTimer(this, "tmInLevelDet");
  ResetMeters();
  FCurrentPreset = slot + 1;
  // The model records the slot and name before the device confirms anything.
  FModel->SetPresetStored(slot);
  FModel->SetPresetName(std::span<const std::uint8_t, 14>(name));
  ShowPresetNumber();
  SetLinkTimeout(10000);
  const auto stored = FModel->PresetName();
  // The name sent is the one read back from the model, not the argument.
  SendCommand(CM_MCS_PRESETNAME(static_cast<std::uint8_t>(FDeviceId), stored), true);
  if (TfmProcess* p = ProcessWindow()) {
    p->SetStatusText(LangText("SID_STORE_PRESET"));
    p->StartProgress(2);
    forms::ShowModal(p);
  }
}

void TfmMain::RecallPreset(int preset) {
  // Presets 0..20 are accepted here, one more value than StorePreset's slot range.
  if (!FDeviceOnline || preset < 0 || preset > 20) return;
  // State 1 makes the recall's acknowledgement start reading the working set's FIR coefficients.
  FAckState = 1;
  quietDspLoad(this);
  stopTimer(this, "tmInLevelDet");
  ResetMeters();
  SetLinkTimeout(50000);
  // The strip shows the recalled preset once its parameters are read back.
  FCurrentPreset = preset;
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_RECALL_PRESET,
                         static_cast<std::uint8_t>(preset)),
              true);
  if (TfmProcess* p = ProcessWindow()) {
    p->SetStatusText(LangText("SID_LOAD_PRESET"));
    p->StartProgress(400);
    // The timer steps the bar while the device loads. OnAck state 1 stops it.
    startNamedTimer(this, "tmPresetLoadCount");
    forms::ShowModal(p);
  }
}

void TfmMain::RunFactoryReset() {
  if (!FDeviceOnline) return;
  // State 3 makes the reset's acknowledgement request the preset table.
  FAckState = 3;
  stopTimer(this, "tmInLevelDet");
  ResetMeters();
  quietDspLoad(this);
  SetLinkTimeout(10000);
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_FACTORY_RESET), true);
}

void TfmMain::tmPresetLoadCountTimer() {
  if (TfmProcess* p = ProcessWindow()) p->StepProgress();
}

void TfmMain::ResetPresetState() {
  // Continuations of a transfer that was running (the wait before the unit
  // file's closing select) see the generation change and do nothing.
  ++FTransferGeneration;
  for (const char* name : {"tmPresetLoadCount", "tmUpload", "tmDownloadEnd"}) stopTimer(this, name);
  // Clearing FUnitImage also turns a later tmDownloadEnd timeout into a no-op.
  FUnitImage.reset();
  FDownloadPreset = 0;
  FUploadPreset = 0;
  FUploadActive = 0;
  FUploadFir.reset();
}

void TfmMain::WirePresetDialogs() {
  AppForms* f = appForms();
  // If any of the three preset dialogs is missing, nothing below is wired, including the timers
  // and the File menu actions.
  if (!f || !f->fmStorePreset || !f->fmRecallPreset || !f->fmStoreName) return;
  presetdialogs::Connect(*f->fmStorePreset, *f->fmRecallPreset, *f->fmStoreName);
  PresetHost host;
  host.storePreset = [this](int slot, const PresetRows::Name& name) { StorePreset(slot, name); };
  host.recallPreset = [this](int preset) { RecallPreset(preset); };
  f->fmStoreName->SetHost(std::move(host));
  if (auto* b = Find<QAbstractButton>("bStore"))
    connect(b, &QAbstractButton::clicked, this, [f] { forms::ShowModal(f->fmStorePreset); });
  if (auto* b = Find<QAbstractButton>("bRecall"))
    connect(b, &QAbstractButton::clicked, this, [f] { forms::ShowModal(f->fmRecallPreset); });
  if (auto* t = Find<QTimer>("tmPresetLoadCount"))
    connect(t, &QTimer::timeout, this, [this] { tmPresetLoadCountTimer(); });
  if (auto* t = Find<QTimer>("tmUpload"))
    connect(t, &QTimer::timeout, this, [this] { tmUploadTimer(); });
  if (auto* t = Find<QTimer>("tmDownloadEnd"))
    connect(t, &QTimer::timeout, this, [this] { tmDownloadEndTimer(); });
  if (auto* a = Find<QAction>("Open"))
    connect(a, &QAction::triggered, this, [this] { OpenClick(); });
  if (auto* a = Find<QAction>("Save"))
    connect(a, &QAction::triggered, this, [this] { SavePresetFile(); });
  if (auto* a = Find<QAction>("Upload"))
    connect(a, &QAction::triggered, this, [this] { UploadUnit(); });
  if (auto* a = Find<QAction>("Download"))
    connect(a, &QAction::triggered, this, [this] { OpenUnitFile(); });

  // The factory default: its dialog runs the reset; the menu item asks for
  // a connection first.
  if (f->fmFactory) {
    f->fmFactory->SetLangText([this](const QString& key) { return LangText(key); });
    f->fmFactory->SetFactoryReset([this] { RunFactoryReset(); });
  }
  // The connection is checked when the item is chosen, not when it is wired.
  OnMenu("FactoryDefault", [this, f] {
    if (FDeviceOnline)
      forms::ShowModal(f->fmFactory);
    else if (f->fmInformation)
      f->fmInformation->ShowMessage(LangText("SID_INFO_CON_FIRST"));
  });
}
