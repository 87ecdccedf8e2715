#pragma once
// Helpers that build the main window's controls: each control gets its
// objectName, its Tag, its design place and its caption.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSlider>
#include <QStringList>
#include <QToolButton>

#include "platform/Widgets.h"


namespace mainform {

// "InA", "InB", "Out1".."Out6" for ChannelIndex 0..7.
QString sfx(int ch);
// Channel display name used in captions: the same as sfx.

template <class W>
W* named(W* w, const QString& name, int tag) {
  w->setObjectName(name);
  w->setProperty("Tag", tag);
  return w;
}

QLabel* label(QWidget* parent, const QString& name, int tag, const QString& caption,
              const QRect& g, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A caption-less label used only as decoration (no name).
QLabel* caption(QWidget* parent, const QString& text, const QRect& g,
                Qt::Alignment align = Qt::AlignCenter);
QGroupBox* group(QWidget* parent, const QString& name, int tag, const QRect& g,
                 const QString& title = QString());
QFrame* panel(QWidget* parent, const QString& name, int tag, const QRect& g);
platform::BmpButton* bmp(QWidget* parent, const QString& name, int tag, const QString& caption,
                         const QRect& g, int groupIndex = 0, bool allowAllUp = false);
QLineEdit* edit(QWidget* parent, const QString& name, int tag, const QString& text,
                const QRect& g, bool readOnly = false);
QSlider* vslider(QWidget* parent, const QString& name, int tag, int min, int max, int pos,
                 int page, const QRect& g);
platform::UpDown* updown(QWidget* parent, const QString& name, int tag, int min, int max,
                         const QRect& g);
QComboBox* combo(QWidget* parent, const QString& name, int tag, const QStringList& items,
                 int index, const QRect& g);
platform::LedButton* ledToggle(QWidget* parent, const QString& name, int tag,
                               const QString& caption, const QRect& g);
platform::LedButton* ledPush(QWidget* parent, const QString& name, int tag,
                             const QString& caption, const QRect& g);
QRadioButton* radio(QWidget* parent, const QString& name, int tag, const QString& caption,
                    const QRect& g, bool checked = false);
platform::ImageBox* image(QWidget* parent, const QString& name, int tag, const QRect& g,
                          platform::ImageBox::Look look);
platform::Shape* shape(QWidget* parent, const QString& name, int tag, const QRect& g,
                       const QColor& c);
QToolButton* speed(QWidget* parent, const QString& name, int tag, const QRect& g);
QPushButton* button(QWidget* parent, const QString& name, int tag, const QString& caption,
                    const QRect& g);
platform::XYPlot* xyplot(QWidget* parent, const QString& name, const QRect& g);
platform::RzMeter* grMeter(QWidget* parent, const QString& name, int tag, const QRect& g);

// The display controls of the controls library.
// Level meter: segments (8 for levels, 1 for a lamp), vertical.
QWidget* meter(QWidget* parent, const QString& name, int tag, const QRect& g, int segments);
QWidget* fftPlot(QWidget* parent, const QString& name, int tag, const QRect& g);
QWidget* peqTable(QWidget* parent, const QString& name, int tag, const QRect& g, int bands);
// Where band button `row` of a band table sits: over the row's number.
QRect bandButtonPlace(QWidget* table, int row);

// Small font for dense read-outs.
void smallFont(QWidget* w, int px);

}  // namespace mainform
