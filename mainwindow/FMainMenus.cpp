// The main window's menus: the input and output interface, File > Open and
// its end, and the wiring of the menu items whose dialogs are the window's
// own (test signal, limiter calculator, code tables, memo, about).
#include <QAction>
#include <QLabel>

#include "device/LUnitControl.h"
#include "mainwindow/FAbout.h"
#include "mainwindow/FLimitCalculate.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FMemo.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FTest.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/FileDialogs.h"
#include "platform/Widgets.h"

void TfmMain::InSelectClick(bool digital) {
  // A triggered checkable item has toggled itself: both ticks are set here.
  if (auto* a = Find<QAction>("InDigital")) a->setChecked(digital);
  if (auto* a = Find<QAction>("InAnalog")) a->setChecked(!digital);
  if (auto* l = Find<QWidget>("lbInSelDigital")) l->setVisible(digital);
  if (FModel) FModel->SetInputIoMode(digital ? 1 : 0);
}

void TfmMain::OutSelectClick(bool digital) {
  if (auto* a = Find<QAction>("OutDigital")) a->setChecked(digital);
  if (auto* a = Find<QAction>("OutAnalog")) a->setChecked(!digital);
  if (auto* l = Find<QWidget>("lbOutSelDigital")) l->setVisible(digital);
  if (FModel) FModel->SetOutputIoMode(digital ? 1 : 0);
}

void TfmMain::OpenClick() {
  platform::fileDialogs().open(this, QString(), "*.prs|*.prs", [this](const QString& path) {
    {
      UpdatingScope updating(*this, 1);
      OpenPresetFileNamed(path);
    }
    // A file sent to the device ends when its progress window closes (the
    // long send time-out must hold until then); anything else ends now.
    TfmProcess* p = ProcessWindow();
    if (FOperation == 12 && p && p->isVisible()) {
      auto conn = std::make_shared<QMetaObject::Connection>();
      *conn = connect(p, &QDialog::finished, this, [this, conn] {
        QObject::disconnect(*conn);
        EndOpenClick();
      });
      return;
    }
    EndOpenClick();
  });
}

void TfmMain::EndOpenClick() {
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    if (auto* plot = Find<QWidget>("fftDraw" + s)) plot->update();
    if (auto* l = Find<QLabel>("lbNowFirName" + s)) l->setText("FirFilter");
  }
  SetLinkTimeout(5000);
}

void TfmMain::WireMenus() {
  AppForms* f = appForms();
  if (!f) return;
  const LangTextFn text = [this](const QString& key) { return LangText(key); };

  // The test signal dialog stores the generator in the model, which sends it.
  if (f->fmTest) {
    TestHost host;
    host.isUpdating = [this] { return FUpdating != 0; };
    host.setSignal = [this](int source, int sine, int level, bool append) {
      if (FModel) FModel->SetTestSignal(source, sine, level, !append);
    };
    f->fmTest->SetLangText(text);
    f->fmTest->SetHost(std::move(host));
  }
  if (f->fmLimitCalculate) f->fmLimitCalculate->SetLangText(text);

  OnMenu("InAnalog", [this] { InSelectClick(false); });
  OnMenu("InDigital", [this] { InSelectClick(true); });
  OnMenu("OutAnalog", [this] { OutSelectClick(false); });
  OnMenu("OutDigital", [this] { OutSelectClick(true); });
  OnMenu("TestTone", [f] { forms::ShowModal(f->fmTest); });
  OnMenu("LimitCalculate", [f] { forms::ShowModeless(f->fmLimitCalculate); });
  OnMenu("Rs232Code", [this, f] {
    if (FLanguage == QLatin1String("English"))
      forms::ShowModal(f->fmRs232CodeEnglish);
    else
      forms::ShowModal(f->fmRs232Code);
  });
  OnMenu("MemoShow", [f] { forms::ShowModeless(f->fmMemo); });
  OnMenu("About", [f] { forms::ShowModal(f->fmAbout); });
}
