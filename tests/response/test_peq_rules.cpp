// The PEQ editing rules that need no window: typed numbers, typed Q and gain,
// the Q rules of the band types, the read-out texts, the stepping keys, and
// the drag's pointer mapping and hit test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "device/Constants.h"
#include "device/Encodings.h"
#include "response/PeqRules.h"
#include "response/ResponseMath.h"
#include "response/TypedNumber.h"

namespace {

TEST(TypedNumber, LeadingDecimalNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2,5", 2.0},      {"  2.5", 2.5},   {"+5", 5.0},       {"-3.45", -3.45}, {".5", 0.5},
      {"5.", 5.0},       {"1.2.3", 1.2},   {"abc", 0.0},      {"", 0.0},        {"--3", 0.0},
      {"- 3", 0.0},      {"1e5", 1.0},     {"12 dB", 12.0},   {"007", 7.0},     {"-.25x", -0.25},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(LeadingNumber(std::string(400, '9')), std::numeric_limits<double>::max());
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(TypedQ, ClampsSnapsAndRefuses) {
  const struct {
    const char* text;
    bool valid;
    int position;
  } cases[] = {
      {"200", true, 100}, {"128", true, 100}, {"0", true, 0},     {"0.3", true, 0},  {"0.4", true, 0},
      {"1.0", true, 16},  {"1", true, 16},    {"3", true, 35},    {"2,5", true, 28}, {" 0.71", true, 10},
      {"1.2.3", false, 0}, {"abc", false, 0}, {".", false, 0},    {"", false, 0},    {"-1", false, 0},
      {"+2", false, 0},   {"5dB", false, 0},
  };
  for (const auto& c : cases) {
    const peq::Typed t = peq::TypedQ(c.text);
    EXPECT_EQ(t.valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(t.position, c.position) << c.text;
    }
  }
}

TEST(TypedGain, SuffixesOneDecimalClampsAndRefuses) {
  const struct {
    const char* text;
    bool valid;
    int position;
  } cases[] = {
      {"3.45dB", true, 154}, {"-3.45", true, 86},  {"20", true, 240},   {"-20", true, 0},
      {"+5", true, 170},     {"1,5", true, 130},   {"0", true, 120},    {"-0.05", true, 120},
      {"3DB", true, 150},    {"-2db", true, 100},  {"4Db", true, 160},  {"12.9", true, 240},
      {"0.3", true, 123},    {"-11.99", true, 1},  {"5.", false, 0},    {"--3", false, 0},
      {"-", false, 0},       {".", false, 0},      {"", false, 0},      {"abc", false, 0},
      {"1.2.3", false, 0},   {"dB", false, 0},     {"3 x", false, 0},
  };
  for (const auto& c : cases) {
    const peq::Typed t = peq::TypedGain(c.text);
    EXPECT_EQ(t.valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(t.position, c.position) << c.text;
    }
  }
}

TEST(QRules, TypeChangesAndLimits) {
  const struct {
    int newType, modelType;
    double q;
    int defaultQIndex;
    bool setRow;
    int qIndex;
  } cases[] = {
      {1, 0, 5.0, 25, true, 10},     // Peak at Q 5 changed to Low Shelf: 0.71
      {6, 2, 2.0, 25, true, 10},     // between two limited types: 0.71 as well
      {2, 0, 0.71, 25, false, 0},    // already 0.71
      {1, 1, 5.0, 25, true, 35},     // Q 5 typed on a Low Shelf: 3.0
      {1, 1, 3.0, 25, false, 0},     // at the limit
      {1, 1, 0.4, 25, false, 0},
      {0, 1, 0.71, 25, true, 25},    // Low Shelf changed to Peak: the band's factory Q
      {7, 1, 0.71, 25, true, 25},    // ... or to an all-pass
      {8, 0, 0.71, 35, true, 35},
      {0, 1, PeqQTable[25], 25, false, 0},
      {0, 0, 128.0, 25, false, 0},   // Peak stays free
      {8, 8, 50.0, 25, false, 0},
  };
  for (const auto& c : cases) {
    const peq::QRule r = peq::ApplyQRule(c.newType, c.modelType, c.q, c.defaultQIndex);
    EXPECT_EQ(r.setRow, c.setRow) << c.newType << " from " << c.modelType << " at " << c.q;
    if (c.setRow) {
      EXPECT_EQ(r.qIndex, c.qIndex);
      EXPECT_EQ(r.q, PeqQTable[static_cast<std::size_t>(c.qIndex)]);
    } else {
      EXPECT_EQ(r.q, c.q);
    }
  }
  for (int t = 0; t <= 8; ++t) {
    const bool limited = t >= 1 && t <= 6;
    EXPECT_EQ(peq::LimitQPosition(t, 100), limited ? 35 : 100) << t;
    EXPECT_EQ(peq::LimitQPosition(t, 35), 35);
    EXPECT_EQ(peq::LimitQPosition(t, 0), 0);
  }
}

TEST(PeqTexts, QGainAndFrequency) {
  EXPECT_EQ(peq::QText(0), "0.40");
  EXPECT_EQ(peq::QText(10), "0.71");
  EXPECT_EQ(peq::QText(35), "3.00");
  EXPECT_EQ(peq::QText(100), "128.00");
  EXPECT_EQ(peq::GainText(120), "+0.0dB");
  EXPECT_EQ(peq::GainText(0), "-12.0dB");
  EXPECT_EQ(peq::GainText(85), "-3.5dB");
  EXPECT_EQ(peq::GainText(119), "-0.1dB");
  EXPECT_EQ(peq::GainText(154), "+3.4dB");
  EXPECT_EQ(peq::GainText(240), "+12.0dB");
  EXPECT_EQ(peq::FreqText(IndexToFreq(0)), "19.7Hz");
  EXPECT_EQ(peq::FreqText(IndexToFreq(169)), "977.2Hz");
  EXPECT_EQ(peq::FreqText(IndexToFreq(170)), "1.00KHz");
  EXPECT_EQ(peq::FreqText(IndexToFreq(300)), "20.16KHz");
}

TEST(StepKeys, EachKeyMovesItsSlider) {
  using peq::Slider;
  const struct {
    int vk;
    Slider slider;
    int delta;
  } cases[] = {
      {37, Slider::Freq, -1}, {39, Slider::Freq, 1}, {107, Slider::Q, 1},   {187, Slider::Q, 1},
      {109, Slider::Q, -1},   {189, Slider::Q, -1},  {38, Slider::Gain, 1}, {40, Slider::Gain, -1},
      {16, Slider::None, 0},  {13, Slider::None, 0}, {65, Slider::None, 0}, {35, Slider::None, 0},
  };
  for (const auto& c : cases) {
    const peq::KeyStep s = peq::StepForKey(c.vk);
    EXPECT_EQ(s.slider, c.slider) << c.vk;
    EXPECT_EQ(s.delta, c.delta) << c.vk;
  }
}

// A plot area 600 x 300 pixels whose origin is at (42, 7) in its control.
peq::PlotArea Area() {
  peq::PlotArea a;
  a.left = 42;
  a.top = 7;
  a.width = 600;
  a.height = 300;
  return a;
}

// The pixel column of a frequency in the area.
int ColumnOf(const peq::PlotArea& a, double hz) {
  return static_cast<int>(a.width * (LogFreqGrid::XOf(hz) - a.xMin) / (a.xMax - a.xMin));
}

TEST(DragMapping, GainStepsTowardZeroAndOneDbLowerBelowZero) {
  const peq::PlotArea a = Area();
  const struct {
    int below;
    double band;
    double gain;
  } cases[] = {
      {201, 0.0, -6.1}, {201, -1.0, -7.1}, {101, 3.0, 5.8}, {101, -0.1, 4.8},
      {-50, 0.0, 12.0}, {400, 0.0, -12.0}, {150, 0.0, 0.0}, {150, -2.0, -1.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(peq::DragGainDb(a, a.top + c.below, c.band), c.gain, 1e-9) << c.below << " " << c.band;
  // Every gain a drag gives is a whole step that the encoding keeps.
  for (int y = a.top - 20; y < a.top + a.height + 20; ++y)
    for (double band : {0.0, -1.0}) {
      const double g = peq::DragGainDb(a, y, band);
      const int index = GainToIndex(g);
      ASSERT_GE(index, 0);
      ASSERT_LE(index, 240);
      ASSERT_NEAR(IndexToGain(index), g, 1e-9) << y;
    }
}

TEST(DragMapping, FrequencyOnTheGridWithinItsEnds) {
  const peq::PlotArea a = Area();
  EXPECT_EQ(peq::DragFreqIndex(a, a.left - 100), 0);
  EXPECT_EQ(peq::DragFreqIndex(a, a.left), 0);  // about 10.8 Hz
  EXPECT_EQ(peq::DragFreqIndex(a, a.left + a.width + 50), 300);
  EXPECT_NEAR(IndexToFreq(peq::DragFreqIndex(a, a.left + ColumnOf(a, 1000.0))), 1000.0, 30.0);
  // The origin of the area is the control's plot page, not a fixed offset.
  peq::PlotArea b = a;
  b.left = 60;
  EXPECT_EQ(peq::DragFreqIndex(b, b.left + ColumnOf(b, 1000.0)), peq::DragFreqIndex(a, a.left + ColumnOf(a, 1000.0)));
  EXPECT_EQ(peq::PixelColumn(b, 60 + 123), 123);
  EXPECT_FALSE(peq::Usable(peq::PlotArea{0, 0, 0, 300}));
  EXPECT_FALSE(peq::Usable(peq::PlotArea{0, 0, 600, 0}));
}

TEST(HitTest, OnlyPlacedShownPointsOfTheChannelCanBeGrabbed) {
  const struct {
    int plot, index;
    bool placed, hidden;
    double hz;
    bool grab;
  } cases[] = {
      {0, 0, true, false, 1000.0, true},      {0, 13, true, false, 1000.0, true},   // input bands
      {0, 14, true, false, 1000.0, false},    {2, 5, true, false, 1000.0, true},   // beyond an input's rows
      {2, 6, true, false, 1000.0, false},                                            // beyond an output's
      {2, 31, true, false, 20.0, true},       {7, 32, true, false, 20000.0, true},  // an output's cuts
      {0, 31, true, false, 1000.0, false},    {1, 32, true, false, 1000.0, false},  // an input has none
      {2, 33, true, false, 1000.0, false},    {2, 35, true, false, 1000.0, false},
      {2, 31, true, false, 32000.0, false},   {2, 0, true, false, 32000.0, false},  // parked
      {2, 0, false, false, 1000.0, false},    {2, 0, true, true, 1000.0, false},    // never placed, hidden
      {8, 0, true, false, 1000.0, false},     {9, 2, true, false, 1000.0, false},   // the Gain plots
      {9, 31, true, false, 1000.0, false},    {-1, 0, true, false, 1000.0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(peq::Grabbable(c.plot, c.index, c.placed, c.hidden, c.hz), c.grab) << c.plot << " " << c.index;
}

TEST(HitTest, PressAndHover) {
  const peq::PlotArea a = Area();
  // A band at +6 dB at column 300 (level +6 is 108 pixels below the top).
  const peq::Point band{2, 300, 6.0};
  const int y6 = a.top + 108;
  const int x = a.left + 300;
  using V = std::vector<int>;
  const peq::Point one[] = {band};
  EXPECT_EQ(peq::PressHits(a, one, x, y6), V{2});
  EXPECT_EQ(peq::PressHits(a, one, x + 4, y6), V{2});
  EXPECT_EQ(peq::PressHits(a, one, x - 5, y6), V{});
  EXPECT_EQ(peq::PressHits(a, one, x, y6 + 8), V{2});    // 0.96 dB lower: within a whole dB
  EXPECT_EQ(peq::PressHits(a, one, x, y6 + 17), V{});    // 2 dB lower
  // Two bands on one place: both are hit, highest first, so the lowest
  // numbered is the one dragged.
  const peq::Point two[] = {{1, 300, 6.0}, {4, 301, 6.0}};
  EXPECT_EQ(peq::PressHits(a, two, x, y6), (V{4, 1}));
  // A cut point ends the scan: no band under it counts.
  const peq::Point cut[] = {{1, 300, 0.0}, {peq::kLowCutPoint, 300, 0.0}, {peq::kHighCutPoint, 600, 0.0}};
  EXPECT_EQ(peq::PressHits(a, cut, x, a.top + 150), V{peq::kLowCutPoint});
  // A band below 0 dB is tested 1 dB lower: at -6 dB (200 pixels down) it is
  // hit from 184 pixels down, not from 176.
  const peq::Point low[] = {{0, 300, -6.0}};
  EXPECT_EQ(peq::PressHits(a, low, x, a.top + 200), V{0});
  EXPECT_EQ(peq::PressHits(a, low, x, a.top + 184), V{0});
  EXPECT_EQ(peq::PressHits(a, low, x, a.top + 176), V{});
  // A plot with no pixels takes nothing.
  peq::PlotArea none = a;
  none.height = 0;
  EXPECT_EQ(peq::PressHits(none, one, x, y6), V{});
  EXPECT_EQ(peq::PressHits(none, one, x, a.top), V{});
  EXPECT_FALSE(peq::HoverHit(none, one, x, a.top, 1.0));
  none = a;
  none.width = 0;
  EXPECT_EQ(peq::PressHits(none, one, x, y6), V{});
  // Hover: 1.5 scales both columns, so 3 pixels count and 4 do not; unscaled
  // 4 do and 5 do not.
  EXPECT_TRUE(peq::HoverHit(a, one, x + 3, y6, 1.5));
  EXPECT_FALSE(peq::HoverHit(a, one, x + 4, y6, 1.5));
  EXPECT_TRUE(peq::HoverHit(a, one, x + 4, y6, 1.0));
  EXPECT_FALSE(peq::HoverHit(a, one, x + 5, y6, 1.0));
  EXPECT_FALSE(peq::HoverHit(a, one, x, y6 + 17, 1.0));
}

}  // namespace
