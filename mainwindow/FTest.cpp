/*
 * Builds the test signal dialog and turns each control change into one call of the host's
 * setSignal. A radio button stores its Tag as the current source. The frequency list and the level
 * slider then send that stored source together with the current sine index and the level byte
 * derived from the slider. While the host reports that it is updating, the handlers still update
 * local state and the level label but send nothing. Choosing a frequency first switches to the
 * sine wave, so source 3 is what gets sent.
 */
#include "mainwindow/FTest.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "mainwindow/core/Shell.h"

namespace {
// The list index of an entry is what is sent as the sine index, so the order is part of the
// protocol. For example, "1KHz" is sent as index 17.
const char* const kSineItems[] = {"20Hz",   "25Hz",   "31.5Hz", "40Hz",   "50Hz",    "63Hz",
                                  "80Hz",   "100Hz",  "125Hz",  "160Hz",  "200Hz",   "250Hz",
                                  "315Hz",  "400Hz",  "500Hz",  "630Hz",  "800Hz",   "1KHz",
                                  "1.25KHz", "1.6KHz", "2KHz",  "2.5KHz", "3.15KHz", "4KHz",
                                  "5KHz",   "6.3KHz", "8KHz",   "10KHz",  "12.5KHz", "16KHz",
                                  "20KHz"};
}  // namespace

TfmTest::TfmTest(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmTest");
  setWindowTitle("Input Signal Select");
  // Each radio button carries its source number in the Tag property, and rbAnalogInClick reads it
  // back. The tags 0..3 therefore have to match the cases in SourceButton.
  const auto radio = [this](const char* name, const char* text, int tag) {
    auto* r = new QRadioButton(text, this);
    r->setObjectName(name);
    r->setProperty("Tag", tag);
    connect(r, &QRadioButton::clicked, this, [this, r] { rbAnalogInClick(r); });
    return r;
  };
  rbAnalogIn = radio("rbAnalogIn", "Analog Input", 0);
  rbPinkNoise = radio("rbPinkNoise", "Pink Noise", 1);
  rbWhiteNoise = radio("rbWhiteNoise", "White Noise", 2);
  rbSineWave = radio("rbSineWave", "Sine Wave", 3);
  rbAnalogIn->setChecked(true);
  cbSineFreq = new QComboBox(this);
  cbSineFreq->setObjectName("cbSineFreq");
  for (const char* item : kSineItems) cbSineFreq->addItem(item);
  cbSineFreq->setCurrentIndex(0);
  lbLevel = new QLabel("Level : ", this);
  lbLevel->setObjectName("lbLevel");
  isToneGain = new QSlider(Qt::Horizontal, this);
  isToneGain->setObjectName("isToneGain");
  // The slider works in positions from -80 to 0 and starts at the minimum. ToneLevelByte converts
  // a position into the byte that is sent, and ToneLevelText converts it into the label.
  isToneGain->setRange(-80, 0);
  isToneGain->setPageStep(6);
  isToneGain->setValue(-80);
  lbToneGain = new QLabel(QString::fromStdString(shell::ToneLevelText(-80)), this);
  lbToneGain->setObjectName("lbToneGain");
  lbToneGain->setMinimumWidth(70);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(rbAnalogIn, 0, 0);
  grid->addWidget(rbPinkNoise, 1, 0);
  grid->addWidget(rbWhiteNoise, 2, 0);
  grid->addWidget(rbSineWave, 3, 0);
  grid->addWidget(cbSineFreq, 3, 1);
  auto* level = new QHBoxLayout;
  level->addWidget(lbLevel);
  level->addWidget(isToneGain, 1);
  level->addWidget(lbToneGain);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnExit);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(level);
  box->addLayout(buttons);
  resize(360, 220);

  // activated is emitted only for a user choice, not for setCurrentIndex, so a programmatic change
  // of the list sends nothing.
  connect(cbSineFreq, &QComboBox::activated, this, [this](int i) { cbSineFreqSelect(i); });
  // valueChanged also fires when the main window sets the slider, which is why the handler checks
  // Updating before sending.
  connect(isToneGain, &QSlider::valueChanged, this, [this](int p) { isToneGainChange(p); });
  connect(bnExit, &QPushButton::clicked, this, [this] { bnExitClick(); });
}

void TfmTest::FormShow() {
  // Without a lookup, the English texts given in the constructor stay in place.
  if (!langText_) return;
  setWindowTitle(langText_("SID_TEST_TITLE"));
  bnExit->setText(langText_("SID_EXIT"));
  rbAnalogIn->setText(langText_("SID_ANALOG_IN"));
  rbPinkNoise->setText(langText_("SID_PINK_IN"));
  rbWhiteNoise->setText(langText_("SID_WHITE_IN"));
  rbSineWave->setText(langText_("SID_SINE_IN"));
}

QRadioButton* TfmTest::SourceButton(int source) const {
  switch (source) {
    case 0: return rbAnalogIn;
    case 1: return rbPinkNoise;
    case 2: return rbWhiteNoise;
    case 3: return rbSineWave;
    default: return nullptr;
  }
}

void TfmTest::Send(int source, bool append) {
  // currentIndex is -1 when the list has no selection, and that case is sent as index 0.
  const int sine = cbSineFreq->currentIndex() < 0 ? 0 : cbSineFreq->currentIndex();
  const int level = shell::ToneLevelByte(isToneGain->value());
  if (host_.setSignal) host_.setSignal(source, sine, level, append);
}

void TfmTest::rbAnalogInClick(QRadioButton* sender) {
  if (!sender) return;
  // The source is stored even while updating, so that later frequency and level changes send the
  // right source.
  FSource = sender->property("Tag").toInt();
  if (Updating()) return;
  Send(FSource, true);
}

void TfmTest::cbSineFreqSelect(int /*index*/) {
  // Choosing a frequency selects the sine wave; when it was not selected,
  // its own handler runs (and sends) first.
  if (!rbSineWave->isChecked()) {
    // setChecked emits no clicked signal, so the radio handler is called directly to store source
    // 3.
    rbSineWave->setChecked(true);
    rbAnalogInClick(rbSineWave);
  }
  if (Updating()) return;
  Send(3, true);
}

void TfmTest::isToneGainChange(int position) {
  // The label follows the slider even while updating, so it matches a value set by the main
  // window.
  lbToneGain->setText(QString::fromStdString(shell::ToneLevelText(position)));
  if (Updating()) return;
  // A drag sends only the latest level while the link is busy.
  Send(FSource, false);
}
