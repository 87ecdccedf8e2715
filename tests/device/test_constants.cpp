#include "device/Constants.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, RatioReadOuts) {
  EXPECT_EQ(RatioText(15), "Limit");
  EXPECT_EQ(RatioText(13), "1:10");
  EXPECT_EQ(RatioText(0), "1:1.0");
  EXPECT_EQ(RatioText(99), "Limit");  // out of range reads as the nearest end
  EXPECT_EQ(RatioText(-1), "1:1.0");
  EXPECT_DOUBLE_EQ(RatioValues[15], 20.1);
}

TEST(Constants, TablesThatAreEasyToGetWrong) {
  static_assert(PeqQTable.size() == 101);
  EXPECT_DOUBLE_EQ(PeqQTable[10], 0.71);
  EXPECT_DOUBLE_EQ(PeqQTable[21], 1.3);  // 1.26, 1.3, 1.4: the step changes here
  EXPECT_DOUBLE_EQ(PeqQTable[62], 14.0);

  // Output meters differ from input meters in one step only.
  EXPECT_EQ(InputLevelSteps[6], 10.0f);
  EXPECT_EQ(OutputLevelSteps[6], 12.0f);
  EXPECT_EQ(GainReductionSteps.back(), -50.0f);

  EXPECT_EQ(SlopeCaptions[0], "  BYPASS   ");
  EXPECT_EQ(SlopeCaptions[5], "LINK/R-12dB");
  EXPECT_EQ(SlopeCaptions[20], "LINK/R-48dB");
  EXPECT_EQ(CutSlopeRows[5], 17);
  EXPECT_EQ(PeqKindTable[8], 17);
  EXPECT_EQ(DelayUnitCaptions[1], "  m");
  EXPECT_EQ(TimeSuffixes[4], "ms");
}

TEST(Constants, Colours) {
  // The marker colours repeat every 14 entries.
  for (std::size_t i = 14; i < BlockColors.size(); ++i) ASSERT_EQ(BlockColors[i], BlockColors[i - 14]) << i;
  // Laid out 0x00BBGGRR as the plot and the controls draw them.
  EXPECT_EQ(colors::Rgb(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(colors::Yellow, 65535u);
  EXPECT_EQ(BlockColors[0], 0x0000FFu);     // red
  EXPECT_EQ(BlockColors[6], 0xF0CAA6u);     // sky blue
  EXPECT_EQ(BlockColors[10], 0xF0FBFFu);    // cream
  EXPECT_EQ(BlockColors[13], 0x800000u);    // navy
  // InA purple, InB olive, Out1 red ... Out6 aqua.
  EXPECT_EQ(ChannelColors[0], 0x800080u);
  EXPECT_EQ(ChannelColors[1], 0x008080u);
  EXPECT_EQ(ChannelColors[2], 0x0000FFu);
  EXPECT_EQ(ChannelColors[7], 0xFFFF00u);
}

}  // namespace
