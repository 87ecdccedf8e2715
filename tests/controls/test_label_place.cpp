// Where a plot's labels go near the edges of its page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/LabelPlace.h"

namespace {

TEST(LabelPlace, LabelsNearAnEdgeOfTheirPointsPageMoveInside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int wanted, length;
    double at;
    int span, start;
    int inset = 0;
  } cases[] = {
      {100, 50, 120, 1000, 100},    // fits: where its rule puts it
      {950, 50, 970, 1000, 950},    // ends at the edge exactly
      {1016, 50, 1036, 1051, 1001}, // would cross the right edge
      {-12, 50, 8, 1000, 0},        // would cross the left (top) edge
      {-5, 1200, 300, 1000, 0},     // longer than the page: from its start
      {1040, 50, 1060, 1051, 1040}, // its point off the page: beside it
      {-40, 50, -20, 1000, -40},
      {990, 50, 1000, 1000, 990},   // a point at the page's end is off it
      {990, 50, nan, 1000, 990},
      {0, 0, 0, 0, 0},              // an empty page
      // Kept 2 pixels off each edge (the frame and a clear column).
      {950, 50, 970, 1000, 948, 2},
      {948, 50, 970, 1000, 948, 2},
      {0, 50, 8, 1000, 2, 2},
      {100, 50, 120, 1000, 100, 2},
      {-5, 1200, 300, 1000, 2, 2},
      {990, 50, 1000, 1000, 990, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelStart(c.wanted, c.length, c.at, c.span, c.inset), c.start)
        << c.wanted << " " << c.length << " " << c.at << " " << c.span << " " << c.inset;
}

}  // namespace
