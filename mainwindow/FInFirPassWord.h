#pragma once
// The input-FIR access dialog: compares the typed code with the fixed access
// code inside the editor (nothing is sent to the device). A match shows the
// input FIR view options of the main window, hides the menu item that opens
// this dialog and closes; a mismatch reports "Password Error!!" in the
// information dialog and leaves the typed text for another try.

#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The fixed input-FIR access code.
inline constexpr char kInputFirAccessCode[] = "3517";

// What the input-FIR access dialog needs of the main window.
struct InFirPassWordHost {
  // Shows rzgFftShowCurveInA and rzgFftShowCurveInB for the rest of the run.
  std::function<void()> showInputFirOptions;
  // Hides the menu item InFir.
  std::function<void()> hideInFirItem;
  // Shows the information dialog modally with `text`.
  std::function<void(const QString& text)> showInformation;
};

class TfmInFirPassWord : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmInFirPassWord(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(InFirPassWordHost host) { host_ = std::move(host); }

  void FormShow() override;
  void btnOKClick();
  void bnCancelClick();

  QLabel* lbInFirPassword;
  QLineEdit* edName;
  QPushButton* btnOK;
  QPushButton* bnCancel;

 private:
  LangTextFn langText_;
  InFirPassWordHost host_;
};
