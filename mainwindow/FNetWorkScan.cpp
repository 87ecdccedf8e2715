#include "mainwindow/FNetWorkScan.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/Endpoints.h"

TfmNetwork::TfmNetwork(QWidget* parent) : QDialog(parent) {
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
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
  connect(btnId, &QPushButton::clicked, this, [this] { btnIdClick(); });
  FormShow();
}

QString TfmNetwork::text(const char* key) const {
  return langText_ ? langText_(QString::fromLatin1(key)) : QString();
}

void TfmNetwork::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TfmNetwork::FormShow() {
  setWindowTitle(text("SID_CONNECT"));
  btnOK->setText(text("SID_START_SCAN"));
  btnExit->setText(text("SID_DEMO"));
  btnId->setText(text("SID_SET"));
}

void TfmNetwork::btnOKClick() {
  // The candidates the scan would try; without a link layer none is opened.
  cbCOM->clear();
  for (const std::string& p : platform::endpoints().serialPorts())
    cbCOM->addItem(QString::fromStdString(p));
  FConnectResult = 0;
  lblDeviceID->clear();
  lblScan->setText(text("SID_NO_DEVICE"));
}

void TfmNetwork::btnExitClick() {
  if (OnDemo) OnDemo();
  close();
}

void TfmNetwork::btnIdClick() {}
