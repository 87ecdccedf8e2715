/*
 * Checks anchor entries of the Q and ratio tables at compile time and builds the ratio read-out
 * text.
 */
#include "device/Constants.h"

#include <algorithm>

static_assert(PeqQTable[0] == 0.4 && PeqQTable[16] == 1.0 && PeqQTable[35] == 3.0 &&
              PeqQTable[kQIndexMax] == 128.0);
static_assert(RatioNames[kRatioLimit] == "Limit");

std::string RatioText(int index) {
  // RatioText(20) clamps to 15 and gives "Limit"; RatioText(5) gives "1:2.0".
  const int i = std::clamp(index, 0, kRatioCount - 1);
  if (i == kRatioLimit) return std::string(RatioNames[static_cast<std::size_t>(i)]);
  return "1:" + std::string(RatioNames[static_cast<std::size_t>(i)]);
}
