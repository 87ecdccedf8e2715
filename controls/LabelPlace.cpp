#include "controls/LabelPlace.h"

#include <algorithm>
#include <cmath>

int LabelStart(int wanted, int length, double at, int span) {
  if (std::isnan(at) || at < 0 || at >= span) return wanted;
  if (wanted + length > span) wanted = span - length;
  return std::max(wanted, 0);
}
