/*
 * Implements the transfer progress dialog and its two helper widgets. LSimpleStatusBar shows one
 * stretched label as its only panel. LLevelProgressBar recolours its highlight green, amber or red
 * as its value crosses 70 % and 90 % of the range. TfmProcess stacks the bar above the status bar
 * at a fixed size and offers helpers that set the range and position. Its key and close handlers
 * keep the user from dismissing it.
 */
#include "mainwindow/FProcess.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "mainwindow/FormShow.h"

LSimpleStatusBar::LSimpleStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  text_ = new QLabel(this);
  text_->setObjectName("StatusBarText");
  addWidget(text_, 1);
}

QString LSimpleStatusBar::SimpleText() const { return text_->text(); }
void LSimpleStatusBar::SetSimpleText(const QString& text) { text_->setText(text); }

LLevelProgressBar::LLevelProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  connect(this, &QProgressBar::valueChanged, this, &LLevelProgressBar::UpdateBand);
  // Sets the first colour before any valueChanged arrives.
  UpdateBand();
}

LLevelProgressBar::Band LLevelProgressBar::BandOf(int value, int minimum, int maximum) {
  // Long long keeps span and done times 10 from overflowing int. For range 0..100, value 70 gives
  // 700 >= 700 (Middle) and value 90 gives 900 >= 900 (High).
  const long long span = static_cast<long long>(maximum) - minimum;
  // An empty or inverted range is always Low.
  if (span <= 0) return Band::Low;
  const long long done = static_cast<long long>(value) - minimum;
  if (done * 10 >= span * 9) return Band::High;
  if (done * 10 >= span * 7) return Band::Middle;
  return Band::Low;
}

void LLevelProgressBar::UpdateBand() {
  const Band b = BandOf(value(), minimum(), maximum());
  // styled_ forces the first call to set a colour even though band_ already starts at Low.
  if (styled_ && b == band_) return;  // restyle only when the band changes
  band_ = b;
  styled_ = true;
  const QColor colour(b == Band::High ? 0xd83a2e : b == Band::Middle ? 0xe8b020 : 0x2fa84f);
  QPalette p = palette();
  p.setColor(QPalette::Highlight, colour);
  setPalette(p);
}

TfmProcess::TfmProcess(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint) {
  setObjectName("fmProcess");
  setWindowTitle("Process");
  ProgressBar = new LLevelProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setMinimumSize(360, 22);
  StatusBar = new LSimpleStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->SetSimpleText("download now");

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(12, 14, 12, 0);
  box->addWidget(ProgressBar);
  box->addWidget(StatusBar);
  // The dialog takes the size its layout needs and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmProcess::StartProgress(int maximum) {
  ProgressBar->setMaximum(maximum);
  ProgressBar->setValue(0);
}

// QProgressBar ignores a value past its maximum, so the bar stays where it was.
void TfmProcess::StepProgress(int by) { ProgressBar->setValue(ProgressBar->value() + by); }

void TfmProcess::SetProgress(int pos, int maximum) {
  if (maximum >= 0) ProgressBar->setMaximum(maximum);
  // With maximum 100, pos 150 shows 100 and pos -5 shows 0.
  ProgressBar->setValue(std::clamp(pos, ProgressBar->minimum(), ProgressBar->maximum()));
}

void TfmProcess::FillProgress() { ProgressBar->setValue(ProgressBar->maximum()); }

void TfmProcess::FormShow() {
  if (langText_) setWindowTitle(langText_("SID_PROCESS"));
}

void TfmProcess::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TfmProcess::closeEvent(QCloseEvent* e) {
  // Window-system requests (title bar, system close) are spontaneous and ignored; close() from the
  // program is not spontaneous.
  if (e->spontaneous()) {
    e->ignore();
    return;
  }
  e->accept();
  // reject() is overridden to do nothing, so done() is called directly to hide the dialog and emit
  // finished().
  QDialog::done(QDialog::Rejected);
}
