#pragma once
// A channel response plot as the main window sets it up, and a sample curve
// for it: shared by the control tests, the controls benchmark and the
// controls demo.

#include <cmath>
#include <cstddef>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"

namespace plotsample {

// Fixed scales: x over the upper part of the 4096-point log-frequency grid
// (966..4096), y from -18 to +18 dB.
inline void SetUpChannelPlotScale(LMyFFTDrawHpLp6dB& plot, int width = 1070) {
    plot.resize(width, 255);
    plot.SetYAutoScale(false);
    plot.SetXAutoScale(false);
    plot.SetXMax(4096.0);
    plot.SetXMin(966.0);
    plot.SetYMax(18.0);
    plot.SetYMin(-18.0);
}

// A bell of the given gain centred at grid point `centre`, `width` points
// wide, on the 4096-point grid.
inline std::vector<double> PeakCurve(double centre, double gain, double width) {
    std::vector<double> y(4096);
    for (int i = 0; i < 4096; ++i) {
        const double d = (i - centre) / width;
        y[static_cast<std::size_t>(i)] = gain * std::exp(-d * d);
    }
    return y;
}

}  // namespace plotsample
