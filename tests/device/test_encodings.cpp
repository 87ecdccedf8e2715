#include "device/Encodings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Encodings, FreqIndexBothWays) {
  EXPECT_DOUBLE_EQ(IndexToFreq(170), 1000.0);
  EXPECT_NEAR(IndexToFreq(0), 19.69, 0.005);
  EXPECT_NEAR(IndexToFreq(300), 20158.7, 0.05);
  EXPECT_NEAR(IndexToFreq(200), 2000.0, 1e-9);

  struct Case {
    double hz;
    int index;
  };
  const Case cases[] = {
      {1000.0, 170},
      {0.0, 0},
      {-5.0, 0},
      {kNaN, 0},
      {IndexToFreq(300), 300},
      {IndexToFreq(0), 0},
      {20158.7, 300},
      // Exactly half-way between two grid points stays down...
      {988.5140203528962, 169},
      {1011.6194403019225, 170},
      {19.915009801863253, 0},
      // ...just past half-way goes up, just below stays.
      {1011.6194403019225 * 1.000001, 171},
      {1011.6194403019225 * 0.999999, 170},
      // Not clamped: below the grid the index is negative, above it past 300.
      {19.0, -1},
      {18.5, -2},
      {19.6, 0},  // a between -1 and 0
      {24000.0, 308},
  };
  for (const auto& c : cases) EXPECT_EQ(FreqToIndex(c.hz), c.index) << c.hz;
  // Every grid point maps back to itself.
  for (int i = 0; i <= kFreqIndexMax; ++i) ASSERT_EQ(FreqToIndex(IndexToFreq(i)), i) << i;
  // Non-finite input saturates instead of overflowing.
  EXPECT_GT(FreqToIndex(kInf), kFreqIndexMax);
}

TEST(Encodings, PeqGainTruncatesTowardZero) {
  struct Case {
    double db;
    int index;
  };
  const Case cases[] = {
      {-12.0, 0}, {12.0, 240}, {0.0, 120}, {1.25, 132}, {-0.05, 120}, {-1.25, 108},
      {0.09, 120}, {-0.19, 119}, {2.3, 143}, {-13.0, -10}, {kNaN, 120},
  };
  for (const auto& c : cases) EXPECT_EQ(GainToIndex(c.db), c.index) << c.db;
  EXPECT_DOUBLE_EQ(IndexToGain(0), -12.0);
  EXPECT_DOUBLE_EQ(IndexToGain(240), 12.0);
  // Every 0.1 dB step typed as text comes back as its own index.
  for (int i = 0; i <= kGainIndexMax; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", (i - 120) / 10.0);
    ASSERT_EQ(GainToIndex(std::strtod(buf, nullptr)), i) << buf;
  }
  EXPECT_GT(GainToIndex(1e300), 0);  // saturates, no overflow
}

TEST(Encodings, QToIndexNearestStep) {
  struct Case {
    double q;
    int index;
  };
  const Case cases[] = {
      {128.0, 100}, {3.0, 35}, {1.0, 16}, {0.4, 0}, {0.7, 10}, {2.0, 28},
      {500.0, 123},  // not clamped
      {0.1, -24},    // not clamped
      {0.0, 0},      {-1.0, 0}, {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(QToIndex(c.q), c.index) << c.q;
  // Every table value maps back to its own index.
  for (int i = 0; i <= kQIndexMax; ++i) ASSERT_EQ(QToIndex(PeqQTable[static_cast<std::size_t>(i)]), i) << i;
  // Rounding at the first decimal: a = ln(128/q)/ln(1.0596); a = 64.5 rounds
  // up (index 35), 64.49 down (36).
  const double l = std::log(1.0596);
  EXPECT_EQ(QToIndex(128.0 / std::exp(64.5 * l)), 35);
  EXPECT_EQ(QToIndex(128.0 / std::exp(64.49 * l)), 36);
  EXPECT_DOUBLE_EQ(IndexToQ(35), 3.0);
  EXPECT_DOUBLE_EQ(IndexToQ(250), 128.0);  // clamped before the table
  EXPECT_DOUBLE_EQ(IndexToQ(-3), 0.4);
}

TEST(Encodings, TwoSlopeGainScale) {
  struct Case {
    int position;
    const char* text;
    double db;
  };
  const Case cases[] = {
      {0, "+0.0dB", 0.0},       {120, "+12.0dB", 12.0},   {1, "+0.1dB", 0.1},
      {-1, "-0.1dB", -0.1},     {-199, "-19.9dB", -19.9}, {-200, "-20.0dB", -20.0},
      {-201, "-20.5dB", -20.5}, {-202, "-21.0dB", -21.0}, {-280, "-60.0dB", -60.0},
      {-15, "-1.5dB", -1.5},    {-25, "-2.5dB", -2.5},
  };
  // A user locale with a decimal comma must not leak into the texts.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  for (const auto& c : cases) {
    EXPECT_EQ(MixGainText(c.position), c.text) << c.position;
    EXPECT_NEAR(GainPositionToDb(c.position), c.db, 1e-6) << c.position;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Every position reads as the printf form of its dB value would.
  for (int p = -280; p <= 120; ++p) {
    char buf[32];
    if (p >= 0)
      std::snprintf(buf, sizeof buf, "+%3.1fdB", p * 0.1);
    else
      std::snprintf(buf, sizeof buf, "-%3.1fdB", -GainPositionToDb(p));
    ASSERT_EQ(MixGainText(p), buf) << p;
  }
  if (!haveComma) GTEST_LOG_(INFO) << "no comma locale installed; texts checked in the C locale";
}

// The channel gain's stored codes and the positions of its sliders.
TEST(Encodings, ChannelGainPositions) {
  struct Case {
    int code;
    int position;
    double db;
  };
  const Case cases[] = {
      {0, -280, -60.0}, {1, -279, -59.5}, {80, -200, -20.0}, {279, -1, -0.1},
      {280, 0, 0.0},    {281, 1, 0.1},    {400, 120, 12.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GainCodeToPosition(c.code), c.position) << c.code;
    EXPECT_EQ(GainPositionToCode(c.position), c.code) << c.code;
    EXPECT_NEAR(GainPositionToDb(c.position), c.db, 1e-6) << c.code;
  }
  // The slider's ends are those of the stored codes.
  EXPECT_EQ(kGainPositionMin, -280);
  EXPECT_EQ(kGainPositionMax, 120);
  EXPECT_EQ(GainPositionToCode(kGainPositionMin), 0);
  EXPECT_EQ(GainPositionToCode(kGainPositionMax), ClampGainScale(100000));
}

TEST(Encodings, DelayConversions) {
  struct Case {
    double value;
    int unit;
    int samples;
  };
  const Case cases[] = {
      {1.0, 0, 48},   {680.0, 0, 32640}, {0.0, 0, 0},      {0.02, 0, 0},  // 0.96 truncated
      {1.0, 1, 139},  // 139.7 truncated; 343.5 m/s, not 344
      {1.0, 2, 42},   // 1 ft = 0.3048 m: 42.59
      {10.0, 2, 425}, {233.57, 1, 32638}, {5.0, 3, 0}, {5.0, -1, 0}, {kNaN, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DelayToSamples(c.value, c.unit), c.samples) << c.value << "/" << c.unit;

  EXPECT_EQ(DelayText(48, 0), "1.000ms");
  EXPECT_EQ(DelayText(32640, 0), "680.000ms");
  EXPECT_EQ(DelayText(480, 1), "3.435m");
  EXPECT_EQ(DelayText(480, 2), "11.270ft");
  EXPECT_EQ(DelayText(0, 2), "0.000ft");
  const char* suffix[] = {"ms", "m", "ft"};
  for (int unit = 0; unit < 3; ++unit)
    for (int s = 0; s <= 32640; s += 17) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%4.3f%s", SamplesToDelay(s, unit), suffix[unit]);
      ASSERT_EQ(DelayText(s, unit), buf) << s << "/" << unit;
    }
}

TEST(Encodings, DynamicsAndText) {
  EXPECT_DOUBLE_EQ(ThresholdToDb(0), -90.0);
  EXPECT_DOUBLE_EQ(ThresholdToDb(180), 0.0);
  EXPECT_DOUBLE_EQ(ThresholdToDb(220), 20.0);
  EXPECT_DOUBLE_EQ(AttackToMs(499), 50.0);
  EXPECT_DOUBLE_EQ(ReleaseToMs(499), 500.0);

  EXPECT_TRUE(IsNumericText("12,5 "));
  EXPECT_TRUE(IsNumericText(""));
  EXPECT_TRUE(IsNumericText("0.71"));
  EXPECT_FALSE(IsNumericText("-3"));
  EXPECT_FALSE(IsNumericText("+3"));
  EXPECT_FALSE(IsNumericText("3dB"));
  EXPECT_FALSE(IsNumericText(std::string_view("1\0" "2", 3)));
}

// Codes read from a device or a file may hold anything; the clamp helpers
// bring those that later index tables back into range.
TEST(Encodings, ClampOnDecode) {
  EXPECT_EQ(ClampQIndex(101), 100);
  EXPECT_EQ(ClampQIndex(255), 100);
  EXPECT_EQ(ClampQIndex(-1), 0);
  EXPECT_EQ(ClampPeqType(9), 8);
  EXPECT_EQ(ClampCutSlope(21), 20);
  EXPECT_EQ(ClampFirTaps(2049), 2048);
  EXPECT_EQ(ClampFirTaps(65535), 2048);
  EXPECT_EQ(ClampFreqIndex(301), 300);
  EXPECT_EQ(ClampFreqIndex(-4), 0);
  EXPECT_EQ(ClampRatioIndex(16), 15);
  EXPECT_EQ(ClampDelayUnit(3), 2);
  EXPECT_EQ(ClampFirTapIndex(25), 24);
}

}  // namespace
