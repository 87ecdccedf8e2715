// Delay: the sliders and edits in ms, m and ft, the unit buttons and the
// delay lines with their draggable images. Every change goes through the
// slider, whose handler draws, stores, sends and brings the link group in
// line.
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "channels/DelayRules.h"
#include "channels/LinkRules.h"
#include "channels/qt/ChannelPages.h"
#include "channels/qt/ControlEvents.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "platform/Widgets.h"

using platform::tagOf;

namespace {

// DelayText formats a sample count in the given unit; its result is converted to a QString for the
// edits and labels.
QString delayText(int samples, int unit) { return QString::fromStdString(DelayText(samples, unit)); }

QString dashes(int count) { return QString(count, QLatin1Char('-')); }

// A delay typed into an edit sets the edit's slider.
void delayEntry(TfmMain& m, QObject* sender) {
  auto* e = qobject_cast<QLineEdit*>(sender);
  if (!e) return;
  auto* slider = chpages::find<QSlider>(m, "isDelay", tagOf(e));
  if (!slider) return;
  const int unit = m.FModel->DelayUnit();
  // The typed text is read against the slider's current value, in the unit the model holds.
  const entry::Result r = delays::TypedDelay(e->text().toStdString(), unit, slider->value());
  // Setting the slider fires valueChanged, so isDelayInAChange moves the image, updates the texts,
  // stores the delay and syncs the link group.
  if (r.outcome == entry::Outcome::Changed) slider->setValue(r.position);
  // The edit always ends up showing the slider's text, so an invalid or unchanged entry brings the
  // shown value back.
  e->setText(delayText(slider->value(), unit));
  chpages::sendEndKey(e);
}

}  // namespace

void TfmMain::isDelayInAChange(QObject* sender) {
  // Returns while FUpdating is set, as during SyncLinkedDelay, so slider moves the window makes
  // itself are neither stored nor synced again.
  if (FUpdating) return;
  auto* s = qobject_cast<QSlider*>(sender);
  if (!s) return;
  const int n = tagOf(s);
  // A slider that got the focus less than 100 ms ago (tmSlider runs) goes
  // back to the stored delay: the click that focused it moved it by a page.
  if (auto* guard = chpages::find<QTimer>(*this, "tmSlider"); guard && guard->isActive()) {
    const QSignalBlocker quiet(s);
    // The blocker keeps this setValue from re-entering the handler; the rest of the handler then
    // works with the stored delay.
    s->setValue(FModel->GetDelay(n));
  }
  auto* edit = chpages::find<QLineEdit>(*this, "cvdDelay", n);
  auto* image = chpages::find<QWidget>(*this, "imDelay", n);
  auto* line = chpages::find<QLabel>(*this, "lbDelayLine", n);
  auto* time = chpages::find<QLabel>(*this, "lbFftDelayTime", n);
  if (!edit || !image || !line || !time) return;
  const int p = s->value();
  // The image's left edge is the slider position mapped across the line's width, with the slider's
  // maximum as full scale.
  const int left = delays::DelayImageLeft(p, line->width(), s->maximum());
  image->move(left, image->y());
  // The time label sits right of the image, a quarter of the image's height lower.
  time->move(left + image->width(), image->y() + image->height() / 4);
  const QString text = delayText(p, FModel->DelayUnit());
  edit->setText(text);
  time->setText(text);
  // The delay is stored before the linked channels are brought in line with the same position and
  // image left.
  FModel->SetDelay(n, p);
  SyncLinkedDelay(n, p, left);
}

void TfmMain::rzbUnit0Click(int unit) {
  for (int ch = 0; ch < 8; ++ch) {
    auto* edit = chpages::find<QLineEdit>(*this, "cvdDelay", ch);
    auto* slider = chpages::find<QSlider>(*this, "isDelay", ch);
    auto* time = chpages::find<QLabel>(*this, "lbFftDelayTime", ch);
    // A missing control on any channel stops the loop, leaving later channels in the old unit.
    if (!edit || !slider || !time) return;
    const QString text = delayText(slider->value(), unit);
    edit->setText(text);
    time->setText(text);
  }
  // The unit is stored only when the click comes from the user, not while the window is updating.
  if (!FUpdating) FModel->SetDelayUnit(unit);
}

void TfmMain::cvdDelayInAExit(QObject* sender) { delayEntry(*this, sender); }

void TfmMain::cvdDelayInBKeyDown(QObject* sender, int key) {
  // Only Enter (13) commits; other keys go on to the edit untouched.
  if (key == 13) delayEntry(*this, sender);
}

void TfmMain::lbDelayLineInAMouseDown(QObject* sender, int x, int y) {
  auto* line = qobject_cast<QLabel*>(sender);
  if (!line) return;
  auto* image = chpages::find<QWidget>(*this, "imDelay", tagOf(line));
  if (!image) return;
  // A drag starts only when the press lands on the image's hot spot.
  if (delays::OnDelayHotSpot(x, y, image->x(), line->height())) FDelayDragging = 1;
}

void TfmMain::lbDelayLineInAMouseMove(QObject* sender, int x, int y) {
  auto* l = qobject_cast<QLabel*>(sender);
  if (!l) return;
  const int n = tagOf(l);
  auto* image = chpages::find<QWidget>(*this, "imDelay", n);
  auto* line = chpages::find<QLabel>(*this, "lbDelayLine", n);
  auto* slider = chpages::find<QSlider>(*this, "isDelay", n);
  if (!image || !line || !slider) return;
  // Without a drag, the move only switches the cursor to a pointing hand over the hot spot; this
  // needs the mouse tracking set in WireDelay.
  if (!FDelayDragging) {
    const bool hot = delays::OnDelayHotSpot(x, y, image->x(), l->height());
    l->setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return;
  }
  // A line too narrow to map a position on ignores the drag.
  const std::optional<delays::DragStep> step = delays::DelayDrag(x, line->width(), slider->maximum());
  if (!step) return;
  // The slider's handler redraws the image and text and stores the delay; the line's dashes are
  // set here from the drag step.
  slider->setValue(step->position);
  l->setText(dashes(step->dashes));
}

// Any release over the line ends the drag, wherever it started.
void TfmMain::lbDelayLineInAMouseUp(QObject*, int, int) { FDelayDragging = 0; }

void TfmMain::DrawDelayLine(int ch) {
  auto* image = chpages::find<QWidget>(*this, "imDelay", ch);
  auto* line = chpages::find<QLabel>(*this, "lbDelayLine", ch);
  auto* time = chpages::find<QLabel>(*this, "lbFftDelayTime", ch);
  if (!image || !line || !time) return;
  time->move(image->x() + image->width(), image->y() + image->height() / 4);
  // The dash count follows the image's left edge.
  line->setText(dashes(delays::DelayDashCount(image->x())));
}

void TfmMain::RedrawDelayLines() {
  for (int ch = 0; ch < 8; ++ch) DrawDelayLine(ch);
}

void TfmMain::SyncLinkedDelay(int ch, int samples, int imageLeft) {
  UpdatingScope updating(*this, 1);
  const QString text = delayText(samples, FModel->DelayUnit());
  const QString line = dashes(delays::DelayDashCount(imageLeft));
  // The texts and dash line are built once and applied to each channel of ch's link group.
  for (int m : links::ChannelsOf(ch, LinkGroupMask(ch))) {
    auto* edit = chpages::find<QLineEdit>(*this, "cvdDelay", m);
    auto* slider = chpages::find<QSlider>(*this, "isDelay", m);
    auto* image = chpages::find<QWidget>(*this, "imDelay", m);
    auto* time = chpages::find<QLabel>(*this, "lbFftDelayTime", m);
    auto* lineLabel = chpages::find<QLabel>(*this, "lbDelayLine", m);
    // A channel missing any control stops the loop; the channels before it are already set.
    if (!edit || !slider || !image || !time || !lineLabel) break;
    image->move(imageLeft, image->y());
    time->move(imageLeft + image->width(), time->y());
    lineLabel->setText(line);
    edit->setText(text);
    time->setText(text);
    // The slider is set last; while updating, its valueChanged handler returns at once.
    slider->setValue(samples);
  }
}

void chpages::WireDelay(TfmMain& m) {
  for (int ch = 0; ch < 8; ++ch) {
    if (auto* s = find<QSlider>(m, "isDelay", ch))
      QObject::connect(s, &QSlider::valueChanged, &m, [&m, s] { m.isDelayInAChange(s); });
    onEditEvents(
        m, find<QLineEdit>(m, "cvdDelay", ch), [&m](QObject* e) { m.cvdDelayInAExit(e); },
        [&m](QObject* e, int key) { m.cvdDelayInBKeyDown(e, key); });
    // The image and its time label stand over the line; the line takes the
    // mouse through them.
    for (const char* over : {"imDelay", "lbFftDelayTime"})
      if (auto* w = find<QWidget>(m, over, ch)) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto* line = find<QLabel>(m, "lbDelayLine", ch)) {
      line->setMouseTracking(true);
      ControlEvents* events = m.FChannelPages ? m.FChannelPages->events : nullptr;
      // With no events object, the line gets mouse tracking but no hooks.
      if (!events) continue;
      events->onMouseDownAt(line, [&m, line](int x, int y) { m.lbDelayLineInAMouseDown(line, x, y); });
      events->onMouseMove(line, [&m, line](int x, int y) { m.lbDelayLineInAMouseMove(line, x, y); });
      events->onMouseUp(line, [&m, line](int x, int y) { m.lbDelayLineInAMouseUp(line, x, y); });
    }
  }
  for (int u = 0; u < 3; ++u)
    if (auto* b = find<platform::BmpButton>(m, QStringLiteral("rzbUnit%1").arg(u)))
      QObject::connect(b, &QAbstractButton::clicked, &m, [&m, b] { m.rzbUnit0Click(tagOf(b)); });
}
