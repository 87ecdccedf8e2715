/*
 * Builds and runs the limiter calculator form. Each of the eight number edits feeds EditDone on
 * Enter and on focus loss. EditDone maps the edit to its stored field through FieldOf, parses the
 * text with limitcalc::TypedValue, rewrites the edit with the field's formatted value and calls
 * Calculate only when the parse succeeded. Calculate copies the stored fields into
 * limitcalc::Values, lets limitcalc::Calculate work out the results and writes them into the
 * members and result labels. The two radio buttons choose which sensitivity group is visible, and
 * each click recalculates.
 */
#include "mainwindow/FLimitCalculate.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace limitcalcform {

QLabel* text(QWidget* parent, const char* caption) { return new QLabel(caption, parent); }

// The 90-pixel minimum width keeps each result column at least that wide, whatever text Calculate
// writes into it.
QLabel* resultLabel(QWidget* parent, const char* name, const char* start) {
  auto* l = new QLabel(start, parent);
  l->setObjectName(name);
  l->setMinimumWidth(90);
  return l;
}

}  // namespace limitcalcform


using limitcalcform::text;

TfmLimitCalculate::TfmLimitCalculate(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmLimitCalculate");
  setWindowTitle("Limiter Calculate");
  // Every number edit is made here: at most 7 characters, no input method and a fixed 70-pixel
  // width. It has two ways into EditDone: the Enter key through returnPressed, and focus loss
  // through this dialog's eventFilter, which the installed filter reaches.
  const auto edit = [this](QWidget* parent, const char* name, const char* start) {
    auto* e = new QLineEdit(start, parent);
    e->setObjectName(name);
    e->setMaxLength(7);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setFixedWidth(70);
    e->installEventFilter(this);
    connect(e, &QLineEdit::returnPressed, this, [this, e] { EditDone(e); });
    return e;
  };
  rbSentivity1 = new QRadioButton("Sentivity1", this);
  rbSentivity1->setObjectName("rbSentivity1");
  // rbSentivity1Click reads the Tag property: 0 brings gbSentivity1 to the front and 1 brings
  // gbSentivity2.
  rbSentivity1->setProperty("Tag", 0);
  rbSentivity1->setChecked(true);
  rbSentivity2 = new QRadioButton("Sentivity2", this);
  rbSentivity2->setObjectName("rbSentivity2");
  rbSentivity2->setProperty("Tag", 1);
  for (QRadioButton* r : {rbSentivity1, rbSentivity2})
    connect(r, &QRadioButton::clicked, this, [this, r] { rbSentivity1Click(r); });

  // The two ways of giving the sensitivity share one place; the chosen one
  // is in front, and the one behind it is hidden, so that neither Tab nor
  // typing reaches edits the user cannot see.
  auto* place = new QWidget(this);
  place->setObjectName("plSentivity");
  place->setFixedSize(470, 64);
  gbSentivity1 = new QGroupBox(place);
  gbSentivity1->setObjectName("gbSentivity1");
  gbSentivity2 = new QGroupBox(place);
  gbSentivity2->setObjectName("gbSentivity2");
  for (QGroupBox* g : {gbSentivity1, gbSentivity2}) {
    // Both boxes take the same 470 by 64 rectangle of place, and the filled background keeps the
    // front one opaque over the other.
    g->setGeometry(0, 0, 470, 64);
    g->setAutoFillBackground(true);
  }
  auto* s1 = new QHBoxLayout(gbSentivity1);
  s1->addWidget(text(gbSentivity1, "Amplifier Sentivity"));
  edSentivity1 = edit(gbSentivity1, "edSentivity1", "31.2");
  s1->addWidget(edSentivity1);
  s1->addWidget(text(gbSentivity1, "dBu"));
  s1->addStretch();
  auto* s2 = new QHBoxLayout(gbSentivity2);
  edSentivity2Volt = edit(gbSentivity2, "edSentivity2Volt", "0.775");
  edSentivity2Watt = edit(gbSentivity2, "edSentivity2Watt", "200.0");
  edSentivity2Ohms = edit(gbSentivity2, "edSentivity2Ohms", "4.0");
  s2->addWidget(edSentivity2Volt);
  s2->addWidget(text(gbSentivity2, "Volt"));
  s2->addWidget(edSentivity2Watt);
  s2->addWidget(text(gbSentivity2, "Watt"));
  s2->addWidget(edSentivity2Ohms);
  s2->addWidget(text(gbSentivity2, "Ohms"));
  lbResultSentivity2 = limitcalcform::resultLabel(gbSentivity2, "lbResultSentivity2", "31.2");
  lbResultSentivity2->setMinimumWidth(40);
  s2->addWidget(lbResultSentivity2);
  s2->addWidget(text(gbSentivity2, "dBu"));
  // Matches the radio button checked at start: the typed-sensitivity group is in front and the
  // computed one is hidden.
  ShowSensitivityGroup(gbSentivity1);

  auto* grid = new QGridLayout;
  grid->addWidget(text(this, "Amplifier Power"), 0, 0);
  grid->addWidget(text(this, "Speaker Power"), 1, 0);
  grid->addWidget(text(this, "AES"), 1, 1);
  edPowerAes = edit(this, "edPowerAes", "300.0");
  grid->addWidget(edPowerAes, 1, 2);
  grid->addWidget(text(this, "Watt"), 1, 3);
  grid->addWidget(text(this, "Peak"), 1, 4);
  edPowerPeak = edit(this, "edPowerPeak", "1200.0");
  grid->addWidget(edPowerPeak, 1, 5);
  grid->addWidget(text(this, "Watt"), 1, 6);
  grid->addWidget(text(this, "Speaker Impedance "), 2, 0);
  edImpedance = edit(this, "edImpedance", "  8.0");
  grid->addWidget(edImpedance, 2, 2);
  grid->addWidget(text(this, "Ohms"), 2, 3);
  grid->addWidget(text(this, "XOVER HPF Filter"), 3, 0);
  edXoverFreq = edit(this, "edXoverFreq", "100.0");
  grid->addWidget(edXoverFreq, 3, 2);
  grid->addWidget(text(this, "Hz"), 3, 3);
  grid->addWidget(text(this, "RMS"), 4, 2);
  grid->addWidget(text(this, "Peak"), 4, 5);
  grid->addWidget(text(this, "Threshold"), 5, 0);
  lbThresholdResultAes = limitcalcform::resultLabel(this, "lbThresholdResultAes", " 4.8");
  lbThresholdResultPeak = limitcalcform::resultLabel(this, "lbThresholdResultPeak", "10.8");
  grid->addWidget(lbThresholdResultAes, 5, 2);
  grid->addWidget(text(this, "dBu"), 5, 3);
  grid->addWidget(lbThresholdResultPeak, 5, 5);
  grid->addWidget(text(this, "dBu"), 5, 6);
  grid->addWidget(text(this, "Attack Time"), 6, 0);
  lbAttackResultAes = limitcalcform::resultLabel(this, "lbAttackResultAes", "10.0 - 40.0");
  lbAttackResultPeak = limitcalcform::resultLabel(this, "lbAttackResultPeak", " 5.0 - 10.0");
  grid->addWidget(lbAttackResultAes, 6, 2);
  grid->addWidget(text(this, "ms"), 6, 3);
  grid->addWidget(lbAttackResultPeak, 6, 5);
  grid->addWidget(text(this, "ms"), 6, 6);
  grid->addWidget(text(this, "Release Time"), 7, 0);
  lbReleaseResultAes = limitcalcform::resultLabel(this, "lbReleaseResultAes", " 160 -  640");
  lbReleaseResultPeak = limitcalcform::resultLabel(this, "lbReleaseResultPeak", "  80 -  160");
  grid->addWidget(lbReleaseResultAes, 7, 2);
  grid->addWidget(text(this, "ms"), 7, 3);
  grid->addWidget(lbReleaseResultPeak, 7, 5);
  grid->addWidget(text(this, "ms"), 7, 6);

  auto* radios = new QHBoxLayout;
  radios->addWidget(rbSentivity1);
  radios->addWidget(rbSentivity2);
  radios->addStretch();
  auto* box = new QVBoxLayout(this);
  box->addLayout(radios);
  box->addWidget(place);
  box->addLayout(grid);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Sets the stored values last. The edits and result labels keep the texts given above until an
  // edit is confirmed or a radio button is clicked, because only then do EditDone or Calculate
  // rewrite them.
  FormCreate();
}

void TfmLimitCalculate::FormCreate() {
  // FThresholdAes, FThresholdPeak, FAttackMs and FReleaseMs are not set here; they stay 0 until
  // the first Calculate.
  FSensitivity = 31.24;
  FAmpVolts = 0.775;
  FAmpPower = 200.0;
  FAmpLoad = 4.0;
  FAmpSensitivity = 31.24;
  FPowerAes = 300.0;
  FPowerPeak = 1200.0;
  FImpedance = 8.0;
  FXoverFreq = 100.0;
}

void TfmLimitCalculate::FormShow() {
  if (langText_) setWindowTitle(langText_("SID_LMT_CALCULATE"));
}

void TfmLimitCalculate::rbSentivity1Click(QRadioButton* sender) {
  if (!sender) return;
  // Tag 1 shows the computed group and any other tag shows the typed one. Calculate runs at once
  // because its mode depends on which radio button is checked.
  ShowSensitivityGroup(sender->property("Tag").toInt() != 0 ? gbSentivity2 : gbSentivity1);
  Calculate();
}

void TfmLimitCalculate::ShowSensitivityGroup(QGroupBox* front) {
  for (QGroupBox* g : {gbSentivity1, gbSentivity2}) g->setVisible(g == front);
  front->raise();
}

double* TfmLimitCalculate::FieldOf(QLineEdit* e, limitcalc::Field* which) {
  using F = limitcalc::Field;
  // Each of the eight edits made by the constructor's edit helper has an entry, so FieldOf returns
  // null only for some other line edit.
  const struct {
    QLineEdit* edit;
    F field;
    double* value;
  } map[] = {{edSentivity1, F::Sensitivity, &FSensitivity}, {edSentivity2Volt, F::Volts, &FAmpVolts},
             {edSentivity2Watt, F::Watts, &FAmpPower},     {edSentivity2Ohms, F::Ohms, &FAmpLoad},
             {edPowerAes, F::PowerAes, &FPowerAes},        {edPowerPeak, F::PowerPeak, &FPowerPeak},
             {edImpedance, F::Impedance, &FImpedance},     {edXoverFreq, F::XoverFreq, &FXoverFreq}};
  for (const auto& m : map)
    if (m.edit == e) {
      *which = m.field;
      return m.value;
    }
  return nullptr;
}

void TfmLimitCalculate::EditDone(QLineEdit* e) {
  // which is filled only when FieldOf finds the edit; the early return below keeps an unfilled
  // value from being used.
  limitcalc::Field which{};
  double* field = FieldOf(e, &which);
  if (!field) return;
  // TypedValue decides, field by field, which text is accepted; an empty optional means the text
  // was rejected.
  const std::optional<double> v = limitcalc::TypedValue(which, e->text().toStdString());
  if (v) *field = *v;
  // The edit is rewritten in both cases: with the new value's formatted text when accepted, or
  // with the stored value's text when rejected. The edit therefore never keeps text that its field
  // does not hold.
  e->setText(QString::fromStdString(limitcalc::FieldText(which, *field)));
  if (!v) {
    // The shown value again, the caret at its end; nothing recomputed.
    e->setCursorPosition(static_cast<int>(e->text().size()));
    return;
  }
  // Only accepted input recalculates.
  Calculate();
}

void TfmLimitCalculate::Calculate() {
  limitcalc::Values v;
  v.sensitivity = FSensitivity;
  v.ampVolts = FAmpVolts;
  v.ampPower = FAmpPower;
  v.ampLoad = FAmpLoad;
  v.powerAes = FPowerAes;
  v.powerPeak = FPowerPeak;
  v.impedance = FImpedance;
  v.xoverFreq = FXoverFreq;
  // With the second radio button checked, the sensitivity is worked out from volts, watts and ohms
  // instead of being taken from edSentivity1.
  v.computedSensitivity = !rbSentivity1->isChecked();
  // limitcalc::Calculate also receives the crossover edit's current text, not only FXoverFreq.
  const limitcalc::Results r = limitcalc::Calculate(v, edXoverFreq->text().toStdString());
  // In typed mode, FAmpSensitivity and lbResultSentivity2 keep whatever the last computed-mode run
  // left.
  if (v.computedSensitivity) {
    FAmpSensitivity = r.ampSensitivity;
    lbResultSentivity2->setText(QString::fromStdString(r.ampSensitivityText));
  }
  FThresholdAes = r.thresholdAes;
  FThresholdPeak = r.thresholdPeak;
  FAttackMs = r.attackMs;
  FReleaseMs = r.releaseMs;
  lbThresholdResultAes->setText(QString::fromStdString(r.thresholdAesText));
  lbThresholdResultPeak->setText(QString::fromStdString(r.thresholdPeakText));
  lbAttackResultAes->setText(QString::fromStdString(r.attackAes));
  lbReleaseResultAes->setText(QString::fromStdString(r.releaseAes));
  lbAttackResultPeak->setText(QString::fromStdString(r.attackPeak));
  lbReleaseResultPeak->setText(QString::fromStdString(r.releasePeak));
}

bool TfmLimitCalculate::eventFilter(QObject* watched, QEvent* e) {
  // Every FocusOut on a watched line edit commits it. The base class result is returned, so the
  // event is not consumed here.
  if (e->type() == QEvent::FocusOut)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) EditDone(edit);
  return QDialog::eventFilter(watched, e);
}
