/*
 * Creates each of the editor's 27 windows once, records them in a fixed array for iteration, and
 * then wires them together. The main window is built first and runs FormCreate. Each dialog is
 * then created with the main window as its owner, and some are given a text lookup that goes
 * through the main window's LangText. Only after every dialog exists do the main window's Wire
 * functions connect controls to them. gCurrent lets code that runs during this construction find
 * the set.
 */
#include "mainwindow/Forms.h"

#include "device/qt/FHidData.h"
#include "device/qt/FNetworkSetup.h"

#include "mainwindow/DarkStyle.h"
#include "mainwindow/FAbout.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FChannelName.h"
#include "mainwindow/FCopy.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FFactory.h"
#include "mainwindow/FInFirPassWord.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLimitCalculate.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FLockMode.h"
#include "mainwindow/FLockPassWord.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FMemo.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FPeqRst.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FSourceSelect.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FTest.h"

#include <QAction>

namespace {
// The pointer is set at the start of the constructor, so appForms() is non-null while the windows
// are still being built.
AppForms* gCurrent = nullptr;
}

AppForms* appForms() { return gCurrent; }

// Stores the window in the next slot. windows_ has exactly 27 slots, one for each window created
// below, so adding a window means enlarging that array.
template <class T>
T* AppForms::add(T* w) {
  windows_[count_++] = w;
  return w;
}

AppForms::AppForms() {
  gCurrent = this;
  // Every window is built in the program's look.
  LDarkStyle::Install();
  fmMain = add(new TfmMain);
  fmMain->FormCreate();
  QWidget* owner = fmMain;
  // The lookup captures the main window pointer, so it is valid only while fmMain lives. The
  // destructor deletes the dialogs before it.
  const LangTextFn text = [m = fmMain](const QString& key) { return m->LangText(key); };

  fmHidData = add(new TfmHidData(owner));
  fmPeqRst = add(new TfmPeqRst(owner));
  fmAbout = add(new TfmAbout(owner));
  fmAbout->SetLangText(text);
  fmRs232Code = add(new TfmRs232Code(owner));
  fmRs232CodeEnglish = add(new TfmRs232CodeEnglish(owner));
  fmInFirPassWord = add(new TfmInFirPassWord(owner));
  fmInFirPassWord->SetLangText(text);
  fmLockSetup = add(new TfmLockSetup(owner));
  fmLockSetup->SetLangText(text);
  fmLimitCalculate = add(new TfmLimitCalculate(owner));
  fmNetwork = add(new TfmNetwork(owner));
  fmNetwork->SetLangText(text);
  // The network dialog's OnDemo re-enables the main window's link button and its Connect action.
  // Each is looked up by object name and skipped when it is not found.
  fmNetwork->OnDemo = [m = fmMain] {
    if (auto* b = m->Find<QWidget>("rzbMenuLink")) b->setEnabled(true);
    if (auto* a = m->Find<QAction>("Connect")) a->setEnabled(true);
  };
  fmProcess = add(new TfmProcess(owner));
  fmProcess->SetLangText(text);
  fmInformation = add(new TfmInformation(owner));
  fmInformation->SetLangText(text);
  fmLockMode = add(new TfmLockMode(owner));
  fmLockMode->SetLangText(text);
  fmMemo = add(new TfmMemo(owner));
  fmRecallPreset = add(new TfmRecallPreset(owner));
  fmRecallPreset->SetLangText(text);
  fmChannelName = add(new TfmChannelName(owner));
  fmStorePreset = add(new TfmStorePreset(owner));
  fmStorePreset->SetLangText(text);
  fmFactory = add(new TfmFactory(owner));
  fmTest = add(new TfmTest(owner));
  fmLinkSel = add(new TfmLinkSel(owner));
  fmChNameList = add(new TfmChNameList(owner));
  fmStoreName = add(new TfmStoreName(owner));
  fmStoreName->SetLangText(text);
  fmNetworkSetup = add(new TfmNetworkSetup(owner));
  fmNetworkSetup->SetLangText(text);
  fmCopy = add(new TfmCopy(owner));
  fmExit = add(new TfmExit(owner));
  fmExit->SetLangText(text);
  fmSourceSelect = add(new TfmSourceSelect(owner));
  fmLockPassWord = add(new TfmLockPassWord(owner));
  fmLockPassWord->SetLangText(text);
  // Each area of the main window wires its controls, timers, menu items and
  // dialogs beside the handlers they reach.
  fmMain->WireDeviceDialogs();
  fmMain->WirePresetDialogs();
  fmMain->WirePages();
  fmMain->WireMeters();
  fmMain->WireMatrixOverview();
  fmMain->WireExit();
  fmMain->WireMenus();
  fmMain->WireDynamicsPages();
  fmMain->WireChannelPages();
  fmMain->WireResponseEditing();
  fmMain->WireCutsAndFir();
}

AppForms::~AppForms() {
  // Dialogs first (they are children of the main window), newest first.
  for (int i = count_ - 1; i >= 1; --i) delete windows_[i];
  delete fmMain;
  // This is cleared last, so appForms() reports null once the windows are gone.
  gCurrent = nullptr;
}
