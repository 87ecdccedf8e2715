#pragma once

// Pixel arithmetic shared by the parts of the response plot
// (LMyFFTDrawHpLp6dB*.cpp): data values made fit for pixel arithmetic and
// pixel coordinates saturated before they reach the painter. Internal to
// the plot's sources; callers of the control never need it.

#include <cmath>

namespace plot_pixels {

// Pixel coordinates handed to the painter stay within this range, far beyond
// any page, so that a huge or undefined value never overflows the rasterizer.
inline constexpr double kPixelLimit = 1.0e6;

// A data value fit for pixel arithmetic: undefined (NaN) becomes 0, infinite
// values become very large finite ones.
inline double Finite(double v) {
    if (std::isnan(v)) return 0.0;
    if (v > 1.0e300) return 1.0e300;
    if (v < -1.0e300) return -1.0e300;
    return v;
}

// A pixel coordinate, truncated toward zero and saturated.
inline int Pix(double v) {
    if (std::isnan(v)) return 0;
    if (v > kPixelLimit) v = kPixelLimit;
    if (v < -kPixelLimit) v = -kPixelLimit;
    return static_cast<int>(v);
}

}  // namespace plot_pixels
