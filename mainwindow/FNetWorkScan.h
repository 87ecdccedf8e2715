#pragma once
// The scan dialog: finds the device over USB or the network, then over every
// serial port, one candidate at a time through the main window's connect
// operations, or lets the user work offline ("Demo").
#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TfmMain;

// Opens centred on the screen, as the editor's other forms do.
class TfmNetwork : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmNetwork(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // The window whose connect operations the scan runs.
  void SetMain(TfmMain* main) { FMain = main; }
  // Called by Demo: the main window enables its connect button and menu item.
  std::function<void()> OnDemo;

  void FormShow() override;
  void btnOKClick();
  void StartScan();
  void ScanPorts();
  void btnExitClick();
  void btnIdClick();
  void SetConnectResult(unsigned char result);
  void ReportLinkBroken();
  unsigned char GetConnectResult() const { return FConnectResult; }
  // Shows the dialog modally (no nested event loop).
  void ShowScan();
  // Whether a scan is running (its buttons are disabled or a candidate's
  // timers run).
  bool Scanning() const;

  void tmConnectTimer();
  void tmLinkBrokenTimer();
  void tmWatchDogTimer();

  // The port number of a serial port name, for ordering: the number its name
  // ends with (COM12 gives 12, /dev/ttyS3 gives 3); 0 when it ends with none.
  static int PortNumber(const QString& name);

  QLabel* lblScan;
  QLabel* lblDeviceID;
  QProgressBar* pbScan;
  QComboBox* cbCOM;
  QPushButton* btnOK;
  QPushButton* btnExit;
  QPushButton* btnId;
  QTimer* tmConnect;
  QTimer* tmLinkBroken;
  QTimer* tmWatchDog;
  QTimer* tmRunUsbConnect;
  QTimer* tmRunNetConnect;
  QTimer* tmRunComConnect;
  unsigned char FConnectResult = 0;
  int FStep = 0;
  int FExtraCount = 0;

 protected:
  // Esc does not close the dialog: Demo is the way out.
  void reject() override {}

 private:
  QString text(const char* key) const;
  int CandidateCount() const;
  void SetButtonsEnabled(bool on);
  void StartComCandidate();
  void StopCandidateTimers();
  LangTextFn langText_;
  TfmMain* FMain = nullptr;
};
