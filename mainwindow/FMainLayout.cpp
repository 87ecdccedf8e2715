// The main window's layout: the form scrolls below its design size and hands
// the extra room to its controls above it.
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>

#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "mainwindow/WindowLayout.h"

namespace {
// The client area the form is designed for (the window at 1125 x 727 less
// its title bar, menu and borders), and that frame.
constexpr QSize kDesignClient(1120, 676);
constexpr QSize kDesignFrame = QSize(layout::kDesignWidth, layout::kDesignHeight) - kDesignClient;
}  // namespace

int TfmMain::MenuBarHeight(int width) const {
  const QWidget* bar = menuWidget();
  if (!bar || bar->isHidden()) return 0;
  const int h = bar->heightForWidth(std::max(width, bar->minimumWidth()));
  return h >= 0 ? h : bar->sizeHint().height();
}

QSize TfmMain::OuterSize() const {
  return size() + QSize(kDesignFrame.width(), kDesignFrame.height() - MenuBarHeight(width()));
}

QSize TfmMain::WindowSizeFor(QSize outer) const {
  const int w = outer.width() - kDesignFrame.width();
  return QSize(w, outer.height() - kDesignFrame.height() + MenuBarHeight(w));
}

void TfmMain::FitClient() {
  if (!FScroll || !FClient) return;
  const QSize outer = OuterSize();
  const bool scroll = outer.width() < layout::kDesignWidth || outer.height() < layout::kDesignHeight;
  const Qt::ScrollBarPolicy policy = scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  FScroll->setHorizontalScrollBarPolicy(policy);
  FScroll->setVerticalScrollBarPolicy(policy);
  const QSize view = FScroll->viewport()->size();
  // Above the design size the client follows the window; below it keeps at
  // least its design size and scrolls.
  QSize client = view.expandedTo(kDesignClient);
  if (!scroll) client = view.expandedTo(QSize(kDesignClient.width(), 0));
  const int needW = outer.width() >= layout::kDesignWidth
                        ? kDesignClient.width() + outer.width() - layout::kDesignWidth
                        : kDesignClient.width();
  const int needH = outer.height() >= layout::kDesignHeight
                        ? kDesignClient.height() + outer.height() - layout::kDesignHeight
                        : kDesignClient.height();
  client = client.expandedTo(QSize(needW, needH));
  if (FClient->size() != client) FClient->resize(client);
}

void TfmMain::FormResize() {
  const QSize outer = OuterSize();
  const layout::Result r = layout::ComputeWindowLayout(outer.width(), outer.height());
  if (r.extraHeight) FExtraHeight = *r.extraHeight;
  layout::ApplyLayoutSets(r.sets, [this](const QString& name) { return Find<QWidget>(name); });

  // The delay images stand over their lines at the place of the slider's value.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    auto* im = Find<QWidget>("imDelay" + s);
    auto* line = Find<QWidget>("lbDelayLine" + s);
    auto* time = Find<QWidget>("lbFftDelayTime" + s);
    auto* slider = Find<QSlider>("isDelay" + s);
    if (!im || !line || !time || !slider) break;
    const layout::DelayPlace p = layout::PlaceDelayImage(slider->value(), slider->maximum(),
                                                         line->width(), im->y(), im->height());
    im->move(p.imageLeft, im->y());
    time->move(p.timeLeft, p.timeTop);
  }
  if (auto* main = Find<QWidget>("rzgMain")) {
    main->hide();
    main->show();
  }
  if (AppForms* f = appForms(); f && f->fmLinkSel) RedrawDelayLines();
}
