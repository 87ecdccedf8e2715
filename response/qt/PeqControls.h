#pragma once
// The controls of a channel's PEQ block and plot, found by name from the
// channel (ChannelIndex 0..7), for the response editing files of the main
// window. A lookup that finds nothing returns null: the caller ends.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QString>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

namespace pequi {

inline QString Sfx(int ch) { return platform::channelSuffix(ch); }
// The channel's letter or digit in the overlay buttons' names: A, B, 1..6.
inline QString ChannelLetter(int ch) { return ch < 2 ? QString(QChar('A' + ch)) : QString::number(ch - 1); }

template <class T>
T* Sibling(const TfmMain* m, const char* base, int ch) {
  if (ch < 0 || ch > 7) return nullptr;
  return m->Find<T>(QLatin1String(base) + Sfx(ch));
}

inline TMyPEQType8* Table(const TfmMain* m, int ch) { return Sibling<TMyPEQType8>(m, "peqPeq", ch); }
inline LMyFFTDrawHpLp6dB* PlotControl(const TfmMain* m, int ch) {
  return Sibling<LMyFFTDrawHpLp6dB>(m, "fftDraw", ch);
}
inline QLabel* KeyLegend(const TfmMain* m, int ch) { return Sibling<QLabel>(m, "lbFftParam", ch); }
// Band button b (0-based) of channel ch: rzbEq1InA ..
inline platform::BmpButton* BandButton(const TfmMain* m, int ch, int band) {
  if (ch < 0 || ch > 7 || band < 0 || band >= (ch < 2 ? 14 : 6)) return nullptr;
  return m->Find<platform::BmpButton>(QStringLiteral("rzbEq%1").arg(band + 1) + Sfx(ch));
}
// Number of bands of a channel.
inline int BandCount(int ch) { return ch < 2 ? 14 : 6; }

}  // namespace pequi
