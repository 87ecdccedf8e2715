#pragma once
// The editor's main window. Its operations are defined in the folder of the
// subsystem they belong to; this header holds the window's state and the
// shell: form, start-up, close path, message routing, language texts and
// layout.
#include <QByteArray>
#include <QEvent>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/LinkCore.h"
#include "device/ModelHost.h"
#include "platform/Controls.h"

class LUnitControl;
class Plot;
class LCommProc;
class LUsbProc;
class LNetProc;
class LangTexts;
class QScrollArea;
class LinkDispatcherQt;

// One message for the main window (WM_CMD_RECEIVED, WM_LINK_EVENT of
// device/LinkCore.h). The link dispatcher delivers them on the main thread,
// already filtered by link generation, and the window routes them in
// TfmMain::Dispatch.
struct TMessage {
  unsigned Msg = 0;
  std::vector<std::uint8_t> Frame;  // WM_CMD_RECEIVED: the received frame
  std::int64_t WParam = 0;          // WM_LINK_EVENT: the LinkError code
  std::int64_t LParam = 0;          // ms since the send / the event's parameter
};

class TfmMain : public QMainWindow, public ModelHost {
  Q_OBJECT

 public:
  // Builds the form (every control with its name, kind, Tag and caption).
  explicit TfmMain(QWidget* owner = nullptr);
  ~TfmMain() override;

  // The form's OnCreate: every default before the first message is handled.
  void FormCreate();

  // Language texts: the text of a SID_ key in the current language, and the
  // captions of the window written from the table.
  QString LangText(const QString& key) const;
  void ApplyLanguage();
  void LanguageMenuClick(int tag);

  // The layout pass of the window's resize.
  void FormResize();

  // Message routing: WM_CMD_RECEIVED and WM_LINK_EVENT go to their
  // handlers; any other message is not the window's (false).
  bool Dispatch(const TMessage& message);
  // The links' dispatcher; its notifications reach Dispatch.
  LinkDispatcherQt* Dispatcher() const { return FDispatcher; }
  void WMCommandReceived(const TMessage& message);
  void WMLinkEvent(const TMessage& message);

  // Connection shell.
  void SetDeviceId(int id);
  void rzbMenuLinkClick();
  void tmStartConnectTimer();

  // What the model needs of its window.
  bool isUpdating() const override { return FUpdating != 0; }
  void sendCommand(const LCmd& cmd, bool replace) override;
  void flagCurveChanged(int channel) override;
  std::uint8_t deviceId() const override { return static_cast<std::uint8_t>(FDeviceId); }

  // The program's caption: title, a blank and the version.
  static QString ProgramCaption();

  // Control lookup by name below the window.
  template <class T>
  T* Find(const QString& name) const {
    return platform::FindControl<T>(this, name);
  }
  // The form's client surface (inside the scroll area).
  QWidget* Client() const { return FClient; }
  // The window size the layout rules work on (the menu bar included).
  QSize OuterSize() const;

  // ---- state ---------------------------------------------------------------
  LUnitControl* FModel = nullptr;
  Plot* FPlots[10] = {};
  QString FLanguage;
  QString FPortName;
  QByteArray FPresetFirData[20];
  std::int32_t FDeviceId = 0;
  std::int32_t FDragIndex = -1;
  std::int32_t FLastDragIndex = -1;
  std::int32_t FCurrentPage = 10;
  std::int32_t FGateChannel = 0;
  std::int32_t FCompChannel = 2;
  std::int32_t FLimitChannel = 2;
  std::int32_t FExtraHeight = 0;
  std::int32_t FFirCount[8] = {};
  float FFirCoeffs[8][2048] = {};
  float FUnitImpulse[2049] = {};
  std::int32_t FDspOverloadHold = 0;
  std::int32_t FDspResource = 8181;
  std::uint8_t FIpAddress[4] = {};
  std::uint8_t FStarting = 0;
  std::uint8_t FExitConfirmed = 0;
  std::uint8_t FUpdating = 0;
  std::uint8_t FDeviceOnline = 0;
  std::uint8_t FConnected = 0;
  std::int32_t FAckState = 0;
  std::int32_t FOperation = 0;
  std::int32_t FCurrentPreset = 0;
  std::uint32_t FOverlayDirty[10] = {};
  LCommProc* FCommLink = nullptr;
  LUsbProc* FUsbLink = nullptr;
  LNetProc* FNetLink = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Form construction, one part per page (FMainForm*.cpp).
  void BuildFrame();
  void BuildMenu();
  void BuildTimers();
  void BuildGainPage(QWidget* upper, QWidget* lower);
  void BuildInputPage(int ch, QWidget* upper, QWidget* lower);
  void BuildOutputPage(int ch, QWidget* upper, QWidget* lower);
  void BuildChannelUpper(int ch, QWidget* upper);
  void BuildPeqBlock(int ch, QWidget* lower, int x, int tableH);
  void BuildDynamicsPage(bool limiter, QWidget* upper, QWidget* lower);
  void BuildGatePage(QWidget* upper, QWidget* lower);
  void BuildDelayPage(QWidget* upper, QWidget* lower);
  void BuildMatrixPage(QWidget* upper, QWidget* lower);
  void FormClose(QCloseEvent* e);
  void FitClient();
  // Steps of FormCreate and FormClose that reach other subsystems.
  void CreatePlots();
  void CreateModel();
  void ShowStartCurves();
  void ResetStartMeters();
  void CloseLinks();
  static void DeletePlot(Plot* p);
  // The band table's type and bypass names in the current language.
  bool ApplyPeqTableLanguage(int ch);
  // The delay lines of the eight channels, once the dialogs exist.
  void RedrawDelayLines();

  LinkDispatcherQt* FDispatcher = nullptr;
  QScrollArea* FScroll = nullptr;
  QWidget* FClient = nullptr;
  std::unique_ptr<LangTexts> FTexts;
};
