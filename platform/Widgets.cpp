/*
 * Qt controls that draw themselves: group buttons, lamp buttons, an up/down stepper, a two-channel
 * XY plot, a filled shape, a skin or pointer image, a segmented meter and a box painted by a
 * callback. The painted ones call update() when their state changes and draw everything in
 * paintEvent; LedButton and UpDown finish with the style's focus frame. BmpButton groups are
 * formed among direct children of the same parent, and UpDown asks listeners through `changing`
 * before each step.
 */
#include "platform/Widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace platform {

namespace {

// The focus mark of a control that draws itself, drawn by the window's style
// over the whole control while it holds the focus.
void DrawFocusMark(QWidget* w, QPainter& p) {
  // Drawn last so the frame sits over the control's own painting; nothing is drawn while the
  // control lacks the focus.
  if (!w->hasFocus()) return;
  QStyleOptionFocusRect o;
  o.initFrom(w);
  o.backgroundColor = w->palette().color(w->backgroundRole());
  w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, w);
}

}  // namespace

// ---- BmpButton -------------------------------------------------------------

BmpButton::BmpButton(QWidget* parent) : QPushButton(parent) {
  // Tab focus only, so a mouse click does not take the focus.
  setFocusPolicy(Qt::TabFocus);
}

void BmpButton::setGroupIndex(int g) {
  // Group 0 means no group, and the button acts as a plain push button. Any other number makes it
  // checkable and ties it to siblings with the same number.
  m_group = g;
  setCheckable(g != 0);
}

void BmpButton::setDown(bool down) {
  // This setDown acts only on grouped buttons, and it sets the checked state; an ungrouped button
  // ignores it.
  if (!isCheckable()) return;
  setChecked(down);
  // Putting one button down releases the others of its group.
  if (down) releaseSiblings();
}

// Qt calls this when a checkable button is clicked; overriding it lets a group keep one button
// down.
void BmpButton::nextCheckState() {
  if (m_group == 0) return;
  if (isChecked() && !m_allowAllUp) return;  // the group keeps one down
  setChecked(!isChecked());
  if (isChecked()) releaseSiblings();
}

void BmpButton::releaseSiblings() {
  if (!parentWidget() || m_group == 0) return;
  // Only direct children of the same parent are searched, so buttons in nested containers do not
  // share a group even when their numbers match.
  const auto sibs = parentWidget()->findChildren<BmpButton*>(QString(), Qt::FindDirectChildrenOnly);
  for (BmpButton* b : sibs)
    if (b != this && b->m_group == m_group && b->isChecked()) b->setChecked(false);
}

// ---- LedButton -------------------------------------------------------------

LedButton::LedButton(Kind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
  // A Toggle button stays lit after a click, while a Push button is lit only while held down, as
  // paintEvent decides.
  setCheckable(kind == Toggle);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

QSize LedButton::sizeHint() const {
  // The text width plus 26 px leaves room for the lamp and margins beside the label; the height is
  // fixed at 20.
  return {fontMetrics().horizontalAdvance(text()) + 26, 20};
}

void LedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A half-pixel inset makes the 1 px antialiased outline land on whole pixels.
  QRectF r = rect().adjusted(0.5, 0.5, -0.5, -0.5);
  const bool lit = isChecked() || (m_kind == Push && isDown());
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, isDown() ? QColor(30, 34, 40) : QColor(62, 68, 78));
  g.setColorAt(1, isDown() ? QColor(44, 50, 58) : QColor(36, 40, 47));
  p.setPen(QColor(20, 22, 26));
  p.setBrush(g);
  p.drawRoundedRect(r, 3, 3);
  // The lamp is at most 8 px wide and shrinks on controls less than 16 px high.
  const double d = std::min(8.0, r.height() - 8);
  QRectF lamp(r.left() + 5, r.center().y() - d / 2, d, d);
  QColor lc = lit ? m_lamp : QColor(50, 70, 58);
  // A disabled button's lamp turns grey, and so does its glow when lit.
  if (!isEnabled()) lc = QColor(60, 60, 60);
  p.setPen(Qt::NoPen);
  if (lit) {
    // The glow is a radial gradient twice the lamp's diameter, fading from the lamp color at alpha
    // 120 to transparent.
    QRadialGradient glow(lamp.center(), d);
    glow.setColorAt(0, QColor(lc.red(), lc.green(), lc.blue(), 120));
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.drawEllipse(lamp.center(), d, d);
  }
  p.setBrush(lc);
  p.drawEllipse(lamp);
  p.setPen(isEnabled() ? QColor(225, 230, 236) : QColor(120, 120, 120));
  p.setFont(font());
  // The label is centred in the space to the right of the lamp.
  QRectF tr = r.adjusted(d + 8, 0, -2, 0);
  p.drawText(tr, Qt::AlignCenter, text());
  DrawFocusMark(this, p);
}

// ---- UpDown ----------------------------------------------------------------

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
}

void UpDown::setRange(int min, int max) {
  m_min = min;
  // A max below min collapses the range to the single value min. The position is pulled into the
  // new range without emitting changed.
  m_max = std::max(min, max);
  m_pos = std::clamp(m_pos, m_min, m_max);
  update();
}

// The direction is 1 when pos is at or above the current position and -1 below it; from 5,
// setPosition(3) asks with -1.
void UpDown::setPosition(int pos) { request(pos, pos >= m_pos ? 1 : -1); }

void UpDown::request(int value, int direction) {
  // Listeners see the unclamped value and may veto it through *allow, and clamping happens only
  // afterwards. With range 0..10 at 10, a request for 12 still emits changing(12, ...), then
  // clamps to 10 and ends without changed.
  if (value == m_pos) return;
  bool allow = true;
  emit changing(value, direction, &allow);
  if (!allow) return;
  const int v = std::clamp(value, m_min, m_max);
  if (v == m_pos) return;
  m_pos = v;
  update();
  emit changed(m_pos);
}

void UpDown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The top half is the up arrow and the bottom half the down arrow. m_pressed is 1 or -1 for the
  // half held down and 0 when none is.
  const int h = height() / 2;
  for (int i = 0; i < 2; ++i) {
    QRectF r(0.5, i * h + 0.5, width() - 1.0, h - 1.0);
    const bool pressed = (i == 0 && m_pressed == 1) || (i == 1 && m_pressed == -1);
    p.setPen(QColor(20, 22, 26));
    p.setBrush(pressed ? QColor(30, 34, 40) : QColor(58, 64, 74));
    p.drawRoundedRect(r, 2, 2);
    QPainterPath tri;
    const QPointF c = r.center();
    // The arrow's half-width is 28 % of the smaller side of its half.
    const double s = std::min(r.width(), r.height()) * 0.28;
    if (i == 0) {
      tri.moveTo(c.x() - s, c.y() + s / 2);
      tri.lineTo(c.x() + s, c.y() + s / 2);
      tri.lineTo(c.x(), c.y() - s / 2);
    } else {
      tri.moveTo(c.x() - s, c.y() - s / 2);
      tri.lineTo(c.x() + s, c.y() - s / 2);
      tri.lineTo(c.x(), c.y() + s / 2);
    }
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(215, 220, 228) : QColor(110, 110, 110));
    p.drawPath(tri);
  }
  DrawFocusMark(this, p);
}

void UpDown::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  // The press point picks the half: above the middle calls stepUp, otherwise stepDown. The step
  // happens on press, not on release.
  m_pressed = e->position().y() < height() / 2 ? 1 : -1;
  update();
  if (m_pressed == 1) stepUp(); else stepDown();
}

void UpDown::mouseReleaseEvent(QMouseEvent*) {
  // Any release clears the pressed look, whichever mouse button it is.
  m_pressed = 0;
  update();
}

// ---- XYPlot ----------------------------------------------------------------

XYPlot::XYPlot(QWidget* parent) : QWidget(parent) {
  // Channel 0 defaults to a solid 2 px white curve. Channel 1 defaults to a dotted pink line with
  // 5 px square symbols at each point.
  Channel& curve = m_channels[0];
  curve.color = Qt::white;
  curve.lineWidth = 2;
  Channel& mark = m_channels[1];
  mark.color = QColor(255, 128, 128);
  mark.lineWidth = 5;
  mark.lineStyle = Qt::DotLine;
  mark.symbolSize = 5;
}

const XYPlot::Channel* XYPlot::channel(int ch) const {
  // An out-of-range channel number gives null, and the getters below then return an invalid color,
  // 0 or Qt::NoPen.
  return ch >= 0 && ch < kChannels ? &m_channels[ch] : nullptr;
}

QColor XYPlot::channelColor(int ch) const { return channel(ch) ? channel(ch)->color : QColor(); }
double XYPlot::channelLineWidth(int ch) const { return channel(ch) ? channel(ch)->lineWidth : 0; }
Qt::PenStyle XYPlot::channelLineStyle(int ch) const {
  return channel(ch) ? channel(ch)->lineStyle : Qt::NoPen;
}
double XYPlot::channelSymbolSize(int ch) const { return channel(ch) ? channel(ch)->symbolSize : 0; }

void XYPlot::deleteFirstPoints(int ch, int count) {
  if (ch < 0 || ch >= kChannels || count <= 0) return;
  auto& v = m_channels[ch].pts;
  // Removing more points than the channel holds empties it; asking for 5 from 3 removes all 3.
  v.remove(0, std::min<qsizetype>(count, v.size()));
  ++m_changes;
  update();
}

void XYPlot::clearChannel(int ch) {
  if (ch < 0 || ch >= kChannels) return;
  m_channels[ch].pts.clear();
  ++m_changes;
  update();
}

void XYPlot::addPoint(int ch, double x, double y) {
  if (ch < 0 || ch >= kChannels) return;
  m_channels[ch].pts.append(QPointF(x, y));
  ++m_changes;
  update();
}

QVector<QPointF> XYPlot::points(int ch) const { return channel(ch) ? channel(ch)->pts : QVector<QPointF>(); }

void XYPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(14, 17, 22));
  // The plot area leaves 34 px on the left for the y labels and 20 px below for the x labels.
  const QRectF area = QRectF(rect()).adjusted(34, 8, -10, -20);
  const double span = kAxisMax - kAxisMin;
  // Both axes share the range kAxisMin..kAxisMax, mapped linearly. y grows upward, so kAxisMin
  // sits at the area's bottom.
  auto map = [&](QPointF v) {
    return QPointF(area.left() + (v.x() - kAxisMin) / span * area.width(),
                   area.bottom() - (v.y() - kAxisMin) / span * area.height());
  };
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const QColor grid(42, 50, 62), tick(110, 122, 140), text(140, 150, 165);
  // The 1e-9 slack keeps the last tick when repeated addition of kTickX falls just short of
  // kAxisMax.
  for (double v = kAxisMin; v <= kAxisMax + 1e-9; v += kTickX) {
    const double x = map({v, kAxisMin}).x();
    p.setPen(grid);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.setPen(tick);
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
    p.setPen(text);
    p.drawText(QRectF(x - 15, area.bottom() + 5, 30, 12), Qt::AlignCenter, QString::number(v));
  }
  for (double v = kAxisMin; v <= kAxisMax + 1e-9; v += kTickY) {
    const double y = map({kAxisMin, v}).y();
    p.setPen(grid);
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(tick);
    p.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
    p.setPen(text);
    p.drawText(QRectF(0, y - 6, 28, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
  }
  p.setPen(QColor(80, 92, 110));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  // Clipping slightly beyond the area lets line caps and symbols at the edge show, while points
  // far outside the axes stay off the labels.
  p.setClipRect(area.adjusted(-4, -4, 4, 4));
  for (const Channel& c : m_channels) {
    if (c.pts.isEmpty()) continue;
    QPolygonF poly;
    for (const QPointF& pt : c.pts) poly << map(pt);
    // A line needs at least two points, so a single point shows only through its symbol.
    if (c.lineStyle != Qt::NoPen && poly.size() > 1) {
      p.setPen(QPen(c.color, c.lineWidth, c.lineStyle, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(poly);
    }
    if (c.symbolSize > 0) {
      p.setPen(QPen(c.color, 1));
      p.setBrush(c.color);
      const double h = c.symbolSize / 2;
      // Symbols are filled squares of side symbolSize, centred on each mapped point.
      for (const QPointF& pt : poly) p.drawRect(QRectF(pt.x() - h, pt.y() - h, c.symbolSize, c.symbolSize));
    }
  }
}

// ---- Shape -----------------------------------------------------------------

Shape::Shape(QWidget* parent) : QFrame(parent) {}

void Shape::setBrushColor(const QColor& c) { m_brush = c; update(); }

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline is the fill color made lighter by a factor of 1.5.
  p.setPen(QColor(m_brush.lighter(150)));
  p.setBrush(m_brush);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- ImageBox --------------------------------------------------------------

ImageBox::ImageBox(Look look, QWidget* parent) : QWidget(parent), m_look(look) {
  // The skin is a background that lets mouse clicks pass through to the widgets beneath it.
  if (look == Skin) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (m_look == Skin) {
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(34, 38, 46));
    g.setColorAt(1, QColor(24, 27, 33));
    p.fillRect(rect(), g);
    return;
  }
  // The delay pointer: a marker over the delay line.
  const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
  QPainterPath path;
  // The pointer has its tip at the bottom centre, with lines up to 35 % of the height on each
  // side, closed by a half-ellipse over the top 70 %.
  path.moveTo(r.center().x(), r.bottom());
  path.lineTo(r.left(), r.top() + r.height() * 0.35);
  path.arcTo(QRectF(r.left(), r.top(), r.width(), r.height() * 0.7), 180, -180);
  path.closeSubpath();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 196, 60));
  g.setColorAt(1, QColor(230, 120, 20));
  p.setPen(QPen(QColor(60, 40, 10), 1));
  p.setBrush(g);
  p.drawPath(path);
}

// ---- RzMeter ---------------------------------------------------------------

RzMeter::RzMeter(QWidget* parent) : QWidget(parent) {}

void RzMeter::setValue(int v) {
  // Values are clamped into 0..m_max, and an unchanged value skips the repaint.
  v = std::clamp(v, 0, m_max);
  if (v == m_value) return;
  m_value = v;
  update();
}

void RzMeter::setMaximum(int m) {
  // The maximum is at least 1, which also keeps the segment height computation in paintEvent from
  // dividing by zero.
  m_max = std::max(1, m);
  m_value = std::min(m_value, m_max);
  update();
}

void RzMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(10, 12, 15));
  // Segments fill the height from the top, so the lit ones start at the top: with m_max 10 and
  // value 3, the top three are red.
  const double segH = double(height() - 2) / m_max;
  for (int i = 0; i < m_max; ++i) {
    // The segment height minus 1 leaves a 1 px dark gap between segments.
    QRectF r(1, 1 + i * segH, width() - 2, segH - 1);
    p.fillRect(r, i < m_value ? QColor(235, 50, 40) : QColor(28, 8, 8));
  }
}

// ---- PaintBox --------------------------------------------------------------

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Without a callback nothing is painted.
  if (onPaint) onPaint(p);
}

}  // namespace platform
