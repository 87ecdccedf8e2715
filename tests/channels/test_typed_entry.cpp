// Typed gain and mix gain entry: a text to a position on the gain scale.
#include <gtest/gtest.h>

#include <string>

#include "channels/TypedEntry.h"

namespace {

using entry::Outcome;

TEST(TypedEntry, LeadingNumber) {
  struct Row {
    const char* text;
    bool has;
    double value;
  } rows[] = {
      {"6", true, 6},        {"  -12,5", true, -12},  {"+3 dB", true, 3},  {"-25 .3", true, -25},
      {".5", true, 0.5},     {"5.", true, 5},         {"-0.25x", true, -0.25},
      {"", false, 0},        {"+", false, 0},         {",", false, 0},     {" ", false, 0},
      {"++5", false, 0},     {"+-5", false, 0},       {"-.", false, 0},    {"abc", false, 0},
  };
  for (const Row& r : rows) {
    const auto v = entry::LeadingNumber(r.text);
    ASSERT_EQ(v.has_value(), r.has) << r.text;
    if (r.has) {
      EXPECT_DOUBLE_EQ(*v, r.value) << r.text;
    }
  }
  // Many digits saturate instead of overflowing; tiny values read as 0.
  EXPECT_EQ(*entry::LeadingNumber(std::string(400, '9')), 1e300);
  EXPECT_EQ(*entry::LeadingNumber("-" + std::string(400, '9')), -1e300);
  EXPECT_EQ(*entry::LeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(TypedEntry, GainPositionSnapsBelowMinus20) {
  struct Row {
    double db;
    int position;
  } rows[] = {{12, 120}, {0, 0}, {-5.3, -53}, {-20, -200}, {-20.5, -201}, {-25, -210},
              {-25.5, -211}, {-60, -280}};
  for (const Row& r : rows) EXPECT_EQ(entry::GainPosition(r.db), r.position) << r.db;
}

// The channel gain rule (upper limit 12 dB) against a slider at 0.
TEST(TypedEntry, ChannelGainTable) {
  struct Row {
    const char* text;
    Outcome outcome;
    int position;  // the new position, or the current one (0)
  } rows[] = {
      {"6", Outcome::Changed, 60},
      {"-5.37dB", Outcome::Changed, -53},
      {"-20.3", Outcome::Changed, -200},
      {"-20.5", Outcome::Changed, -201},
      {"-20.7", Outcome::Changed, -201},
      {"-25.3", Outcome::Changed, -210},
      {"-25.7", Outcome::Changed, -211},
      {"-75", Outcome::Changed, -280},
      {"15", Outcome::Changed, 120},
      {"3 dB", Outcome::Changed, 30},
      {"3DB", Outcome::Changed, 30},
      {"-12,5", Outcome::Changed, -120},
      {"-25 .7", Outcome::Changed, -210},
      {"0", Outcome::Unchanged, 0},
      {"+0.0dB", Outcome::Unchanged, 0},
      {"0.04", Outcome::Unchanged, 0},
      {"1.2.3", Outcome::Invalid, 0},
      {"--5", Outcome::Invalid, 0},
      {"5.", Outcome::Invalid, 0},
      {"abc", Outcome::Invalid, 0},
      {"", Outcome::Invalid, 0},
      {"-", Outcome::Invalid, 0},
      {".", Outcome::Invalid, 0},
      {"dB", Outcome::Invalid, 0},
      {"-25.,", Outcome::Invalid, 0},
      {"-25 .3", Outcome::Invalid, 0},
      {"-25.x", Outcome::Invalid, 0},
      // A number without a digit is no number: these read as 0 by the plain
      // rule and would jump the gain to 0 dB.
      {"+", Outcome::Invalid, 0},
      {",", Outcome::Invalid, 0},
      {" ", Outcome::Invalid, 0},
      {"++5", Outcome::Invalid, 0},
      {"+-5", Outcome::Invalid, 0},
      {"+.,", Outcome::Invalid, 0},
      // Many digits saturate, then clamp.
      {"99999999999999999999999999", Outcome::Changed, 120},
      {"-99999999999999999999999999", Outcome::Changed, -280},
  };
  for (const Row& r : rows) {
    const entry::Result res = entry::TypedGain(r.text, 12, 0);
    EXPECT_EQ(res.outcome, r.outcome) << '"' << r.text << '"';
    EXPECT_EQ(res.position, r.position) << '"' << r.text << '"';
  }
  // Not a drop of 60 dB: a lone "+" on a slider at -280 stays there.
  EXPECT_EQ(entry::TypedGain("+", 12, -280).outcome, Outcome::Invalid);
  EXPECT_EQ(entry::TypedGain(std::string(400, '9'), 12, 0).position, 120);
}

// The mix gain rule: the same with the upper limit 0 dB.
TEST(TypedEntry, MixGainTable) {
  struct Row {
    const char* text;
    int current;
    Outcome outcome;
    int position;
  } rows[] = {
      {"3", -10, Outcome::Changed, 0},     {"3", 0, Outcome::Unchanged, 0},
      {"-20.7", 0, Outcome::Changed, -201}, {"-25.3", 0, Outcome::Changed, -210},
      {"-75", 0, Outcome::Changed, -280},   {"-20.5", -201, Outcome::Unchanged, -201},
      {"-3.", 0, Outcome::Invalid, 0},      {"+", -100, Outcome::Invalid, -100},
  };
  for (const Row& r : rows) {
    const entry::Result res = entry::TypedGain(r.text, 0, r.current);
    EXPECT_EQ(res.outcome, r.outcome) << r.text;
    EXPECT_EQ(res.position, r.position) << r.text;
  }
}

}  // namespace
