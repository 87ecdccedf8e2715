/*
 * Turns a dynamics page's control positions into the points its transfer-curve graph draws.
 * CompressorCurve serves both the compressor and the limiter, and GateCurve serves the gate; each
 * also returns the threshold mark.
 */
#include "channels/TransferCurve.h"

#include <algorithm>

#include "device/Constants.h"

namespace dynamics {

DynamicsCurve CompressorCurve(int thresholdPosition, int knee, int ratioRow, int ratioLimit) {
  const float t = static_cast<float>(thresholdPosition) * 0.5f;
  const float k = static_cast<float>(knee);
  float a = 0.0f;
  float b = 0.0f;
  // At the ratio up-down's maximum, a and b stay 0, so the curve runs flat at output T from T + K
  // on. Any other row is clamped into RatioValues before it is read.
  if (ratioRow != ratioLimit) {
    const int row = std::clamp(ratioRow, 0, kRatioCount - 1);
    const float r = static_cast<float>(RatioValues[static_cast<std::size_t>(row)]);
    // Example: position -40 gives T = -20; with knee 6 and a ratio of 4, a = 40 / 4 = 10 and b =
    // 1.5, so the points are (20, -10), (-14, -18.5), (-26, -26), (-100, -100).
    a = (20.0f - t) / r;
    b = k / r;
  }
  DynamicsCurve c;
  c.curve = {CurvePoint{20.0, t + a}, CurvePoint{t + k, t + b}, CurvePoint{t - k, t - k},
             CurvePoint{-100.0, -100.0}};
  c.mark = {t + 0.2, t - 0.4};
  return c;
}

GateCurveShape GateCurve(int thresholdPosition) {
  const double t = thresholdPosition * 0.5;
  GateCurveShape c;
  c.curve = {CurvePoint{20.0, 20.0}, CurvePoint{t, t}, CurvePoint{t, -100.0}};
  c.mark = {t + 0.2, t - 0.4};
  return c;
}

}  // namespace dynamics
