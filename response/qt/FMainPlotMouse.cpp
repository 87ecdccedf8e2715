// Editing on the response plots: a left press grabs a band point or an
// output's cut point, moves drag it (a band is written into the band table,
// stored and sent at once and drawn by tmMouseEqCurve; a cut moves its
// frequency slider and is stored and sent), and the release ends the drag.
// Only points placed and shown on the plot can be grabbed: the channel's
// bands and, on an output, its two cut points while they are not parked;
// nothing on the two Gain plots. The pointer is mapped through the plot
// area's own origin in the control.
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <vector>

#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "response/PeqRules.h"
#include "response/Plot.h"
#include "response/qt/PeqControls.h"

using namespace pequi;
namespace plotmouse {}
using namespace plotmouse;

namespace plotmouse {

constexpr int kBandRowPixels = 26;     // input band list: pixels per band row
constexpr int kVisibleRowPixels = 129; // and the rows in view below the top one

// The plot area of a plot control as the mapping needs it.
peq::PlotArea AreaOf(const LMyFFTDrawHpLp6dB& c) {
  peq::PlotArea a;
  a.left = c.PlotPage().Destination.Left;
  a.top = c.PlotPage().Destination.Top;
  a.width = c.GetPlotWidth();
  a.height = c.GetPlotHeight();
  a.xMin = c.XMin();
  a.xMax = c.XMax();
  a.yMin = c.YMin();
  a.yMax = c.YMax();
  return a;
}

// The points of channel c's plot that may be grabbed, with their columns at
// the plot's present size. A block never drawn reports the area's origin.
std::vector<peq::Point> GrabPoints(const LMyFFTDrawHpLp6dB& c, const Plot& plot, const TMyPEQType8& table,
                                   int channel) {
  std::vector<peq::Point> points;
  const auto column = [&](int index) {
    const double x = c.ScreenX(LogFreqGrid::XOf(plot.Section(index).FreqHz));
    return static_cast<int>(std::clamp(x, -1e6, 1e6));
  };
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, peq::kLowCutPoint, peq::kHighCutPoint}) {
    if (p < 14 && p >= table.GetChannelNumber()) continue;
    if (!peq::Grabbable(channel, p, c.GetBlockPos(p) != QPoint(0, 0), c.BlockHidden(p), plot.Section(p).FreqHz))
      continue;
    points.push_back({p, column(p), p < 14 ? table.GetGainValue(p) : 0.0});
  }
  return points;
}

}  // namespace plotmouse

// The channel of a channel plot's control; -1 for the Gain plots and anything
// else.
static int ChannelOfPlot(const TfmMain* m, const QObject* sender) {
  for (int c = 0; c < 8; ++c)
    if (m->FPlots[c] && static_cast<const QObject*>(
                            static_cast<const LMyFFTDrawHpLp6dB*>(m->FPlots[c]->Control())) == sender)
      return c;
  return -1;
}

void TfmMain::fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y) {
  FDragIndex = -1;
  FDragChannel = -1;
  auto* control = qobject_cast<LMyFFTDrawHpLp6dB*>(sender);
  const int c = ChannelOfPlot(this, control);
  if (!control || c < 0 || button != Qt::LeftButton) return;
  TMyPEQType8* table = Table(this, c);
  if (!table) return;
  const peq::PlotArea area = AreaOf(*control);
  const std::vector<peq::Point> points = GrabPoints(*control, *FPlots[c], *table, c);
  for (int p : peq::PressHits(area, points, x, y)) {
    FDragIndex = p;
    FDragChannel = c;
    platform::BmpButton* band = BandButton(this, c, p);
    if (!band) return;  // a cut point: nothing under it counts
    band->setDown(true);
    rzbEq1InAClick(band);
    // While a band moves its plot's axes stay as they are: the curve timer
    // redraws the curves alone (the plot recomposes in full when it paints
    // for any other reason, and once more when the drag ends).
    control->SetAutoRedraw(false);
    if (c < 2) {
      if (auto* box = Sibling<QScrollArea>(this, "scbPeq", c)) {
        QScrollBar* bar = box->verticalScrollBar();
        const int t = p * kBandRowPixels;
        if (t < bar->value() || t > bar->value() + kVisibleRowPixels) bar->setValue(t);
      }
    }
  }
}

void TfmMain::fftDrawInAMouseMove(QObject* sender, Qt::MouseButtons buttons, int x, int y) {
  if (x == FLastMouseX && y == FLastMouseY) return;
  FLastMouseX = x;
  FLastMouseY = y;
  // A drag whose release went elsewhere ends at the first move without it.
  if (FDragIndex != -1 && !(buttons & Qt::LeftButton)) EndPlotDrag();
  auto* control = qobject_cast<LMyFFTDrawHpLp6dB*>(sender);
  const int c = ChannelOfPlot(this, control);
  if (!control || c < 0) return;
  TMyPEQType8* table = Table(this, c);
  if (!table) return;
  const peq::PlotArea area = AreaOf(*control);
  if (!peq::Usable(area)) return;
  if (FDragIndex == -1) {
    const double k = logicalDpiX() == 96 ? 1.5 : 1.0;
    const std::vector<peq::Point> points = GrabPoints(*control, *FPlots[c], *table, c);
    if (peq::HoverHit(area, points, x, y, k))
      control->setCursor(Qt::CrossCursor);
    else
      control->unsetCursor();
    return;
  }
  if (c != FDragChannel) return;
  const int p = FDragIndex;
  const int freqIndex = peq::DragFreqIndex(area, x);
  const double f = IndexToFreq(freqIndex);
  if (p <= 30) {
    platform::BmpButton* button = BandButton(this, c, p);
    if (!button || !KeyLegend(this, c)) return;
    const double q = table->GetQValue(p);
    const int t = table->GetTypeValue(p);
    const double gain = peq::DragGainDb(area, y, table->GetGainValue(p));
    table->SetFreqValue(p, f);
    table->SetGainValue(p, gain);
    button->setDown(true);
    const bool bypass = table->GetBypassValue(p);
    PendingEdit& d = FPendingDrag;
    d.Channel = c;
    d.FreqHz = f;
    d.GainDb = gain;
    d.Q = q;
    d.BandType = t;
    d.Band = p;
    d.Bypass = bypass ? 1 : 0;
    d.armed = true;
    if (auto* timer = MouseEqCurveTimer(this); timer && !timer->isActive()) timer->start();
    PeqBand band;
    band.freq = static_cast<std::uint16_t>(freqIndex);
    band.gain = static_cast<std::uint16_t>(ClampGainIndex(GainToIndex(gain)));
    band.q = static_cast<std::uint8_t>(ClampQIndex(QToIndex(q)));
    band.type = static_cast<std::uint8_t>(ClampPeqType(t));
    table->SetNowIndex(p);
    FModel->SetPeqBand(c, p, band, bypass);
    return;
  }
  // A cut point: its frequency slider moves (its change handler stores,
  // sends and arms the cut's curve timer) and the cut is stored once more.
  const bool low = p == peq::kLowCutPoint;
  const char* key = low ? "LowCut" : "HighCut";
  const QString s = Sfx(c);
  auto* edit = Find<QLineEdit>(QStringLiteral("cvd%1Freq").arg(key) + s);
  auto* bypass = Find<platform::BmpButton>(QStringLiteral("rzb%1Bypass").arg(key) + s);
  auto* slope = Find<QComboBox>(QStringLiteral("rzc%1Slop").arg(key) + s);
  auto* slider = Find<QSlider>(QStringLiteral("is%1Freq").arg(key) + s);
  if (!edit || !bypass || !slope || !slider) return;
  if (low) edit->setText(QString::fromStdString(peq::FreqText(f)));
  // The slider's change handler arms the cut's curve timer with the
  // frequency (a cut point is grabbed only while its curve is drawn).
  slider->setValue(FreqToIndex(f));
  OutputFilterSettings st = FModel->GetOutputFilterSettings(c);
  const int tag = platform::tagOf(slider);
  if (low) {
    st.hpFreq = static_cast<std::uint16_t>(slider->value());
    FModel->SetHighPass(tag, st);
  } else {
    st.lpFreq = static_cast<std::uint16_t>(slider->value());
    FModel->SetLowPass(tag, st);
  }
  // The cut is what is being edited now: no band shows as selected.
  const int now = table->GetNowIndex();
  if (now != peq::kNoBand) {
    platform::BmpButton* band = BandButton(this, c, now);
    if (!band) return;
    table->SetNowIndex(-1);
    band->setDown(false);
  }
  // Green until the release; set once, not on every move.
  if (!edit->property("dragging").toBool()) {
    edit->setProperty("dragging", true);
    edit->setStyleSheet(QStringLiteral("QLineEdit { color: #008000; }"));
  }
}

void TfmMain::fftDrawInAMouseUp(QObject* sender, Qt::MouseButton /*button*/, int /*x*/, int /*y*/) {
  if (!qobject_cast<LMyFFTDrawHpLp6dB*>(sender)) return;
  EndPlotDrag();
}

void TfmMain::EndPlotDrag() {
  const int c = FDragChannel;
  FDragIndex = -1;
  FDragChannel = -1;
  if (c < 0) return;
  if (LMyFFTDrawHpLp6dB* plot = PlotControl(this, c); plot && !plot->AutoRedraw()) plot->SetAutoRedraw(true);
  if (c < 2) return;
  for (const char* key : {"LowCut", "HighCut"}) {
    auto* edit = Find<QLineEdit>(QStringLiteral("cvd%1Freq").arg(key) + Sfx(c));
    if (edit && edit->property("dragging").toBool()) {
      edit->setProperty("dragging", false);
      edit->setStyleSheet(QString());
    }
  }
}

void TfmMain::tmMouseEqCurveTimer() {
  if (auto* t = MouseEqCurveTimer(this)) t->stop();
  if (!FPendingDrag.armed) return;
  FPendingDrag.armed = false;
  const PendingEdit& d = FPendingDrag;
  const int c = d.Channel, b = d.Band;
  if (c < 0 || c > 7 || !FPlots[c]) return;
  Plot& plot = *FPlots[c];
  ShowEqParams(c, true, d.FreqHz, d.GainDb, d.Q);
  FocusEqParamEdit(c);
  SetBandSection(plot, b, d.FreqHz, d.GainDb, d.Q, d.BandType, d.Bypass != 0);
  plot.PlaceBlock(b, static_cast<float>(d.GainDb), 1);
  QLabel* legend = KeyLegend(this, c);
  LMyFFTDrawHpLp6dB* control = legend ? PlotControl(this, c) : nullptr;
  // The plot page is cleared and drawn anew below (by the sum's curve or
  // the explicit redraw): the read-out and the fill are kept for that
  // redraw rather than drawn onto the page first.
  if (control && static_cast<PlotTarget*>(control) == plot.Control() && !control->isHidden())
    plot.KeepSelected(d.BandType, b, static_cast<float>(d.GainDb), static_cast<float>(d.Q));
  else
    plot.ShowSelected(d.BandType, b, static_cast<float>(d.GainDb), static_cast<float>(d.Q), true);
  plot.DrawSum(c);
  if (!legend) return;
  legend->show();
  if (control) {
    // During a drag the sum was only stored: its curves go onto the page
    // here (the axes and their labels have not changed).
    if (!control->AutoRedraw()) control->DrawAllPlots();
    control->UpdateCurvePage();
  }
}
