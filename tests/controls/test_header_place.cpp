// Where a band table's header line draws the word of each column.
#include <gtest/gtest.h>

#include "controls/HeaderPlace.h"

namespace {

TEST(HeaderPlace, WordsStandCentredOverTheirColumnsInsideTheHeader) {
  struct Case {
    int left, width, length, span, start;
  } cases[] = {
      {40, 98, 58, 565, 60},     // centred: 20 pixels spare on each side
      {40, 98, 57, 565, 60},     // odd room left over: the half pixel to the left
      {470, 84, 40, 565, 492},
      {10, 25, 25, 565, 10},     // as wide as its column
      {10, 20, 25, 565, 7},      // wider than its column: centred all the same
      {10, 20, 26, 565, 7},
      {-30, 40, 30, 565, 0},     // its column starts left of the header
      {540, 50, 40, 565, 525},   // its column ends right of the header
      {700, 50, 40, 565, 525},   // its column beyond the header's end
      {0, 565, 600, 565, 0},     // longer than the header: from its start
      {0, 0, 0, 0, 0},           // an empty header
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeaderWordStart(c.left, c.width, c.length, c.span), c.start)
        << c.left << " " << c.width << " " << c.length << " " << c.span;
}

}  // namespace
