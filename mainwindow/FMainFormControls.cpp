// The display controls of the controls library on the main window's form.
#include "mainwindow/FMainForm.h"

#include <algorithm>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/LProgressBar.h"
#include "controls/MyPEQType8.h"

namespace mainform {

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
    m->SetSecondColor(20123);
    m->SetLSecondColor(4629503);
  }
  m->SetMax(segments);
  m->SetPosition(0);
  return m;
}

QWidget* fftPlot(QWidget* parent, const QString& name, int tag, const QRect& g) {
  auto* p = named(new LMyFFTDrawHpLp6dB(parent), name, tag);
  p->setGeometry(g);
  // The settings the window gives its ten response plots.
  const bool gain = name.startsWith(QLatin1String("fftDrawGain"));
  // Drawn once, with all of its settings.
  p->SetAutoRedraw(false);
  p->SetAxisColor(35840);
  p->SetYAutoScale(false);
  p->SetXAutoScale(false);
  p->SetYLabelScale(1.0);
  p->SetYMax(18.0);
  p->SetYMin(-18.0);
  p->SetXMax(gain ? 3840.0 : 4096.0);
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
  p->FFTNuimber = n4096;
  if (gain) p->SampleRate = n96000;
  p->SetAutoRedraw(true);
  return p;
}

QWidget* peqTable(QWidget* parent, const QString& name, int tag, const QRect& g, int bands) {
  auto* t = named(new TMyPEQType8(parent), name, tag);
  t->setGeometry(g);
  t->SetUpdownVisable(false);
  t->SetChannelNumber(bands);
  t->RePaint();
  return t;
}

QRect bandButtonPlace(QWidget* table, int row) {
  auto* t = qobject_cast<TMyPEQType8*>(table);
  if (!t || !t->RowLabel(row)) return QRect(11, 2 + row * 18, 25, 18);
  const int bands = std::max(1, t->GetChannelNumber());
  const int pitch = (t->height() - t->GetTopBottomSpace() - 16) / bands;
  const int h = std::clamp(pitch, 12, 20);
  const QRect l = t->RowLabel(row)->geometry();
  return QRect(11, l.y() + (l.height() - h) / 2, 25, h);
}

}  // namespace mainform
