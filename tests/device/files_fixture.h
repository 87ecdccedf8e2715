#pragma once
// A known model and coefficient set shared by the file tests, and the
// factory-default block read from the hex fixture (written independently of
// the model).

#include <cstdint>
#include <vector>

#include "device/FirImage.h"
#include "device/LUnitControl.h"
#include "tests/device/hex_fixture.h"

namespace filetest {

// The known model of the golden file: defaults with
//   InA FIR taps 3, Out1 FIR taps 5, Out4 FIR taps 0, Out3 FIR taps 1,
//   Out2 gain 300, Out6 band-bypass mask 0x0021,
// and, outside the file's part of the block, head 0xABCD and delay unit 2.
inline void makeKnownModel(LUnitControl& m) {
  ParameterBlock& b = m.Block();
  b.head = 0xABCD;
  b.delayUnit = 2;
  b.inputs[0].firTaps = 3;
  b.outputs[0].filter.fir.taps = 5;
  b.outputs[2].filter.fir.taps = 1;
  b.outputs[3].filter.fir.taps = 0;
  b.outputs[1].gain = 300;
  b.bandBypass[7] = 0x0021;
}

// Its coefficients:
//   InA   0.5, -0.25, 2.0 (3 taps)
//   InB   unit impulse (512 taps): empty
//   Out1  1.0, 0, 0, 0, 0.125 (5 taps): not empty
//   Out2  1.0, then -0.0 (512 taps): empty, compared as floats
//   Out3  1.0, and 0.7 at tap 5 beyond its single tap: empty
//   Out4  0 taps: nothing written
inline FirCoeffSet knownCoeffs() {
  FirCoeffSet c = fir::unitImpulses();
  c[0][0] = 0.5f;
  c[0][1] = -0.25f;
  c[0][2] = 2.0f;
  c[0][3] = 9.0f;  // beyond the taps: not written
  c[2][4] = 0.125f;
  c[3][1] = -0.0f;
  c[4][5] = 0.7f;
  c[5][0] = 3.0f;
  return c;
}

}  // namespace filetest
