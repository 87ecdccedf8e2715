#pragma once
// Small controls that stand in for the component packs' kinds: the bitmap
// button (toggle groups by GroupIndex), the LED toggle and push buttons, the
// up-down that asks before it changes, the transfer-curve plot, the shape
// behind a label and the picture. They draw themselves with QPainter.
#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPointF>
#include <QPushButton>
#include <QVector>
#include <QWidget>
#include <functional>

class QPainter;

namespace platform {

// A push button that may stay down. GroupIndex 0: plain push button.
// GroupIndex n: the buttons of one parent with the same index form a group of
// which at most one is down; without AllowAllUp a click on the down button
// keeps it down. A click changes Down first and then emits clicked();
// setDown() by program emits nothing.
class BmpButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex)
  Q_PROPERTY(bool AllowAllUp READ allowAllUp WRITE setAllowAllUp)
 public:
  explicit BmpButton(QWidget* parent = nullptr);
  int groupIndex() const { return m_group; }
  void setGroupIndex(int g);
  bool allowAllUp() const { return m_allowAllUp; }
  void setAllowAllUp(bool on) { m_allowAllUp = on; }
  bool isDown() const { return isChecked(); }
  void setDown(bool down);

 protected:
  void nextCheckState() override;

 private:
  void releaseSiblings();
  int m_group = 0;
  bool m_allowAllUp = false;
};

// LED-style button: a toggle (power button, state = Active) or a push button
// (demo button) with a lamp and a caption.
class LedButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum Kind { Toggle, Push };
  explicit LedButton(Kind kind, QWidget* parent = nullptr);
  Kind kind() const { return m_kind; }
  bool isActive() const { return isChecked(); }
  void setActive(bool on) { setChecked(on); }
  void setLampColor(const QColor& c) { m_lamp = c; update(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Kind m_kind;
  QColor m_lamp{0, 230, 90};
};

// Up-down arrows without an edit. changing() is emitted before the position
// changes, for an arrow press and for a program set to another value; a
// handler may refuse by clearing *allow.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr);
  int minimum() const { return m_min; }
  int maximum() const { return m_max; }
  int position() const { return m_pos; }
  int increment() const { return m_inc; }
  void setRange(int min, int max);
  void setIncrement(int inc) { m_inc = inc; }
  // Program set: asks through changing() when the value differs.
  void setPosition(int pos);
  void stepUp() { request(m_pos + m_inc, 1); }
  void stepDown() { request(m_pos - m_inc, -1); }
  QSize sizeHint() const override { return {18, 36}; }

 signals:
  void changing(int newValue, int direction, bool* allow);
  void changed(int position);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void request(int value, int direction);
  int m_min = 0, m_max = 100, m_pos = 0, m_inc = 1;
  int m_pressed = 0;  // 1 upper arrow, -1 lower arrow
};

// X-Y graph of the dynamics transfer curves. Both axes are fixed from -100 to
// +20 (input level across, output level up, in dB), ticked every 20 across
// and every 10 up. Two plot channels: 0 the transfer curve (a white line of
// width 2), 1 the threshold point (symbols of size 5 joined by a dotted line
// of width 5, in red 255, green 128, blue 128). Points outside the axes are
// kept and clipped when drawn. No title, legend, toolbar or user editing.
class XYPlot : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kAxisMin = -100.0;
  static constexpr double kAxisMax = 20.0;
  static constexpr double kTickX = 20.0;
  static constexpr double kTickY = 10.0;
  static constexpr int kChannels = 2;

  explicit XYPlot(QWidget* parent = nullptr);
  int channelCount() const { return kChannels; }
  QColor channelColor(int ch) const;
  // The curve's pen (width and style) and the size of its point symbols
  // (0: none).
  double channelLineWidth(int ch) const;
  Qt::PenStyle channelLineStyle(int ch) const;
  double channelSymbolSize(int ch) const;
  // Removes the first count points of channel ch (fewer when it holds fewer).
  void deleteFirstPoints(int ch, int count);
  void clearChannel(int ch);
  void addPoint(int ch, double x, double y);
  QVector<QPointF> points(int ch) const;
  // Deletions and appends so far, one each: a drawing of the graph's
  // curves is a known number of them.
  quint64 changeCount() const { return m_changes; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Channel {
    QVector<QPointF> pts;
    QColor color;
    double lineWidth = 1;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    double symbolSize = 0;
  };
  const Channel* channel(int ch) const;
  Channel m_channels[kChannels];
  quint64 m_changes = 0;
};

// A filled rounded shape behind a label (matrix overview cells).
class Shape : public QFrame {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr);
  void setBrushColor(const QColor& c);
  QColor brushColor() const { return m_brush; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor m_brush{40, 48, 60};
};

// A picture drawn in code (delay pointer, window skin).
class ImageBox : public QWidget {
  Q_OBJECT
 public:
  enum Look { Pointer, Skin };
  explicit ImageBox(Look look, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Look m_look;
};

// A meter of Max segments filled from the top down (gain reduction).
class RzMeter : public QWidget {
  Q_OBJECT
 public:
  explicit RzMeter(QWidget* parent = nullptr);
  int value() const { return m_value; }
  void setValue(int v);
  int maximum() const { return m_max; }
  void setMaximum(int m);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int m_value = 0;
  int m_max = 9;
};

// A paint area whose owner draws on it (the paint handler is a function).
class PaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit PaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
  std::function<void(QPainter&)> onPaint;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace platform
