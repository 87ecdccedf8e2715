/*
 * Pulls a label inside the page edges unless its point lies off the page.
 */
#include "controls/LabelPlace.h"

#include <algorithm>
#include <cmath>

int LabelStart(int wanted, int length, double at, int span, int inset) {
  if (std::isnan(at) || at < 0 || at >= span) return wanted;
  if (wanted + length > span - inset) wanted = span - inset - length;
  return std::max(wanted, inset);
}
