/*
 * Runs the device scan dialog. Start opens the main window's socket link, then tries candidates
 * one at a time: first one USB or network slot when the main window reports one, then each serial
 * port sorted by its trailing number. Each candidate is launched by a single-shot run timer that
 * calls one main-window connect operation, while a watchdog limits how long it may take.
 * SetConnectResult and the watchdog both arm tmConnect. Its handler hides the dialog on a result
 * of 1, or disconnects and advances FStep. FStep counts candidates from 1 with the USB/network
 * slot first and is set to 0 when the scan ends or finds nothing.
 */
#include "mainwindow/FNetWorkScan.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"

namespace {
// Every scan timer is single-shot with the step interval; callers set the interval again before
// each start where it must differ, as the watchdog does.
QTimer* makeScanTimer(QObject* parent, const char* name) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  t->setSingleShot(true);
  t->setInterval(platform::timings().scanStepMs);
  return t;
}
}  // namespace

TfmNetwork::TfmNetwork(QWidget* parent) : ShownCentred(parent) {
  setObjectName("fmNetwork");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(380, 170);
  lblScan = new QLabel(this);
  lblScan->setObjectName("lblScan");
  lblScan->setGeometry(16, 14, 348, 22);
  lblDeviceID = new QLabel(this);
  lblDeviceID->setObjectName("lblDeviceID");
  lblDeviceID->setGeometry(16, 40, 120, 20);
  pbScan = new QProgressBar(this);
  pbScan->setObjectName("pbScan");
  pbScan->setGeometry(16, 66, 348, 18);
  pbScan->setTextVisible(false);
  // A 0..1 range until a scan sets the maximum to the candidate count.
  pbScan->setRange(0, 1);
  pbScan->setValue(0);
  cbCOM = new QComboBox(this);
  cbCOM->setObjectName("cbCOM");
  cbCOM->setVisible(false);
  btnOK = new QPushButton(this);
  btnOK->setObjectName("btnOK");
  btnOK->setGeometry(16, 112, 108, 32);
  btnExit = new QPushButton(this);
  btnExit->setObjectName("btnExit");
  btnExit->setGeometry(136, 112, 108, 32);
  btnId = new QPushButton(this);
  btnId->setObjectName("btnId");
  btnId->setGeometry(256, 112, 108, 32);
  tmConnect = makeScanTimer(this, "tmConnect");
  tmLinkBroken = makeScanTimer(this, "tmLinkBroken");
  tmWatchDog = makeScanTimer(this, "tmWatchDog");
  tmRunUsbConnect = makeScanTimer(this, "tmRunUsbConnect");
  tmRunNetConnect = makeScanTimer(this, "tmRunNetConnect");
  tmRunComConnect = makeScanTimer(this, "tmRunComConnect");
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
  connect(btnId, &QPushButton::clicked, this, [this] { btnIdClick(); });
  connect(tmConnect, &QTimer::timeout, this, [this] { tmConnectTimer(); });
  connect(tmLinkBroken, &QTimer::timeout, this, [this] { tmLinkBrokenTimer(); });
  connect(tmWatchDog, &QTimer::timeout, this, [this] { tmWatchDogTimer(); });
  // Running the connect from a timer lets the event loop repaint the new labels before the connect
  // call runs.
  connect(tmRunUsbConnect, &QTimer::timeout, this, [this] {
    tmRunUsbConnect->stop();
    if (FMain) FMain->ConnectUsb();
  });
  connect(tmRunNetConnect, &QTimer::timeout, this, [this] {
    tmRunNetConnect->stop();
    if (FMain) FMain->ConnectNet();
  });
  connect(tmRunComConnect, &QTimer::timeout, this, [this] {
    tmRunComConnect->stop();
    if (FMain) FMain->ConnectCom();
  });
  // langText_ is still unset here, so text() gives empty strings; FormShow must run again after
  // SetLangText for the buttons to get captions.
  FormShow();
}

QString TfmNetwork::text(const char* key) const {
  // Empty string when no language function has been set.
  return langText_ ? langText_(QString::fromLatin1(key)) : QString();
}

void TfmNetwork::ShowScan() { forms::ShowModal(this); }

void TfmNetwork::FormShow() {
  setWindowTitle(text("SID_CONNECT"));
  btnOK->setText(text("SID_START_SCAN"));
  btnExit->setText(text("SID_DEMO"));
  btnId->setText(text("SID_SET"));
}

// Walks back from the end over digits. For "COM12", begin stops at 3 and mid(3, 2) is "12", giving
// 12. For "COM", begin == end, giving 0.
int TfmNetwork::PortNumber(const QString& name) {
  int end = static_cast<int>(name.size());
  int begin = end;
  while (begin > 0 && name[begin - 1].isDigit()) --begin;
  if (begin == end) return 0;
  // At most 9 digits: no overflow on a long run of digits.
  begin = std::max(begin, end - 9);
  bool ok = false;
  const int n = name.mid(begin, end - begin).toInt(&ok);
  return ok ? n : 0;
}

// The serial ports listed in cbCOM plus the single USB or network slot when there is one.
int TfmNetwork::CandidateCount() const { return cbCOM->count() + FExtraCount; }

void TfmNetwork::SetButtonsEnabled(bool on) {
  btnOK->setEnabled(on);
  btnExit->setEnabled(on);
  btnId->setEnabled(on);
}

bool TfmNetwork::Scanning() const {
  return tmWatchDog->isActive() || tmRunUsbConnect->isActive() || tmRunNetConnect->isActive() ||
         tmRunComConnect->isActive() || tmConnect->isActive();
}

void TfmNetwork::StopCandidateTimers() {
  for (QTimer* t : {tmConnect, tmWatchDog, tmRunUsbConnect, tmRunNetConnect, tmRunComConnect})
    t->stop();
}

void TfmNetwork::btnOKClick() {
  if (FMain) FMain->OpenSocketLink();
  StartScan();
}

void TfmNetwork::StartScan() {
  // Clearing the result keeps a stale 1 from an earlier connect from ending the new scan at once.
  // The buttons stay disabled until the scan ends, Demo is pressed or the link breaks.
  FExtraCount = 0;
  FConnectResult = 0;
  SetButtonsEnabled(false);
  ScanPorts();
}

void TfmNetwork::ScanPorts() {
  // 1. The serial ports, read afresh, in ascending port number (a stable
  // order for equal numbers).
  cbCOM->clear();
  std::vector<QString> ports;
  for (const std::string& p : platform::endpoints().serialPorts())
    ports.push_back(QString::fromStdString(p));
  // stable_sort keeps the platform's order among names with equal numbers, such as two names with
  // no trailing digits (both 0).
  std::stable_sort(ports.begin(), ports.end(),
                   [](const QString& a, const QString& b) { return PortNumber(a) < PortNumber(b); });
  for (const QString& p : ports) cbCOM->addItem(p);
  // 2.
  if (cbCOM->count() > 0) cbCOM->setCurrentIndex(0);
  // 3. At most one of USB and the network comes first.
  const bool usb = FMain && FMain->HasHidDevice();
  // The network is checked only when no HID device is found, so USB wins and FExtraCount is at
  // most 1.
  const bool net = !usb && FMain && FMain->HasIpAddress();
  FExtraCount = (usb || net) ? 1 : 0;
  const int count = CandidateCount();
  if (usb || net) {
    // 4, 5.
    FStep = 1;
    // With USB and three serial ports, count is 4 and the label reads "1/4".
    lblDeviceID->setText("1/" + QString::number(count));
    lblScan->setText(text(usb ? "SID_SCAN_USB" : "SID_SCAN_NET"));
    pbScan->setMaximum(count);
    pbScan->setValue(1);
    // The USB/network attempt gets scanWatchdogMs; serial candidates get scanWatchdogSerialMs
    // instead.
    tmWatchDog->setInterval(platform::timings().scanWatchdogMs);
    tmWatchDog->start();
    if (usb) {
      tmRunUsbConnect->setInterval(platform::timings().scanStepMs);
      tmRunUsbConnect->start();
    } else {
      tmRunNetConnect->setInterval(platform::timings().scanStepMs);
      tmRunNetConnect->start();
    }
    return;
  }
  if (count > 0) {
    // 6.
    FStep = 1;
    pbScan->setMaximum(count);
    StartComCandidate();
    return;
  }
  // 7. Nothing to try.
  FStep = 0;
  pbScan->setMaximum(1);
  pbScan->setValue(pbScan->maximum());
  lblScan->setText(text("SID_NO_DEVICE"));
  lblDeviceID->clear();
  tmConnect->setInterval(platform::timings().scanStepMs);
  tmConnect->start();
}

void TfmNetwork::StartComCandidate() {
  const int count = CandidateCount();
  // Skips the USB/network slot: with FExtraCount 1, FStep 2 is row 0; with FExtraCount 0, FStep 1
  // is row 0.
  const int index = FStep - FExtraCount - 1;
  if (index < 0 || index >= cbCOM->count()) return;
  const QString port = cbCOM->itemText(index);
  pbScan->setValue(FStep);
  lblDeviceID->setText(QString::number(FStep) + "/" + QString::number(count));
  lblScan->setText(text("SID_SCAN") + port + " ......");
  // The main window gets the port name before tmRunComConnect fires its ConnectCom.
  if (FMain) FMain->SetPortName(port);
  tmWatchDog->setInterval(platform::timings().scanWatchdogSerialMs);
  tmWatchDog->start();
  tmRunComConnect->setInterval(platform::timings().scanStepMs);
  tmRunComConnect->start();
}

// Handling is deferred to tmConnect, the same path the watchdog takes. A result of 1 ends the
// scan; any other value tries the next candidate or ends the scan.
void TfmNetwork::SetConnectResult(unsigned char result) {
  FConnectResult = result;
  tmConnect->setInterval(platform::timings().scanStepMs);
  tmConnect->start();
}

// tmLinkBroken is not among the candidate timers, so this message is still shown even if the scan
// timers are stopped.
void TfmNetwork::ReportLinkBroken() {
  FConnectResult = 0;
  tmLinkBroken->setInterval(platform::timings().scanStepMs);
  tmLinkBroken->start();
  AppForms* f = appForms();
  if (f && f->fmProcess && f->fmProcess->isVisible()) f->fmProcess->close();
}

// An expired watchdog goes through tmConnect with whatever result is stored, so a silent candidate
// counts as a failure.
void TfmNetwork::tmWatchDogTimer() {
  tmWatchDog->stop();
  tmConnect->setInterval(platform::timings().scanStepMs);
  tmConnect->start();
}

void TfmNetwork::tmConnectTimer() {
  tmConnect->stop();
  if (FConnectResult == 1) {
    // A device answered: the connection goes on in the main window.
    StopCandidateTimers();
    hide();
    return;
  }
  // A late watchdog after the scan has ended finds nothing to do.
  if (FStep == 0 && btnOK->isEnabled()) return;
  // Stopping the watchdog keeps it from arming tmConnect a second time for the candidate just
  // finished.
  tmWatchDog->stop();
  if (FMain) FMain->Disconnect();
  // With 3 candidates, FStep 3 ends the scan here instead of starting a fourth.
  if (FStep >= CandidateCount()) {
    SetButtonsEnabled(true);
    pbScan->setValue(pbScan->maximum());
    lblScan->setText(text("SID_NO_DEVICE"));
    lblDeviceID->clear();
    FStep = 0;
    return;
  }
  // After the USB/network slot (FStep 1), this moves to FStep 2, the first serial port.
  ++FStep;
  StartComCandidate();
}

void TfmNetwork::tmLinkBrokenTimer() {
  tmLinkBroken->stop();
  SetButtonsEnabled(true);
  lblScan->setText(text("SID_LINK_BROKEN"));
  lblDeviceID->clear();
}

void TfmNetwork::btnExitClick() {
  // Demo ends a running scan: no candidate moves on and no link stays open.
  StopCandidateTimers();
  tmLinkBroken->stop();
  FStep = 0;
  // The main window abandons the scan first, then OnDemo runs, and the dialog hides with its
  // buttons enabled for its next showing.
  if (FMain) FMain->AbandonScan();
  if (OnDemo) OnDemo();
  SetButtonsEnabled(true);
  hide();
}

void TfmNetwork::btnIdClick() {
  if (!FMain) return;
  // Opens network setup through the main window's "NetworkSetup" action, when it has one.
  if (auto* a = FMain->Find<QAction>("NetworkSetup")) a->trigger();
}
