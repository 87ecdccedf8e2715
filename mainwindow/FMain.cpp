// The main window's shell: construction, start-up defaults, close path with
// its wiring, and message routing.
#include "mainwindow/FMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <tuple>

#include "device/Constants.h"
#include "device/LUnitControl.h"
#include "device/UsbHost.h"
#include "device/qt/LinkDispatcherQt.h"
#include "mainwindow/ButtonLook.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FMainStyle.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "mainwindow/Forms.h"
#include "mainwindow/WindowLayout.h"
#include "platform/Application.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "platform/Widgets.h"

TfmMain::TfmMain(QWidget* owner) : QMainWindow(owner) {
  setObjectName("fmMain");
  setProperty("Tag", 0);
  FTexts = std::make_unique<LangTexts>();
  FDispatcher = new LinkDispatcherQt(this);
  FDispatcher->onCmdReceived = [this](const ByteSeq& frame, std::uint32_t elapsedMs) {
    TMessage m;
    m.Msg = WM_CMD_RECEIVED;
    m.Frame.assign(frame.begin(), frame.end());
    m.LParam = elapsedMs;
    Dispatch(m);
  };
  FDispatcher->onLinkEvent = [this](int code, std::uint8_t param) {
    TMessage m;
    m.Msg = WM_LINK_EVENT;
    m.WParam = code;
    m.LParam = param;
    Dispatch(m);
  };
  // The look first: the controls are built with its palette and font.
  ApplyMainStyle(this);
  BuildMenu();
  BuildTimers();
  BuildFrame();
  FitClient();

  // Events of the shell. The handlers of the other subsystems are connected
  // where they are defined.
  if (auto* t = Find<QTimer>("tmStartConnect"))
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmStartConnectTimer(); }));
  if (auto* b = Find<platform::BmpButton>("rzbMenuLink"))
    connect(b, &QAbstractButton::clicked, this, platform::guard([this] { rzbMenuLinkClick(); }));
  if (auto* a = Find<QAction>("Exit"))
    connect(a, &QAction::triggered, this, [this] {
      if (AppForms* f = appForms(); f && f->fmExit) forms::ShowModal(f->fmExit);
    });
}

TfmMain::~TfmMain() {
  // The open link goes before the media it writes to.
  CloseAllLinks();
  // The model and the plot wrappers live as long as the window.
  for (Plot*& p : FPlots) {
    DeletePlot(p);
    p = nullptr;
  }
  delete FModel;
  FModel = nullptr;
}

QString TfmMain::ProgramCaption() {
  return QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()) + " " +
         QString::fromUtf8(kProgramVersion.data(), kProgramVersion.size());
}

void TfmMain::FormCreate() {
  // 1. Caption and hint.
  setWindowTitle(ProgramCaption());
  setProperty("Hint", QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()));
  // 2. Device ID.
  SetDeviceId(1);
  // 3. Start values.
  FDragIndex = -1;
  FLastDragIndex = -1;
  FCurrentPage = 10;
  FGateChannel = 0;
  FCompChannel = 2;
  FLimitChannel = 2;
  // 4. The first channel page and the Gain parameters exist visibly.
  if (auto* g = Find<QWidget>("rzgFftInA")) g->setVisible(true);
  if (auto* g = Find<QWidget>("rzgParamGain")) g->setVisible(true);
  // 5. Design size, centred on the screen.
  resize(WindowSizeFor(QSize(layout::kDesignWidth, layout::kDesignHeight)));
  if (QScreen* sc = QGuiApplication::primaryScreen()) {
    const QRect a = sc->availableGeometry();
    move(a.center() - QPoint(width() / 2, height() / 2));
  }
  if (auto* p = Find<QWidget>("rzgPreset")) p->move(p->x(), 626);
  FExtraHeight = 0;
  // 6. The response plots' wrappers.
  CreatePlots();
  FDragIndex = -1;
  // 7. Language.
  FLanguage = "English";
  for (auto [name, on] : {std::pair{"ChineseSimplified", false}, {"ChineseTraditional", false},
                          {"English", true}})
    if (auto* a = Find<QAction>(name)) {
      a->setChecked(on);
      a->setProperty("ticked", on);
    }
  ApplyLanguage();
  // 8. DSP load hold and FIR defaults: a unit impulse in every channel.
  FDspOverloadHold = 0;
  FUnitImpulse[0] = 1.0f;
  for (int ch = 0; ch < 8; ++ch) {
    FFirCoeffs[ch][0] = 1.0f;
    FFirCount[ch] = ch < 2 ? 2048 : 512;
  }
  // 9. Start-up points of the transfer curves.
  if (auto* ip = Find<platform::XYPlot>("ipComp")) {
    for (auto [x, y] : {std::pair{20.0, 20.0}, {-10.0, -10.0}, {-10.0, -10.0}, {-100.0, -100.0}})
      ip->addPoint(0, x, y);
    ip->addPoint(1, 19.8, 20.4);
  }
  if (auto* ip = Find<platform::XYPlot>("ipGate")) {
    for (auto [x, y] : {std::pair{20.0, 20.0}, {-90.0, -90.0}, {-90.0, -100.0}})
      ip->addPoint(0, x, y);
    ip->addPoint(1, -89.8, -90.4);
  }
  if (auto* ip = Find<platform::XYPlot>("ipLimit")) {
    for (auto [x, y] : {std::pair{20.0, 20.0}, {-10.0, -10.0}, {-10.0, -10.0}, {-100.0, -100.0}})
      ip->addPoint(0, x, y);
    ip->addPoint(1, 19.8, 20.4);
  }
  // 10, 11. The model, written onto the controls.
  CreateModel();
  // 12. The Gain page is the page shown at start.
  auto* gainUpper = Find<QWidget>("rzgFftGain");
  auto* gainLower = Find<QWidget>("rzgParamGain");
  for (QWidget* g : {gainUpper, gainLower})
    if (g) g->setVisible(true);
  RaisePageGroups(gainUpper, gainLower);
  // 13. The start timer opens the scan.
  if (auto* t = Find<QTimer>("tmStartConnect")) {
    t->setSingleShot(false);
    if (!t->isActive()) t->start();
  }
  // 14. The Gain plots' overlays and curves.
  RefreshGainOverlays();
  ShowStartCurves();
  // 15. The device's network address.
  std::uint8_t ip[4] = {};
  if (platform::parseIpv4(platform::endpoints().deviceAddress, ip))
    std::copy(ip, ip + 4, FIpAddress);
  // 16.
  if (auto* a = Find<QAction>("NetworkSetup")) a->setVisible(true);
  // 17. Meters at rest.
  ResetStartMeters();
  // 18. Button looks: the page, channel and routing buttons take the look of
  // their model button (the channel buttons' disabled look is the model's
  // stay-down look); a missing button ends the start-up here.
  const auto copyLook = [this](const QString& target, const QString& model, bool disabled) {
    return buttonlook::CopyLook(Find<QAbstractButton>(target), Find<QAbstractButton>(model), disabled);
  };
  for (auto [t, m, d] : {std::tuple{"rzbMenuComp", "rzbMenuGain", false}, {"rzbMenuDelay", "rzbMenuGain", false},
                         {"rzbMenuMatrix", "rzbMenuGain", false}, {"rzbMenuGate", "rzbMenuGain", false},
                         {"rzbMenuLimit", "rzbMenuGain", false}, {"rzbMenuInB", "rzbMenuInA", true},
                         {"rzbPhaseBackupInB", "rzbPhaseBackupInA", true},
                         {"rzbMuteBackupInB", "rzbMuteBackupInA", true}})
    if (!copyLook(t, m, d)) return;
  for (int n = 1; n <= 6; ++n) {
    const QString o = QString::number(n);
    if (!copyLook("rzbMenuOut" + o, "rzbMenuGain", true) ||
        !copyLook("rzbPhaseBackupOut" + o, "rzbPhaseBackupInA", true) ||
        !copyLook("rzbMuteBackupOut" + o, "rzbMuteBackupInA", true) ||
        !copyLook("rzbAMatrixOut" + o, "rzbAMatrixOut1", false) ||
        !copyLook("rzbBMatrixOut" + o, "rzbAMatrixOut1", false))
      return;
  }
  // 19.
  if (auto* rb = Find<QRadioButton>("rbShowEqFirOut1")) rb->setEnabled(true);
}

void TfmMain::OnMenu(const char* name, std::function<void()> fn) {
  if (auto* a = Find<QAction>(name)) connect(a, &QAction::triggered, this, platform::guard(std::move(fn)));
}

void TfmMain::WireExit() {
  // Exit: the disconnect goes out and the link closes once it is answered,
  // or after the disconnect delay.
  auto* exitClose = new QTimer(this);
  exitClose->setObjectName("tmExitClose");
  exitClose->setSingleShot(true);
  exitClose->setInterval(platform::timings().disconnectCloseMs);
  connect(exitClose, &QTimer::timeout, this, platform::guard([this] {
            if (FExitWaiting == 1) FExitWaiting = 2;
            close();
          }));
  AppForms* f = appForms();
  if (!f || !f->fmExit) return;
  ExitHost host;
  host.deviceId = [this] { return static_cast<std::uint8_t>(FDeviceId); };
  host.sendCommand = [this](const LCmd& cmd, bool replace) {
    if (OpenLink()) {
      FExitWaiting = 1;
      if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
    }
    SendCommand(cmd, !replace);
  };
  host.setExitConfirmed = [this](bool on) { FExitConfirmed = on ? 1 : 0; };
  host.closeMainWindow = [this] { close(); };
  f->fmExit->SetHost(std::move(host));
}

void TfmMain::closeEvent(QCloseEvent* e) { FormClose(e); }

void TfmMain::FormClose(QCloseEvent* e) {
  AppForms* f = appForms();
  if (FExitConfirmed != 1) {
    if (f && f->fmExit) f->fmExit->show();
    e->ignore();
    return;
  }
  if (FExitWaiting == 1 && OpenLink()) {
    // The disconnect is on its way: the link closes once it is answered or
    // the disconnect delay has passed (tmExitClose closes the window again).
    e->ignore();
    if (auto* t = Find<QTimer>("tmExitClose"); t && !t->isActive()) t->start();
    return;
  }
  if (auto* t = Find<QTimer>("tmExitClose")) t->stop();
  FExitWaiting = 0;
  CloseLinks();
  if (f && f->fmExit) f->fmExit->hide();
  e->accept();
}

bool TfmMain::Dispatch(const TMessage& message) {
  switch (message.Msg) {
    case WM_CMD_RECEIVED:
      WMCommandReceived(message);
      if (FExitWaiting == 1) {
        // Exit waits for the disconnect, the last frame posted: once a reply
        // leaves nothing waiting on the link, it was answered. The link is
        // closed outside this handler.
        const LinkCore* link = OpenLink();
        if (!link || link->QueueLength() == 0) {
          FExitWaiting = 2;
          if (auto* t = Find<QTimer>("tmExitClose")) t->start(0);
        }
      }
      return true;
    case WM_LINK_EVENT:
      WMLinkEvent(message);
      return true;
    default:
      return false;
  }
}

void TfmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FitClient();
  FormResize();
}
