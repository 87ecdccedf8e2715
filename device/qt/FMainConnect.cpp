// Connecting to the device and back: the connect operation of each medium,
// the handshake (connect, identification, lock status), disconnect, link
// loss, and the main window's timers that end a connection outside the reply
// handlers. Also wires the device dialogs (scan, network setup, lock,
// traffic monitor) to the window.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "device/Commands.h"
#include "device/LComm.h"
#include "device/LUsb.h"
#include "device/UsbHost.h"
#include "device/qt/FHidData.h"
#include "device/qt/FNetworkSetup.h"
#include "platform/HidapiBackend.h"
#include "device/qt/LinkDispatcherQt.h"
#include "device/qt/NetSocket.h"
#include "mainwindow/FInFirPassWord.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLockMode.h"
#include "mainwindow/FLockPassWord.h"
#include "mainwindow/FLockSetup.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/Notifier.h"
#include "platform/Timings.h"
#include "platform/Widgets.h"

namespace {

// The identification a supported unit answers with: model, then model and
// firmware version.
constexpr char kModelText[] = "KT-41R";
constexpr char kVersionText[] = "KT-41R V012";

TfmNetwork* scanDialog() {
  AppForms* f = appForms();
  return f ? f->fmNetwork : nullptr;
}

// Whether the first strlen(expected) bytes of the payload read `expected`; a
// shorter payload does not.
bool startsWith(const ByteSeq& payload, const char* expected) {
  const std::size_t n = std::char_traits<char>::length(expected);
  if (payload.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (payload[i] != static_cast<std::uint8_t>(expected[i])) return false;
  return true;
}

void restart(QTimer* t, int ms) {
  if (!t) return;
  t->setSingleShot(true);
  t->setInterval(ms);
  t->start();
}

}  // namespace

// ---- media and dialogs -----------------------------------------------------

void TfmMain::WireDeviceDialogs() {
  AppForms* f = appForms();
  // The USB and TCP media.
  FHidBackend = platform::endpoints().hidBackend;
  if (!FHidBackend) FHidBackend = std::make_shared<HidapiBackend>();
  FUsbHost = std::make_unique<UsbHost>(*FHidBackend);
  FUsbHost->onLinkBroken = [this] {
    if (auto* t = Find<QTimer>("tmLinkBroken")) restart(t, platform::timings().linkBrokenMs);
  };
  // The hidden status label: "Detect HID" while the device is claimed,
  // "OffLine" once it is unplugged.
  FUsbHost->onStatus = [this](const std::string& text) {
    auto* l = Find<QLabel>("lbStatus");
    if (!l) return;
    if (text == "OffLine" && (!isVisible() || l->text() != "Detect HID")) return;
    l->setText(QString::fromStdString(text));
  };
  FUsbHost->onReadError = [this](const std::string& text) {
    platform::notifier().information(this, ProgramCaption(), QString::fromStdString(text));
  };
  FUsbHost->Enumerate();
  FSocket = new NetSocket(this);
  FSocket->SetAddress(IpAddress(), platform::endpoints().tcpPort);
  FSocket->onStatus = [](const QString& status) {
    if (TfmNetwork* s = scanDialog(); s && s->isVisible()) s->lblScan->setText(status);
  };
  ConnectTimers();
  if (!f) return;

  if (f->fmNetwork) f->fmNetwork->SetMain(this);

  const auto send = [this](const LCmd& cmd, bool replace) { sendCommand(cmd, replace); };
  const auto id = [this] { return static_cast<std::uint8_t>(FDeviceId); };
  const auto startDisconnect = [this] {
    if (auto* t = Find<QTimer>("tmDisconnect")) restart(t, platform::timings().disconnectCloseMs);
  };
  const auto information = [f](const QString& text) {
    if (f->fmInformation) f->fmInformation->ShowMessage(text);
  };
  if (f->fmNetworkSetup) {
    NetworkSetupHost h;
    h.deviceId = [this] { return FDeviceId; };
    h.setDeviceId = [this](int v) { SetDeviceId(v); };
    h.isOnline = [this] { return IsOnline(); };
    h.ipAddress = [this] { return IpAddress(); };
    h.setIpAddress = [this](std::uint32_t a) { SetIpAddress(a); };
    h.showInformation = information;
    f->fmNetworkSetup->SetHost(std::move(h));
  }
  if (f->fmLockPassWord) f->fmLockPassWord->SetHost({id, send, startDisconnect});
  if (f->fmLockSetup) f->fmLockSetup->SetHost({id, send, startDisconnect});
  if (f->fmLockMode)
    f->fmLockMode->SetHost({id, send, [this] {
                              if (auto* a = Find<QAction>("LockMode")) a->setVisible(false);
                            }});
  if (f->fmInFirPassWord) {
    InFirPassWordHost h;
    h.showInputFirOptions = [this] {
      for (const char* name : {"rzgFftShowCurveInA", "rzgFftShowCurveInB"})
        if (auto* w = Find<QWidget>(name)) w->setVisible(true);
    };
    h.hideInFirItem = [this] {
      if (auto* a = Find<QAction>("InFir")) a->setVisible(false);
    };
    h.showInformation = information;
    f->fmInFirPassWord->SetHost(std::move(h));
  }

  // The traffic monitor lists the lines of the open link.
  if (f->fmHidData) f->fmHidData->Attach(*FDispatcher);

  // The menu items that open them.
  OnMenu("NetworkSetup", [this, f] {
    if (!f->fmNetworkSetup) return;
    const auto* b = Find<QAbstractButton>("rzbMenuLink");
    f->fmNetworkSetup->SetConnectedLook(b && b->text() == LangText("SID_ONLINE"));
    forms::ShowModal(f->fmNetworkSetup);
  });
  OnMenu("Unit", [f] { forms::ShowModal(f->fmLockSetup); });
  OnMenu("LockSetup", [f] { forms::ShowModal(f->fmLockSetup); });
  OnMenu("LockMode", [f] { forms::ShowModal(f->fmLockMode); });
  OnMenu("InFir", [f] { forms::ShowModal(f->fmInFirPassWord); });
  // The connect button's handler, also while the button is disabled.
  OnMenu("Connected", [this] { rzbMenuLinkClick(); });
  // The traffic monitor (the hidden Help item), shown without waiting,
  // centred on the main window.
  OnMenu("HidData", [this, f] {
    if (!f->fmHidData) return;
    forms::ShowModeless(f->fmHidData);
    QRect g = f->fmHidData->frameGeometry();
    g.moveCenter(frameGeometry().center());
    f->fmHidData->move(g.topLeft());
  });
}

void TfmMain::ConnectTimers() {
  const auto& tm = platform::timings();
  const auto wire = [this](const char* name, int ms, auto fn) {
    auto* t = Find<QTimer>(name);
    if (!t) return;
    t->setSingleShot(true);
    t->setInterval(ms);
    connect(t, &QTimer::timeout, this, platform::guard(fn));
  };
  wire("tmDisconnect", tm.disconnectCloseMs, [this] { tmDisconnectTimer(); });
  wire("tmLinkBroken", tm.linkBrokenMs, [this] { tmLinkBrokenTimer(); });
  wire("tmComScan", 1, [this] { tmComScanTimer(); });
  wire("tmLockPrompt", tm.lockPromptMs, [this] { tmLockPromptTimer(); });
  wire("tmDownloadEnd", 1, [this] { tmDownloadEndTimer(); });
}

// ---- links -------------------------------------------------------------------

void TfmMain::CloseOpenLink() {
  // Closing stops the worker; one that does not stop in time never holds
  // the window (DeleteLink).
  if (FCommLink) {
    DeleteLink(FCommLink);
    FCommLink = nullptr;
  } else if (FUsbLink) {
    if (FUsbHost) FUsbHost->SetLink(nullptr);
    DeleteLink(FUsbLink);
    FUsbLink = nullptr;
  } else if (FNetLink) {
    if (FSocket) FSocket->SetLink(nullptr);
    DeleteLink(FNetLink);
    FNetLink = nullptr;
    if (FSocket) FSocket->Deactivate();
  }
}

void TfmMain::CloseAllLinks() {
  while (OpenLink()) CloseOpenLink();
}

void TfmMain::AbandonScan() {
  FLinkOpening = 0;
  CloseAllLinks();
  if (FSocket) FSocket->Deactivate();
}

bool TfmMain::HasHidDevice() const { return FUsbHost && FUsbHost->HasHidDevice(); }

bool TfmMain::HasIpAddress() const { return IpAddress() != 0; }

void TfmMain::SetPortName(const QString& name) { FPortName = name; }

std::uint32_t TfmMain::IpAddress() const {
  return (std::uint32_t{FIpAddress[0]} << 24) | (std::uint32_t{FIpAddress[1]} << 16) |
         (std::uint32_t{FIpAddress[2]} << 8) | FIpAddress[3];
}

void TfmMain::SetIpAddress(std::uint32_t address) {
  for (int i = 0; i < 4; ++i) FIpAddress[i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
  // The socket is only pointed at the address: it connects when the scan
  // chooses the network.
  if (FSocket) {
    FSocket->Deactivate();
    FSocket->SetAddress(address, platform::endpoints().tcpPort);
  }
  if (auto* l = Find<QLabel>("lbShowIp")) l->setText("IP : " + TfmNetworkSetup::IpAddressText(address));
}

void TfmMain::OpenSocketLink() {
  if (!FSocket || FNetLink) return;
  FSocket->Deactivate();
  FSocket->SetAddress(IpAddress(), platform::endpoints().tcpPort);
  // The socket connects while the scan starts, so the connect command finds
  // it connected; only when the network is the scan's candidate (no USB
  // device) and an address is set.
  if (HasIpAddress() && !HasHidDevice()) FSocket->Open();
}

// The steps common to the three media once the link object is open.
static void startConnect(TfmMain& w, LinkCore& link, int replyMs) {
  link.SetDeviceId(w.FDeviceId);
  link.SetReplyTimeout(replyMs);
  link.SetRetryLimit(platform::timings().connectRetries);
  link.SetKeepAlivePaused(true);
  w.FLinkOpening = 1;
  w.SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(w.FDeviceId), MCS_CONNECT), true);
}

void TfmMain::ConnectCom() {
  FDeviceOnline = 0;
  if (FCommLink) {
    DeleteLink(FCommLink);
    FCommLink = nullptr;
  }
  FCommLink = new LCommProc(*FDispatcher);
  if (!FPortName.isEmpty() && FCommLink->Open(FPortName.toStdString(), 115200, 8, 0, 1)) {
    startConnect(*this, *FCommLink, platform::timings().connectReplyMs);
    return;
  }
  delete FCommLink;
  FCommLink = nullptr;
  if (TfmNetwork* s = scanDialog()) s->ReportLinkBroken();
}

void TfmMain::ConnectUsb() {
  FDeviceOnline = 0;
  if (FUsbLink) {
    if (FUsbHost) FUsbHost->SetLink(nullptr);
    DeleteLink(FUsbLink);
    FUsbLink = nullptr;
  }
  if (FUsbHost && FUsbHost->HasHidDevice()) {
    FUsbLink = new LUsbProc(*FDispatcher, *FUsbHost);
    FUsbHost->SetLink(FUsbLink);
    if (FUsbLink->Open()) {
      startConnect(*this, *FUsbLink, platform::timings().connectReplyMs);
      return;
    }
    FUsbHost->SetLink(nullptr);
    delete FUsbLink;
    FUsbLink = nullptr;
  }
  if (TfmNetwork* s = scanDialog()) s->SetConnectResult(0);
}

void TfmMain::ConnectNet() {
  FDeviceOnline = 0;
  if (FNetLink) {
    if (FSocket) FSocket->SetLink(nullptr);
    DeleteLink(FNetLink);
    FNetLink = nullptr;
  }
  // The network is reached only as the chosen candidate, and never at 0.0.0.0.
  if (FSocket && HasIpAddress()) {
    FSocket->SetAddress(IpAddress(), platform::endpoints().tcpPort);
    FNetLink = new LNetProc(*FDispatcher, *FSocket);
    FSocket->SetLink(FNetLink);
    if (FNetLink->Open()) {
      FSocket->Open();
      startConnect(*this, *FNetLink, platform::timings().connectReplyNetMs);
      return;
    }
    FSocket->SetLink(nullptr);
    delete FNetLink;
    FNetLink = nullptr;
  }
  if (TfmNetwork* s = scanDialog()) s->SetConnectResult(0);
}

// ---- the handshake ---------------------------------------------------------------

void TfmMain::OnConnectReply(const LCmd&) {
  FLinkOpening = 0;
  FDeviceOnline = 1;
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_IDENTIFY), true);
  SetKeepAlivePaused(false);
  SetLinkRetries(1);
  SetLinkTimeout(platform::timings().handshakeReplyMs);
}

void TfmMain::OnIdentityReply(const LCmd& reply) {
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  const char* failure = nullptr;
  if (!startsWith(reply.Payload(), kModelText))
    failure = "SID_INFO_ERROR_UNIT";
  else if (!startsWith(reply.Payload(), kVersionText))
    failure = "SID_INFO_ERROR_VERSION";
  if (failure) {
    SendCommand(CM_MCS_CMD(id, MCS_DISCONNECT), true);
    SetKeepAlivePaused(true);
    AppForms* f = appForms();
    if (TfmNetwork* s = scanDialog()) s->hide();
    FDeviceOnline = 0;
    if (f && f->fmInformation) {
      // The link is closed 300 ms after the message is closed.
      connect(f->fmInformation, &QDialog::finished, this, [this] {
        if (auto* t = Find<QTimer>("tmDisconnect")) restart(t, platform::timings().disconnectCloseMs);
      }, Qt::SingleShotConnection);
      f->fmInformation->ShowMessage(LangText(failure));
    } else if (auto* t = Find<QTimer>("tmDisconnect")) {
      restart(t, platform::timings().disconnectCloseMs);
    }
    return;
  }
  if (auto* b = Find<QAbstractButton>("rzbMenuLink")) b->setText(LangText("SID_ONLINE"));
  if (auto* a = Find<QAction>("Connect")) a->setText(LangText("SID_DISCONNECT"));
  if (auto* l = Find<QLabel>("lbShowIp")) {
    if (FCommLink)
      l->setText(FPortName);
    else if (FUsbLink)
      l->setText("USB");
    else
      l->setText("IP : " + TfmNetworkSetup::IpAddressText(IpAddress()));
  }
  if (auto* b = Find<platform::BmpButton>("rzbMenuLink")) b->setDown(true);
  FConnected = 1;
  SetLinkTimeout(FUsbLink ? platform::timings().identifiedReplyUsbMs : platform::timings().identifiedReplyMs);
  SendCommand(CM_MCS_CMD(id, MCS_LOCK_STATUS), true);
}

void TfmMain::OnLockStatusReply(const LCmd& reply) {
  if (auto* a = Find<QAction>("LockMode")) a->setVisible(reply.At(6) != 0);
  if (reply.At(5) != 0) {
    // Locked: the unlock dialog is shown from a timer, outside this handler.
    FAckState = 8;
    if (auto* t = Find<QTimer>("tmLockPrompt")) restart(t, platform::timings().lockPromptMs);
    return;
  }
  SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_PRESET_TABLE), false);
}

// ---- disconnect ----------------------------------------------------------------

void TfmMain::Disconnect() {
  FLinkOpening = 0;
  CloseOpenLink();
  if (FSocket && !FNetLink) FSocket->Deactivate();
  // No device is on-line without its link, even when the link went between
  // the connect reply and the identification.
  FDeviceOnline = 0;
  TfmNetwork* s = scanDialog();
  if (!s || s->GetConnectResult() != 1) return;
  // Offline.
  platform::makeProgramFolderCurrent();
  if (FUsbHost) FUsbHost->Enumerate();
  if (auto* a = Find<QAction>("Connect")) {
    a->setText(LangText("SID_CONNECT"));
    a->setEnabled(true);
  }
  if (auto* b = Find<platform::BmpButton>("rzbMenuLink")) {
    b->setText(LangText("SID_OFFLINE"));
    b->setEnabled(true);
    b->setDown(false);
  }
  setWindowTitle(ProgramCaption());
  if (auto* l = Find<QLabel>("lbConInterface")) l->clear();
  if (auto* l = Find<QLabel>("lbShowIp")) l->setText("Disconnected");
  FConnected = 0;
  // Nothing of a transfer of this connection acts on the next one.
  ResetTransferState();
  if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
  ResetMeters();
  SetDspLoadLook(false, 10);
  if (auto* t = Find<QTimer>("tmMipsFlash")) t->stop();
  FDspOverloadHold = 0;
}

void TfmMain::rzbMenuLinkClick() {
  AppForms* f = appForms();
  if (!f || !f->fmNetwork) return;
  if (auto* b = Find<platform::BmpButton>("rzbMenuLink")) {
    b->setEnabled(false);
    b->setDown(false);
  }
  if (auto* a = Find<QAction>("Connect")) a->setEnabled(false);
  if (FConnected) {
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_DISCONNECT), true);
    if (auto* a = Find<QAction>("Connect")) a->setText(LangText("SID_CONNECT"));
    if (auto* t = Find<QTimer>("tmDisconnect")) restart(t, platform::timings().disconnectCloseMs);
    return;
  }
  f->fmNetwork->btnOKClick();
  if (auto* a = Find<QAction>("Connect")) a->setText(LangText("SID_DISCONNECT"));
  f->fmNetwork->ShowScan();
}

// ---- timers ---------------------------------------------------------------------

void TfmMain::tmStartConnectTimer() {
  if (auto* t = Find<QTimer>("tmStartConnect")) t->stop();
  // The button's handler itself: a click on the button would do nothing
  // while it is disabled.
  rzbMenuLinkClick();
}

void TfmMain::tmDisconnectTimer() {
  if (auto* t = Find<QTimer>("tmDisconnect")) t->stop();
  if (!OpenLink()) return;
  Disconnect();
  if (TfmNetwork* s = scanDialog()) s->ReportLinkBroken();
}

void TfmMain::tmLinkBrokenTimer() {
  if (auto* t = Find<QTimer>("tmLinkBroken")) t->stop();
  if (!OpenLink()) return;
  Disconnect();
  if (TfmNetwork* s = scanDialog()) {
    s->pbScan->setValue(0);
    s->ReportLinkBroken();
    s->ShowScan();
  }
}

void TfmMain::tmComScanTimer() {
  if (auto* t = Find<QTimer>("tmComScan")) t->stop();
  TfmNetwork* s = scanDialog();
  if (!s || !s->isVisible()) return;
  FLinkOpening = 0;
  const bool hadLink = OpenLink() != nullptr;
  CloseAllLinks();
  if (hadLink) s->SetConnectResult(0);
}

void TfmMain::tmLockPromptTimer() {
  if (auto* t = Find<QTimer>("tmLockPrompt")) t->stop();
  if (FAckState != 8) return;
  AppForms* f = appForms();
  // The dialog's own guard keeps a second lock status from opening it twice.
  if (f && f->fmLockPassWord) f->fmLockPassWord->ShowPrompt();
}
