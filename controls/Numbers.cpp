/*
 * Converts a double to int by truncation, mapping NaN to 0 and clamping to ±1e9.
 */
#include "controls/Numbers.h"

#include <cmath>

int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lim = 1.0e9;
  if (v > lim) return static_cast<int>(lim);
  if (v < -lim) return static_cast<int>(-lim);
  return static_cast<int>(v);
}
