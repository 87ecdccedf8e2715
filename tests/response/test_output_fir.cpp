#include <gtest/gtest.h>

#include "response/FirTaps.h"
#include "response/OutputFir.h"

namespace {

OutputFilterSettings Out(int mode, int type, int taps) {
  OutputFilterSettings s;
  s.mode = static_cast<std::uint16_t>(mode);
  s.fir.type = static_cast<std::uint8_t>(type);
  s.fir.window = 3;
  s.fir.lowCut = 100;
  s.fir.highCut = 200;
  s.fir.taps = static_cast<std::uint16_t>(taps);
  return s;
}

TEST(OutputFir, CutSlopeFromControls) {
  EXPECT_EQ(outfir::CutSlopeOf(true, 19), 0);
  EXPECT_EQ(outfir::CutSlopeOf(false, 19), 20);
  EXPECT_EQ(outfir::CutSlopeOf(false, 0), 1);
  EXPECT_EQ(outfir::CutSlopeOf(false, -1), 0);
  EXPECT_EQ(outfir::CutSlopeOf(false, 255), 0);  // truncated to a byte
}

TEST(OutputFir, DesignerInterlock) {
  struct Row {
    int type;
    bool lowMoved;
    outfir::CutOffs in, out;
  } rows[] = {
      {2, true, {200, 180}, {200, 201}},  // HIGH PASS pushes the high cut-off
      {3, true, {200, 180}, {179, 180}},  // BAND PASS holds the moved one back
      {1, true, {200, 180}, {200, 180}},  // LOW PASS does not use the low one
      {0, true, {200, 180}, {200, 180}},
      {1, false, {200, 150}, {149, 150}},
      {3, false, {200, 150}, {200, 201}},
      {2, false, {200, 150}, {200, 150}},
      {3, true, {150, 200}, {150, 200}},  // apart already
      {2, true, {200, 200}, {200, 201}},  // equal counts as crossed
  };
  for (const Row& r : rows) EXPECT_EQ(outfir::Interlock(r.type, r.lowMoved, r.in), r.out) << r.type << r.lowMoved;
}

TEST(OutputFir, ModeChanges) {
  struct Row {
    OutputFilterSettings stored;
    int mode;
    int demand;
    int type, taps;
    bool impulse;
  } rows[] = {
      // FIR -> IIR + FIR with a design: reset to bypass/512, the design's taps come back.
      {Out(1, 1, 8), 2, -512, 0, 512, true},
      {Out(1, 3, 24), 2, -1024, 0, 512, true},
      // IIR -> FIR with a file FIR: its count is asked for.
      {Out(0, 4, 2048), 1, 2048, 4, 2048, false},
      {Out(0, 2, 8), 1, 512, 2, 8, false},
      {Out(2, 4, 700), 0, -700, 4, 700, false},
      {Out(2, 0, 512), 1, 0, 0, 512, false},
      // IIR -> IIR + FIR with a design: reset, and the design never counted.
      {Out(0, 2, 8), 2, 0, 0, 512, true},
      {Out(1, 4, 300), 2, 0, 4, 300, false},
  };
  for (const Row& r : rows) {
    const outfir::Change c = outfir::ModeChange(r.stored, r.mode);
    EXPECT_EQ(c.next.mode, r.mode);
    EXPECT_EQ(c.demand, r.demand);
    EXPECT_EQ(c.next.fir.type, r.type);
    EXPECT_EQ(c.next.fir.taps, r.taps);
    EXPECT_EQ(c.unitImpulse, r.impulse);
    EXPECT_EQ(c.next.fir.window, 3);  // window and cut-offs stay
    EXPECT_EQ(c.next.fir.lowCut, 100);
  }
}

TEST(OutputFir, FirBypassUsesTheTapsInUse) {
  struct Row {
    OutputFilterSettings stored;
    bool down;
    int count;
    int demand, type, taps;
  } rows[] = {
      {Out(2, 4, 700), true, 700, -700, 0, 700},
      {Out(2, 0, 700), false, 700, 700, 4, 700},
      {Out(1, 0, 2048), false, 2048, 2048, 4, 2048},
      {Out(0, 0, 700), false, 700, 0, 4, 700},  // IIR: nothing counted
      // A designed FIR (index 8): its 512 taps, not 8, and the coefficients' count stored.
      {Out(2, 2, 8), false, 300, 300 - 512, 4, 300},
      {Out(2, 2, 8), true, 300, -512, 0, 300},
  };
  for (const Row& r : rows) {
    const outfir::Change c = outfir::FirBypassChange(r.stored, r.down, r.count);
    EXPECT_EQ(c.demand, r.demand);
    EXPECT_EQ(c.next.fir.type, r.type);
    EXPECT_EQ(c.next.fir.taps, r.taps);
  }
}

TEST(OutputFir, DesignCommitAndFileLoad) {
  FirSettings d;
  d.type = 1;
  d.window = 8;
  d.taps = 24;
  outfir::Change c = outfir::DesignCommit(Out(1, 2, 8), d);
  EXPECT_EQ(c.demand, 512);  // 1024 after, 512 before
  EXPECT_FALSE(c.unitImpulse);
  EXPECT_EQ(c.next.fir, d);
  c = outfir::DesignCommit(Out(1, 4, 2000), d);
  EXPECT_EQ(c.demand, 1024 - 2000);
  EXPECT_TRUE(c.unitImpulse);
  d.type = 0;
  c = outfir::DesignCommit(Out(1, 3, 0), d);
  EXPECT_EQ(c.demand, -256);
  EXPECT_EQ(c.next.fir.taps, 0);
  EXPECT_TRUE(c.unitImpulse);

  c = outfir::FileLoad(Out(1, 4, 512), 1024);
  EXPECT_EQ(c.demand, 512);
  EXPECT_EQ(c.next.fir.type, 4);
  EXPECT_EQ(c.next.fir.taps, 1024);
  EXPECT_EQ(outfir::FileLoad(Out(1, 2, 8), 100).demand, 100 - 512);
  EXPECT_EQ(outfir::FileLoad(Out(0, 2, 8), 100).demand, 0);  // IIR: nothing asked

  EXPECT_EQ(outfir::InputBypassDemand(true, false, 2048), 2048);
  EXPECT_EQ(outfir::InputBypassDemand(false, true, 2048), -2048);
  EXPECT_EQ(outfir::InputBypassDemand(false, false, 2048), 0);
}

}  // namespace
