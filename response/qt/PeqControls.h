#pragma once
// The controls of a channel's PEQ block and plot, found by name from the
// channel (ChannelIndex 0..7), for the response editing files of the main
// window. A lookup that finds nothing returns null: the caller ends.
//
// A drag or a slider burst looks its controls up on every event; a lookup by
// name walks the window's whole tree, so the controls are found once when
// the handlers are wired and kept in a table the window owns (before that,
// and for a control that went away, by name).
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QString>
#include <QTimer>
#include <array>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

namespace pequi {

inline QString Sfx(int ch) { return platform::channelSuffix(ch); }
// Number of bands of a channel.
inline int BandCount(int ch) { return ch < 2 ? 14 : 6; }

// The controls found once, per channel.
struct ChannelControls {
  QPointer<TMyPEQType8> table;
  QPointer<LMyFFTDrawHpLp6dB> plot;
  QPointer<QLabel> legend;
  QPointer<QSlider> freq, q, gain;
  QPointer<QLineEdit> freqEdit, qEdit, gainEdit, paramEdit;
  std::array<QPointer<platform::BmpButton>, 14> bands;
};

}  // namespace pequi

class PeqControlTable : public QObject {
 public:
  explicit PeqControlTable(TfmMain* m);
  std::array<pequi::ChannelControls, 8> channels;
  QPointer<QTimer> eqCurve, mouseEqCurve;
};

namespace pequi {

template <class T>
T* Sibling(const TfmMain* m, const char* base, int ch) {
  if (ch < 0 || ch > 7) return nullptr;
  return m->Find<T>(QLatin1String(base) + Sfx(ch));
}

// The kept pointer, else the control by name.
template <class T>
T* Kept(const TfmMain* m, QPointer<T> ChannelControls::*field, const char* base, int ch) {
  if (ch < 0 || ch > 7) return nullptr;
  if (m->FPeqControls)
    if (T* w = (m->FPeqControls->channels[static_cast<std::size_t>(ch)].*field).data()) return w;
  return Sibling<T>(m, base, ch);
}

inline TMyPEQType8* Table(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::table, "peqPeq", ch); }
inline LMyFFTDrawHpLp6dB* PlotControl(const TfmMain* m, int ch) {
  return Kept(m, &ChannelControls::plot, "fftDraw", ch);
}
inline QLabel* KeyLegend(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::legend, "lbFftParam", ch); }
inline QSlider* FreqSlider(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::freq, "isEqFreq", ch); }
inline QSlider* QSliderOf(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::q, "isEqBw", ch); }
inline QSlider* GainSlider(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::gain, "isEqGain", ch); }
inline QLineEdit* FreqEdit(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::freqEdit, "cvdEqFreq", ch); }
inline QLineEdit* QEdit(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::qEdit, "cvdEqBw", ch); }
inline QLineEdit* GainEdit(const TfmMain* m, int ch) { return Kept(m, &ChannelControls::gainEdit, "cvdEqGain", ch); }
inline QLineEdit* ParamEdit(const TfmMain* m, int ch) {
  return Kept(m, &ChannelControls::paramEdit, "cvdEqParam", ch);
}
// Band button b (0-based) of channel ch: rzbEq1InA ..
inline platform::BmpButton* BandButton(const TfmMain* m, int ch, int band) {
  if (ch < 0 || ch > 7 || band < 0 || band >= BandCount(ch)) return nullptr;
  if (m->FPeqControls)
    if (auto* b = m->FPeqControls->channels[static_cast<std::size_t>(ch)].bands[static_cast<std::size_t>(band)].data())
      return b;
  return m->Find<platform::BmpButton>(QStringLiteral("rzbEq%1").arg(band + 1) + Sfx(ch));
}
inline QTimer* EqCurveTimer(const TfmMain* m) {
  if (m->FPeqControls && m->FPeqControls->eqCurve) return m->FPeqControls->eqCurve;
  return m->Find<QTimer>("tmEqCurve");
}
inline QTimer* MouseEqCurveTimer(const TfmMain* m) {
  if (m->FPeqControls && m->FPeqControls->mouseEqCurve) return m->FPeqControls->mouseEqCurve;
  return m->Find<QTimer>("tmMouseEqCurve");
}

// Section `band` of a plot from a band's values: a bypassed band is flat at
// its frequency.
void SetBandSection(Plot& plot, int band, double freqHz, double gainDb, double q, int type, bool bypass);

}  // namespace pequi

inline PeqControlTable::PeqControlTable(TfmMain* m) : QObject(m) {
  using namespace pequi;
  for (int ch = 0; ch < 8; ++ch) {
    ChannelControls& c = channels[static_cast<std::size_t>(ch)];
    c.table = Sibling<TMyPEQType8>(m, "peqPeq", ch);
    c.plot = Sibling<LMyFFTDrawHpLp6dB>(m, "fftDraw", ch);
    c.legend = Sibling<QLabel>(m, "lbFftParam", ch);
    c.freq = Sibling<QSlider>(m, "isEqFreq", ch);
    c.q = Sibling<QSlider>(m, "isEqBw", ch);
    c.gain = Sibling<QSlider>(m, "isEqGain", ch);
    c.freqEdit = Sibling<QLineEdit>(m, "cvdEqFreq", ch);
    c.qEdit = Sibling<QLineEdit>(m, "cvdEqBw", ch);
    c.gainEdit = Sibling<QLineEdit>(m, "cvdEqGain", ch);
    c.paramEdit = Sibling<QLineEdit>(m, "cvdEqParam", ch);
    for (int b = 0; b < BandCount(ch); ++b)
      c.bands[static_cast<std::size_t>(b)] = m->Find<platform::BmpButton>(QStringLiteral("rzbEq%1").arg(b + 1) + Sfx(ch));
  }
  eqCurve = m->Find<QTimer>("tmEqCurve");
  mouseEqCurve = m->Find<QTimer>("tmMouseEqCurve");
}
