#pragma once
// The test signal dialog: chooses the device's test signal generator (the
// analog input, pink noise, white noise or a sine wave of 31 frequencies)
// and its level. Every choice is stored in the model, whose setter sends it
// at once as CM_MCS_WORK_MODE, so the dialog, the model and the device
// agree. Nothing is stored or sent while the main window writes the model
// onto the controls.

#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// What the dialog needs of the main window.
struct TestHost {
  std::function<bool()> isUpdating;
  // Stores the test source, the sine index and the level byte in the model,
  // which sends them to the device; append = false sends for replacement.
  std::function<void(int source, int sineIndex, int levelByte, bool append)> setSignal;
};

class TfmTest : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmTest(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(TestHost host) { host_ = std::move(host); }

  void FormShow() override;
  // The four radio buttons (the sender's Tag is the source).
  void rbAnalogInClick(QRadioButton* sender);
  void cbSineFreqSelect(int index);
  void isToneGainChange(int position);
  void bnExitClick() { close(); }
  // Stores the source tag without touching the radio buttons.
  void SetSource(int source) { FSource = source; }
  int Source() const { return FSource; }
  // The radio button of a source tag 0..3, or null.
  QRadioButton* SourceButton(int source) const;

  QRadioButton* rbAnalogIn;
  QRadioButton* rbPinkNoise;
  QRadioButton* rbWhiteNoise;
  QRadioButton* rbSineWave;
  QComboBox* cbSineFreq;
  QLabel* lbLevel;
  QSlider* isToneGain;
  QLabel* lbToneGain;
  QPushButton* bnExit;

 private:
  bool Updating() const { return host_.isUpdating && host_.isUpdating(); }
  // Stores the generator's setting in the model, which sends it.
  void Send(int source, bool append);

  LangTextFn langText_;
  TestHost host_;
  int FSource = 0;
};
