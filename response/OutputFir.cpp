/*
 * Works out, for each change to an output's FIR controls, the record that will be stored and the
 * taps it asks of the budget per channel. Each change starts from a copy of the stored record and
 * alters only the FIR fields it owns. It then goes through changeTo, which subtracts
 * firtaps::OutputTapsInUse of the stored record from that of the new one. CutSlopeOf and Interlock
 * are separate pure helpers for the crossover slopes and the designer's two sliders.
 */
#include "response/OutputFir.h"

#include "response/FirTaps.h"

namespace outfir {

namespace {
constexpr std::uint8_t kBypass = 0, kLowPass = 1, kHighPass = 2, kBandPass = 3, kFile = 4;

bool designed(int type) { return type >= kLowPass && type <= kBandPass; }

Change changeTo(const OutputFilterSettings& stored, const OutputFilterSettings& next) {
  Change c;
  c.next = next;
  // A negative demand frees taps. For example, a stored low-pass with taps index 8 uses 8 x 32 +
  // 256 = 512 taps; going to BYPASS uses 0, so the demand is -512.
  c.demand = firtaps::OutputTapsInUse(next) - firtaps::OutputTapsInUse(stored);
  return c;
}
}  // namespace

int CutSlopeOf(bool bypassDown, int itemIndex) {
  if (bypassDown) return 0;
  // An itemIndex of -1 (no item) yields 0. The byte cast wraps any item index of 255 or more.
  return static_cast<std::uint8_t>(itemIndex + 1);
}

CutOffs Interlock(int firType, bool lowMoved, CutOffs p) {
  if (lowMoved) {
    // Only sliders that meet or cross are corrected. With HIGH PASS, moving low to 40 while high
    // is 30 gives high 41.
    if (p.high <= p.low) {
      if (firType == kHighPass) p.high = p.low + 1;
      else if (firType == kBandPass) p.low = p.high - 1;
    }
  } else if (p.low >= p.high) {
    if (firType == kLowPass) p.low = p.high - 1;
    else if (firType == kBandPass) p.high = p.low + 1;
  }
  return p;
}

Change ModeChange(const OutputFilterSettings& stored, int newMode) {
  OutputFilterSettings next = stored;
  next.mode = static_cast<std::uint16_t>(newMode);
  // Only a designed FIR (types 1..3) is reset. A file FIR or BYPASS keeps its fields when going to
  // IIR + FIR.
  const bool reset = newMode == 2 && designed(stored.fir.type);
  if (reset) {
    next.fir.type = kBypass;
    // With type 0 the 512 taps count as 0 in OutputTapsInUse, so the reset never asks for taps.
    next.fir.taps = 512;
  }
  Change c = changeTo(stored, next);
  c.unitImpulse = reset;
  return c;
}

Change FirBypassChange(const OutputFilterSettings& stored, bool down, int coefficientCount) {
  OutputFilterSettings next = stored;
  next.fir.type = down ? kBypass : kFile;
  // File and bypass records already hold a count in taps, so they keep it.
  if (designed(stored.fir.type)) next.fir.taps = static_cast<std::uint16_t>(coefficientCount);
  return changeTo(stored, next);
}

Change DesignCommit(const OutputFilterSettings& stored, const FirSettings& design) {
  OutputFilterSettings next = stored;
  next.fir = design;
  if (design.type == kBypass) next.fir.taps = 0;
  Change c = changeTo(stored, next);
  c.unitImpulse = stored.fir.type == kFile || design.type == kBypass;
  return c;
}

Change FileLoad(const OutputFilterSettings& stored, int count) {
  OutputFilterSettings next = stored;
  next.fir.type = kFile;
  next.fir.taps = static_cast<std::uint16_t>(count);
  return changeTo(stored, next);
}

int InputBypassDemand(bool storedBypassed, bool bypassed, int taps) {
  return firtaps::InputTapsInUse(bypassed, taps) - firtaps::InputTapsInUse(storedBypassed, taps);
}

}  // namespace outfir
