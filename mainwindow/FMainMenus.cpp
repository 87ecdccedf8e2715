// The main window's menus and the wiring of its own controls, timers and
// dialogs: page buttons, delay slider focus, DSP load blink, the matrix
// overview, the exit path, the traffic monitor and the dialogs of the
// channel names, test signal, source select, factory default and limiter
// calculator.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "device/LinkCore.h"
#include "device/qt/FHidData.h"
#include "device/qt/LinkDispatcherQt.h"
#include "mainwindow/ButtonLook.h"
#include "mainwindow/FAbout.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FChannelName.h"
#include "mainwindow/FCopy.h"
#include "mainwindow/FExit.h"
#include "mainwindow/FFactory.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLimitCalculate.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FMemo.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FSourceSelect.h"
#include "mainwindow/FTest.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/Timings.h"
#include "platform/Widgets.h"

void WireMatrixOverview(TfmMain& w);

namespace mainmenus {

// Focus entering a delay slider starts its guard timer.
class DelayEnter : public QObject {
 public:
  explicit DelayEnter(TfmMain& w) : QObject(&w), w_(w) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) platform::guarded([&] { w_.isDelayInAEnter(o); });
    return false;
  }

 private:
  TfmMain& w_;
};

// Shows a window without waiting, centred on the main window.
void showCentredOn(QWidget* form, const QWidget* over) {
  if (!form) return;
  forms::ShowModeless(form);
  QRect g = form->frameGeometry();
  g.moveCenter(over->frameGeometry().center());
  form->move(g.topLeft());
}

}  // namespace mainmenus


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

void TfmMain::WireMainWindow() {
  AppForms* f = appForms();
  if (!f) return;
  const LangTextFn text = [this](const QString& key) { return LangText(key); };

  // Page buttons: the page shown has the highlighted caption.
  for (const char* key : {"Gain", "Comp", "Gate", "Limit", "Delay", "Matrix", "InA", "InB", "Out1", "Out2",
                          "Out3", "Out4", "Out5", "Out6"}) {
    auto* b = Find<platform::BmpButton>(QStringLiteral("rzbMenu") + key);
    if (!b) continue;
    buttonlook::SetCaptionColour(b, platform::tagOf(b) == FCurrentPage ? 0xFF9933u : 0xFFFFFFu);
    connect(b, &QAbstractButton::clicked, this, platform::guard([this, b] { rzbMenuInAClick(b); }));
  }

  // Timers of the window.
  if (auto* t = Find<QTimer>("tmSlider")) {
    t->setSingleShot(false);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmSliderTimer(); }));
  }
  if (auto* t = Find<QTimer>("tmMipsFlash")) {
    t->setSingleShot(false);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmMipsFlashTimer(); }));
  }
  auto* enter = new mainmenus::DelayEnter(*this);
  for (int ch = 0; ch < 8; ++ch)
    if (auto* s = Find<QSlider>("isDelay" + platform::channelSuffix(ch))) s->installEventFilter(enter);

  WireMatrixOverview(*this);

  // Exit: the disconnect goes out and the link closes once it is answered,
  // or after the disconnect delay.
  auto* exitClose = new QTimer(this);
  exitClose->setObjectName("tmExitClose");
  exitClose->setSingleShot(true);
  exitClose->setInterval(platform::timings().disconnectCloseMs);
  connect(exitClose, &QTimer::timeout, this, platform::guard([this] {
            if (FExitWaiting == 1) FExitWaiting = 2;
            close();
          }));
  if (f->fmExit) {
    ExitHost host;
    host.deviceId = [this] { return static_cast<std::uint8_t>(FDeviceId); };
    host.sendCommand = [this](const LCmd& cmd, bool replace) {
      if (OpenLink()) {
        FExitWaiting = 1;
        if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
      }
      SendCommand(cmd, !replace);
    };
    host.setExitConfirmed = [this](bool on) { FExitConfirmed = on ? 1 : 0; };
    host.closeMainWindow = [this] { close(); };
    f->fmExit->SetHost(std::move(host));
  }

  // The traffic monitor lists the lines of the open link.
  if (f->fmHidData) f->fmHidData->Attach(*FDispatcher);

  // Dialogs of this window.
  ChannelNameHost names;
  names.channelName = [this](int ch) { return GetChannelName(ch); };
  names.setChannelName = [this](int ch, std::span<const std::uint8_t> name) { SetChannelName(ch, name); };
  if (f->fmChannelName) {
    f->fmChannelName->SetLangText(text);
    f->fmChannelName->SetHost(names);
  }
  if (f->fmChNameList) {
    f->fmChNameList->SetLangText(text);
    f->fmChNameList->SetHost(names);
  }
  if (f->fmTest) {
    TestHost host;
    host.isUpdating = [this] { return FUpdating != 0; };
    host.deviceId = [this] { return static_cast<std::uint8_t>(FDeviceId); };
    host.send = [this](const LCmd& cmd, bool append) { SendCommand(cmd, append); };
    host.store = [this](int source, int sine, int level) {
      if (!FModel) return;
      ParameterBlock& b = FModel->Block();
      b.testSource = static_cast<std::uint16_t>(source);
      b.testSineFreq = static_cast<std::uint8_t>(sine);
      b.testLevel = static_cast<std::uint8_t>(level);
    };
    f->fmTest->SetLangText(text);
    f->fmTest->SetHost(std::move(host));
  }
  if (f->fmSourceSelect) {
    f->fmSourceSelect->SetLangText(text);
    f->fmSourceSelect->SetHost({[this](int ch) { return ChannelSourceBit(ch); },
                                [this](int ch, int on) { SetChannelSource(ch, on); }});
  }
  if (f->fmFactory) {
    f->fmFactory->SetLangText(text);
    f->fmFactory->SetFactoryReset([this] { RunFactoryReset(); });
  }
  if (f->fmLimitCalculate) f->fmLimitCalculate->SetLangText(text);

  // Menus.
  const auto onMenu = [this](const char* name, auto fn) {
    if (auto* a = Find<QAction>(name)) connect(a, &QAction::triggered, this, platform::guard(fn));
  };
  onMenu("FactoryDefault", [this, f] {
    if (FDeviceOnline)
      forms::ShowModal(f->fmFactory);
    else if (f->fmInformation)
      f->fmInformation->ShowMessage(LangText("SID_INFO_CON_FIRST"));
  });
  onMenu("Link", [f] { forms::ShowModal(f->fmLinkSel); });
  onMenu("Copy", [f] { forms::ShowModal(f->fmCopy); });
  onMenu("InAnalog", [this] { InSelectClick(false); });
  onMenu("InDigital", [this] { InSelectClick(true); });
  onMenu("OutAnalog", [this] { OutSelectClick(false); });
  onMenu("OutDigital", [this] { OutSelectClick(true); });
  onMenu("TestTone", [f] { forms::ShowModal(f->fmTest); });
  onMenu("ChNameList", [f] { forms::ShowModal(f->fmChNameList); });
  onMenu("SourceSelect", [f] { forms::ShowModal(f->fmSourceSelect); });
  onMenu("LimitCalculate", [f] { forms::ShowModeless(f->fmLimitCalculate); });
  onMenu("Rs232Code", [this, f] {
    if (FLanguage == QLatin1String("English"))
      forms::ShowModal(f->fmRs232CodeEnglish);
    else
      forms::ShowModal(f->fmRs232Code);
  });
  onMenu("MemoShow", [f] { forms::ShowModeless(f->fmMemo); });
  onMenu("HidData", [this, f] { mainmenus::showCentredOn(f->fmHidData, this); });
  onMenu("About", [f] { forms::ShowModal(f->fmAbout); });
}
