// Typed delays in ms, m and ft, and the delay line geometry.
#include <gtest/gtest.h>

#include <string>

#include "channels/DelayRules.h"
#include "device/Encodings.h"

namespace {

using entry::Outcome;

TEST(DelayRules, TypedDelayTable) {
  struct Row {
    const char* text;
    int unit;
    int current;
    Outcome outcome;
    int samples;
  } rows[] = {
      {"1.5", 0, 0, Outcome::Changed, 72},
      {"1.5ms", 0, 0, Outcome::Changed, 72},
      {"1.5MS", 0, 0, Outcome::Changed, 72},
      {"700", 0, 0, Outcome::Changed, 32640},
      {"2", 1, 0, Outcome::Changed, 279},
      {"2m", 1, 0, Outcome::Changed, 279},
      {"1ft", 2, 0, Outcome::Changed, 42},
      {"3,5", 0, 0, Outcome::Changed, 144},  // reads 3
      {"1.5ms", 1, 0, Outcome::Invalid, 0},  // only the unit's own suffix goes
      {"1.5m", 0, 0, Outcome::Invalid, 0},
      {"-5", 0, 10, Outcome::Invalid, 10},
      {"", 0, 10, Outcome::Invalid, 10},
      {"ms", 0, 10, Outcome::Invalid, 10},
      // No digit in the number: invalid, not a delay of 0.
      {" ", 0, 10, Outcome::Invalid, 10},
      {",", 0, 10, Outcome::Invalid, 10},
      {".", 0, 10, Outcome::Invalid, 10},
      // What the edit shows reads back as the delay held.
      {"1.000ms", 0, 48, Outcome::Unchanged, 48},
      {"1", 0, 48, Outcome::Unchanged, 48},
      {"1.997m", 1, 279, Outcome::Unchanged, 279},
      {"0.021", 0, 1, Outcome::Unchanged, 1},    // 1 / 48 ms; reads 1.008 samples
      {"0.021", 0, 0, Outcome::Changed, 1},
      // Many digits saturate, then clamp.
      {"99999999999999999999999999", 0, 0, Outcome::Changed, 32640},
  };
  for (const Row& r : rows) {
    const entry::Result res = delays::TypedDelay(r.text, r.unit, r.current);
    EXPECT_EQ(res.outcome, r.outcome) << '"' << r.text << "\" unit " << r.unit;
    EXPECT_EQ(res.position, r.samples) << '"' << r.text << '"';
  }
}

// The text shown for any delay, typed back in, changes nothing, in every
// unit. Without the shown-text test the truncating conversion alone reads a
// lower delay for thousands of them.
TEST(DelayRules, ShownTextReadsBackForEverySampleValue) {
  int drift[3] = {};
  for (int unit = 0; unit < 3; ++unit) {
    for (int p = 0; p <= kDelayMaxSamples; ++p) {
      const std::string shown = DelayText(p, unit);
      const entry::Result r = delays::TypedDelay(shown, unit, p);
      ASSERT_EQ(r.outcome, Outcome::Unchanged) << shown;
      ASSERT_EQ(r.position, p) << shown;
      if (DelayToSamples(*entry::LeadingNumber(shown), unit) != p) ++drift[unit];
    }
  }
  EXPECT_EQ(drift[0], 13600);
  EXPECT_EQ(drift[1], 15816);
  EXPECT_EQ(drift[2], 16318);
}

TEST(DelayRules, TextsOfTheUnits) {
  struct Row {
    int samples, unit;
    const char* text;
  } rows[] = {{48, 0, "1.000ms"},       {48, 1, "0.344m"},        {48, 2, "1.127ft"},
              {32640, 0, "680.000ms"},  {32640, 1, "233.580m"},   {32640, 2, "766.329ft"},
              {279, 1, "1.997m"},       {72, 0, "1.500ms"},       {0, 2, "0.000ft"}};
  for (const Row& r : rows) EXPECT_EQ(DelayText(r.samples, r.unit), r.text);
}

TEST(DelayRules, LineGeometry) {
  EXPECT_EQ(delays::DelayImageLeft(32640, 475, 32640), 425);
  EXPECT_EQ(delays::DelayDashCount(425), 64);
  EXPECT_EQ(delays::DelayImageLeft(0, 475, 32640), 40);
  EXPECT_EQ(delays::DelayDashCount(40), 0);
  EXPECT_EQ(delays::DelayImageLeft(16320, 470, 32640), 230);
  EXPECT_EQ(delays::DelayImageLeft(100, 475, 0), 40);
  EXPECT_EQ(delays::DelayDashCount(30), 0);
  EXPECT_EQ(delays::DelayDashCount(40 + 6 * 500), 132);  // a wide line shows no more than 132

  // The hot spot: 25 pixels left of the image's Left, half way down.
  EXPECT_TRUE(delays::OnDelayHotSpot(15, 24, 40, 49));
  EXPECT_TRUE(delays::OnDelayHotSpot(29, 38, 40, 49));
  EXPECT_FALSE(delays::OnDelayHotSpot(30, 24, 40, 49));
  EXPECT_FALSE(delays::OnDelayHotSpot(15, 39, 40, 49));

  struct Drag {
    int x, width, position, dashes;
  } drags[] = {
      {0, 475, 0, 0},         // left of the line's start
      {15, 475, 0, 0},
      {207, 475, 16277, 32},  // (207 - 15) x 32640 / 385
      {400, 475, 32640, 64},  // past W - 75
      {1000, 475, 32640, 64},
  };
  for (const Drag& d : drags) {
    const auto s = delays::DelayDrag(d.x, d.width, 32640);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->position, d.position) << d.x;
    EXPECT_EQ(s->dashes, d.dashes) << d.x;
  }
  // A line too narrow to map ignores the drag.
  EXPECT_FALSE(delays::DelayDrag(50, 90, 32640));
  EXPECT_FALSE(delays::DelayDrag(50, 0, 32640));
}

}  // namespace
