#pragma once
// Delays in 48 kHz samples shown in ms, m or ft.
#include <string>

namespace delays {

inline constexpr int kMaxSamples = 32640;

// The text of a delay of `samples` in `unit` (0 ms, 1 m, 2 ft; any other
// unit reads as ms): "%4.3fms", "%4.3fm" or "%4.3fft".
std::string DelayText(int samples, int unit);

}  // namespace delays
