#pragma once
// The limiter calculator: suggested RMS and peak limiter thresholds from the
// amplifier's sensitivity (typed in dBu, or worked out from its input volts,
// rated power and load) and the speaker's AES and peak power and impedance,
// and attack and release ranges from the crossover frequency. It reads and
// sends nothing of the device; it may stay open beside the main window.

#include <QDialog>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "mainwindow/core/LimitCalc.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TfmLimitCalculate : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmLimitCalculate(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }

  void FormCreate();
  void FormShow() override;
  // Both radio buttons (the sender's Tag: 0 typed, 1 computed).
  void rbSentivity1Click(QRadioButton* sender);
  // The typed value of an edit (its Enter key and its focus loss).
  void EditDone(QLineEdit* edit);
  void Calculate();

  // The values (start values of the form).
  double FSensitivity = 31.24;
  double FAmpVolts = 0.775;
  double FAmpPower = 200.0;
  double FAmpLoad = 4.0;
  double FAmpSensitivity = 31.24;
  double FPowerAes = 300.0;
  double FPowerPeak = 1200.0;
  double FImpedance = 8.0;
  double FXoverFreq = 100.0;
  double FThresholdAes = 0;
  double FThresholdPeak = 0;
  double FAttackMs = 0;
  double FReleaseMs = 0;

  QRadioButton* rbSentivity1;
  QRadioButton* rbSentivity2;
  QGroupBox* gbSentivity1;
  QGroupBox* gbSentivity2;
  QLineEdit* edSentivity1;
  QLineEdit* edSentivity2Volt;
  QLineEdit* edSentivity2Watt;
  QLineEdit* edSentivity2Ohms;
  QLabel* lbResultSentivity2;
  QLineEdit* edPowerAes;
  QLineEdit* edPowerPeak;
  QLineEdit* edImpedance;
  QLineEdit* edXoverFreq;
  QLabel* lbThresholdResultAes;
  QLabel* lbThresholdResultPeak;
  QLabel* lbAttackResultAes;
  QLabel* lbReleaseResultAes;
  QLabel* lbAttackResultPeak;
  QLabel* lbReleaseResultPeak;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Brings one sensitivity group to the front; the other one is hidden.
  void ShowSensitivityGroup(QGroupBox* front);
  // The field an edit holds, and which.
  double* FieldOf(QLineEdit* edit, limitcalc::Field* which);

  LangTextFn langText_;
};
