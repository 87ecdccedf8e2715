// Writing the whole parameter model onto the main window, the link selection
// dialog and the test signal dialog, then refreshing every response curve.
// The controls are written with FUpdating set, so their change handlers
// store and send nothing; the curves are recomputed once at the end with it
// clear.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "channels/DynamicsRules.h"
#include "channels/TransferCurve.h"
#include "channels/qt/DynamicsControls.h"
#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FTest.h"
#include "mainwindow/Forms.h"
#include "mainwindow/WindowLayout.h"
#include "platform/AnsiCodec.h"
#include "platform/Widgets.h"

namespace showmodel {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// A frequency read-out of a FreqIndex, from the frequency in single
// precision.
QString freqText(int index) { return FreqText(static_cast<float>(IndexToFreq(index))); }

void setText(TfmMain& w, const QString& name, const QString& text) {
  if (auto* o = w.Find<QLabel>(name)) o->setText(text);
  else if (auto* e = w.Find<QLineEdit>(name)) e->setText(text);
}

void setPosition(TfmMain& w, const QString& name, int position) {
  if (auto* s = w.Find<QSlider>(name)) s->setValue(position);
}

void setUpDown(TfmMain& w, const QString& name, int position) {
  if (auto* u = w.Find<platform::UpDown>(name)) u->setPosition(position);
}

void setDown(TfmMain& w, const QString& name, bool down) {
  if (auto* b = w.Find<platform::BmpButton>(name)) b->setDown(down);
}

void setItem(TfmMain& w, const QString& name, int item) {
  if (auto* c = w.Find<QComboBox>(name)) c->setCurrentIndex(item < c->count() ? item : -1);
}

// The text of an 8-bit name field (up to its first zero byte).
QString fieldText(std::span<const std::uint8_t> field) {
  return platform::fromAnsiField(reinterpret_cast<const char*>(field.data()), field.size());
}

// The name label of the matrix overview and the page button's hint.
void showName(TfmMain& w, int ch, std::span<const std::uint8_t> name) {
  const QString s = platform::channelSuffix(ch);
  const QString text = fieldText(name);
  if (auto* l = w.Find<QLabel>("lbMatrixChName" + s)) l->setText(text);
  if (auto* b = w.Find<platform::BmpButton>("rzbMenu" + s)) {
    b->setToolTip(text);
    b->setProperty("Hint", text);
  }
}

void showBands(TfmMain& w, const LUnitControl& m, int ch) {
  auto* table = w.Find<TMyPEQType8>("peqPeq" + platform::channelSuffix(ch));
  if (!table) return;
  table->SetNowIndex(0);
  const int bands = ch < 2 ? block::kInputBands : block::kOutputBands;
  for (int b = 0; b < bands && b < table->GetChannelNumber(); ++b) {
    const PeqBand band = m.GetPeqBand(ch, b);
    table->SetEqParamValue(b, IndexToFreq(band.freq), band.q, IndexToGain(band.gain), band.type,
                           m.IsBandBypassed(ch, b));
  }
}

// Gain, polarity, delay, link column, mute and EQ-bypass text: the rows
// both tables share.
void showStrip(TfmMain& w, const LUnitControl& m, int ch) {
  const QString s = platform::channelSuffix(ch);
  const int gain = GainCodeToPosition(m.GetGain(ch));
  const QString gainText = fromStd(MixGainText(gain));
  for (const QString& kind : {QString(), QStringLiteral("Backup")}) {
    setPosition(w, "isGain" + kind + s, gain);
    setText(w, "cvdGain" + kind + s, gainText);
  }
  const bool inverted = m.GetPolarity(ch);
  for (const QString& kind : {QString(), QStringLiteral("Backup")}) {
    if (auto* b = w.Find<platform::BmpButton>("rzbPhase" + kind + s)) {
      b->setDown(inverted);
      b->setText(w.LangText(inverted ? "SID_PHASE_ON" : "SID_PHASE_OFF"));
    }
  }
  auto* delay = w.Find<QSlider>("isDelay" + s);
  if (delay) {
    delay->setValue(m.GetDelay(ch));
    auto* image = w.Find<QWidget>("imDelay" + s);
    auto* line = w.Find<QWidget>("lbDelayLine" + s);
    if (image && line) {
      const layout::DelayPlace p = layout::PlaceDelayImage(delay->value(), delay->maximum(), line->width(),
                                                           image->y(), image->height());
      image->move(p.imageLeft, image->y());
    }
  }
  if (AppForms* f = appForms(); f && f->fmLinkSel) f->fmLinkSel->ShowLinks(ch);
  const bool muted = m.IsMuted(ch);
  setDown(w, "rzbMute" + s, muted);
  setDown(w, "rzbMuteBackup" + s, muted);
  w.flagCurveChanged(ch);
  w.DrawEqBypassCaption(ch);
}

void showInput(TfmMain& w, const LUnitControl& m, int ch) {
  const QString s = platform::channelSuffix(ch);
  const InputChannelRecord* r = m.InputRecord(ch);
  if (!r) return;
  showName(w, ch, r->name);
  showBands(w, m, ch);
  // The gate has no parameters in the model: its sliders stay where they
  // are and the read-outs follow them.
  int threshold = 0;
  if (auto* t = w.Find<QSlider>("isGateThreshold" + s)) {
    threshold = t->value();
    setText(w, "cvdGateThreshold" + s, fromStd(dynamics::ThresholdText(threshold)));
  }
  for (const char* k : {"Attack", "Release", "Hold"})
    if (auto* t = w.Find<QSlider>(QStringLiteral("isGate") + k + s))
      setText(w, QStringLiteral("cvdGate") + k + s, fromStd(dynamics::MsText(t->value())));
  if (ch == 0 && !w.FStarting) {
    if (auto* ip = w.Find<platform::XYPlot>("ipGate")) {
      const auto c = dynamics::GateCurve(threshold);
      dynpage::drawCurve(*ip, c.curve, c.mark);
    }
    setText(w, "lbGateName", "In A  " + w.LangText("SID_GATE"));
  }
  const int taps = m.InputFirTaps(ch);
  setText(w, "lbNowFirTaps" + s, QString::number(taps));
  w.FFirCount[ch] = taps;
  setDown(w, "rzbFirBypass" + s, m.InputFirBypassed(ch));
  showStrip(w, m, ch);
}

void showCut(TfmMain& w, const QString& key, const QString& s, int freq, int slope) {
  setPosition(w, "is" + key + "Freq" + s, freq);
  setText(w, "cvd" + key + "Freq" + s, freqText(freq));
  if (slope != 0) {
    setItem(w, "rzc" + key + "Slop" + s, slope - 1);
    setDown(w, "rzb" + key + "Bypass" + s, false);
  } else {
    setDown(w, "rzb" + key + "Bypass" + s, true);
  }
}

void showDynamics(TfmMain& w, const QString& kind, const QString& s, const DynamicsParams& d) {
  const int threshold = static_cast<int>(d.threshold) - 180;
  setPosition(w, "is" + kind + "Threshold" + s, threshold);
  setText(w, "cvd" + kind + "Threshold" + s, fromStd(dynamics::ThresholdText(threshold)));
  setUpDown(w, "ud" + kind + "Ratio" + s, d.ratio);
  setText(w, "cvd" + kind + "Ratio" + s, fromStd(RatioText(d.ratio)));
  setPosition(w, "is" + kind + "Attack" + s, d.attack);
  setText(w, "cvd" + kind + "Attack" + s, fromStd(dynamics::AttackText(d.attack)));
  setPosition(w, "is" + kind + "Release" + s, d.release);
  setText(w, "cvd" + kind + "Release" + s, fromStd(dynamics::ReleaseText(d.release)));
  setUpDown(w, "ud" + kind + "Knee" + s, d.knee);
  setText(w, "cvd" + kind + "Knee" + s, fromStd(dynamics::KneeText(d.knee)));
}

void showOutput(TfmMain& w, const LUnitControl& m, int ch) {
  const QString s = platform::channelSuffix(ch);
  const OutputChannelRecord* r = m.OutputRecord(ch);
  if (!r) return;
  showName(w, ch, r->name);
  const std::uint16_t route = m.RouteMask(ch);
  setDown(w, "rzbAMatrix" + s, route & 1);
  setDown(w, "rzbBMatrix" + s, route & 2);
  for (int in = 0; in < 2; ++in) {
    const QString l(QChar('A' + in));
    const int mix = static_cast<int>(m.MixGain(ch, in)) - kGainScaleZero;
    setUpDown(w, "udMixGain" + l + s, mix);
    setText(w, "cvd" + l + "Matrix" + s, fromStd(MixGainText(mix)));
  }
  const OutputFilterSettings f = m.GetOutputFilterSettings(ch);
  setItem(w, "rzcMode" + s, f.mode);
  setPosition(w, "isFirLowCut" + s, f.fir.lowCut);
  setText(w, "cvdFirLowCut" + s, freqText(f.fir.lowCut));
  setPosition(w, "isFirHighCut" + s, f.fir.highCut);
  setText(w, "cvdFirHighCut" + s, freqText(f.fir.highCut));
  setItem(w, "rzcFirType" + s, f.fir.type);
  if (f.fir.type >= 1 && f.fir.type <= 3) {
    if (auto* ok = w.Find<QWidget>("bnFirOK" + s)) ok->setEnabled(false);
    setItem(w, "rzcFirWin" + s, f.fir.window);
    setItem(w, "rzcFirTaps" + s, f.fir.taps);
  } else {
    setText(w, "lbNowFirTaps" + s, QString::number(f.fir.taps));
    w.FFirCount[ch] = f.fir.taps;
    setDown(w, "rzbFirBypass" + s, f.fir.type == 0);
  }
  showCut(w, "LowCut", s, f.hpFreq, f.hpSlope);
  showCut(w, "HighCut", s, f.lpFreq, f.lpSlope);
  showBands(w, m, ch);
  showDynamics(w, "Comp", s, m.GetCompressor(ch));
  if (ch == 2 && !w.FStarting) w.ShowCompCurve(2);
  showDynamics(w, "Limit", s, m.GetLimiter(ch));
  if (ch == 2 && !w.FStarting) w.ShowLimitCurve(2);
  showStrip(w, m, ch);
}

// The menu ticks and the AES/EBU badge of one side.
void showIoMode(TfmMain& w, const char* analog, const char* digital, const char* badge, bool on) {
  if (auto* a = w.Find<QAction>(digital)) a->setChecked(on);
  if (auto* a = w.Find<QAction>(analog)) a->setChecked(!on);
  if (auto* l = w.Find<QWidget>(badge)) l->setVisible(on);
}

void showTestSignal(const LUnitControl& m, TfmTest& t) {
  const int source = m.TestSource();
  // Another value than 0..3 checks none of the four.
  for (QRadioButton* b : {t.rbAnalogIn, t.rbPinkNoise, t.rbWhiteNoise, t.rbSineWave}) b->setAutoExclusive(false);
  for (int i = 0; i < 4; ++i) t.SourceButton(i)->setChecked(i == source);
  for (QRadioButton* b : {t.rbAnalogIn, t.rbPinkNoise, t.rbWhiteNoise, t.rbSineWave}) b->setAutoExclusive(true);
  t.SetSource(source);
  t.cbSineFreq->setCurrentIndex(m.TestSineFreq() < t.cbSineFreq->count() ? m.TestSineFreq() : -1);
  t.isToneGain->setValue(-static_cast<int>(m.TestToneGain()));
}

}  // namespace showmodel


void TfmMain::ShowModel() {
  if (!FModel) return;
  const LUnitControl& m = *FModel;
  AppForms* forms = appForms();

  // 1. No band selected; the controls are written without any change of
  // their own reaching the model or the device.
  ClearEqBandSelection();
  {
    UpdatingScope updating(*this, 1);

    // 2. The preset strip.
    ShowPresetNumber();

    // 3. Every curve counts as changed.
    FOverlayDirty[0] |= 0x03;
    FOverlayDirty[1] |= 0x03;
    for (int p = 2; p < 8; ++p) FOverlayDirty[p] |= 0xFC;
    FOverlayDirty[8] |= 0xFF;
    FOverlayDirty[9] |= 0xFF;
    RefreshGainOverlays();
    FFirTapsUsed = 0;

    // 4, 5. Channels.
    for (int ch = 0; ch < 2; ++ch) showmodel::showInput(*this, m, ch);
    for (int ch = 2; ch < 8; ++ch) showmodel::showOutput(*this, m, ch);
    // The taps in use are counted by the one rule of the tap budget, over
    // all eight channels.
    FFirTapsUsed = TotalFirTaps();

    // 6. Delay unit: its button down and its action run.
    const int unit = m.DelayUnit();
    showmodel::setDown(*this, QStringLiteral("rzbUnit%1").arg(unit), true);
    rzbUnit0Click(unit);

    // 7. Input and output interfaces.
    showmodel::showIoMode(*this, "InAnalog", "InDigital", "lbInSelDigital", m.InputIoMode() != 0);
    showmodel::showIoMode(*this, "OutAnalog", "OutDigital", "lbOutSelDigital", m.OutputIoMode() != 0);

    // 8. The test signal dialog.
    if (forms && forms->fmTest) showmodel::showTestSignal(m, *forms->fmTest);

    // 9. The matrix overview.
    PaintMatrixLines();

    // 10. The link dialog's view on the main window, and the delay lines.
    if (forms && forms->fmLinkSel) {
      forms->fmLinkSel->UpdateMainOverlays();
      forms->fmLinkSel->UpdateMainCaptions();
      for (int ch = 0; ch < 8; ++ch) DrawDelayLine(ch);
    }
    // 11. FUpdating back as it was.
  }

  // 12-15 run with FUpdating clear: the curves, band 1 of every channel,
  // the overlays of the page shown and the output panels.
  UpdatingScope curves(*this, 0);
  static const char* const kPlots[8] = {"fftDrawInA",  "fftDrawInB",  "fftDrawOut1", "fftDrawOut2",
                                        "fftDrawOut3", "fftDrawOut4", "fftDrawOut5", "fftDrawOut6"};
  for (int ch = 0; ch < 8; ++ch) {
    auto* plot = Find<LMyFFTDrawHpLp6dB>(kPlots[ch]);
    if (!plot) continue;
    RefreshEqSections(plot);
    if (ch >= 2) {
      RefreshLowCutSection(plot);
      RefreshHighCutSection(plot);
    }
    RefreshFirSection(plot);
  }
  SelectFirstEqBands();
  if (FCurrentPage == 10)
    RefreshGainOverlays();
  else
    RefreshChannelOverlays(FCurrentPage);
  for (int ch = 2; ch < 8; ++ch) ShowOutModePanels(ch);
}
