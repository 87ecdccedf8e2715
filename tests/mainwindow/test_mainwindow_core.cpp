// The main window's rules that need no window, as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/core/LimitCalc.h"
#include "mainwindow/core/MatrixLines.h"
#include "mainwindow/core/Meters.h"
#include "mainwindow/core/Names.h"
#include "mainwindow/core/Shell.h"

namespace {

// Views the string's bytes in place, so the span is valid only while that string lives; for the
// temporaries made from literals below, that is until the end of the full expression.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Neighbouring levels bracket each segment step: -3 lights 8 input segments but -4 lights 7, -26
// lights 4 but -27 lights 3, and -71 lights 1 but -72 none. 127 saturates at 8. Only -10 and -11
// show one output segment fewer than input segments.
TEST(Meters, LevelAndGainReductionSegments) {
  struct Case {
    int level;
    int input, output;
  } cases[] = {{-3, 8, 8},   {-4, 7, 7},    {127, 8, 8}, {-10, 7, 6}, {-11, 7, 6},
               {-71, 1, 1}, {-72, 0, 0}, {-128, 0, 0}, {-27, 3, 3}, {-26, 4, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(meters::LevelSegments(static_cast<std::int8_t>(c.level), false), c.input) << c.level;
    EXPECT_EQ(meters::LevelSegments(static_cast<std::int8_t>(c.level), true), c.output) << c.level;
  }
  // Zero and positive bytes light no gain reduction segment; -49 gives 8, and -50 already gives
  // the full 9.
  struct Gr {
    int byte, segments;
  } gr[] = {{0, 0}, {5, 0}, {-1, 1}, {-2, 2}, {-4, 3}, {-5, 4}, {-49, 8}, {-50, 9}, {-128, 9}};
  for (const auto& c : gr)
    EXPECT_EQ(meters::GainReductionSegments(static_cast<std::int8_t>(c.byte)), c.segments) << c.byte;
}

// Bytes 0 to 19 hold 0xF0 plus their index modulo 16, so each decoded value shows where it was
// read; 0xF8, for one, can only come from byte 8.
TEST(Meters, DecodesTheReportAndRefusesAShortOne) {
  std::vector<std::uint8_t> p(26);
  for (int i = 0; i < 20; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xF0 + i % 16);
  // Bits 0 and 2 of 0x05 match the compressors found active, and bit 1 of 0x82 matches the one
  // limiter found active.
  p[20] = 0x05;
  p[21] = 0x82;
  // Read least significant byte first, bytes 22 to 25 give 0x80000051, which is negative as an
  // int32.
  p[22] = 0x51;
  p[23] = 0;
  p[24] = 0;
  p[25] = 0x80;
  const auto r = meters::Decode(p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->level[1], static_cast<std::int8_t>(0xF1));
  EXPECT_EQ(r->comp[0], static_cast<std::int8_t>(0xF8));
  EXPECT_EQ(r->limit[5], static_cast<std::int8_t>(0xF3));
  EXPECT_TRUE(r->CompressorActive(0));
  EXPECT_FALSE(r->CompressorActive(1));
  EXPECT_TRUE(r->CompressorActive(2));
  EXPECT_TRUE(r->LimiterActive(1));
  EXPECT_FALSE(r->LimiterActive(0));
  EXPECT_EQ(r->freeResource, static_cast<std::int32_t>(0x80000051u));
  p.pop_back();
  EXPECT_FALSE(meters::Decode(p));
}

// The texts fit load = 100 × (8181 − free) / 8181 shown with one decimal: 4090 gives 50.006 and 81
// gives 99.0099.
TEST(Meters, DspLoadTextAndWarningHold) {
  struct Text {
    int free;
    const char* text;
  } texts[] = {{8181, "DSP:0.0%"}, {0, "DSP:100.0%"}, {4090, "DSP:50.0%"}, {81, "DSP:99.0%"}};
  for (const auto& t : texts) EXPECT_EQ(meters::DspLoadText(meters::DspLoad(t.free)), t.text) << t.free;
  EXPECT_GE(meters::DspLoad(81), 99.0f);
  // 82 free gives 98.998, just under the warning level that 81 reaches, and 9000 free gives a
  // negative load.
  EXPECT_LT(meters::DspLoad(82), 99.0f);
  EXPECT_LT(meters::DspLoad(9000), 0.0f);

  using W = meters::Warning;
  // load sequence -> change and hold after each reply
  struct Step {
    float load;
    W::Change change;
    int hold;
  } steps[] = {{10, W::None, 0},  {99.0f, W::Start, 3}, {50, W::None, 2}, {50, W::None, 1},
               {100, W::None, 3}, {50, W::None, 2},    {-5, W::None, 1}, {50, W::End, 0},
               {50, W::None, 0}};
  // hold is all the state Step keeps between replies, and it must start at 0.
  std::int32_t hold = 0;
  // 99 starts the warning with hold 3, and each lower reply counts it down. 100 refills it to 3
  // without a new Start, and -5 counts as low. The reply that takes hold from 1 to 0 reports End.
  for (const auto& s : steps) {
    EXPECT_EQ(W::Step(s.load, hold), s.change) << s.load;
    EXPECT_EQ(hold, s.hold) << s.load;
  }
}

// The AES attack runs from 1000/f to 4000/f for the typed crossover f, giving 10 to 40 at 100.0,
// and the release is 16 times the attack. Both are right aligned in fixed widths.
TEST(LimitCalc, WorkedExampleAndTheCrossoverFactors) {
  limitcalc::Values v;
  auto r = limitcalc::Calculate(v, "100.0");
  EXPECT_EQ(r.thresholdAesText, " 4.8");
  EXPECT_EQ(r.thresholdPeakText, "10.8");
  EXPECT_EQ(r.attackAes, "10.0 - 40.0");
  EXPECT_EQ(r.releaseAes, " 160 -  640");
  EXPECT_EQ(r.attackPeak, " 5.0 - 10.0");
  EXPECT_EQ(r.releasePeak, "  80 -  160");
  // 20·log10(√(200·4)/0.775) is 31.2449, which the expected 31.24 matches to two decimals.
  EXPECT_DOUBLE_EQ(limitcalc::SensitivityFrom(0.775, 200, 4), 31.24);
  // The computed sensitivity equals the typed start value: the same results.
  v.computedSensitivity = true;
  const auto r2 = limitcalc::Calculate(v, "100.0");
  EXPECT_EQ(r2.ampSensitivityText, "31.2");
  EXPECT_EQ(r2.thresholdAesText, r.thresholdAesText);
  EXPECT_EQ(r2.thresholdPeakText, r.thresholdPeakText);

  // The release factor drops as the crossover rises: 16 up to 125, 8 at 126 and 500, 4 at 1000 and
  // 2 at 1000.1. "100,5" reads as 100 and matches that row.
  struct X {
    const char* text;
    const char* attack;
    const char* release;
  } xs[] = {{"125.0", " 8.0 - 32.0", " 128 -  512"}, {"126.0", " 7.9 - 31.7", "  63 -  254"},
            {"500.0", " 2.0 -  8.0", "  16 -   64"}, {"1000.0", " 1.0 -  4.0", "   4 -   16"},
            {"1000.1", " 1.0 -  4.0", "   2 -    8"}, {"100,5", "10.0 - 40.0", " 160 -  640"}};
  for (const auto& x : xs) {
    r = limitcalc::Calculate(v, x.text);
    EXPECT_EQ(r.attackAes, x.attack) << x.text;
    EXPECT_EQ(r.releaseAes, x.release) << x.text;
  }
}

// Volts shows three decimals, as 0.775 does below, so 0.0004 shows as 0.000 and is refused while
// 0.001 is taken.
TEST(LimitCalc, TypedValues) {
  using F = limitcalc::Field;
  struct Case {
    F field;
    const char* text;
    bool valid;
    double value;
  } cases[] = {
      {F::Sensitivity, "31.24", true, 31.24},
      {F::Sensitivity, " 8.0", true, 8.0},
      {F::Sensitivity, "12,5", true, 12.0},   // a comma ends the number
      {F::Sensitivity, "1.2.3", true, 1.2},   // so does a second point
      {F::Sensitivity, "0", true, 0.0},       // 0 dBu divides by nothing
      {F::Sensitivity, "", false, 0},
      {F::Sensitivity, "abc", false, 0},
      {F::Sensitivity, "-3", false, 0},
      // Texts without a digit read no number.
      {F::Sensitivity, " ", false, 0},
      {F::Sensitivity, ".", false, 0},
      {F::Sensitivity, ",5", false, 0},
      // 0, or a value that shows as 0, would divide by 0 or take log(0).
      {F::PowerAes, "0", false, 0},
      {F::Impedance, "0.0", false, 0},
      {F::XoverFreq, "0.01", false, 0},
      {F::Volts, "0.0004", false, 0},
      {F::Volts, "0.001", true, 0.001},
      {F::Watts, "0", false, 0},
      {F::Ohms, " ,", false, 0},
      {F::XoverFreq, "125", true, 125.0},
      {F::PowerPeak, "9999999", true, 9999999.0},
  };
  for (const auto& c : cases) {
    const auto v = limitcalc::TypedValue(c.field, c.text);
    EXPECT_EQ(v.has_value(), c.valid) << '"' << c.text << '"';
    // Dereferences only when a value was both read and expected; a wrong has_value has already
    // failed the check above.
    if (v && c.valid) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
  // A number too small to hold is 0, not the largest value: it shows as 0
  // and is refused where 0 is; a number too large saturates.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  // 400 zeros after the point underflow to 0, which Volts refuses and Sensitivity takes.
  EXPECT_EQ(limitcalc::TypedValue(F::Volts, tiny), std::nullopt);
  EXPECT_EQ(limitcalc::TypedValue(F::Sensitivity, tiny), 0.0);
  EXPECT_EQ(limitcalc::LeadingNumber(std::string(400, '9')), std::numeric_limits<double>::max());
  // A sign is no digit.
  EXPECT_EQ(limitcalc::LeadingNumber("+5"), std::nullopt);
  EXPECT_EQ(limitcalc::LeadingNumber(" -5"), std::nullopt);
  EXPECT_EQ(limitcalc::LeadingNumber(" 5.25x"), 5.25);
  // Sensitivity and power show one decimal and volts three; impedance is right aligned in five
  // places.
  EXPECT_EQ(limitcalc::FieldText(F::Sensitivity, 31.24), "31.2");
  EXPECT_EQ(limitcalc::FieldText(F::Volts, 0.775), "0.775");
  EXPECT_EQ(limitcalc::FieldText(F::Impedance, 8), "  8.0");
  EXPECT_EQ(limitcalc::FieldText(F::PowerPeak, 1200), "1200.0");
}

TEST(Names, FieldsPaddingAndComparison) {
  const names::ChannelName kick{'K', 'i', 'c', 'k', 0, 0, 0, 0};
  // Padded copies at most 8 bytes and fills the rest with 0, so Subwoofer1 loses its last two
  // letters.
  EXPECT_EQ(names::Padded(bytes("Kick")), kick);
  EXPECT_EQ(names::Padded(bytes("")), names::ChannelName{});
  EXPECT_EQ(names::Padded(bytes("Subwoofer1")), (names::ChannelName{'S', 'u', 'b', 'w', 'o', 'o', 'f', 'e'}));
  const names::ChannelName full{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(names::FieldText(full).size(), 8u);
  EXPECT_EQ(names::FieldText(kick).size(), 4u);
  const names::ChannelName hidden{'A', 0, 'x', 0, 0, 0, 0, 0};
  // FieldText stops at the first 0, so the x behind the hole is not shown.
  EXPECT_EQ(names::FieldText(hidden).size(), 1u);
  struct Same {
    names::ChannelName current;
    const char* typed;
    bool same;
  } same[] = {{kick, "Kick", true},      {kick, "Kick ", false}, {kick, "Kic", false},
              {full, "ABCDEFGH", true}, {full, "ABCDEFGHIJ", true}, {hidden, "A", true},
              {names::ChannelName{}, "", true}, {kick, "", false}};
  // Only the first 8 typed bytes count, so ABCDEFGHIJ matches full, while a trailing blank or a
  // missing letter does not match.
  for (const auto& s : same) EXPECT_EQ(names::SameName(s.current, bytes(s.typed)), s.same) << s.typed;
  // 1 to 20 are user presets shown with two digits; 0 and anything outside that range, such as 21
  // or -1, give F00.
  for (auto [p, t] : {std::pair{0, "F00"}, {1, "U01"}, {7, "U07"}, {20, "U20"}, {21, "F00"}, {-1, "F00"}})
    EXPECT_EQ(names::PresetNumberText(p), t) << p;
}

TEST(MatrixLines, DesignSizeAndEnlarged) {
  // Each entry is an output's mask of inputs. Entry 5 is 3, bits 0 and 1, which gives lines from
  // inputs 0 and 1 to output 5. Lines come ordered by input, then by output.
  const std::array<std::uint16_t, 6> routes{1, 0, 2, 0, 0, 3};
  auto l = matrixlines::Lines(routes, 0, 100);
  ASSERT_EQ(l.size(), 4u);
  // At design size, inputs start at y 50 and 170, and outputs 0, 2 and 5 end at y 0, 83 and 206.
  struct E {
    int input, output, y0, y1;
  } design[] = {{0, 0, 50, 0}, {0, 5, 50, 206}, {1, 2, 170, 83}, {1, 5, 170, 206}};
  for (std::size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].input, design[i].input);
    EXPECT_EQ(l[i].output, design[i].output);
    EXPECT_EQ(l[i].x0, 0);
    EXPECT_EQ(l[i].y0, design[i].y0);
    EXPECT_EQ(l[i].x1, 100);
    EXPECT_EQ(l[i].y1, design[i].y1);
  }
  // 90 pixels higher: e / 3 = 30, e / 7 = 12.
  EXPECT_EQ(matrixlines::StartY(0, 90), 62);
  EXPECT_EQ(matrixlines::StartY(1, 90), 212);  // 30 x 1.4 + 170
  EXPECT_EQ(matrixlines::EndY(0, 90), 0);
  EXPECT_EQ(matrixlines::EndY(5, 90), 266);
  EXPECT_EQ(matrixlines::StartY(0, 100), 63);  // 33 x 0.4 = 13.2 -> 63
  EXPECT_TRUE(matrixlines::Lines({}, 0, 100).empty());
}

TEST(Shell, PageMasterAndToneLevel) {
  // masks: InA 0, InB 0; Out1 = Out1+Out2, Out2 0, Out3 0 (no master),
  // Out4 = Out4, Out5 0 named by Out4? no; Out6 named by Out4.
  const std::array<std::uint16_t, 8> masks{0, 0, 0x03, 0, 0, 0x2C, 0, 0};
  // Page 2's mask 0x03 makes it master of page 3. Page 5's 0x2C sets bits 2, 3 and 5, yet only
  // page 7 follows it, and page 4 stays its own master.
  struct Case {
    int p, master;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 5}, {6, 6}, {7, 5}};
  for (const auto& c : cases) EXPECT_EQ(shell::PageMaster(masks, c.p), c.master) << c.p;
  // An input pair linked through InA.
  EXPECT_EQ(shell::PageMaster({3, 0, 0, 0, 0, 0, 0, 0}, 1), 0);
  // Bits of the other kind name nothing.
  EXPECT_EQ(shell::PageMaster({0, 0, 0x100, 0, 0, 0, 0, 0}, 3), 3);

  // The byte is the position negated, and the text is half the position in dB, with a blank in
  // place of the sign at 0.
  struct Tone {
    int pos, byte;
    const char* text;
  } tones[] = {{-80, 80, "-40.0 dB"}, {0, 0, " 0.0 dB"}, {-1, 1, "-0.5 dB"}, {-20, 20, "-10.0 dB"}};
  for (const auto& t : tones) {
    EXPECT_EQ(shell::ToneLevelByte(t.pos), t.byte);
    EXPECT_EQ(shell::ToneLevelText(t.pos), t.text);
  }
}

}  // namespace
