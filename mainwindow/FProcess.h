#pragma once
// The progress dialog of the long transfers. Its users set the bar's range
// and position and the status line, show it (modally, or modelessly with the
// main window disabled) and end it by closing or hiding it. Only the program
// closes it: Esc and the user's close requests are ignored, since a transfer
// that lost its dialog would leave the window in the middle of an exchange.

#include <QDialog>
#include <QProgressBar>
#include <QStatusBar>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;

// A status bar with one simple panel.
class LSimpleStatusBar : public QStatusBar {
  Q_OBJECT
  Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
 public:
  explicit LSimpleStatusBar(QWidget* parent = nullptr);
  QString SimpleText() const;
  void SetSimpleText(const QString& text);

 private:
  QLabel* text_;
};

// A progress bar whose colour changes at 70 % and at 90 % of its range.
class LLevelProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  enum class Band { Low, Middle, High };
  explicit LLevelProgressBar(QWidget* parent = nullptr);
  // The colour band of `value` in [minimum, maximum].
  static Band BandOf(int value, int minimum, int maximum);
  Band CurrentBand() const { return band_; }

 private:
  void UpdateBand();
  Band band_ = Band::Low;
  bool styled_ = false;
};

class TfmProcess : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmProcess(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }

  void FormShow() override;

  // The status line's text (start text "download now").
  void SetStatusText(const QString& text) { StatusBar->SetSimpleText(text); }
  QString StatusText() const { return StatusBar->SimpleText(); }

  // The bar's position, for the transfers that drive it: a new operation
  // of `maximum` steps from 0; `by` steps on (a position past the end is
  // ignored, as the bar does); `pos`, with a new maximum where one is given,
  // kept within the range; the bar full.
  void StartProgress(int maximum);
  void StepProgress(int by = 1);
  void SetProgress(int pos, int maximum = -1);
  void FillProgress();

  // Esc does nothing here.
  void reject() override {}

  LLevelProgressBar* ProgressBar;
  LSimpleStatusBar* StatusBar;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A close request from the user (window system) is ignored; close() by
  // the program hides the dialog and emits finished().
  void closeEvent(QCloseEvent* e) override;

 private:
  LangTextFn langText_;
};
