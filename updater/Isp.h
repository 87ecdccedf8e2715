#pragma once
// The updater's window. One button runs a whole update: identify the running
// device and check its model and version, restart it into its update loader,
// program the microcontroller image through the loader, wait until the device
// runs again, download the DSP program and restart the device. The other
// buttons lie under the Start button and are clicked by code (their handlers
// run whatever their enabled state); timers, device events and the handler of
// each reply move the run on. No handler waits in a nested event loop: a
// message box that must be closed before the run goes on carries the rest of
// the handler as its continuation.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/HidBackend.h"
#include "updater/Images.h"
#include "updater/IspRules.h"
#include "updater/LUsb.h"
#include "updater/UpdateTimings.h"

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTimer;

namespace upd {

class MainMailbox;
class TfmHidData;
class TfmProgData;

// The status bar: two panels (the link text and the device state), a simple
// text that the programming steps set (held, never shown: the bar stays in
// panel mode) and the bar's colour.
class TStatusPanels : public QWidget {
  Q_OBJECT
 public:
  explicit TStatusPanels(QWidget* parent = nullptr);
  QString Panel(int i) const;
  void SetPanel(int i, const QString& text);
  QString SimpleText() const { return simpleText_; }
  void SetSimpleText(const QString& text) { simpleText_ = text; }
  bool Red() const { return red_; }
  void SetRed(bool red);

 private:
  std::array<QLabel*, 2> panels_{};
  QString simpleText_;
  bool red_ = false;
};

// Texts of the window that the run tests.
inline constexpr const char* kNoDevice = "No Device";
inline constexpr const char* kDetectUpdateHid = "Detect Update HID";
inline constexpr const char* kDetectRunHid = "Detect Run HID";
inline constexpr const char* kDisconnect = "Disconnect";
// The message of a reply that did not come in time.
inline constexpr const char* kNoReply = "No reply from the device !!";
// Shown when the build carried no images.
inline constexpr const char* kNoImage = "No firmware image is compiled in.";

// The updater's look, for the whole application: Qt's Fusion style with that
// style's own light palette (whatever theme or colour scheme the desktop
// has) and the project's fonts. dsp-update sets it before it makes its
// window; a program that draws the window beside windows of another look
// (window-shot) sets it to draw the window as dsp-update shows it.
void UseUpdaterLook();

class TfmIsp : public QWidget, public HidListener, public LUsbOwner {
  Q_OBJECT
 public:
  struct Setup {
    std::shared_ptr<HidBackend> hid;                // null: the system's (hidapi)
    UpdateTimings timings;
    std::shared_ptr<const FirmwareImages> images;   // null or empty: none compiled in
  };
  explicit TfmIsp(Setup setup, QWidget* parent = nullptr);
  ~TfmIsp() override;

  // ---- the form -----------------------------------------------------------
  QLabel* lbHidShow = nullptr;
  QLabel* lbNoImage = nullptr;
  QPushButton* btnStartProgram = nullptr;
  QPushButton* btnVersion = nullptr;
  QPushButton* bnMcuProgram = nullptr;
  QPushButton* bnDspPorgram = nullptr;
  QProgressBar* pbProgress = nullptr;
  TStatusPanels* sbStatus = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction* Memory1 = nullptr;
  QAction* HidData1 = nullptr;
  QTimer* tmAutoUpdate = nullptr;
  QTimer* tmMcuProg = nullptr;
  QTimer* tmRunStep = nullptr;
  QTimer* tmWrongDisconnect = nullptr;
  QTimer* tmWaitDisconnect = nullptr;
  QTimer* tmUsbWait = nullptr;
  QTimer* tmDspProgram = nullptr;
  QTimer* tmReplyWatchdog = nullptr;  // the awaited reply's watchdog
  QTimer* tmKeepAlive = nullptr;      // the open link's keep-alive poll
  TfmHidData* fmHidData = nullptr;
  TfmProgData* fmProgData = nullptr;

  // ---- handlers -------------------------------------------------------------
  void FormCreate();
  void btnStartProgramClick();
  void btnVersionClick();
  void bnMcuProgramClick();
  void bnDspPorgramClick();
  void Memory1Click();
  void HidData1Click();
  void tmAutoUpdateTimer();
  void tmMcuProgTimer();
  void tmRunStepTimer();
  void tmWrongDisconnectTimer();
  void tmWaitDisconnectTimer();
  void tmUsbWaitTimer();
  void tmDspProgramTimer();
  void tmReplyWatchdogTimer();
  // The HID controller's device change: the window's own notice first (no
  // device held: "No Device"), then every device present is offered.
  void HidCtlDeviceChange();
  void HidCtlEnumerate(const HidDeviceInfo& info);

  // ---- operations -------------------------------------------------------------
  void ShowNoDevice();
  void CloseUsb();
  // Frames the command (mode 1) or takes its payload alone (mode 0) and posts
  // it on the open link; nothing without a link.
  void SendCommand(const LCmd& cmd, bool append, int mode);
  void WMCommandReceived(std::span<const std::uint8_t> reply, std::uint32_t ms);
  void WMLinkEvent(int code, std::uint8_t value);
  void CheckUnitVersion(const LCmd& reply);
  void OpenIspLink();
  void SendIspPacket();
  void OnIspReply(const LCmd& reply);
  void OnDspBlockAck(const LCmd& reply);
  void ShowProgData(std::span<const std::uint8_t> bytes, std::uint32_t start);

  // ---- state ------------------------------------------------------------------
  std::unique_ptr<LUsbProc> FUsbLink;
  std::vector<std::uint8_t> FImage;  // kImageBufferBytes
  TUpdateState FUpdateState = usIdle;
  IspProgress FIsp;                  // packet number, write position, request sum, loader's words
  int FImageLength = 0;
  bool FAcceptReply = false;
  int FDspBlock = 0;
  int FDspBlockCount = 0;
  bool FMcuProgramming = false;
  int FRunStep = 0;
  bool FVersionError = false;
  std::shared_ptr<HidDevice> FHidDevice;  // the device held, by its path

  bool ImagesPresent() const { return imagesPresent_; }
  const UpdateTimings& Timings() const { return setup_.timings; }

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;  // the first show centres the form

 private:
  // HidListener (main thread).
  void hidInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) override;
  void hidReadError(HidDevice& device, const std::string& message) override;
  void hidDeviceRemoved(HidDevice& device) override;
  void hidDevicesChanged() override { HidCtlDeviceChange(); }
  // LUsbOwner.
  UsbReport UsbWrite(LUsb& link, const std::uint8_t* bytes, std::size_t count) override;
  void PostCommandReceived(std::uint64_t generation, ByteSeq reply, std::uint32_t ms) override;
  void PostLinkEvent(std::uint64_t generation, int code, std::uint8_t value) override;
  void StartKeepAlive(LUsbProc& link, int ms) override;
  void StopKeepAlive(LUsbProc& link) override;

  bool Panel1Is(const char* text) const;
  void EnableStart();
  // Opens a link to the running device unless one is open (identification
  // reply wait, replies accepted), pauses its keep-alive and sends the connect.
  void ConnectRunningDevice();
  // Creates and opens a link (the old one, if any, closed and deleted first).
  bool NewLink();
  void DropLink();
  // Loads the microcontroller image into FImage and checks both images; a
  // failure shows its message and returns false.
  bool LoadImagesChecked();
  void IdentFailed(const QString& message);
  void StartWatchdog(int ms);
  void AddTraffic(const QString& line);

  Setup setup_;
  bool imagesPresent_ = false;
  bool placed_ = false;  // centred on the desktop at its first show
  bool dspStartPending_ = false;  // the DSP download's connect went out, its first block not yet
  MainMailbox* mailbox_ = nullptr;
  std::mutex deviceLock_;  // FHidDevice against the worker's writes
};

}  // namespace upd
