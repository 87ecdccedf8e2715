#include "updater/Isp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "platform/Fonts.h"
#include "platform/FormPlace.h"
#include "platform/HexText.h"
#include "platform/HidapiBackend.h"
#include "platform/Notifier.h"
#include "updater/FHidData.h"
#include "updater/FProgData.h"
#include "updater/HexReader.h"
#include "updater/MainMailbox.h"

namespace upd {

namespace {

QString hexLine(const char* prefix, std::uint8_t reportId, const std::uint8_t* bytes, std::size_t n) {
  return QString::asprintf("%s %02X  ", prefix, reportId) + QString::fromLatin1(hexBytes({bytes, n}));
}

QTimer* makeTimer(QObject* owner, const char* name, int ms, bool singleShot = true) {
  auto* t = new QTimer(owner);
  t->setObjectName(name);
  t->setInterval(ms);
  t->setSingleShot(singleShot);
  t->setTimerType(Qt::PreciseTimer);
  return t;
}

}  // namespace

void UseUpdaterLook() {
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  QApplication::setStyle(fusion);
  // Also drops the palettes another look gave single classes of controls.
  QApplication::setPalette(fusion->standardPalette());
  platform::UseProjectFonts();
}

// ---- status bar -----------------------------------------------------------------

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent) {
  setObjectName("sbStatus");
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(this);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[static_cast<std::size_t>(i)] = l;
    row->addWidget(l, i == 1 ? 1 : 0);
  }
  panels_[0]->setFixedWidth(180);
  panels_[1]->setMinimumWidth(50);
  SetRed(false);
}

QString TStatusPanels::Panel(int i) const { return i == 0 || i == 1 ? panels_[static_cast<std::size_t>(i)]->text() : QString(); }

void TStatusPanels::SetPanel(int i, const QString& text) {
  if (i == 0 || i == 1) panels_[static_cast<std::size_t>(i)]->setText(text);
}

void TStatusPanels::SetRed(bool red) {
  red_ = red;
  QPalette p = palette();
  p.setColor(QPalette::Window, red ? QColor(Qt::red) : QPalette().color(QPalette::Button));
  setPalette(p);
}

// ---- the form ---------------------------------------------------------------------

TfmIsp::TfmIsp(Setup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName("fmIsp");
  setWindowTitle("Update KT-41R V1.2 Larkspan");
  platform::UseProjectFonts();
  setFont(platform::FormFont(QStringLiteral("MS Sans Serif")));
  resize(420, 173);
  FImage.assign(kImageBufferBytes, 0);
  imagesPresent_ = setup_.images && !setup_.images->mcuHex.empty() && !setup_.images->dspTable.empty();
  if (!setup_.hid) setup_.hid = std::make_shared<HidapiBackend>();
  mailbox_ = new MainMailbox(this);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  Memory1 = MainMenu1->addAction("Memory");
  Memory1->setObjectName("Memory1");
  Memory1->setVisible(false);
  HidData1 = MainMenu1->addAction("HidData");
  HidData1->setObjectName("HidData1");
  HidData1->setVisible(false);
  MainMenu1->setVisible(false);  // no item is visible
  connect(Memory1, &QAction::triggered, this, [this] { Memory1Click(); });
  connect(HidData1, &QAction::triggered, this, [this] { HidData1Click(); });

  lbHidShow = new QLabel("Device Update", this);
  lbHidShow->setObjectName("lbHidShow");
  lbHidShow->setAlignment(Qt::AlignCenter);
  QFont title = font();
  title.setPixelSize(16);
  lbHidShow->setFont(title);

  lbNoImage = new QLabel(kNoImage, this);
  lbNoImage->setObjectName("lbNoImage");
  lbNoImage->setAlignment(Qt::AlignCenter);
  lbNoImage->setVisible(!imagesPresent_);

  auto button = [this](const char* name, const char* caption, QRect r) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
  };
  btnVersion = button("btnVersion", "Version", QRect(176, 52, 80, 25));
  bnMcuProgram = button("bnMcuProgram", "Mcu Prog", QRect(240, 52, 80, 25));
  bnDspPorgram = button("bnDspPorgram", "Dsp Prog", QRect(160, 52, 80, 25));
  bnDspPorgram->setEnabled(false);
  btnStartProgram = button("btnStartProgram", "Start Program ", QRect(80, 48, 241, 30));
  btnStartProgram->setEnabled(false);
  btnStartProgram->raise();  // the others lie under it
  connect(btnStartProgram, &QPushButton::clicked, this, [this] { btnStartProgramClick(); });
  connect(btnVersion, &QPushButton::clicked, this, [this] { btnVersionClick(); });
  connect(bnMcuProgram, &QPushButton::clicked, this, [this] { bnMcuProgramClick(); });
  connect(bnDspPorgram, &QPushButton::clicked, this, [this] { bnDspPorgramClick(); });

  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  pbProgress->setTextVisible(false);
  sbStatus = new TStatusPanels(this);
  sbStatus->SetPanel(0, kDisconnect);

  const UpdateTimings& t = setup_.timings;
  tmAutoUpdate = makeTimer(this, "tmAutoUpdate", t.autoUpdateMs);
  tmMcuProg = makeTimer(this, "tmMcuProg", t.mcuProgPollMs, false);
  tmRunStep = makeTimer(this, "tmRunStep", t.runStepMs);
  tmWrongDisconnect = makeTimer(this, "tmWrongDisconnect", t.wrongDisconnectMs);
  tmWaitDisconnect = makeTimer(this, "tmWaitDisconnect", t.waitDisconnectMs);
  tmUsbWait = makeTimer(this, "tmUsbWait", 100);
  tmDspProgram = makeTimer(this, "tmDspProgram", t.dspProgramMs);
  tmReplyWatchdog = makeTimer(this, "tmReplyWatchdog", t.ispWatchdogMs);
  tmKeepAlive = makeTimer(this, "tmKeepAlive", t.link.keepAliveMs);
  connect(tmAutoUpdate, &QTimer::timeout, this, [this] { tmAutoUpdateTimer(); });
  connect(tmMcuProg, &QTimer::timeout, this, [this] { tmMcuProgTimer(); });
  connect(tmRunStep, &QTimer::timeout, this, [this] { tmRunStepTimer(); });
  connect(tmWrongDisconnect, &QTimer::timeout, this, [this] { tmWrongDisconnectTimer(); });
  connect(tmWaitDisconnect, &QTimer::timeout, this, [this] { tmWaitDisconnectTimer(); });
  connect(tmUsbWait, &QTimer::timeout, this, [this] { tmUsbWaitTimer(); });
  connect(tmDspProgram, &QTimer::timeout, this, [this] { tmDspProgramTimer(); });
  connect(tmReplyWatchdog, &QTimer::timeout, this, [this] { tmReplyWatchdogTimer(); });
  connect(tmKeepAlive, &QTimer::timeout, this, [this] {
    if (FUsbLink) tmKeepAlive->start(FUsbLink->OnKeepAliveTimer());
  });

  fmHidData = new TfmHidData(this);
  fmProgData = new TfmProgData(this);

  FormCreate();
  setup_.hid->setListener(this);
  // The controller reports one device change once the event loop runs, so
  // a device present at start is found like one that arrives.
  QTimer::singleShot(0, this, [this] { HidCtlDeviceChange(); });
}

TfmIsp::~TfmIsp() {
  CloseUsb();
  mailbox_->closeMailbox();
  setup_.hid->setListener(nullptr);
  std::shared_ptr<HidDevice> dev;
  {
    std::lock_guard l(deviceLock_);
    dev = std::move(FHidDevice);
  }
  if (dev) dev->close();
}

void TfmIsp::resizeEvent(QResizeEvent*) {
  const int w = width();
  const int sbH = 20, pbH = 16;
  lbHidShow->setGeometry(0, 12, w, 24);
  lbNoImage->setGeometry(0, 84, w, 18);
  sbStatus->setGeometry(0, height() - sbH, w, sbH);
  pbProgress->setGeometry(0, height() - sbH - pbH, w, pbH);
}

void TfmIsp::showEvent(QShowEvent* event) {
  // The form opens centred on the free desktop of its screen (the window
  // system's own restores keep where the user put it).
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    platform::CentreOnScreen(this);
  }
  QWidget::showEvent(event);
}

void TfmIsp::closeEvent(QCloseEvent* event) {
  CloseUsb();
  QWidget::closeEvent(event);
}

void TfmIsp::FormCreate() {
  ShowNoDevice();
  FMcuProgramming = false;
  FRunStep = 0;
}

// ---- helpers ------------------------------------------------------------------------

bool TfmIsp::Panel1Is(const char* text) const { return sbStatus->Panel(1) == QLatin1String(text); }

void TfmIsp::EnableStart() { btnStartProgram->setEnabled(imagesPresent_); }

void TfmIsp::StartWatchdog(int ms) {
  tmReplyWatchdog->setInterval(ms);
  tmReplyWatchdog->start();
}

void TfmIsp::AddTraffic(const QString& line) {
  if (fmHidData->Shown()) fmHidData->AddLine(line);
}

void TfmIsp::DropLink() {
  if (!FUsbLink) return;
  // Closed after its stop wait at the latest: a write that blocks never
  // holds the window (DeleteLink).
  DeleteLink(std::move(FUsbLink));
  FAcceptReply = false;
}

bool TfmIsp::NewLink() {
  // The wait for the restarted device closes the last loader packet's link;
  // a device back sooner gets its new link now, and the wait is over.
  tmWaitDisconnect->stop();
  DropLink();
  FUsbLink = std::make_unique<LUsbProc>(*this, setup_.timings.link);
  return FUsbLink->Open();
}

void TfmIsp::ShowNoDevice() {
  if (FHidDevice) return;
  sbStatus->SetPanel(1, kNoDevice);
  bnDspPorgram->setEnabled(false);
  bnMcuProgram->setEnabled(false);
}

void TfmIsp::CloseUsb() {
  DropLink();
  tmReplyWatchdog->stop();  // nothing is awaited without a link
  FUpdateState = usIdle;
  sbStatus->SetRed(false);
  sbStatus->SetPanel(0, kDisconnect);
  pbProgress->setValue(0);
}

void TfmIsp::SendCommand(const LCmd& cmd, bool append, int mode) {
  if (!FUsbLink) return;
  FUsbLink->Post(BuildFrame(cmd, mode), append);
}

void TfmIsp::ShowProgData(std::span<const std::uint8_t> bytes, std::uint32_t start) {
  fmProgData->moShowCode->setPlainText(QString::fromLatin1(ProgDataDump(bytes, start, "\n")));
}

bool TfmIsp::LoadImagesChecked() {
  if (!imagesPresent_) {
    platform::notifier().information(this, "Update", kNoImage);
    return false;
  }
  const HexLoad r = LoadMcuHex(setup_.images->mcuHex, kMcuImageLimit, FImage);
  FImageLength = r.imageLength;
  if (!r.ok()) {
    // A broken image is never sent: the device is not even restarted.
    if (r.error == HexError::CheckSum)
      platform::notifier().information(this, "Update", "Check sum error!");
    else
      platform::notifier().information(
          this, "Update",
          QString("Firmware image error: line %1: %2").arg(r.line).arg(QString::fromStdString(r.reason)));
    return false;
  }
  if (setup_.images->dspTable.size() != kDspWords) {
    platform::notifier().information(this, "Update",
                                     QString("DSP program image error: %1 words, %2 expected")
                                         .arg(setup_.images->dspTable.size())
                                         .arg(kDspWords));
    return false;
  }
  ShowProgData(std::span(FImage).first(static_cast<std::size_t>(FImageLength)), 0);
  return true;
}

// ---- the run ------------------------------------------------------------------------

void TfmIsp::btnStartProgramClick() {
  btnStartProgram->setEnabled(false);
  tmAutoUpdate->setInterval(setup_.timings.autoUpdateMs);
  tmAutoUpdate->start();
  btnVersionClick();
}

void TfmIsp::btnVersionClick() {
  if (!Panel1Is(kDetectRunHid)) return;
  ConnectRunningDevice();
}

void TfmIsp::ConnectRunningDevice() {
  if (!FUsbLink) {
    if (NewLink()) {
      FAcceptReply = true;
      FUsbLink->SetReplyTimeout(setup_.timings.replyWaitIdentifyMs);
    }
  }
  FUsbLink->SetKeepAlivePaused(true);
  SendCommand(CM_MCS_CMD(kDeviceId, MCS_CONNECT), true, 1);
}

void TfmIsp::tmAutoUpdateTimer() {
  tmAutoUpdate->stop();
  if (FVersionError) {
    EnableStart();
    return;
  }
  // Only a device that is already in its loader is programmed without
  // identification; a running device that stays silent gets nothing more.
  if (Panel1Is(kDetectUpdateHid)) {
    bnMcuProgramClick();
    return;
  }
  CloseUsb();
  if (FHidDevice) EnableStart();
  platform::notifier().error(this, "Error", kNoReply);
}

void TfmIsp::IdentFailed(const QString& message) {
  SendCommand(CM_MCS_CMD(kDeviceId, MCS_DISCONNECT), true, 1);
  tmReplyWatchdog->stop();
  platform::notifier().informationThen(this, "Information", message, [self = QPointer<TfmIsp>(this)] {
    if (!self) return;
    self->FVersionError = true;
    self->EnableStart();
    self->tmWrongDisconnect->start();
  });
}

void TfmIsp::CheckUnitVersion(const LCmd& reply) {
  tmAutoUpdate->stop();
  // Once programming has started, identification replies are stale (the
  // connect before the loader restart is answered too): none starts a run.
  if (FMcuProgramming) return;
  if (reply.Code() == MCS_CONNECT) {
    if (ConnectAccepted(reply)) {
      SendCommand(CM_MCS_CMD(kDeviceId, MCS_IDENTIFY), true, 1);
      StartWatchdog(setup_.timings.identifyWatchdogMs);
    } else {
      IdentFailed(kInvalidUnitType);
    }
  } else if (reply.Code() == MCS_IDENTIFY) {
    tmReplyWatchdog->stop();
    const std::string text(reply.Payload().begin(), reply.Payload().end());
    const std::string failure = CheckIdentText(text);
    if (failure.empty()) {
      FVersionError = false;
      bnMcuProgram->setEnabled(true);
      bnMcuProgramClick();
    } else {
      IdentFailed(QString::fromLatin1(failure));
    }
  }
}

void TfmIsp::bnMcuProgramClick() {
  // Both images are loaded and checked before anything is sent to the device.
  if (!LoadImagesChecked()) {
    if (FUsbLink) tmWrongDisconnect->start();  // maybe inside a reply handler: close later
    if (FHidDevice) EnableStart();
    return;
  }
  if (Panel1Is(kDetectRunHid)) {
    ConnectRunningDevice();
    SendCommand(CM_MCS_IAP_RESET(MCS_IAP_RESET), true, 1);
  }
  sbStatus->SetRed(true);
  pbProgress->setMaximum(IspProgressMax(FImageLength));
  bnMcuProgram->setEnabled(false);
  FMcuProgramming = true;
  tmMcuProg->setInterval(setup_.timings.mcuProgPollMs);
  tmMcuProg->start();
  btnStartProgram->setEnabled(false);
}

void TfmIsp::tmMcuProgTimer() {
  if (!Panel1Is(kDetectUpdateHid)) return;
  tmMcuProg->stop();
  FRunStep = 3;
  FUpdateState = usConnect;
  // A new exchange: the commands before the start packet are paced as after
  // start-up, not by where a finished run left the image.
  FIsp.FWritePos = 0;
  OpenIspLink();
  sbStatus->SetRed(true);
}

void TfmIsp::OpenIspLink() {
  if (!FHidDevice) return;
  if (NewLink()) {
    FUsbLink->SetKeepAlivePaused(true);
    SendIspPacket();
  } else {
    CloseUsb();
  }
}

void TfmIsp::SendIspPacket() {
  const TUpdateState built = FUpdateState;
  const IspBuild b = BuildIspPacket(built, FIsp, std::span(FImage).first(static_cast<std::size_t>(FImageLength)),
                                    FImageLength);
  sbStatus->SetSimpleText(QString::fromLatin1(b.status));
  if (b.progress >= 0) pbProgress->setValue(b.progress);
  if (b.disableStart) btnStartProgram->setEnabled(false);
  if (b.last) {
    FUpdateState = usDspProgram;
    pbProgress->setValue(0);
    sbStatus->SetPanel(1, kNoDevice);
    tmWaitDisconnect->start();
  }
  FIsp.FRequestSum = 0;
  SendCommand(CM_MCS_PROGRAM_DATA(b.packet.data(), b.packet.size()), true, 0);
  FIsp.FRequestSum = IspSum(b.packet);
  if (b.last) return;
  if (FUsbLink && FUsbLink->IsOpen()) {
    tmUsbWait->setInterval(IspPacingMs(built, FIsp, FImageLength, setup_.timings.pacing));
    tmUsbWait->start();
  }
}

void TfmIsp::tmUsbWaitTimer() {
  tmUsbWait->stop();
  FAcceptReply = true;
  if (FUsbLink && FUsbLink->IsOpen()) StartWatchdog(setup_.timings.ispWatchdogMs);
}

void TfmIsp::OnIspReply(const LCmd& reply) {
  tmReplyWatchdog->stop();
  const IspTake t = TakeIspReply(FUpdateState, reply, FIsp, FImageLength);
  if (t.valid) {
    if (!t.status.empty()) sbStatus->SetSimpleText(QString::fromLatin1(t.status));
    FUpdateState = t.next;
    SendIspPacket();
    return;
  }
  // No packet follows an invalid reply. Where the link is closed, it is
  // closed after the handler (never inside it), also while the box shows.
  if (t.closeLink) tmWrongDisconnect->start();
  platform::notifier().error(this, "Error", QString::fromLatin1(t.message));
}

void TfmIsp::tmWrongDisconnectTimer() {
  tmWrongDisconnect->stop();
  CloseUsb();
  FUpdateState = usIdle;
}

void TfmIsp::tmWaitDisconnectTimer() {
  tmWaitDisconnect->stop();
  CloseUsb();
}

void TfmIsp::tmRunStepTimer() {
  tmRunStep->stop();
  if (FRunStep == 2) {
    // The device left again before this tick: the run stays at this step,
    // and the device's return starts the tick again (HidCtlEnumerate).
    if (!FHidDevice) return;
    bnDspPorgramClick();
    FRunStep = 1;
  } else if (FRunStep == 1) {
    SendCommand(CM_MCS_CMD(kDeviceId, MCS_POLL), true, 1);
    if (FUsbLink) {
      FUsbLink->SetReplyTimeout(setup_.timings.replyWaitFinalPollMs);
      FUsbLink->SetKeepAlivePaused(false);
    }
    FRunStep = 0;
    FMcuProgramming = false;
    platform::notifier().informationThen(this, "Information", kProgramOk, [self = QPointer<TfmIsp>(this)] {
      if (self) self->SendCommand(CM_MCS_CMD(kDeviceId, MCS_MCU_RESET), true, 1);
    });
  }
}

void TfmIsp::bnDspPorgramClick() {
  if (!FHidDevice) return;
  if (!NewLink()) return;
  FAcceptReply = true;
  FUsbLink->SetReplyTimeout(setup_.timings.replyWaitDspMs);
  FUsbLink->SetKeepAlivePaused(true);
  SendCommand(CM_MCS_CMD(kDeviceId, MCS_CONNECT), true, 1);
  FUpdateState = usDspProgram;
  dspStartPending_ = true;
  sbStatus->SetSimpleText("Dsp Program");
  tmDspProgram->start();
  sbStatus->SetRed(true);
  bnMcuProgram->setEnabled(false);
  bnDspPorgram->setEnabled(false);
}

void TfmIsp::tmDspProgramTimer() {
  tmDspProgram->stop();
  if (!FUsbLink || !FUsbLink->IsOpen()) {
    // The device left after the connect: no block goes out and no reply is
    // awaited. A device back by now gets the download on a new link; one
    // still away gets it when it returns (HidCtlEnumerate).
    if (FHidDevice && Panel1Is(kDetectRunHid)) bnDspPorgramClick();
    return;
  }
  dspStartPending_ = false;
  sbStatus->SetRed(true);
  static const std::vector<std::uint32_t> kNone;
  FImageLength = LoadDspTable(setup_.images ? setup_.images->dspTable : kNone, FImage);
  ShowProgData(std::span(FImage).first(static_cast<std::size_t>(FImageLength)), 0);
  FDspBlock = 0;
  SendCommand(CM_MCS_DSP_BYTE_PROG(FDspBlock, FImage), true, 1);
  StartWatchdog(setup_.timings.dspWatchdogMs);
  FDspBlockCount = FImageLength / static_cast<int>(kDspBlockBytes);
  pbProgress->setMaximum(FDspBlockCount);
  pbProgress->setValue(0);
}

void TfmIsp::OnDspBlockAck(const LCmd& reply) {
  if (reply.Code() != MCS_DSP_BYTE_PROG) return;
  sbStatus->SetSimpleText(QString("Dsp Progrmming %1").arg(FDspBlock));
  pbProgress->setValue(FDspBlock);
  if (FDspBlock < FDspBlockCount) {
    ++FDspBlock;
    SendCommand(CM_MCS_DSP_BYTE_PROG(FDspBlock, FImage), true, 1);
    StartWatchdog(setup_.timings.dspWatchdogMs);
    return;
  }
  tmReplyWatchdog->stop();
  pbProgress->setValue(0);
  sbStatus->SetRed(false);
  sbStatus->SetPanel(0, kDisconnect);
  tmRunStep->start();
}

void TfmIsp::tmReplyWatchdogTimer() {
  // The awaited reply did not come: the run ends and the window is ready
  // for the next one.
  tmReplyWatchdog->stop();
  for (QTimer* t : {tmAutoUpdate, tmMcuProg, tmRunStep, tmUsbWait, tmDspProgram, tmWaitDisconnect, tmWrongDisconnect})
    t->stop();
  CloseUsb();
  FRunStep = 0;
  dspStartPending_ = false;
  FMcuProgramming = false;
  if (FHidDevice) EnableStart();
  else btnStartProgram->setEnabled(false);
  platform::notifier().error(this, "Error", kNoReply);
}

// ---- replies ------------------------------------------------------------------------

void TfmIsp::WMCommandReceived(std::span<const std::uint8_t> bytes, std::uint32_t /*ms*/) {
  const LCmd reply(bytes);
  switch (FUpdateState) {
    case usIdle: CheckUnitVersion(reply); break;
    case usDspProgram: OnDspBlockAck(reply); break;
    case usConnect:
    case usSyncPackage:
    case usGetFirmwareVersion:
    case usGetDeviceId:
    case usReadConfig:
    case usSyncProgram:
    case usStartProgram:
    case usProgramData: OnIspReply(reply); break;
    default: break;
  }
}

void TfmIsp::WMLinkEvent(int, std::uint8_t) {
  // Link time-outs and link errors have no effect on the run.
}

// ---- HID -------------------------------------------------------------------------------

void TfmIsp::HidCtlDeviceChange() {
  ShowNoDevice();
  for (const HidDeviceInfo& info : setup_.hid->enumerate(DeviceVendorId, 0)) HidCtlEnumerate(info);
}

void TfmIsp::HidCtlEnumerate(const HidDeviceInfo& info) {
  if (info.vendorId != DeviceVendorId) return;
  const bool loader = info.productId == LoaderProductId;
  if (!loader && info.productId != DeviceProductId) return;
  // One device is held at a time, by its path; others are left alone.
  if (FHidDevice) return;
  std::shared_ptr<HidDevice> dev = setup_.hid->open(info);
  if (!dev) return;
  {
    std::lock_guard l(deviceLock_);
    FHidDevice = dev;
  }
  if (loader) {
    sbStatus->SetPanel(1, kDetectUpdateHid);
    bnDspPorgram->setEnabled(false);
    if (!FMcuProgramming) EnableStart();
  } else {
    sbStatus->SetPanel(1, kDetectRunHid);
    if (FRunStep == 0) {
      EnableStart();
    } else if (FRunStep == 3 || FRunStep == 2) {
      // Back with the new firmware, or back again after leaving before the
      // DSP download's step came: that step follows.
      FRunStep = 2;
      if (!tmRunStep->isActive()) tmRunStep->start();
    } else if (FRunStep == 1 && dspStartPending_ && !FUsbLink && !tmDspProgram->isActive()) {
      // Back after the first block's time passed without it: the download
      // starts again (the timer's tick opens the link).
      tmDspProgram->start();
    }
  }
}

void TfmIsp::hidDeviceRemoved(HidDevice& device) {
  if (!FHidDevice || &device != FHidDevice.get()) return;  // not the device held
  std::shared_ptr<HidDevice> dev;
  {
    std::lock_guard l(deviceLock_);
    dev = std::move(FHidDevice);
  }
  dev->close();
  sbStatus->SetPanel(1, kNoDevice);
  bnDspPorgram->setEnabled(false);
  btnStartProgram->setEnabled(false);
  CloseUsb();
}

void TfmIsp::hidReadError(HidDevice& device, const std::string& message) {
  if (!FHidDevice || &device != FHidDevice.get()) return;
  platform::notifier().information(this, "Information", QString("READ ERROR: ") + QString::fromStdString(message));
}

void TfmIsp::hidInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (!FHidDevice || &device != FHidDevice.get()) return;  // not the device held
  if (!FAcceptReply || !FUsbLink || !FUsbLink->IsOpen()) return;
  // A reply is one whole 64-byte report; a framed one (from address 1 to the
  // PC) must fit it. Anything else is dropped before it is taken.
  if (data.size() < LUsb::kReportBytes) return;
  std::size_t n = LUsb::kReportBytes;
  if (data[0] == frame::kDle && data[1] == frame::kStx && data[2] == kDeviceId && data[3] == frame::kPcAddress) {
    if (data[4] == 0 || data[4] > LUsb::kReportBytes - frame::kOverhead) return;
    n = static_cast<std::size_t>(data[4]) + frame::kOverhead;
  }
  if (FUpdateState >= usConnect) FAcceptReply = false;  // each loader reply is taken once
  FUsbLink->OnInput(data.data(), n);
  if (fmHidData->Shown()) AddTraffic(hexLine("R", reportId, data.data(), n));
}

// ---- the link's side ---------------------------------------------------------------

UsbReport TfmIsp::UsbWrite(LUsb&, const std::uint8_t* bytes, std::size_t count) {
  UsbReport r;
  {
    std::lock_guard l(deviceLock_);
    r.device = FHidDevice;
  }
  if (!r.device) return r;
  const std::size_t len = r.device->outputReportLength();
  if (len < 1) return {};
  r.report.assign(len, 0);  // report ID 0, then the bytes as far as they fit
  std::copy_n(bytes, std::min(count, len - 1), r.report.begin() + 1);
  // Posted here, before the link writes the report: nothing of the window
  // is touched after a write (which may block past the window's close). The
  // link calls here only while it is the window's, and the mailbox drops
  // what is posted once the window is going.
  if (fmHidData->Shown()) mailbox_->post([this, line = hexLine("W", 0, bytes, count)] { AddTraffic(line); });
  return r;
}

void TfmIsp::PostCommandReceived(std::uint64_t generation, ByteSeq reply, std::uint32_t ms) {
  mailbox_->post([this, generation, reply = std::move(reply), ms] {
    if (!FUsbLink || FUsbLink->Generation() != generation) return;
    WMCommandReceived(reply, ms);
    // The handler never closes the link; it is looked up again all the same.
    if (FUsbLink && FUsbLink->Generation() == generation) FUsbLink->ReplyHandled();
  });
}

void TfmIsp::PostLinkEvent(std::uint64_t generation, int code, std::uint8_t value) {
  mailbox_->post([this, generation, code, value] {
    (void)generation;
    WMLinkEvent(code, value);
  });
}

void TfmIsp::StartKeepAlive(LUsbProc&, int ms) { tmKeepAlive->start(ms); }

void TfmIsp::StopKeepAlive(LUsbProc&) { tmKeepAlive->stop(); }

// ---- menu ------------------------------------------------------------------------------

void TfmIsp::Memory1Click() {
  fmProgData->setWindowModality(Qt::ApplicationModal);
  fmProgData->move(geometry().center() - fmProgData->rect().center());
  fmProgData->show();
}

void TfmIsp::HidData1Click() {
  fmHidData->move(x() + width() + 10, y());
  fmHidData->show();
}

}  // namespace upd
