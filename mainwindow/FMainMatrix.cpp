// The matrix overview (routing lines, the labels that lead to the pages
// editing each block, the name labels) and the channel names, the page
// button captions of linked channels and their overlay toggles; the wiring
// of the overview and of the channel name and source select dialogs.
#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/PlotTypes.h"
#include "device/Constants.h"
#include "device/LUnitControl.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FChannelName.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSourceSelect.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "mainwindow/core/MatrixLines.h"
#include "mainwindow/core/Names.h"
#include "platform/AnsiCodec.h"
#include "platform/Application.h"
#include "platform/Widgets.h"
#include "response/Plot.h"

namespace matrixview {


// Input 0 draws purple; every other input value draws olive.
QColor lineColour(int input) {
  return ToQColor(input == 0 ? colors::Purple : colors::Olive);
}

// Shows page button `name` as the user's click would, then shows it down
// and the Matrix button up. A missing button ends it.
void showPage(TfmMain& w, const QString& name) {
  // Calls the same rzbMenuInAClick handler for every page button, passing the button as the
  // sender.
  auto* b = w.Find<platform::BmpButton>(name);
  if (!b) return;
  w.rzbMenuInAClick(b);
  b->setDown(true);
  if (auto* m = w.Find<platform::BmpButton>("rzbMenuMatrix")) m->setDown(false);
}

}  // namespace matrixview


// Only schedules a repaint; the lines themselves are drawn by DrawMatrixLines through the paint
// box's onPaint.
void TfmMain::PaintMatrixLines() {
  if (auto* box = Find<QWidget>("pbMatrix")) box->update();
}

// The paint of the area between the panels draws the routing lines afresh.
void DrawMatrixLines(TfmMain& w, QPainter& p) {
  auto* box = w.Find<QWidget>("pbMatrix");
  if (!box || !w.FModel) return;
  std::array<std::uint16_t, 6> routes{};
  // Collects the route masks of channels 2 to 7, the six outputs; routes[0] holds the mask of
  // channel 2.
  for (int k = 0; k < 6; ++k) routes[static_cast<std::size_t>(k)] = w.FModel->RouteMask(k + 2);
  p.setRenderHint(QPainter::Antialiasing, false);
  // The segments follow from the masks, FExtraHeight and the box width. They are drawn 2 pixels
  // wide with antialiasing off.
  for (const matrixlines::Line& l : matrixlines::Lines(routes, w.FExtraHeight, box->width())) {
    p.setPen(QPen(matrixview::lineColour(l.input), 2));
    p.drawLine(l.x0, l.y0, l.x1, l.y1);
  }
}

void TfmMain::lbMatrixFirInAClick(QObject* sender) {
  if (!sender) return;
  // The sender's tag picks the channel; anything outside 0 to 7 is ignored.
  const int ch = platform::tagOf(sender);
  if (ch < 0 || ch > 7) return;
  matrixview::showPage(*this, "rzbMenu" + platform::channelSuffix(ch));
}

// DEQ labels lead to the same channel page as the FIR labels.
void TfmMain::lbMatrixDeqInAClick(QObject* sender) { lbMatrixFirInAClick(sender); }

void TfmMain::lbMatrixDelayInAClick(QObject*) { matrixview::showPage(*this, "rzbMenuDelay"); }

void TfmMain::lbMatrixCompOut1Click(QObject*) { matrixview::showPage(*this, "rzbMenuComp"); }

// Phase labels open the limit page.
void TfmMain::lbMatrixPhaseOut1Click(QObject*) { matrixview::showPage(*this, "rzbMenuLimit"); }

// The label's tag is taken as the channel. Its current text, converted to ANSI bytes, fills the
// dialog before it is shown modally.
void TfmMain::lbMatrixChNameInAClick(QObject* sender) {
  auto* label = qobject_cast<QLabel*>(sender);
  AppForms* f = appForms();
  if (!label || !f || !f->fmChannelName) return;
  f->fmChannelName->SetChannel(platform::tagOf(label));
  f->fmChannelName->SetName(platform::toAnsi(label->text()));
  forms::ShowModal(f->fmChannelName);
}

// Does nothing for a non-channel or while no model exists, and stops if either the matrix label or
// the page button is missing. The name is padded to a fixed field first, so the text shown and the
// name stored in the model are the same field.
void TfmMain::SetChannelName(int ch, std::span<const std::uint8_t> name) {
  if (!block::isChannel(ch) || !FModel) return;
  const QString s = platform::channelSuffix(ch);
  auto* label = Find<QLabel>("lbMatrixChName" + s);
  auto* button = Find<platform::BmpButton>("rzbMenu" + s);
  if (!label || !button) return;
  const names::ChannelName field = names::Padded(name);
  const auto text = names::FieldText(field);
  const QString shown = platform::fromAnsi(
      QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())));
  label->setText(shown);
  // The button's tooltip and its "Hint" property get the same text as the label.
  button->setToolTip(shown);
  button->setProperty("Hint", shown);
  FModel->SetChannelName(ch, field);
}

// Returns 8 zero bytes while no model or no record exists. The output record is read after the
// input record, so it wins if both exist for the channel.
std::array<std::uint8_t, 8> TfmMain::GetChannelName(int ch) const {
  std::array<std::uint8_t, 8> n{};
  if (!FModel) return n;
  if (const InputChannelRecord* r = FModel->InputRecord(ch)) n = r->name;
  if (const OutputChannelRecord* r = FModel->OutputRecord(ch)) n = r->name;
  return n;
}

void TfmMain::SetMenuCaption(int master, int member) {
  if (!block::isChannel(master) || !block::isChannel(member)) return;
  // The member's button of the master's kind.
  const bool inputs = master < 2;
  // Master and member must be of the same kind, both inputs (0, 1) or both outputs (2 to 7).
  if (inputs != (member < 2)) return;
  auto* b = Find<platform::BmpButton>("rzbMenu" + platform::channelSuffix(member));
  if (!b) return;
  // An unlinked channel shows its own suffix; a member shows its mark, "=", then the master's
  // mark.
  b->setText(master == member ? platform::channelSuffix(member) : platform::channelMark(member) + "=" + platform::channelMark(master));
}

// Shows or hides channel c's overlay toggles. The gain overlay uses slot 8 for inputs and 9 for
// outputs. Hiding also unchecks each toggle, clears c's bit in that slot's dirty mask and hides
// c's section in the plot.
void TfmMain::RefreshLinkedOverlays(int c, bool shown) {
  if (!block::isChannel(c)) return;
  const bool input = c < 2;
  auto* page = Find<QWidget>("rzbMenu" + platform::channelSuffix(c));
  auto* gain = Find<platform::LedButton>("vrbShow" + platform::channelMark(c) + "Gain");
  if (!page || !gain) return;
  // One bit per channel, e.g. c = 3 gives 0x8.
  const std::uint32_t bit = 1u << c;
  gain->setVisible(shown);
  if (!shown) {
    gain->setChecked(false);
    FOverlayDirty[input ? 8 : 9] &= ~bit;
    if (Plot* p = FPlots[input ? 8 : 9]) p->HideSection(c);
  }
  const int first = input ? 0 : 2;
  const int end = input ? 2 : 8;
  // Handles every other channel of c's kind; a missing toggle ends the loop.
  for (int p = first; p < end; ++p) {
    if (p == c) continue;
    auto* toggle = Find<platform::LedButton>("vrbShow" + platform::channelMark(c) + platform::channelSuffix(p));
    if (!toggle) return;
    toggle->setVisible(shown);
    if (!shown) {
      toggle->setChecked(false);
      FOverlayDirty[p] &= ~bit;
      // Sections start at 39 plus c's offset within its kind, e.g. output c = 4 gives 39 + 2 = 41.
      if (FPlots[p]) FPlots[p]->HideSection(39 + (c - first));
    }
  }
}

// Returns false while no model exists.
bool TfmMain::ChannelSourceBit(int ch) const { return FModel && FModel->SourceBit(ch); }

// Any nonzero value means on.
void TfmMain::SetChannelSource(int ch, int on) {
  if (FModel) FModel->SetSource(ch, on != 0);
}

// ---- the overview's labels ------------------------------------------------------

namespace matrixview {

// Clicks, hover cursor and its end on the overview's labels.
class LabelEvents : public QObject {
 public:
  // Parented to the window, which therefore deletes it. A null click only drives the cursor.
  LabelEvents(TfmMain& w, void (TfmMain::*click)(QObject*)) : QObject(&w), w_(w), click_(click) {}

 protected:
  // Returns false in every case, so the label still receives all its events.
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* label = qobject_cast<QLabel*>(o);
    if (!label) return false;
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::Enter:
        // lbMatrixChNameInAMouseMove
        label->setCursor(Qt::PointingHandCursor);
        break;
      case QEvent::Leave:
        // lbMatrixChNameInAMouseLeave
        label->unsetCursor();
        break;
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Counts as a click only on a left-button release inside the label, so a press that is
        // dragged off the label does nothing.
        if (click_ && me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
          TfmMain* w = &w_;
          void (TfmMain::*click)(QObject*) = click_;
          // Copies the window pointer and the member pointer into the call so that it runs through
          // platform::guarded.
          platform::guarded([w, click, label] { (w->*click)(label); });
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  TfmMain& w_;
  void (TfmMain::*click_)(QObject*);
};

}  // namespace matrixview

void TfmMain::WireMatrixOverview() {
  if (auto* box = Find<platform::PaintBox>("pbMatrix"))
    box->onPaint = [this](QPainter& p) { DrawMatrixLines(*this, p); };
  const auto wire = [this](const QString& name, void (TfmMain::*click)(QObject*)) {
    auto* l = Find<QLabel>(name);
    if (!l) return;
    l->setMouseTracking(true);
    // Installs one filter object per label. Plain name labels get a null click, so they only react
    // to hover.
    l->installEventFilter(new matrixview::LabelEvents(*this, click));
  };
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    wire("lbMatrixName" + s, nullptr);
    wire("lbMatrixChName" + s, &TfmMain::lbMatrixChNameInAClick);
    wire("lbMatrixGain" + s, &TfmMain::lbMatrixFirInAClick);
    wire("lbMatrixPeq" + s, &TfmMain::lbMatrixFirInAClick);
    wire("lbMatrixDelay" + s, &TfmMain::lbMatrixDelayInAClick);
    // Channels 0 and 1 have gate, FIR and DEQ labels; outputs have mute, crossover, comp and phase
    // labels.
    if (ch < 2) {
      wire("lbMatrixGate" + s, &TfmMain::lbMatrixFirInAClick);
      wire("lbMatrixFir" + s, &TfmMain::lbMatrixFirInAClick);
      wire("lbMatrixDeq" + s, &TfmMain::lbMatrixDeqInAClick);
    } else {
      wire("lbMatrixMute" + s, &TfmMain::lbMatrixFirInAClick);
      wire("lbMatrixXover" + s, &TfmMain::lbMatrixFirInAClick);
      wire("lbMatrixComp" + s, &TfmMain::lbMatrixCompOut1Click);
      wire("lbMatrixPhase" + s, &TfmMain::lbMatrixPhaseOut1Click);
    }
  }

  // The channel name dialogs and the source select dialog.
  AppForms* f = appForms();
  if (!f) return;
  // Both name dialogs share the same text lookup and the same host callbacks, which read and write
  // the name through this window.
  const LangTextFn text = [this](const QString& key) { return LangText(key); };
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
  if (f->fmSourceSelect) {
    f->fmSourceSelect->SetLangText(text);
    f->fmSourceSelect->SetHost({[this](int ch) { return ChannelSourceBit(ch); },
                                [this](int ch, int on) { SetChannelSource(ch, on); }});
  }
  // These menu items open their dialogs modally through the form pointers captured here.
  OnMenu("ChNameList", [f] { forms::ShowModal(f->fmChNameList); });
  OnMenu("SourceSelect", [f] { forms::ShowModal(f->fmSourceSelect); });
}
