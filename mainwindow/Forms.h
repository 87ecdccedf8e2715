#pragma once
// The editor's windows: the main window and every dialog, created once in a
// fixed order (the main window first) and owned by one object that lives as
// long as the program. Tests build and tear down the whole set.
class TfmMain;
class TfmHidData;
class TfmPeqRst;
class TfmAbout;
class TfmRs232Code;
class TfmRs232CodeEnglish;
class TfmInFirPassWord;
class TfmLockSetup;
class TfmLimitCalculate;
class TfmNetwork;
class TfmProcess;
class TfmInformation;
class TfmLockMode;
class TfmMemo;
class TfmRecallPreset;
class TfmChannelName;
class TfmStorePreset;
class TfmFactory;
class TfmTest;
class TfmLinkSel;
class TfmChNameList;
class TfmStoreName;
class TfmNetworkSetup;
class TfmCopy;
class TfmExit;
class TfmSourceSelect;
class TfmLockPassWord;
class QWidget;

class AppForms {
 public:
  // Creates the main window (and runs its FormCreate), then every dialog.
  AppForms();
  // Destroys the dialogs, then the main window.
  ~AppForms();
  AppForms(const AppForms&) = delete;
  AppForms& operator=(const AppForms&) = delete;

  // Every window in creation order (main window first).
  QWidget* const* begin() const { return &windows_[0]; }
  QWidget* const* end() const { return &windows_[0] + count_; }

  TfmMain* fmMain = nullptr;
  TfmHidData* fmHidData = nullptr;
  TfmPeqRst* fmPeqRst = nullptr;
  TfmAbout* fmAbout = nullptr;
  TfmRs232Code* fmRs232Code = nullptr;
  TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;
  TfmInFirPassWord* fmInFirPassWord = nullptr;
  TfmLockSetup* fmLockSetup = nullptr;
  TfmLimitCalculate* fmLimitCalculate = nullptr;
  TfmNetwork* fmNetwork = nullptr;
  TfmProcess* fmProcess = nullptr;
  TfmInformation* fmInformation = nullptr;
  TfmLockMode* fmLockMode = nullptr;
  TfmMemo* fmMemo = nullptr;
  TfmRecallPreset* fmRecallPreset = nullptr;
  TfmChannelName* fmChannelName = nullptr;
  TfmStorePreset* fmStorePreset = nullptr;
  TfmFactory* fmFactory = nullptr;
  TfmTest* fmTest = nullptr;
  TfmLinkSel* fmLinkSel = nullptr;
  TfmChNameList* fmChNameList = nullptr;
  TfmStoreName* fmStoreName = nullptr;
  TfmNetworkSetup* fmNetworkSetup = nullptr;
  TfmCopy* fmCopy = nullptr;
  TfmExit* fmExit = nullptr;
  TfmSourceSelect* fmSourceSelect = nullptr;
  TfmLockPassWord* fmLockPassWord = nullptr;

 private:
  template <class T>
  T* add(T* w);
  QWidget* windows_[27] = {};
  int count_ = 0;
};

// The set of the running program (null before it is built and after it is
// gone): code that may run while the windows are created checks it.
AppForms* appForms();
