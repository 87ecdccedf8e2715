#include "controls/HeaderPlace.h"

#include <algorithm>

int HeaderWordStart(int columnLeft, int columnWidth, int length, int span) {
  const int spare = columnWidth - length;
  // Halved toward minus infinity: a word wider than its column by an odd
  // count also stands half a pixel to the left.
  const int start = columnLeft + (spare >= 0 ? spare / 2 : -((1 - spare) / 2));
  return std::max(0, std::min(start, span - length));
}
