// The dynamics pages' rules that need no window: the typed threshold, knee,
// attack, time and ratio rules, the texts of a position and the
// transfer-curve points.
#include <gtest/gtest.h>

#include <string>

#include "channels/DynamicsRules.h"
#include "channels/TransferCurve.h"

namespace {

using dynamics::Entry;

constexpr Entry kInvalid{};
Entry pos(int p) { return {true, p}; }

TEST(DynamicsRules, TextsOfAPosition) {
  EXPECT_EQ(dynamics::ThresholdText(40), "+20.0dB");
  EXPECT_EQ(dynamics::ThresholdText(0), "+0.0dB");
  EXPECT_EQ(dynamics::ThresholdText(-1), "-0.5dB");
  EXPECT_EQ(dynamics::ThresholdText(-21), "-10.5dB");
  EXPECT_EQ(dynamics::ThresholdText(-180), "-90.0dB");
  EXPECT_EQ(dynamics::KneeText(6), "6dB");
  EXPECT_EQ(dynamics::AttackText(0), "0.1ms");
  EXPECT_EQ(dynamics::AttackText(50), "5.1ms");
  EXPECT_EQ(dynamics::AttackText(99), "10.0ms");
  EXPECT_EQ(dynamics::AttackText(9998), "999.9ms");
  EXPECT_EQ(dynamics::ReleaseText(0), "  1ms");
  EXPECT_EQ(dynamics::ReleaseText(4), "  5ms");
  EXPECT_EQ(dynamics::ReleaseText(99), "100ms");
  EXPECT_EQ(dynamics::ReleaseText(2999), "3000ms");
  EXPECT_EQ(dynamics::MsText(4), "5ms");
  EXPECT_EQ(dynamics::MsText(49), "50ms");
  EXPECT_EQ(dynamics::RatioText(15, 15), "Limit");
  EXPECT_EQ(dynamics::RatioText(0, 15), "1:1.0");
  EXPECT_EQ(dynamics::RatioText(9, 15), "1:4.0");
  EXPECT_EQ(dynamics::RatioText(13, 15), "1:10");
  EXPECT_EQ(dynamics::RatioText(14, 15), "1:20");
}

TEST(DynamicsRules, ThresholdAndKneeEntry) {
  const std::string many(30, '9');
  struct Row {
    std::string text;
    int position;  // the slider's or up-down's before
    Entry entry;
  } threshold[] = {
      {"-10.7dB", 0, pos(-21)},  // first decimal above 5: one decimal kept
      {"-10.3", 0, pos(-20)},    // below 5: the integer part
      {"-10.55", 0, pos(-21)},   // 5: as typed
      {"3", 0, pos(6)},
      {"-95", 0, pos(-180)},
      {"25", 0, pos(40)},
      {"1,5", 0, pos(2)},
      {"-0.4", 10, pos(0)},
      {"+20.0dB", 40, kInvalid},  // the value already held
      {"-10.0", -20, kInvalid},
      {"-", 0, kInvalid}, {".", 0, kInvalid}, {"3.", 0, kInvalid}, {"1.2.3", 0, kInvalid},
      {"--3", 0, kInvalid}, {"3.,5", 0, kInvalid}, {".4", 0, kInvalid}, {"1.5e", 0, kInvalid},
      {"3dBm", 0, kInvalid}, {" .3", 10, kInvalid},
      // A leading number without a digit is no number (was: 0 dB).
      {"", 10, kInvalid}, {" ", 10, kInvalid}, {"+", 10, kInvalid}, {"+-", 10, kInvalid},
      {"- 5", 10, kInvalid}, {",5", 10, kInvalid}, {"dB", 10, kInvalid},
      // Many digits saturate, then clamp.
      {many, 0, pos(40)},
      {"-" + many + ".7", 0, pos(-180)},
      {"-" + many + ".3", 0, pos(-180)},
  };
  for (const Row& r : threshold)
    EXPECT_EQ(dynamics::ThresholdEntry(r.text, r.position), r.entry) << '"' << r.text << '"';

  Row knee[] = {
      {"3dB", 6, pos(3)}, {"6", 6, kInvalid}, {"7.9", 6, pos(7)}, {"15", 6, pos(12)},
      {"-2", 6, pos(0)},  {"6.3", 3, pos(6)}, {"12.5", 0, pos(12)},
      {"", 6, kInvalid},  {" ", 6, kInvalid}, {"+", 6, kInvalid}, {"x", 6, kInvalid},
      {many, 0, pos(12)},
  };
  for (const Row& r : knee)
    EXPECT_EQ(dynamics::KneeEntry(r.text, r.position), r.entry) << '"' << r.text << '"';
}

TEST(DynamicsRules, AttackAndMsEntry) {
  const std::string many(30, '9');
  struct Row {
    std::string text;
    int position;
    Entry entry;
  } attack[] = {
      {"0", 99, pos(0)},        {"1000", 99, pos(9998)}, {"5.15", 99, pos(50)},
      {"10ms", 0, pos(99)},     {"1,5", 0, pos(9)},      {"0.1MS", 99, pos(0)},
      {"10ms", 99, kInvalid},   {"10.0ms", 99, kInvalid},
      {"-5", 99, kInvalid},     {".", 99, kInvalid},     {"5.", 99, kInvalid},
      {"1.2.3", 99, kInvalid},  {"abc", 99, kInvalid},
      {"", 99, kInvalid},       {" ", 99, kInvalid},     {",", 99, kInvalid},
      {many, 0, pos(9998)},
  };
  for (const Row& r : attack)
    EXPECT_EQ(dynamics::AttackEntry(r.text, r.position), r.entry) << '"' << r.text << '"';

  struct MsRow {
    std::string text;
    int position, min, max;
    Entry entry;
  } ms[] = {
      {"0", 99, 0, 2999, pos(0)},       {"3500", 99, 0, 2999, pos(2999)},
      {"250ms", 99, 0, 2999, pos(249)}, {"1,000", 99, 0, 2999, pos(0)},
      {"12.7", 0, 0, 2999, pos(11)},    {"5", 99, 9, 2999, pos(9)},  // a gate release
      {"1000", 99, 9, 998, pos(998)},                                  // a gate hold
      {"100", 99, 0, 2999, kInvalid},   {"100ms", 99, 0, 2999, kInvalid},
      {"-5", 99, 0, 2999, kInvalid},    {"abc", 99, 0, 2999, kInvalid},
      // A leading number without a digit is no number (was: the minimum).
      {"", 99, 0, 2999, kInvalid},      {" ", 99, 0, 2999, kInvalid},
      {".", 99, 0, 2999, kInvalid},     {",5", 99, 0, 2999, kInvalid},
      {many, 0, 0, 2999, pos(2999)},
  };
  for (const MsRow& r : ms)
    EXPECT_EQ(dynamics::MsEntry(r.text, r.position, r.min, r.max), r.entry) << '"' << r.text << '"';
}

TEST(DynamicsRules, RatioEntry) {
  struct Row {
    std::string text;
    Entry compressor, limiter;
  } rows[] = {
      {"4", pos(9), pos(9)},         {"1:4", pos(9), pos(9)},      {"2.2", pos(6), pos(6)},
      {"20", pos(14), pos(14)},      {"1:20", pos(14), pos(14)},   {"20.05", pos(15), pos(15)},
      {"25", pos(15), pos(15)},      {"1.25", pos(2), pos(2)},     {"1:1.0", pos(0), pos(0)},
      {".5", pos(0), pos(0)},        {"1:4dB", pos(9), pos(9)},    {std::string(40, '9'), pos(15), pos(15)},
      {"1:4,5", kInvalid, pos(9)},   {"1: 4", kInvalid, pos(9)},
      {"2:4", kInvalid, kInvalid},   {"1:", kInvalid, kInvalid},   {"Limit", kInvalid, kInvalid},
      {":", kInvalid, kInvalid},     {".", kInvalid, kInvalid},    {"4.", kInvalid, kInvalid},
      {"1:4.", kInvalid, kInvalid},  {"1::4", kInvalid, kInvalid}, {"1.2.3", kInvalid, kInvalid},
      {"", kInvalid, kInvalid},      {"-4", kInvalid, kInvalid},
      // Only "1:" may stand before the ratio (was: "12:3" gave code 0).
      {"12:3", kInvalid, kInvalid},  {"1.5:3", kInvalid, kInvalid},
      // A leading number without a digit is no number (was: code 0).
      {"1:,5", kInvalid, kInvalid},  {"1: ", kInvalid, kInvalid},  {" ", kInvalid, kInvalid},
      {",", kInvalid, kInvalid},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(dynamics::RatioEntry(r.text, false), r.compressor) << "compressor \"" << r.text << '"';
    EXPECT_EQ(dynamics::RatioEntry(r.text, true), r.limiter) << "limiter \"" << r.text << '"';
  }
}

TEST(TransferCurve, CompressorAndLimiterPoints) {
  using dynamics::CurvePoint;
  struct Row {
    int threshold, knee, ratio;
    std::array<CurvePoint, 4> curve;
  } rows[] = {
      // -10 dB, no knee, 1:4: slope 1/4 above the threshold.
      {-20, 0, 9, {{{20, -2.5}, {-10, -10}, {-10, -10}, {-100, -100}}}},
      // "Limit": flat from the knee on.
      {-20, 6, 15, {{{20, -10}, {-4, -10}, {-16, -16}, {-100, -100}}}},
      // 1:1 without a knee: all on the identity line, (T, T) twice.
      {-40, 0, 0, {{{20, 20}, {-20, -20}, {-20, -20}, {-100, -100}}}},
      // +20 dB with knee 12 at 1:2: the knee's end lies beyond the axis.
      {40, 12, 5, {{{20, 20}, {32, 26}, {8, 8}, {-100, -100}}}},
      // -90 dB with knee 12: the knee's start lies below the axis.
      {-180, 12, 15, {{{20, -90}, {-78, -90}, {-102, -102}, {-100, -100}}}},
  };
  for (const Row& r : rows) {
    const auto c = dynamics::CompressorCurve(r.threshold, r.knee, r.ratio, 15);
    EXPECT_EQ(c.curve, r.curve) << r.threshold << " " << r.knee << " " << r.ratio;
    EXPECT_EQ(c.mark, (CurvePoint{r.threshold * 0.5 + 0.2, r.threshold * 0.5 - 0.4}));
  }
  // Single precision: 1:1.3 at -10 dB.
  const auto c = dynamics::CompressorCurve(-20, 3, 2, 15);
  EXPECT_EQ(c.curve[0].y, static_cast<double>(-10.0f + 30.0f / 1.3f));
  EXPECT_NE(c.curve[0].y, -10.0 + 30.0 / 1.3);
  EXPECT_EQ(c.curve[1].y, static_cast<double>(-10.0f + 3.0f / 1.3f));
}

TEST(TransferCurve, GatePoints) {
  const auto g = dynamics::GateCurve(-60);
  using P = dynamics::CurvePoint;
  EXPECT_EQ(g.curve, (std::array<P, 3>{P{20, 20}, P{-30, -30}, P{-30, -100}}));
  EXPECT_EQ(g.mark, (P{-29.8, -30.4}));
  EXPECT_EQ(dynamics::GateCurve(0).curve[1], (P{0, 0}));
}

}  // namespace
