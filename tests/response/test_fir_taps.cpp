/*
 * Tests the firtaps counting rules: how many taps an output's filter settings or an input take up,
 * and whether a change in demand fits the shared tap budget.
 */
#include <gtest/gtest.h>

#include "response/FirTaps.h"

namespace {

// Only mode, FIR type and taps are set; every other field keeps its default.
OutputFilterSettings Out(int mode, int type, int taps) {
  OutputFilterSettings s;
  s.mode = static_cast<std::uint16_t>(mode);
  s.fir.type = static_cast<std::uint8_t>(type);
  s.fir.taps = static_cast<std::uint16_t>(taps);
  return s;
}

TEST(FirTaps, TapsInUsePerChannel) {
  struct Row {
    OutputFilterSettings s;
    int taps;
  } rows[] = {
      {Out(0, 2, 8), 0},      // IIR: a designed FIR counts nothing
      {Out(1, 0, 8), 0},      // FIR type bypass
      {Out(1, 2, 8), 512},    // designed: index 8 -> 512 taps
      {Out(2, 1, 0), 256},    // shortest design
      {Out(2, 3, 24), 1024},  // longest design
      {Out(1, 4, 700), 700},  // loaded from a file: the stored count
      {Out(0, 4, 700), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(firtaps::OutputTapsInUse(r.s), r.taps);
  // A true flag gives 0 taps, and false gives the full count.
  EXPECT_EQ(firtaps::InputTapsInUse(true, 2048), 0);
  EXPECT_EQ(firtaps::InputTapsInUse(false, 2048), 2048);
}

// The rows put the budget at 7168 taps. Usage that is already over it still gets any demand of
// zero or less. A sum beyond the int range is refused.
TEST(FirTaps, BudgetGrants) {
  struct Row {
    int used, demand;
    bool granted;
  } rows[] = {
      {7168, 1, false}, {7168, 0, true},   {4096, 3072, true}, {4096, 3073, false},
      {7200, -16, true}, {7200, -32, true}, {7200, 1, false},  {0, 7168, true},
      {0, 7169, false},  {2147483000, 1000, false},
  };
  for (const Row& r : rows) EXPECT_EQ(firtaps::Grants(r.used, r.demand), r.granted) << r.used << " " << r.demand;
}

}  // namespace
