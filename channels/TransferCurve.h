#pragma once
// The points of the dynamics transfer curves (input level in dB on x, output
// level on y), as the compressor, limiter and gate graphs draw them: the
// curve, and one point that marks the threshold just beside it.
#include <array>

namespace dynamics {

struct CurvePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// Compressor or limiter: from the threshold slider position (0.5 dB a step),
// the knee in dB and the ratio row (a row of RatioValues; `ratioLimit`, the
// up-down's maximum, draws a flat curve from the knee on). With T the
// threshold, K the knee, r the row's ratio, A = (20 - T) / r and B = K / r
// (both 0 at the limit), all in single precision: (20, T + A),
// (T + K, T + B), (T - K, T - K), (-100, -100): the identity line below
// T - K, one straight knee segment, slope 1/r above T + K. Points may lie
// outside the graph's axes; they are kept as they are.
struct DynamicsCurve {
  std::array<CurvePoint, 4> curve;
  CurvePoint mark;  // (T + 0.2, T - 0.4)
};
DynamicsCurve CompressorCurve(int thresholdPosition, int knee, int ratioRow, int ratioLimit);

// Gate: the identity line down to the threshold T, then straight down:
// (20, 20), (T, T), (T, -100).
struct GateCurveShape {
  std::array<CurvePoint, 3> curve;
  CurvePoint mark;  // (T + 0.2, T - 0.4)
};
GateCurveShape GateCurve(int thresholdPosition);

}  // namespace dynamics
