#pragma once
// The main window's response editing state: the plots and their overlays,
// the PEQ edits and drags, the cut edit and the FIR designer. TfmMain
// inherits it, so the fields keep their names on the window (main->FPlots);
// the operations that own them are the window's response section
// (response/qt/FMain*.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/Records.h"
#include "response/PendingEdit.h"

class Plot;
class PeqControlTable;
struct OtherModeCurves;

namespace mainwin {

struct ResponseState {
  // The plots' wrappers (made by TfmMain::CreatePlots): 0..7 the channel
  // plots, 8 and 9 the Gain page's input and output plots.
  Plot* FPlots[10] = {};

  // Views and overlays (FMainOverlays.cpp): per plot, the channels whose
  // curve changed since it last took their overlay (bit = channel); each
  // channel's curve in the mode its plot does not show.
  std::uint32_t FOverlayDirty[10] = {};
  std::shared_ptr<OtherModeCurves> FOtherModeCurves;

  // PEQ editing (FMainPeqBands.cpp, FMainPlotMouse.cpp): one record per curve
  // timer, tmEqCurve (PEQ sliders) and tmMouseEqCurve (band drag); the cuts'
  // tmHpLpCurve keeps its own below.
  PendingEdit FPendingEdit;
  PendingEdit FPendingDrag;
  // The point a plot drag holds (-1 none), and the channel whose plot holds
  // it.
  std::int32_t FDragIndex = -1;
  std::int32_t FLastDragIndex = -1;
  int FDragChannel = -1;
  // The last pointer position a plot's move handler acted on (all plots).
  int FLastMouseX = -1, FLastMouseY = -1;
  // The PEQ controls found once when the handlers are wired (owned by the
  // window as its child), and the flag their event filters check.
  PeqControlTable* FPeqControls = nullptr;
  WindowAlive FPeqAlive;

  // Cuts (FMainCuts.cpp): the cut edit the curve timer tmHpLpCurve draws
  // (Kind 1 low cut, 0 high cut).
  struct CutPendingEdit {
    int Kind = 0;
    int Channel = 2;
    float FreqHz = 1000.0f;
    int CutSlope = 0;
  } FCutPendingEdit;

  // Output mode and FIR designer (FMainOutMode.cpp): the design edited on
  // each output's page (index ch - 2), written only from that output's
  // controls and model.
  std::array<FirSettings, 6> FFirSnapshot{};
  FirSettings& FirSnapshot(int ch) { return FFirSnapshot[static_cast<std::size_t>(ch < 2 ? 0 : ch > 7 ? 5 : ch - 2)]; }

  // FIR tap budget (FMainFirBudget.cpp): taps reserved across all channels
  // (rebuilt when the model is written).
  std::int32_t FFirTapsUsed = 0;
};

}  // namespace mainwin
