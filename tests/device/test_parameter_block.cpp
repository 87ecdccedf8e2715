/*
 * Pins the byte image of ParameterBlock as block::bytes presents it: the default block against a
 * hex fixture, the offset of each field measured from the start of that byte view, and
 * low-byte-first storage of a 16-bit field. The last test drives block::clampDecoded. It bounds
 * out-of-range decoded values and returns whether it changed anything, so it returns false on the
 * defaults and on a block it has already clamped.
 */
#include "device/ParameterBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/device/hex_fixture.h"

namespace {

using filetest::readHexFixture;

TEST(ParameterBlock, DefaultImageMatchesFixture) {
  const std::vector<std::uint8_t> want = readHexFixture("default_block.hex");
  // The size is asserted first, so the byte loop cannot read past a short or missing fixture; the
  // ASSERT in the loop stops at the first differing byte.
  ASSERT_EQ(want.size(), block::kSize) << "fixture missing or short";
  const auto got = block::bytes(block::defaults());
  for (std::size_t i = 0; i < block::kSize; ++i)
    ASSERT_EQ(got[i], want[i]) << "first difference at byte " << i;
}

// One row of the layout table: the field's name for the failure message, its measured offset and
// the offset expected.
struct Offset {
  const char* field;
  std::size_t actual;
  std::size_t expected;
};

TEST(ParameterBlock, FieldOffsets) {
  ParameterBlock b{};
  const auto* base = block::bytes(b).data();
  // Turns a field's address into its distance in bytes from the start of the block's byte view.
  auto at = [base](const void* p) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - base);
  };
  const InputChannelRecord& inB = b.inputs[1];
  const OutputChannelRecord& out4 = b.outputs[3];  // channel 5
  // Inputs have 104-byte records at 16 and 120. outputs[k] is channel k + 2 at 36 + 94 * channel,
  // so outputs[0] is at 224 and outputs[3] at 36 + 470 = 506. For outputs[5], channel 7 at 694,
  // the link field ends at 694 + 92 + 2 = 788, where input mute starts. InB's 6-byte bands start
  // at +8: band 13 is at 120 + 8 + 78 = 206 and ends at +92, where FIR taps begin.
  const Offset table[] = {
      {"preset name", at(&b.presetName), 2},
      {"InA record", at(&b.inputs[0]), 16},
      {"InB record", at(&inB), 120},
      {"InB band 13", at(&inB.peq[13]), 120 + 8 + 6 * 13},
      {"InB FIR taps", at(&inB.firTaps), 120 + 92},
      {"InB FIR bypass", at(&inB.firBypass), 120 + 94},
      {"InB gain", at(&inB.gain), 120 + 96},
      {"InB polarity", at(&inB.polarity), 120 + 98},
      {"InB delay", at(&inB.delay), 120 + 100},
      {"InB link", at(&inB.linkMask), 120 + 102},
      {"Out1 record", at(&b.outputs[0]), 224},
      {"Out4 record", at(&out4), 36 + 94 * 5},
      {"Out4 route", at(&out4.routeMask), 506 + 8},
      {"Out4 mix InB", at(&out4.mixGain[1]), 506 + 12},
      {"Out4 output mode", at(&out4.filter.mode), 506 + 14},
      {"Out4 low-pass slope", at(&out4.filter.lpSlope), 506 + 21},
      {"Out4 FIR taps", at(&out4.filter.fir.taps), 506 + 28},
      {"Out4 band 5 type", at(&out4.peq[5].type), 506 + 30 + 30 + 5},
      {"Out4 compressor threshold", at(&out4.compressor.threshold), 506 + 74},
      {"Out4 limiter", at(&out4.limiter), 506 + 76},
      {"Out4 gain", at(&out4.gain), 506 + 86},
      {"Out4 delay", at(&out4.delay), 506 + 90},
      {"Out4 link", at(&out4.linkMask), 506 + 92},
      {"Out6 link", at(&b.outputs[5].linkMask), 36 + 94 * 7 + 92},
      {"input mute", at(&b.inputMute), 788},
      {"output mute", at(&b.outputMute), 790},
      {"source mask", at(&b.sourceMask), 792},
      {"band bypass InA", at(&b.bandBypass[0]), 794},
      {"band bypass Out6", at(&b.bandBypass[7]), 808},
      {"test source", at(&b.testSource), 810},
      {"test sine", at(&b.testSineFreq), 812},
      {"test level", at(&b.testLevel), 813},
      {"delay unit", at(&b.delayUnit), 814},
      {"input mode", at(&b.inputMode), 816},
      {"output mode", at(&b.outputMode), 818},
      {"input EQ bypass", at(&b.inputEqBypass), 820},
      {"output EQ bypass", at(&b.outputEqBypass), 822},
  };
  for (const Offset& o : table) EXPECT_EQ(o.actual, o.expected) << o.field;
}

TEST(ParameterBlock, FieldsAreLittleEndianInTheBytes) {
  ParameterBlock b{};
  b.outputs[0].filter.fir.taps = 0x1234;
  auto bytes = block::bytes(b);
  // 0x1234 in Out1's FIR taps at 224 + 28 is stored low byte first: 0x34, then 0x12.
  EXPECT_EQ(bytes[224 + 28], 0x34);
  EXPECT_EQ(bytes[224 + 29], 0x12);
}

TEST(ParameterBlock, ClampDecodedBoundsTableIndices) {
  ParameterBlock b = block::defaults();
  EXPECT_FALSE(block::clampDecoded(b)) << "the defaults are in range";

  b.inputs[0].peq[3] = PeqBand{240, 300, 101, 9};
  b.inputs[1].firTaps = 4096;
  b.inputs[1].linkMask = 0xFFFE;
  OutputChannelRecord& o = b.outputs[2];
  o.filter = OutputFilterSettings{7, 0, 300, 21, 255, FirSettings{9, 11, 110, 300, 3000}};
  o.peq[5] = PeqBand{0, 0, 255, 255};
  o.compressor.ratio = 16;
  o.limiter.ratio = 0xFFFF;
  o.linkMask = 0xFFC4;
  // outputs[4] uses FIR mode 2 with 25 taps; outputs[2] uses mode 9 with 3000 taps. They check two
  // different tap limits.
  b.outputs[4].filter.fir = FirSettings{2, 6, 110, 300, 25};  // designed: index above 24
  b.testSource = 9;
  b.testSineFreq = 31;
  b.delayUnit = 3;

  EXPECT_TRUE(block::clampDecoded(b));
  // Band fields 101 and 9 become 100 and 8; the first two band fields are kept as they are.
  EXPECT_EQ(b.inputs[0].peq[3], (PeqBand{240, 300, 100, 8}));
  EXPECT_EQ(b.inputs[1].firTaps, 2048);
  // Both link masks shrink to a single bit here: 0xFFFE on InB becomes 0x0002, and 0xFFC4 on
  // outputs[2] becomes 0x0004.
  EXPECT_EQ(b.inputs[1].linkMask, 0x0002);
  // Filter mode 7 becomes 2, slope values 21 and 255 become 20, FIR mode 9 becomes 4 and its
  // second field 11 becomes 10. Its 3000 taps stop at 2048, while outputs[4]'s mode-2 FIR stops at
  // 24.
  EXPECT_EQ(o.filter, (OutputFilterSettings{2, 0, 300, 20, 20, FirSettings{4, 10, 110, 300, 2048}}));
  EXPECT_EQ(o.peq[5], (PeqBand{0, 0, 100, 8}));
  // Ratios of 16 and 0xFFFF both end at 15. The test fields 9, 31 and 3 become 3, 30 and 2.
  EXPECT_EQ(o.compressor.ratio, 15);
  EXPECT_EQ(o.limiter.ratio, 15);
  EXPECT_EQ(o.linkMask, 0x0004);
  EXPECT_EQ(b.outputs[4].filter.fir.taps, 24);
  EXPECT_EQ(b.testSource, 3);
  EXPECT_EQ(b.testSineFreq, 30);
  EXPECT_EQ(b.delayUnit, 2);
  EXPECT_FALSE(block::clampDecoded(b));
}

}  // namespace
