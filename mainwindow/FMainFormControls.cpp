// The display controls of the controls library on the main window's form.
#include "mainwindow/FMainForm.h"

#include <QPalette>
#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/LProgressBar.h"
#include "controls/MyPEQType8.h"
#include "mainwindow/DarkStyle.h"

namespace mainform {

namespace {
// System colours of the form's values: the active window border
// (clActiveBorder); clSilver.
constexpr TColor kActiveBorder = 0xB4B4B4;

// Unlit segments of the window's meters (0x00BBGGRR): each group's hue at
// about a sixth of its lit brightness, so silence reads as dark at a glance
// and a lit segment stands out against its unlit neighbours. The lit colours
// stay the meter's own (red, yellow, lime; the lamps' orange).
constexpr TColor kUnlitTop = 0x060628;     // RGB 40, 6, 6
constexpr TColor kUnlitMiddle = 0x062C30;  // RGB 48, 44, 6
constexpr TColor kUnlitBottom = 0x0C2C08;  // RGB 8, 44, 12
constexpr TColor kUnlitLamp = 0x061E34;    // RGB 52, 30, 6
constexpr TColor kSilver = 12632256;
}  // namespace

QWidget* meter(QWidget* parent, const QString& name, int tag, const QRect& g, int segments) {
  auto* m = named(new LProgressBar(parent), name, tag);
  m->setGeometry(g);
  // The three configurations of the form: level meters 1 / 3 / 4 (8
  // segments), the gate's level meters 1 / 2 / 6 (9), the working lamps one
  // middle segment in their own colours.
  if (segments == 8) {
    m->SetSecondNum(3);
    m->SetThirdNum(4);
  } else if (segments == 9) {
    m->SetSecondNum(2);
    m->SetThirdNum(6);
  } else if (segments == 1) {
    m->SetFirstNum(0);
    m->SetThirdNum(0);
    m->SetLSecondColor(4629503);
  }
  m->SetFirstColor(kUnlitTop);
  m->SetSecondColor(segments == 1 ? kUnlitLamp : kUnlitMiddle);
  m->SetThirdColor(kUnlitBottom);
  m->SetMax(segments);
  m->SetPosition(0);
  return m;
}

QWidget* fftPlot(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* p = named(new LMyFFTDrawHpLp6dB(parent), name, tag);
  p->setGeometry(g);
  // The plot paints every pixel of its surface: what lies below it is not
  // painted for it.
  p->setAttribute(Qt::WA_OpaquePaintEvent);
  // The settings the window gives its ten response plots.
  // Drawn once, with all of its settings.
  p->SetAutoRedraw(false);
  p->SetAxisColor(35840);
  p->SetYAutoScale(false);
  p->SetXAutoScale(false);
  p->SetYLabelScale(1.0);
  p->SetYMax(18.0);
  p->SetYMin(-18.0);
  p->SetXMax(4096.0);
  p->SetXMin(966.0);
  p->SetYLabelPrecision(5);
  p->SetVertTickLength(0);
  p->SetHorzTickLength(0);
  p->SetNumVertGrid(10);
  p->SetNumHorzGrid(11);
  p->SetGridColor(18432);
  p->SetShowXTitle(false);
  p->SetShowYTitle(false);
  p->SetShowPlotTitle(false);
  p->SetXTitle(QStringLiteral("Frequency "));
  p->SetYTitle(name == QLatin1String("fftDrawInA") ? QStringLiteral("\u00b0") : QStringLiteral("dB"));
  p->SetYLabel(QStringLiteral("dB"));
  p->SetPlotTitle(QStringLiteral("Frequency Response"));
  TFont lime;
  lime.Name = QStringLiteral("Tahoma");
  lime.Height = -11;
  lime.Color = 65280;
  p->SetPlotTitleFont(lime);
  p->SetAxisTitleFont(lime);
  p->SetMouseCoordFont(lime);
  TFont labels = lime;
  labels.Color = kActiveBorder;
  p->SetAxisLabelFont(labels);
  // Every plot, the Gain plots too, labels its axis on the 48 kHz grid of
  // its curves, over the whole grid.
  p->FFTNuimber = n4096;
  p->SampleRate = n48000;
  p->SetAutoRedraw(true);
  return p;
}

QWidget* peqTable(QWidget* parent, const QString& name, int tag, const QRect& g, int bands) {
  // Only the rows in use are built: the others would never show.
  auto* t = named(new TMyPEQType8(parent, bands), name, tag);
  t->setGeometry(g);
  t->SetUpdownVisable(false);
  t->SetChannelNumber(bands);
  // The rows have the window's look, as every edit and list of the window:
  // the window's style draws the selectors and the bypass buttons (these in
  // the table's bypass colours), and the system colours of the form's
  // values are the look's own: the desktop colour (the dim rows' text) its
  // text colour, the edit colour its edits' face. A row's edits start in
  // the dim text until the row is first lit or dimmed.
  t->SetWindowLook(true);
  static const QPalette look = LDarkStyle::Palette();
  const TColor text = FromQColor(look.color(QPalette::Text));
  for (int r = 0; r < bands; ++r) t->SetColor(r, text);
  t->SetLabelColor(text);
  t->SetEditBackColor(FromQColor(look.color(QPalette::Base)));
  t->SetBypassBackColor(kSilver);
  t->RePaint();
  return t;
}

QRect bandButtonPlace(QWidget* table, int row) {
  auto* t = qobject_cast<TMyPEQType8*>(table);
  if (!t || !t->RowLabel(row)) return QRect(11, 2 + row * 18, 25, 18);
  const int bands = std::max(1, t->GetChannelNumber());
  const int pitch = (t->height() - t->GetTopBottomSpace() - 16) / bands;
  // Over the row's number: one pixel above its top, 20 high where the rows
  // leave room.
  const int h = std::clamp(pitch - 2, 12, 20);
  return QRect(11, t->RowLabel(row)->y() - 1, 25, h);
}

}  // namespace mainform
