/*
 * Formats a delay in 48 kHz samples as ms, metres or feet with three decimals, taking sound at
 * 343.5 m/s and 3.2808 ft to the metre.
 */
#include "channels/DelayText.h"

#include <cstdio>

namespace delays {

namespace {
constexpr float kSamplesPerMs = 48.0f;
constexpr float kSpeedOfSound = 343.5f;  // m/s
constexpr float kFeetPerMetre = 3.2808f;
}  // namespace

std::string DelayText(int samples, int unit) {
  char buf[48];
  const float p = static_cast<float>(samples);
  switch (unit) {
    case 1:
      // 1000 samples: 1000 x 343.5 / 48 x 0.001 prints as 7.156m.
      std::snprintf(buf, sizeof buf, "%4.3fm", p * kSpeedOfSound / kSamplesPerMs * 0.001);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "%4.3fft", p * kSpeedOfSound / kSamplesPerMs * kFeetPerMetre * 0.001);
      break;
    default:
      std::snprintf(buf, sizeof buf, "%4.3fms", p / kSamplesPerMs);
      break;
  }
  return buf;
}

}  // namespace delays
