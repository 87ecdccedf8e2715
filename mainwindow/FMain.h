#pragma once
// The editor's main window. Its operations are defined in the folder of the
// subsystem they belong to. Each subsystem has one section below, naming the
// file(s) that define it, with its operations and its state side by side:
//
//   shell             form, start-up, close path, message routing,
//                     language texts, layout (mainwindow/)
//   link              send, reply dispatch, media, connect, disconnect
//                     (device/qt/; state: mainwin::LinkState)
//   transfers         ACK steps, device state upload, presets, preset and
//                     unit files (device/qt/; state: mainwin::TransferState)
//   FIR store         the FIR coefficients and their transfer (device/qt/)
//   response editing  curves, views and overlays, PEQ, cuts, output mode,
//                     FIR files, tap budget (response/qt/; state:
//                     mainwin::ResponseState)
//   channel pages     strips, delay, matrix, links and copies, dynamics
//                     (channels/qt/)
//   main window views model onto controls, pages, meters, menus, matrix
//                     overview and names (mainwindow/)
//
// A section whose state passes about a dozen fields keeps it in a struct
// declared in its own folder; the window inherits the struct, so every field
// keeps its name on the window (main->FConnected).
#include <QEvent>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "device/FirImage.h"
#include "device/LinkCore.h"
#include "device/ModelHost.h"
#include "device/Records.h"
#include "device/qt/LinkState.h"
#include "device/qt/TransferState.h"
#include "platform/Controls.h"
#include "response/qt/ResponseState.h"

class LUnitControl;
class LMyFFTDrawHpLp6dB;
class LangTexts;
class QScrollArea;
class UsbHost;
class NetSocket;
class TfmProcess;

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

class TfmMain : public QMainWindow,
                public ModelHost,
                public mainwin::LinkState,
                public mainwin::TransferState,
                public mainwin::ResponseState {
  Q_OBJECT

  // ==== shell ==================================================================
  // Construction, start-up and close path, message routing
  // (mainwindow/FMain.cpp); start-up steps that reach other subsystems
  // (mainwindow/FMainShell.cpp, FMainPlots.cpp); form construction
  // (mainwindow/FMainForm*.cpp); language texts (mainwindow/FMainLanguage.cpp);
  // layout (mainwindow/FMainLayout.cpp).
 public:
  // Builds the form (every control with its name, kind, Tag and caption).
  explicit TfmMain(QWidget* owner = nullptr);
  ~TfmMain() override;

  // The form's OnCreate: every default before the first message is handled.
  void FormCreate();
  // The program's caption: title, a blank and the version.
  static QString ProgramCaption();

  // Message routing: WM_CMD_RECEIVED and WM_LINK_EVENT go to their
  // handlers (the link section); any other message is not the window's
  // (false).
  bool Dispatch(const TMessage& message);

  // The exit path: the Exit dialog's host and tmExitClose, which closes the
  // window again once the disconnect is answered or its delay has passed.
  // The window set calls it once every dialog exists.
  void WireExit();
  // Connects menu item `name` to fn, run guarded; nothing when the item is
  // missing.
  void OnMenu(const char* name, std::function<void()> fn);

  // Control lookup by name below the window.
  template <class T>
  T* Find(const QString& name) const {
    return platform::FindControl<T>(this, name);
  }

  // Language texts (FMainLanguage.cpp): the text of a SID_ key in the current
  // language, and the captions of the window written from the table.
  QString LangText(const QString& key) const;
  void ApplyLanguage();
  void LanguageMenuClick(int tag);

  // Layout (FMainLayout.cpp): the layout pass of the window's resize.
  void FormResize();
  // The form's client surface (inside the scroll area).
  QWidget* Client() const { return FClient; }
  // The window size the layout rules work on: the outer size of the design
  // (1125 x 727 holds a client area of 1120 x 676 below its title bar, menu
  // and borders). It is the client area below the menu bar plus that frame,
  // so the client area always has the room the rules hand out, whatever
  // frame the platform draws around the window.
  QSize OuterSize() const;
  // The size to give the window for an outer size.
  QSize WindowSizeFor(QSize outer) const;

  // The parameter model (made by CreateModel, deleted with the window).
  LUnitControl* FModel = nullptr;
  // The language of the texts: "English" or "ChineseGB".
  QString FLanguage;
  // The height the window has over the design's (dh of the layout rules;
  // the matrix lines follow it).
  std::int32_t FExtraHeight = 0;
  // The user confirmed the exit.
  std::uint8_t FExitConfirmed = 0;
  // Exit while connected: 1 while the disconnect waits for its answer (at
  // most the disconnect delay), 2 once the link may close.
  std::uint8_t FExitWaiting = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FormClose(QCloseEvent* e);
  // Steps of FormCreate and FormClose that reach other subsystems
  // (FMainShell.cpp, FMainPlots.cpp).
  void CreatePlots();
  void CreateModel();
  void ShowStartCurves();
  void ResetStartMeters();
  void CloseLinks();
  static void DeletePlot(Plot* p);
  // The band table's type and bypass names in the current language
  // (FMainPlots.cpp).
  bool ApplyPeqTableLanguage(int ch);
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
  // Layout (FMainLayout.cpp).
  void FitClient();
  // The menu bar's height at a window width (it wraps when narrow).
  int MenuBarHeight(int width) const;

  QScrollArea* FScroll = nullptr;
  QWidget* FClient = nullptr;
  std::unique_ptr<LangTexts> FTexts;

  // ==== link ===================================================================
  // Send, link tuning, reply dispatch, link events (device/qt/FMainLink.cpp);
  // media, connect, handshake, disconnect (device/qt/FMainConnect.cpp).
  // State: mainwin::LinkState (device/qt/LinkState.h).
 public:
  // Frames `cmd` (mode 1: a whole frame) and posts it on the open link;
  // append = false posts it for replacement. Nothing without a link.
  void SendCommand(const LCmd& cmd, bool append, std::uint8_t mode = 1);
  void SetLinkTimeout(int ms);
  void SetLinkRetries(int n);
  void SetKeepAlivePaused(bool paused);
  void SetDeviceId(int id);
  bool IsOnline() const { return FDeviceOnline != 0; }
  // The open link (serial, else USB, else TCP), or null.
  LinkCore* OpenLink() const;
  // The model's send and device ID (ModelHost).
  void sendCommand(const LCmd& cmd, bool replace) override;
  std::uint8_t deviceId() const override { return static_cast<std::uint8_t>(FDeviceId); }
  // The handlers Dispatch routes to.
  void WMCommandReceived(const TMessage& message);
  void WMLinkEvent(const TMessage& message);
  // The links' dispatcher; its notifications reach Dispatch.
  LinkDispatcherQt* Dispatcher() const { return FDispatcher; }

  // Connect, identification, lock status, disconnect (FMainConnect.cpp).
  void ConnectCom();
  void ConnectUsb();
  void ConnectNet();
  void OnConnectReply(const LCmd& reply);
  void OnIdentityReply(const LCmd& reply);
  void OnLockStatusReply(const LCmd& reply);
  void Disconnect();
  void rzbMenuLinkClick();
  void tmStartConnectTimer();
  void tmDisconnectTimer();
  void tmLinkBrokenTimer();
  void tmComScanTimer();
  void tmLockPromptTimer();
  // For the scan dialog.
  bool HasHidDevice() const;
  bool HasIpAddress() const;
  void SetPortName(const QString& name);
  // The scan's start button: points the client socket at the device address
  // (it connects only once the network is the chosen candidate).
  void OpenSocketLink();
  // Network setup: the address the TCP link connects to (first octet most
  // significant).
  std::uint32_t IpAddress() const;
  void SetIpAddress(std::uint32_t address);
  // Wires the device dialogs (scan, network setup, lock, traffic monitor) to
  // the window; the window set calls it once every dialog exists.
  void WireDeviceDialogs();
  // Demo during a scan: the candidate's link is closed and nothing goes on.
  void AbandonScan();
  UsbHost* Usb() const { return FUsbHost.get(); }
  NetSocket* Socket() const { return FSocket; }

 private:
  // Closes and deletes the open link (serial, else USB, else TCP).
  void CloseOpenLink();
  // Closes and deletes every link object that exists.
  void CloseAllLinks();
  void ConnectTimers();

  // ==== transfers ==============================================================
  // The ACK steps, the end of a transfer and the progress window
  // (device/qt/FMainLink.cpp); the device state upload
  // (device/qt/FMainUpload.cpp); presets (device/qt/FMainPresets.cpp); the
  // preset file (device/qt/FMainPresetFile.cpp); the unit file
  // (device/qt/FMainUnit.cpp).
  // State: mainwin::TransferState (device/qt/TransferState.h).
 public:
  // Ends whatever transfer is running: the ACK chain, the long operation,
  // the preset upload mode, the transfer timers, the progress window, and the
  // main window enabled again. Disconnect and link loss call it so nothing of
  // a lost transfer acts on the next connection. Each transfer's own state
  // is reset by its hook (ResetUploadState, ResetPresetState).
  void ResetTransferState();
  // The progress window the transfers drive; null while the program's
  // windows are not built.
  TfmProcess* ProcessWindow() const;

  // The device state upload (FMainUpload.cpp).
  void OnPresetTableReply(const LCmd& reply);
  void OnCurrentPresetReply(std::uint8_t preset);
  void OnPresetNameReply(const LCmd& reply);
  void OnFirPageReply(const LCmd& reply);
  void OnParamChunkReply(const LCmd& reply);
  // The upload's part of ResetTransferState.
  void ResetUploadState();
  // The FIR page reader, shared with the whole-unit upload: takes one
  // MCS_FIR_PAGE reply into FFirCoeffs and returns N, the page last covered
  // (ask for N + 1 while N < 1260; 1260 = complete). Words are placed by
  // their page and offset; a reply for a page other than the one asked for
  // (duplicate, late) stores nothing and returns -1: ask for nothing then.
  // A page-0 reply starts the read over, so sending page 0 is the reset.
  int ReadFirPage(const LCmd& reply);
  void ResetFirReader();
  void tmProcessShowTimer();
  void tmInLevelDetTimer();
  // Connects the two timers above (once).
  void WireUploadTimers();

  // Presets (FMainPresets.cpp). Store (slot 0..19, the name padded to 14
  // bytes), recall (0 factory, 1..20) and factory reset; nothing while no
  // device is on-line.
  void StorePreset(int slot, const std::array<std::uint8_t, 14>& name);
  void RecallPreset(int preset);
  void RunFactoryReset();
  // lbPstNum ("U07", "F00") and lbPstName from FCurrentPreset and the model.
  void ShowPresetNumber();
  void tmPresetLoadCountTimer();
  // The presets' part of ResetTransferState.
  void ResetPresetState();
  // Wires the preset dialogs, the Store and Recall buttons, the factory
  // default, the file menu's preset and unit entries and the transfer
  // timers; the window set calls it once every dialog exists.
  void WirePresetDialogs();

  // The preset file (FMainPresetFile.cpp).
  void SavePresetFile();
  void OpenPresetFile();
  void OpenPresetFileNamed(const QString& path);

  // The unit file: whole-unit upload and download (FMainUnit.cpp).
  void UploadUnit();
  void tmUploadTimer();
  void BeginPresetUpload(int preset);
  void OnPresetChunkReply(const LCmd& reply);
  void OnPresetFirPageReply(const LCmd& reply);
  void OpenUnitFile();
  void OpenUnitFileNamed(const QString& path);
  void DownloadNextPreset(int preset);
  void OnDownloadBlockAck(const LCmd& reply);
  void DownloadPresetFir(int slot);
  void tmDownloadEndTimer();

 private:
  // The acknowledgement steps of MCS_ACK (FAckState).
  void OnAck();

  // ==== FIR store ==============================================================
  // The FIR coefficients of the working set and their transfer
  // (device/qt/FMainFir.cpp).
 public:
  float InputFirCoef(int input, int tap) const;    // input 0..1, tap 0..2047
  float OutputFirCoef(int output, int tap) const;  // output 0..5
  void SetInputFirCoef(int input, int tap, std::uint32_t bits);
  void SetOutputFirCoef(int output, int tap, std::uint32_t bits);
  // The whole working set, as the preset file holds it.
  FirCoeffSet WorkingFir() const;
  void SetWorkingFir(const FirCoeffSet& coeffs);
  // The channel's (0..7) first `taps` coefficients to the working set as
  // CM_MCS_EXT_FIR blocks of 12 (taps clamped to 0..2048).
  void SendFirCoeffs(int ch, int taps);
  // Adds 1 to the progress bar, then the channel's first `taps` coefficients
  // to stored preset 1..20 as CM_MCS_FIR_EXT_EEPROM blocks.
  void StoreFirCoeffs(int preset, int ch, int taps);
  // An empty channel of preset 0..20: its flash sectors erased.
  void EraseFirChannel(int preset, int ch);

  // The working set's coefficients per channel, and the count in use of
  // each (a unit impulse of 2048 taps on the inputs, 512 on the outputs at
  // start).
  std::int32_t FFirCount[8] = {};
  float FFirCoeffs[8][2048] = {};
  // The coefficients a FIR section draws in the EQ view: a unit impulse.
  float FUnitImpulse[2049] = {};

  // ==== response editing =======================================================
  // response/qt/FMain*.cpp, CutsFirWiring.cpp, each part named below.
  // State: mainwin::ResponseState (response/qt/ResponseState.h).
 public:
  // Channel curves (FMainCurves.cpp). The plot control's Tag is its channel.
  // The channel plot's wrapper (and its channel), or null.
  Plot* ChannelPlot(const LMyFFTDrawHpLp6dB* control, int* channel = nullptr) const;
  // The crossover curve of output `channel` into section base (high-pass) or
  // base + 1 (low-pass); places its block, does not redraw the sum.
  void CalcCutCurve(bool highPass, int slope, double freqHz, int base, int channel);
  void RefreshEqSections(LMyFFTDrawHpLp6dB* control);
  void RefreshLowCutSection(LMyFFTDrawHpLp6dB* control);   // outputs only
  void RefreshHighCutSection(LMyFFTDrawHpLp6dB* control);  // outputs only
  void RefreshFirSection(LMyFFTDrawHpLp6dB* control);
  // The same sections of channel ch computed into any plot (the channel's
  // own, or one in the other mode for an overlay); false, with nothing
  // computed, when a control they read is missing.
  bool ComputeEqSectionsOf(Plot& plot, int ch);
  bool ComputeCutSectionOf(Plot& plot, int ch, bool highPass);  // outputs only
  bool ComputeFirSectionOf(Plot& plot, int ch);
  void ComputeChannelCurve(Plot& plot, int ch);
  // Views and overlays (FMainOverlays.cpp). An overlay shows the other
  // channel's curve in the mode of the plot it is drawn on, the Gain plots
  // magnitudes.
  void RefreshGainOverlays();
  void RefreshChannelOverlays(int channel);
  // Channel c's summed curve in magnitude or phase: its plot's own when the
  // plot is in that mode, else computed once per change of that curve.
  // (kGridPoints values; empty for a channel without a plot).
  std::span<const float> ChannelCurve(int c, bool phase);
  // Channel `channel`'s curve changed: every plot of its kind takes its
  // overlay again (ModelHost), and the same under its given name.
  void flagCurveChanged(int channel) override;
  void FlagCurveChanged(int channel) { flagCurveChanged(channel); }
  // Views: EQ+FIR / FIR / EQ (by HelpContext), magnitude, phase.
  void rbShowEqFirInAClick(QObject* sender);
  void rbShowGainInAClick(QObject* sender);
  void rbShowPhaseInAClick(QObject* sender);
  // Overlay toggles of the channel plots and of the two Gain plots.
  void vrbShowBInAClick(QObject* sender);
  void vrbShowAGainClick(QObject* sender);

  // PEQ band selection, reset and editing from the band table, buttons and
  // sliders (FMainPeqBands.cpp).
  void ClearEqBandSelection();
  void SelectFirstEqBands();
  void ResetChannelEq(int channel);
  void ShowEqParams(int channel, bool enable, double freqHz, double gainDb, double q);
  void FocusEqParamEdit(int channel);
  void rzbEq1InAClick(QObject* sender);
  void peqPeqInAChange(QObject* sender);
  void peqPeqInAEditMouseDown(QObject* sender);
  void peqPeqInAPeqTypeMouseWheel(QObject* sender, bool& handled);
  void isEqFreqInAChange(QObject* sender);
  void isEqBwInAChange(QObject* sender);
  void isEqGainInAChange(QObject* sender);
  void tmEqCurveTimer();
  // Before the selection of `channel` changes: its focused value edit is
  // committed and a waiting slider edit applied to the band it was made for.
  void CommitEqEdits(int channel);
  // Typed Q and gain, stepping keys (Windows key codes) (FMainPeqTyped.cpp).
  void cvdEqBwInAExit(QObject* sender);
  void cvdEqBwInAKeyDown(QObject* sender, int key);
  void cvdEqGainInAExit(QObject* sender);
  void cvdEqGainInAKeyDown(QObject* sender, int key);
  void cvdEqParamInAKeyDown(QObject* sender, int key);
  // The ten plots' mouse handlers and the drag's curve timer
  // (FMainPlotMouse.cpp).
  void fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y);
  void fftDrawInAMouseMove(QObject* sender, Qt::MouseButtons buttons, int x, int y);
  void fftDrawInAMouseUp(QObject* sender, Qt::MouseButton button, int x, int y);
  void tmMouseEqCurveTimer();
  // Ends a drag (release, a move without the left button, a lost grab).
  void EndPlotDrag();
  // EQ reset, EQ bypass and legend buttons; the bypass caption of a channel
  // plot from the model's EQ-bypass mask (FMainEqButtons.cpp).
  void vrbEqResetInAClick(QObject* sender);
  void vrbEqBypassInAClick(QObject* sender);
  void vrbEqShowAllInAClick(QObject* sender);
  void DrawEqBypassCaption(int channel);
  // Connects the PEQ editing, plot editing and views (FMainPeqWire.cpp); the
  // window set calls it once.
  void WireResponseEditing();

  // Cuts, typed frequencies, output mode and FIR designer, FIR files
  // (CutsFirWiring.cpp, FMainCuts.cpp, FMainTypedFreq.cpp, FMainOutMode.cpp,
  // FMainFirFiles.cpp). Every handler takes the control that raised it.
  // Connects these controls and timers; the window set calls it once.
  void WireCutsAndFir();
  void isLowCutFreqInAChange(QObject* sender);
  void isHighCutFreqInAChange(QObject* sender);
  void rzcLowCutSlopInAChange(QObject* sender);
  void rzcHighCutSlopInAChange(QObject* sender);
  void rzbLowCutBypassInAClick(QObject* sender);
  void rzbHighCutBypassInAClick(QObject* sender);
  void tmHpLpCurveTimer();
  void udLowCutBwOut1ChangingEx(QObject* sender, int newValue);
  void udHighCutBwOut1ChangingEx(QObject* sender, int newValue);
  // A frequency typed into the edit under a frequency slider (Enter or focus
  // leaving the edit): sets the slider, or shows its frequency again.
  void TypedFrequencyEntry(QObject* edit);
  // Output mode panels (FMainOutMode.cpp).
  void ShowOutModePanels(int ch);
  void rzcModeOut1Change(QObject* sender);
  void rzbFirBypassOut1Click(QObject* sender);
  void isFirLowCutOut1Change(QObject* sender);
  void isFirHighCutOut1Change(QObject* sender);
  void rzcFirTypeOut1Change(QObject* sender);
  void rzcFirWinOut1Change(QObject* sender);
  void rzcFirTapsOut1Change(QObject* sender);
  void bnFirOKOut1Click(QObject* sender);
  // Output ch's design snapshot from its own designer controls: what its OK
  // commits.
  void LoadFirSnapshot(int ch);
  // FIR files (FMainFirFiles.cpp). True (after telling the user) when one of
  // the first count values is above 50.0.
  bool CheckFirCoeffs(const float* coefficients, int count);
  void sbOpenFileOut1Click(QObject* sender);
  void sbOpenFirFileInAClick(QObject* sender);
  void rzbFirBypassInAClick(QObject* sender);
  // The loads once the open dialog named the file.
  void LoadOutputFirFile(int ch, const QString& path);
  void LoadInputFirFile(int ch, const QString& path);

  // FIR tap budget (FMainFirBudget.cpp): false when the demand is granted
  // (and reserved), true when refused (the user is told).
  bool ReserveFirTaps(int demand);
  // Taps in use by a channel's FIR, and over all eight channels.
  int ChannelFirTaps(int channel) const;
  int TotalFirTaps() const;

 private:
  // Section 31 or 32 of an output from its settings (FMainCurves.cpp).
  void RefreshCutSection(LMyFFTDrawHpLp6dB* control, bool highPass);

  // ==== channel pages ==========================================================
  // channels/qt/FMain*.cpp, each part named below.
 public:
  // Connects the strips, delay, matrix, link and copy controls and dialogs
  // (FMainChannelPages.cpp); the window set calls it once every dialog exists.
  void WireChannelPages();
  // The handlers take the control that raised the event (Sender); one that is
  // not of the handler's kind, or a missing sibling, ends them silently.
  // Gain, mute and polarity strips of the channel pages and the Gain page,
  // and their typed gains (FMainStrips.cpp).
  void isGainInAChange(QObject* sender);
  void isGainBackupInAChange(QObject* sender);
  void rzbMuteInAClick(QObject* sender);
  void rzbMuteBackupInAClick(QObject* sender);
  void rzbPhaseInAClick(QObject* sender);
  void rzbPhaseBackupInAClick(QObject* sender);
  void cvdGainInAExit(QObject* sender);
  void cvdGainInAKeyDown(QObject* sender, int key);
  void cvdGainBackupInAExit(QObject* sender);
  void cvdGainBackupInAKeyDown(QObject* sender, int key);
  // Delay (FMainDelay.cpp).
  void DrawDelayLine(int ch);
  // The delay unit buttons' action (unit 0 ms, 1 m, 2 ft).
  void rzbUnit0Click(int unit);
  void isDelayInAChange(QObject* sender);
  void cvdDelayInAExit(QObject* sender);
  void cvdDelayInBKeyDown(QObject* sender, int key);
  // x, y in the line label's own coordinates.
  void lbDelayLineInAMouseDown(QObject* sender, int x, int y);
  void lbDelayLineInAMouseMove(QObject* sender, int x, int y);
  void lbDelayLineInAMouseUp(QObject* sender, int x, int y);
  // Routing matrix and mix gains (FMainMatrix.cpp); ch is the output (2..7)
  // whose group box holds the control.
  void rzbAMatrixOutClick(int ch, QObject* sender);
  void udMixGainAOutChangingEx(int ch, QObject* sender, bool* allowChange, int newValue);
  void cvdAMatrixOutKeyDown(int ch, QObject* sender, int key);
  void cvdAMatrixOutExit(int ch, QObject* sender);
  // Link groups, their controls kept in line, linking and copying
  // (FMainLinkCopy.cpp).
  std::uint16_t LinkGroupMask(int channel) const;
  void SyncLinkedGain(int ch, int position);
  void SyncLinkedDelay(int ch, int samples, int imageLeft);
  void SyncLinkedPhase(int ch, bool on);
  void SyncLinkedMute(int ch, bool on);
  void SetChannelLink(int channel, std::uint16_t mask);
  // False when the FIR tap budget refused the copy: nothing copied or sent.
  bool CopyChannelSettings(int source, int destination, bool refresh);
  // The taps that copy asks of the budget, and the copy itself once they are
  // reserved (the link dialog reserves a whole grid's copies at once).
  int ChannelCopyDemand(int source, int destination) const;
  bool CopyReservedChannel(int source, int destination, bool refresh);
  void ApplyLinkChanges();
  // Dynamics: the compressor, limiter and gate pages. Field numbers: 0
  // threshold, 1 attack, 2 release, 3 ratio (the gate's hold), 4 knee;
  // values are control positions.
  // Setters, transfer curves and their redraw timers (FMainDynamics.cpp).
  void SetCompParam(int ch, int field, int position);
  void SetLimitParam(int ch, int field, int position);
  void SetGateParam(int ch, int field, int position);  // the gate stores and sends nothing
  void ShowCompCurve(int ch);
  void ShowLimitCurve(int ch);
  void ShowGateCurve(int ch);
  void tmCompDispTimer();
  void tmLimitDispTimer();
  // The pages' handlers and link sync (FMainDynamicsPages.cpp). The sender
  // is the control; its Tag is the channel.
  void isCompThresholdOut1Change(QObject* sender);
  void isCompAttackOut1Change(QObject* sender);
  void isCompReleaseOut1Change(QObject* sender);
  void udCompRatioOut1ChangingEx(QObject* sender, bool& allowChange, int newValue, int direction);
  void udCompKneeOut1ChangingEx(QObject* sender, bool& allowChange, int newValue, int direction);
  void isCompThresholdOut1MouseDown(QObject* sender);
  void cvdCompThresholdOut1MouseDown(QObject* sender);
  void lbCompOut1MouseDown(QObject* sender);
  void isLimitThresholdOut1Change(QObject* sender);
  void isLimitAttackOut1Change(QObject* sender);
  void isLimitReleaseOut1Change(QObject* sender);
  void udLimitRatioOut1ChangingEx(QObject* sender, bool& allowChange, int newValue, int direction);
  void udLimitKneeOut1ChangingEx(QObject* sender, bool& allowChange, int newValue, int direction);
  void isLimitThresholdOut1MouseDown(QObject* sender);
  void cvdLimitThresholdOut1MouseDown(QObject* sender);
  void lbLimitOut1MouseDown(QObject* sender);
  void isGateThresholdInAChange(QObject* sender);
  void isGateAttackInAChange(QObject* sender);
  void isGateReleaseInAChange(QObject* sender);
  void isGateHoldInAChange(QObject* sender);
  void cvdGateThresholdInAMouseDown(QObject* sender);
  void isGateThresholdInAMouseDown(QObject* sender);
  void lbGateInAMouseDown(QObject* sender);
  void SyncLinkedComp(int ch, int field, int value);
  void SyncLinkedLimit(int ch, int field, int value);
  void SyncLinkedGate(int ch, int field, int value);
  // Typed values (FMainDynamicsEntry.cpp): an edit's Exit handler and its
  // KeyDown handler (acting on Enter, key 13) share one body.
  void cvdCompThresholdOut1Exit(QObject* sender);
  void cvdCompThresholdOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdLimitThresholdOut1Exit(QObject* sender);
  void cvdLimitThresholdOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdGateThresholdInAExit(QObject* sender);
  void cvdGateThresholdInAKeyDown(QObject* sender, std::uint16_t& key);
  void cvdCompKneeOut1Exit(QObject* sender);
  void cvdCompKneeOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdLimitKneeOut1Exit(QObject* sender);
  void cvdLimitKneeOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdCompAttackOut1Exit(QObject* sender);
  void cvdCompAttackOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdLimitAttackOut1Exit(QObject* sender);
  void cvdLimitAttackOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdCompReleaseOut1Exit(QObject* sender);
  void cvdCompReleaseOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdLimitReleaseOut1Exit(QObject* sender);
  void cvdLimitReleaseOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdGateAttackInAExit(QObject* sender);
  void cvdGateAttackInAKeyDown(QObject* sender, std::uint16_t& key);
  void cvdGateReleaseInAExit(QObject* sender);
  void cvdGateReleaseInAKeyDown(QObject* sender, std::uint16_t& key);
  void cvdGateHoldInAExit(QObject* sender);
  void cvdGateHoldInAKeyDown(QObject* sender, std::uint16_t& key);
  void cvdCompRatioOut1Exit(QObject* sender);
  void cvdCompRatioOut1KeyDown(QObject* sender, std::uint16_t& key);
  void cvdLimitRatioOut1Exit(QObject* sender);
  void cvdLimitRatioOut1KeyDown(QObject* sender, std::uint16_t& key);
  // Connects the three pages' controls and the two redraw timers; the
  // window set calls it once the window is built.
  void WireDynamicsPages();

  // The pages' controls by name, found once (channels/qt/ChannelPages.h).
  std::shared_ptr<struct ChannelPages> FChannelPages;
  // A delay line's picture is being dragged.
  std::uint8_t FDelayDragging = 0;
  // The input the gate page shows, and the outputs the compressor and
  // limiter pages show (their meters follow them).
  std::int32_t FGateChannel = 0;
  std::int32_t FCompChannel = 2;
  std::int32_t FLimitChannel = 2;
  // The output the next firing of tmCompDisp / tmLimitDisp draws.
  std::int32_t FCompDispChannel = 2;
  std::int32_t FLimitDispChannel = 2;

 private:
  // The delay lines of the eight channels, once the dialogs exist
  // (FMainDelay.cpp).
  void RedrawDelayLines();

  // ==== main window views ======================================================
  // The model onto the controls (mainwindow/FMainShowModel.cpp), pages
  // (mainwindow/FMainPages.cpp), level meters and DSP load
  // (mainwindow/FMainMeters.cpp), menus (mainwindow/FMainMenus.cpp), matrix
  // overview and channel names (mainwindow/FMainMatrix.cpp).
 public:
  // Writes the whole model onto the controls (FMainShowModel.cpp).
  void ShowModel();
  // FUpdating set to a value for the life of a scope, then back to the value
  // it had. Every change of FUpdating goes through one.
  class UpdatingScope {
   public:
    UpdatingScope(TfmMain& w, std::uint8_t value) : w_(w), saved_(w.FUpdating) { w.FUpdating = value; }
    ~UpdatingScope() { w_.FUpdating = saved_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

   private:
    TfmMain& w_;
    std::uint8_t saved_;
  };
  // While set, the controls are written from the model: their change
  // handlers store and send nothing (ModelHost's isUpdating).
  std::uint8_t FUpdating = 0;
  bool isUpdating() const override { return FUpdating != 0; }
  // The start-up's writing of the default model: the transfer curves keep
  // their start-up points.
  std::uint8_t FStarting = 0;

  // Page switching (FMainPages.cpp): the click of the 14 page buttons.
  void rzbMenuInAClick(QObject* sender);
  // The channel whose groups show channel page p: p, or its group's master.
  int PageMaster(int p) const;
  // Brings a page's two groups to the front of the page area, then the
  // AES/EBU badges, which stand over every page.
  void RaisePageGroups(QWidget* upper, QWidget* lower);
  void tmSliderTimer();
  void isDelayInAEnter(QObject* sender);
  // Connects the page buttons, tmSlider and the delay sliders' focus; the
  // window set calls it once.
  void WirePages();
  // The page shown (PageIndex: 0..7 channels, 8 Comp, 9 Delay, 10 Gain,
  // 11 Matrix, 12 Gate, 13 Limit).
  std::int32_t FCurrentPage = 10;

  // Level meters and DSP load (FMainMeters.cpp).
  void OnLevelReply(const LCmd& reply);
  void ResetMeters();
  void tmMipsFlashTimer();
  // The DSP load read-out's look: white at 10 pt, or the warning's colour
  // at 12 pt.
  void SetDspLoadLook(bool red, int pointSize);
  // Connects tmMipsFlash; the window set calls it once.
  void WireMeters();
  // The free DSP resource of the last level report, and the overload
  // warning's hold count.
  std::int32_t FDspResource = 8181;
  std::int32_t FDspOverloadHold = 0;

  // Menus (FMainMenus.cpp).
  void InSelectClick(bool digital);
  void OutSelectClick(bool digital);
  // File > Open, and its end once the file is loaded and sent (or refused).
  void OpenClick();
  void EndOpenClick();
  // Connects the menu items whose handlers are here and the dialogs they
  // open (test signal, limiter calculator, code tables, memo, about); the
  // window set calls it once every dialog exists.
  void WireMenus();

  // Matrix overview and channel names (FMainMatrix.cpp).
  // Redraws the routing lines (the paint of pbMatrix draws them afresh).
  void PaintMatrixLines();
  void lbMatrixFirInAClick(QObject* sender);    // channel page labels
  void lbMatrixDelayInAClick(QObject* sender);  // the delay page
  void lbMatrixCompOut1Click(QObject* sender);  // the compressor page
  void lbMatrixPhaseOut1Click(QObject* sender); // LIMIT: the limiter page
  void lbMatrixDeqInAClick(QObject* sender);    // PHASE: as the FIR label
  void lbMatrixChNameInAClick(QObject* sender); // the name dialog
  // Name of channel ch (up to 8 bytes; zero bytes end it): label, page
  // button hint, model and device.
  void SetChannelName(int ch, std::span<const std::uint8_t> name);
  std::array<std::uint8_t, 8> GetChannelName(int ch) const;
  void SetMenuCaption(int master, int member);
  void RefreshLinkedOverlays(int channel, bool shown);
  // The source select dialog's side (bit = ChannelIndex).
  bool ChannelSourceBit(int ch) const;
  void SetChannelSource(int ch, int on);
  // Connects the overview's paint and labels, the channel name dialogs and
  // the source select dialog with their menu items; the window set calls it
  // once every dialog exists.
  void WireMatrixOverview();
};
