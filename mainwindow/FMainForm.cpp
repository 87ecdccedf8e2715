/*
 * Builds each control of the main window with one call. Every helper creates the widget under the
 * given parent, so Qt's parent-child ownership deletes it with that parent. It then passes the
 * widget through named(), which stamps the objectName and a "Tag" property, and finally applies
 * the caption, geometry and any range or initial state. caption() is the one helper that skips
 * named(): it marks its label only by a "role" property.
 */
#include "mainwindow/FMainForm.h"

#include "platform/Controls.h"

namespace mainform {

// Forwards to platform::channelSuffix so the main window's captions and the platform layer share
// one channel-to-suffix mapping.
QString sfx(int ch) { return platform::channelSuffix(ch); }

// QWidget::font() returns a copy, so the size is changed on that copy and written back.
// setPixelSize also overrides any point size the font had.
void smallFont(QWidget* w, int px) {
  QFont f = w->font();
  f.setPixelSize(px);
  w->setFont(f);
}

QLabel* label(QWidget* parent, const QString& name, int tag, const QString& caption,
              const QRect& g, Qt::Alignment align) {
  auto* l = named(new QLabel(caption, parent), name, tag);
  l->setGeometry(g);
  l->setAlignment(align);
  return l;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& g, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(g);
  l->setAlignment(align);
  // With no name and no Tag, this dynamic property is the only thing that distinguishes decoration
  // labels. Qt style sheets can match it with a [role="caption"] selector.
  l->setProperty("role", "caption");
  return l;
}

QGroupBox* group(QWidget* parent, const QString& name, int tag, const QRect& g,
                 const QString& title) {
  auto* b = named(new QGroupBox(title, parent), name, tag);
  b->setGeometry(g);
  return b;
}

QFrame* panel(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* f = named(new QFrame(parent), name, tag);
  // StyledPanel leaves drawing of the frame border to the current widget style.
  f->setFrameShape(QFrame::StyledPanel);
  f->setGeometry(g);
  return f;
}

platform::BmpButton* bmp(QWidget* parent, const QString& name, int tag, const QString& caption,
                         const QRect& g, int groupIndex, bool allowAllUp) {
  auto* b = named(new platform::BmpButton(parent), name, tag);
  b->setText(caption);
  b->setGroupIndex(groupIndex);
  b->setAllowAllUp(allowAllUp);
  b->setGeometry(g);
  return b;
}

QLineEdit* edit(QWidget* parent, const QString& name, int tag, const QString& text,
                const QRect& g, bool readOnly) {
  auto* e = named(new QLineEdit(text, parent), name, tag);
  e->setGeometry(g);
  e->setAlignment(Qt::AlignCenter);
  e->setReadOnly(readOnly);
  return e;
}

QSlider* vslider(QWidget* parent, const QString& name, int tag, int min, int max, int pos,
                 int page, const QRect& g) {
  auto* s = named(new QSlider(Qt::Vertical, parent), name, tag);
  // Range and page step are set before the value, so setValue clamps against the caller's range.
  // Set first, a pos of 200 would be clamped to 99 by QSlider's default 0..99 range.
  s->setRange(min, max);
  s->setPageStep(page);
  s->setValue(pos);
  s->setGeometry(g);
  return s;
}

platform::UpDown* updown(QWidget* parent, const QString& name, int tag, int min, int max,
                         const QRect& g) {
  auto* u = named(new platform::UpDown(parent), name, tag);
  u->setRange(min, max);
  u->setGeometry(g);
  return u;
}

QComboBox* combo(QWidget* parent, const QString& name, int tag, const QStringList& items,
                 int index, const QRect& g) {
  auto* c = named(new QComboBox(parent), name, tag);
  c->addItems(items);
  // The index is applied only after the items exist, so it refers to one of the entries just
  // added.
  c->setCurrentIndex(index);
  c->setGeometry(g);
  return c;
}

platform::LedButton* ledToggle(QWidget* parent, const QString& name, int tag,
                               const QString& caption, const QRect& g) {
  auto* b = named(new platform::LedButton(platform::LedButton::Toggle, parent), name, tag);
  b->setText(caption);
  b->setGeometry(g);
  smallFont(b, 11);
  return b;
}

platform::LedButton* ledPush(QWidget* parent, const QString& name, int tag,
                             const QString& caption, const QRect& g) {
  auto* b = named(new platform::LedButton(platform::LedButton::Push, parent), name, tag);
  b->setText(caption);
  // Only push LEDs get this fixed amber lamp; toggle LEDs keep the LedButton default colour.
  b->setLampColor(QColor(255, 170, 40));
  smallFont(b, 11);
  b->setGeometry(g);
  return b;
}

QRadioButton* radio(QWidget* parent, const QString& name, int tag, const QString& caption,
                    const QRect& g, bool checked) {
  auto* r = named(new QRadioButton(caption, parent), name, tag);
  r->setChecked(checked);
  r->setGeometry(g);
  return r;
}

platform::ImageBox* image(QWidget* parent, const QString& name, int tag, const QRect& g,
                          platform::ImageBox::Look look) {
  auto* i = named(new platform::ImageBox(look, parent), name, tag);
  i->setGeometry(g);
  return i;
}

platform::Shape* shape(QWidget* parent, const QString& name, int tag, const QRect& g,
                       const QColor& c) {
  auto* s = named(new platform::Shape(parent), name, tag);
  s->setBrushColor(c);
  s->setGeometry(g);
  return s;
}

QToolButton* speed(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* b = named(new QToolButton(parent), name, tag);
  // The speed button has no caption of its own: it always shows "..." and the tooltip "Open".
  b->setText(QStringLiteral("..."));
  b->setToolTip(QStringLiteral("Open"));
  b->setGeometry(g);
  return b;
}

QPushButton* button(QWidget* parent, const QString& name, int tag, const QString& caption,
                    const QRect& g) {
  auto* b = named(new QPushButton(caption, parent), name, tag);
  b->setGeometry(g);
  return b;
}

platform::XYPlot* xyplot(QWidget* parent, const QString& name, const QRect& g) {
  // Plots take no tag argument and are always tagged 0.
  auto* p = named(new platform::XYPlot(parent), name, 0);
  p->setGeometry(g);
  return p;
}

platform::RzMeter* grMeter(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* m = named(new platform::RzMeter(parent), name, tag);
  // The maximum is fixed at 9 here; callers only set the value afterwards.
  m->setMaximum(9);
  m->setGeometry(g);
  return m;
}

}  // namespace mainform
