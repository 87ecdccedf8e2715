#pragma once
// The rules of an output's crossover and FIR controls that need no window:
// the stored slope of a cut from its controls, the output FIR designer's
// slider interlock, and what each change of the processing mode, the FIR
// bypass, the designer's commit and a coefficient file load stores and asks
// of the tap budget. Every demand is the change of the taps in use
// (firtaps::OutputTapsInUse) of the record that will be stored, per channel;
// the caller multiplies it by the size of the link group.

#include "device/Records.h"

namespace outfir {

// The slope a cut stores: 0 while its bypass button is down, else the slope
// combo's item + 1 (no item selected: 0), as a byte.
int CutSlopeOf(bool bypassDown, int itemIndex);

// The designer's two sliders (FreqIndex positions) after one of them moved,
// by the FIR type chosen: HIGH PASS pushes the high cut-off above a moved low
// one, LOW PASS the low cut-off below a moved high one; BAND PASS holds the
// moved slider one step short of the other. Other types change nothing.
struct CutOffs {
  int low;
  int high;
  friend bool operator==(const CutOffs&, const CutOffs&) = default;
};
CutOffs Interlock(int firType, bool lowMoved, CutOffs positions);

// A change of the stored record and the taps it asks for (per channel).
struct Change {
  OutputFilterSettings next;
  int demand = 0;
  // The FIR was reset to BYPASS with 512 taps: the output's coefficients
  // become the unit impulse.
  bool unitImpulse = false;
};

// Processing mode 0 IIR, 1 FIR, 2 IIR + FIR. Going to IIR + FIR with a
// designed FIR resets it to BYPASS with 512 taps (window and cut-offs stay).
Change ModeChange(const OutputFilterSettings& stored, int newMode);

// The output FIR bypass button now down (BYPASS) or up (the loaded
// coefficients, type 4). A designed FIR's taps field is an index, not a
// count: it gives way to `coefficientCount`, the coefficients the output
// holds.
Change FirBypassChange(const OutputFilterSettings& stored, bool down, int coefficientCount);

// The designer's OK: the design edited on the page becomes the output's FIR.
// BYPASS stores 0 taps. unitImpulse: the output held file coefficients or
// the design is BYPASS.
Change DesignCommit(const OutputFilterSettings& stored, const FirSettings& design);

// A coefficient file of `count` values loaded into the output (type 4).
Change FileLoad(const OutputFilterSettings& stored, int count);

// An input's FIR bypass set to `bypassed` (taps = its tap count).
int InputBypassDemand(bool storedBypassed, bool bypassed, int taps);

}  // namespace outfir
