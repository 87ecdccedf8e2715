// The main window's response plot wrappers and the band tables' names.
#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/MyPEQType8.h"
#include "mainwindow/FMain.h"
#include "response/Plot.h"

namespace {
// The plot controls of TfmMain::FPlots, in its order.
const char* const kPlotNames[10] = {"fftDrawInA",   "fftDrawInB",   "fftDrawOut1", "fftDrawOut2",
                                    "fftDrawOut3",  "fftDrawOut4",  "fftDrawOut5", "fftDrawOut6",
                                    "fftDrawGainIn", "fftDrawGainOut"};
}  // namespace

void TfmMain::CreatePlots() {
  for (int i = 0; i < 10; ++i) {
    if (FPlots[i]) continue;
    FPlots[i] = new Plot(Find<LMyFFTDrawHpLp6dB>(kPlotNames[i]));
    FPlots[i]->SetPhaseMode(false);
  }
}

void TfmMain::DeletePlot(Plot* p) { delete p; }

void TfmMain::ShowStartCurves() {
  // The Gain page shows the curve of InA and that of Out1.
  if (FPlots[8]) FPlots[8]->ShowSection(0, ChannelColors[0]);
  if (FPlots[9]) FPlots[9]->ShowSection(2, ChannelColors[2]);
}

bool TfmMain::ApplyPeqTableLanguage(int ch) {
  auto* t = Find<TMyPEQType8>("peqPeq" + platform::channelSuffix(ch));
  if (!t) return false;
  for (int i = 0; i <= 8; ++i) t->SetEqTypeString(LangText(QStringLiteral("SID_EQ_TYPE%1").arg(i)), i);
  t->SetBypassString(LangText("SID_EQ_BYPASS"));
  t->ChangeLanguage();
  return true;
}
