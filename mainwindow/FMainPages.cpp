// Page switching: the 14 page buttons, the channel shown for a linked
// channel's page, and the delay sliders' focus guard; their wiring.
#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/PlotTypes.h"
#include "device/Constants.h"
#include "device/LComm.h"
#include "device/LUnitControl.h"
#include "mainwindow/ButtonLook.h"
#include "mainwindow/FMain.h"
#include "mainwindow/core/Shell.h"
#include "platform/Application.h"
#include "platform/Widgets.h"
#include "response/Plot.h"

namespace pages {

// Caption colours of the page buttons: the page shown, the others.
constexpr TColor kMenuHighlight = 0xFF9933;  // RGB 51, 153, 255
constexpr TColor kWhite = 0xFFFFFF;

// The name part of a page's button and groups (rzbMenu..., rzgFft...,
// rzgParam...).
QString pageKey(int page) {
  switch (page) {
    case 8: return QStringLiteral("Comp");
    case 9: return QStringLiteral("Delay");
    case 10: return QStringLiteral("Gain");
    case 11: return QStringLiteral("Matrix");
    case 12: return QStringLiteral("Gate");
    case 13: return QStringLiteral("Limit");
    default: return platform::channelSuffix(page);
  }
}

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

// A page group left shown behind the pair in front (the first channel page
// from the start, a linked channel's master after its member's page) keeps
// its place in the window's picture, but no key may reach its controls: while
// covered, their focus policies are kept aside and they take no focus; they
// get them back when the group comes to the front again.
void SetCovered(QWidget* group, bool covered) {
  static const char* const kCovered = "pageCovered";
  static const char* const kPolicy = "coveredFocusPolicy";
  if (group->property(kCovered).toBool() == covered) return;
  group->setProperty(kCovered, covered);
  for (QWidget* w : group->findChildren<QWidget*>()) {
    if (covered && w->focusPolicy() != Qt::NoFocus) {
      w->setProperty(kPolicy, static_cast<int>(w->focusPolicy()));
      w->setFocusPolicy(Qt::NoFocus);
    } else if (const QVariant policy = w->property(kPolicy); !covered && policy.isValid()) {
      w->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy.toInt()));
      w->setProperty(kPolicy, QVariant());
    }
  }
}

}  // namespace pages

void TfmMain::WirePages() {
  // Page buttons: the page shown has the highlighted caption.
  for (const char* key : {"Gain", "Comp", "Gate", "Limit", "Delay", "Matrix", "InA", "InB", "Out1", "Out2",
                          "Out3", "Out4", "Out5", "Out6"}) {
    auto* b = Find<platform::BmpButton>(QStringLiteral("rzbMenu") + key);
    if (!b) continue;
    buttonlook::SetCaptionColour(b, platform::tagOf(b) == FCurrentPage ? pages::kMenuHighlight : pages::kWhite);
    connect(b, &QAbstractButton::clicked, this, platform::guard([this, b] { rzbMenuInAClick(b); }));
  }
  // The delay sliders' focus guard.
  if (auto* t = Find<QTimer>("tmSlider")) {
    t->setSingleShot(false);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmSliderTimer(); }));
  }
  auto* enter = new pages::DelayEnter(*this);
  for (int ch = 0; ch < 8; ++ch)
    if (auto* s = Find<QSlider>("isDelay" + platform::channelSuffix(ch))) s->installEventFilter(enter);
}

int TfmMain::PageMaster(int p) const {
  if (!FModel || p < 0 || p > 7) return p;
  std::array<std::uint16_t, 8> masks{};
  for (int c = 0; c < 8; ++c) masks[static_cast<std::size_t>(c)] = FModel->LinkMask(c);
  return shell::PageMaster(masks, p);
}

void TfmMain::rzbMenuInAClick(QObject* sender) {
  auto* button = qobject_cast<platform::BmpButton*>(sender);
  if (!button || button->property("role").toString() != QLatin1String("page")) return;
  const int p = platform::tagOf(button);
  if (p < 0 || p > 13 || p == FCurrentPage) return;
  // A resend on the serial link after the switch does not count against
  // its retry limit.
  if (FCommLink) FCommLink->SetPendingResend(1);

  const QString oldKey = pages::pageKey(FCurrentPage);
  auto* oldButton = Find<QAbstractButton>("rzbMenu" + oldKey);
  auto* oldUpper = Find<QWidget>("rzgFft" + oldKey);
  auto* oldLower = Find<QWidget>("rzgParam" + oldKey);
  if (!oldButton || !oldUpper || !oldLower) return;
  buttonlook::SetCaptionColour(oldButton, pages::kWhite);

  QString key = pages::pageKey(p);
  if (p < 8) {
    // A linked channel shows its group master's groups, headed with its
    // own name.
    const int m = PageMaster(p);
    const QString ms = platform::channelSuffix(m);
    key = ms;
    auto* plot = Find<LMyFFTDrawHpLp6dB>("fftDraw" + ms);
    if (!plot || !FPlots[m]) return;
    FPlots[m]->HideSection(33);
    FPlots[m]->ShowSection(33, ChannelColors[static_cast<std::size_t>(p)]);
    plot->UpdateCurvePage();
    auto* heading = Find<QLabel>("lbFftChannel" + ms);
    auto* gainName = Find<QLabel>("lbGainName" + ms);
    auto* mute = Find<platform::BmpButton>("rzbMute" + ms);
    if (!heading || !gainName || !mute) return;
    heading->setText(platform::channelSuffix(p));
    gainName->setText(platform::channelSuffix(p));
    mute->setDown(FModel && FModel->IsMuted(p));
  }
  auto* upper = Find<QWidget>("rzgFft" + key);
  auto* lower = Find<QWidget>("rzgParam" + key);
  if (!upper || !lower) return;
  buttonlook::SetCaptionColour(button, pages::kMenuHighlight);
  oldLower->hide();
  oldUpper->hide();
  lower->show();
  upper->show();
  RaisePageGroups(upper, lower);
  if (p == 10)
    RefreshGainOverlays();
  else if (p < 8)
    RefreshChannelOverlays(p);
  FCurrentPage = p;
}

void TfmMain::RaisePageGroups(QWidget* upper, QWidget* lower) {
  if (lower) lower->raise();
  if (upper) upper->raise();
  // Every page's groups share one place: the pair in front covers whatever
  // other page group is still shown.
  if (upper && lower)
    if (QWidget* area = upper->parentWidget()) {
      for (QWidget* g : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (g->property("role").toString() != QLatin1String("page")) continue;
        const bool covered = g != upper && g != lower && !g->isHidden();
        pages::SetCovered(g, covered);
        // The focus does not stay on a control that is now covered: it goes
        // on as Tab takes it, as it does from a control whose page is hidden.
        if (QWidget* f = focusWidget(); covered && f && g->isAncestorOf(f)) focusNextChild();
      }
    }
  for (const char* badge : {"lbInSelDigital", "lbOutSelDigital"})
    if (auto* l = Find<QWidget>(badge)) l->raise();
}

void TfmMain::isDelayInAEnter(QObject*) {
  if (auto* t = Find<QTimer>("tmSlider"); t && !t->isActive()) t->start();
}

void TfmMain::tmSliderTimer() {
  if (auto* t = Find<QTimer>("tmSlider")) t->stop();
}
