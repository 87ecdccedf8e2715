/*
 * Tests a channel-control model built on a packed parameter block. The tests cover its defaults,
 * its field getters, how it resolves link groups, its setters, channel copying and the parsing of
 * preset slots. RecorderHost implements ModelHost: it reports device id 7 and an updating flag,
 * and it records each command and curve-change flag the model emits, so each test can check both
 * the stored block and the outgoing traffic. Channels 0 and 1 are the inputs InA and InB, and
 * channels 2 to 7 are the outputs Out1 to Out6. Each kind numbers its mask bits from 0. The setter
 * rows run twice, once with the host idle and once updating, after linkGroups pairs InA with InB
 * and Out1 with Out3.
 */
#include "device/LUnitControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "device/LCmd.h"
#include "device/ModelHost.h"

namespace {

// Records what the model emits: each sent command with its replace flag, and each channel passed
// to flagCurveChanged, in call order. Tests set updating so that isUpdating reports true.
class RecorderHost : public ModelHost {
 public:
  // One captured command, with its payload copied out of the LCmd so it outlives the call.
  struct Sent {
    std::uint8_t address;
    std::uint8_t code;
    ByteSeq payload;
    bool replace;
  };
  bool updating = false;
  std::vector<Sent> sent;
  std::vector<int> flagged;

  bool isUpdating() const override { return updating; }
  void sendCommand(const LCmd& cmd, bool replace) override {
    sent.push_back({cmd.Address(), cmd.Code(), cmd.Payload(), replace});
  }
  void flagCurveChanged(int channel) override { flagged.push_back(channel); }
  // The model uses this id as the command address, and SetterTable expects 7 on every sent
  // command.
  std::uint8_t deviceId() const override { return 7; }
};

// Builds the eight-byte, zero-padded form of a channel name, so s must have at most eight
// characters. For "Bass" the result is B, a, s, s and four zeros.
ByteSeq nameBytes(const char* s) {
  ByteSeq v(8, 0);
  std::memcpy(v.data(), s, std::strlen(s));
  return v;
}

// ---- Fresh model ------------------------------------------------------------

TEST(UnitModel, FreshModelHoldsDefaultsAndZeroedBuffers) {
  auto m = std::make_unique<LUnitControl>();
  // Compares the whole block byte by byte against block::defaults(), padding included.
  EXPECT_EQ(0, std::memcmp(&m->Block(), &block::defaults(), block::kSize));
  const auto name = m->PresetName();
  EXPECT_EQ(std::string(name.begin(), name.end()), "Default Preset");  // 14 bytes, no NUL
  for (int ch = 0; ch < block::kChannelCount; ++ch) {
    // Each channel starts in a group of its own: the mask holds only its own bit and the count is
    // 1.
    EXPECT_EQ(m->LinkMask(ch), 1u << block::ownBit(ch)) << ch;
    EXPECT_EQ(m->LinkedChannelCount(ch), 1) << ch;
  }
  // Buffers the reads fill later start zeroed.
  auto allZero = [](const auto& arr) {
    return std::all_of(arr.begin(), arr.end(), [](auto v) { return v == 0; });
  };
  EXPECT_TRUE(allZero(m->FPresetStored));
  EXPECT_TRUE(allZero(m->FUnitInfo));
  EXPECT_TRUE(allZero(m->FChunkBuffer));
  for (const PresetImage& img : m->FPresetImages) EXPECT_TRUE(allZero(img));

  // A reset restores the block and leaves the slots alone.
  m->FPresetStored[4] = 1;
  m->SetGain(3, 11);
  // ResetToDefaults rewrites the block, so Out2's gain of 11 goes back to the default 280.
  // FPresetStored is not part of the block and keeps its 1.
  m->ResetToDefaults();
  EXPECT_EQ(m->GetGain(3), 280);
  EXPECT_EQ(m->FPresetStored[4], 1);
}

TEST(UnitModel, GettersReadTheirFields) {
  LUnitControl m;
  ParameterBlock& b = m.Block();
  b.outputMute = 0x0001;
  b.inputMute = 0x0002;
  b.inputEqBypass = 0x1234;
  b.outputEqBypass = 0x0020;
  b.sourceMask = 0x0080;
  b.bandBypass[5] = 0x0008;
  b.delayUnit = 1;
  b.testSource = 3;
  b.testSineFreq = 12;
  b.testLevel = 40;
  EXPECT_TRUE(m.IsMuted(2));   // Out1: bit 0 of the output mask
  EXPECT_TRUE(m.IsMuted(1));   // InB: bit 1 of the input mask
  EXPECT_FALSE(m.IsMuted(0));
  EXPECT_FALSE(m.IsMuted(3));
  // EqBypassMask returns a whole 16-bit word, inputEqBypass for 1 and outputEqBypass for 2, not a
  // single bit.
  EXPECT_EQ(m.EqBypassMask(1), 0x1234);
  EXPECT_EQ(m.EqBypassMask(2), 0x0020);
  EXPECT_TRUE(m.SourceBit(7));
  EXPECT_FALSE(m.SourceBit(6));
  // bandBypass holds one word per channel, with one bit per band. The value 0x0008 marks only band
  // 3 of channel 5.
  EXPECT_TRUE(m.IsBandBypassed(5, 3));
  EXPECT_FALSE(m.IsBandBypassed(5, 2));
  EXPECT_EQ(m.DelayUnit(), 1);
  EXPECT_EQ(m.TestSource(), 3);
  EXPECT_EQ(m.TestSineFreq(), 12);
  EXPECT_EQ(m.TestToneGain(), 40);

  // Default PEQ bands differ per band and per kind. Inputs have bands 0 to 13 and outputs bands 0
  // to 5, as the range checks below show.
  EXPECT_EQ(m.GetPeqBand(1, 13), (PeqBand{120, 290, 35, 0}));
  EXPECT_EQ(m.GetPeqBand(7, 5), (PeqBand{120, 260, 25, 0}));
  EXPECT_EQ(m.InputFirTaps(0), 512);
  EXPECT_TRUE(m.InputFirBypassed(1));
  EXPECT_EQ(m.RouteMask(5), 0x0002);  // Out4 from InB
  EXPECT_EQ(m.MixGain(2, 1), 280);
  EXPECT_EQ(m.GetLimiter(6).ratio, 15);
  EXPECT_EQ(m.GetOutputFilterSettings(2).lpFreq, 300);
  EXPECT_EQ(m.GetOutputFilterSettings(1), OutputFilterSettings{});  // inputs: all zero

  m.SetPeqBand(2, 0, PeqBand{200, 10, 1, 2}, false);
  // DefaultPeqBand reads the default table, not the block, so the band just written on Out1 does
  // not show through.
  EXPECT_EQ(m.DefaultPeqBand(2, 0), (PeqBand{120, 41, 25, 0}));

  // ChannelRecord returns a raw pointer into the block. InA's record starts at byte 16, and Out6
  // (channel 7) starts at 36 + 94 * 7 = 694.
  EXPECT_EQ(m.ChannelRecord(0), reinterpret_cast<std::uint8_t*>(&m.Block()) + 16);
  EXPECT_EQ(m.ChannelRecord(7), reinterpret_cast<std::uint8_t*>(&m.Block()) + 36 + 94 * 7);

  // Out of range: nothing read past the block.
  EXPECT_EQ(m.ChannelRecord(8), nullptr);
  EXPECT_EQ(m.ChannelRecord(-1), nullptr);
  // Band 6 lies past the six output bands and band 14 past the fourteen input bands, so both
  // return an all-zero PeqBand.
  EXPECT_EQ(m.GetPeqBand(2, 6), PeqBand{});
  EXPECT_EQ(m.GetPeqBand(0, 14), PeqBand{});
  EXPECT_EQ(m.DefaultPeqBand(9, 0), PeqBand{});
  // Mix input 2 does not exist, since only InA and InB can feed a mix.
  EXPECT_EQ(m.MixGain(2, 2), 0);
  EXPECT_EQ(m.GetGain(8), 0);
  EXPECT_FALSE(m.IsBandBypassed(8, 0));
  // A channel out of range gives an empty group mask.
  EXPECT_EQ(m.LinkedChannels(8), 0);
}

// ---- Link groups -------------------------------------------------------------

struct LinkCase {
  const char* name;
  // These masks are written before the check, as channel and mask pairs. An input writes inputs[c]
  // and an output writes outputs[c - 2].
  std::vector<std::pair<int, std::uint16_t>> masks;  // channel, own mask
  int ch;
  // The expected LinkedChannels result, in the kind's own bit numbering.
  std::uint16_t group;
  // The expected LinkedChannelCount, which equals the number of set bits in group.
  int count;
};

// The cases fix these rules. A channel whose own mask holds its own bit uses that mask. A channel
// with an empty mask takes the mask of the first lower channel of its kind that names it, and
// stands alone if none does. Bits past the kind's width, two for inputs and six for outputs, are
// dropped. In the second "first lower holder" case, Out1's 0x0009 and Out2's 0x000A both name
// Out4's bit 3, and Out1 wins because it comes first.
TEST(UnitModel, LinkGroups) {
  const LinkCase cases[] = {
      {"defaults: InB alone", {}, 1, 0x0002, 1},
      {"defaults: Out6 alone", {}, 7, 0x0020, 1},
      {"Out1+Out3: Out3 joins Out1", {{2, 0x0005}, {4, 0}}, 4, 0x0005, 2},
      {"Out1+Out3: Out1 leads", {{2, 0x0005}, {4, 0}}, 2, 0x0005, 2},
      {"Out1..Out3: Out2", {{2, 0x0007}, {3, 0}, {4, 0}}, 3, 0x0007, 3},
      {"first lower holder wins", {{2, 0x0001}, {3, 0x0006}, {4, 0x0004}, {5, 0}}, 5, 0x0008, 1},
      {"first lower holder wins (2)", {{2, 0x0009}, {3, 0x000A}, {5, 0}}, 5, 0x0009, 2},
      {"InB's own bit wins over InA's mask", {{0, 0x0003}, {1, 0x0002}}, 1, 0x0002, 1},
      {"inputs linked", {{0, 0x0003}, {1, 0}}, 1, 0x0003, 2},
      // No mask names the channel: it stands alone instead of editing another group.
      {"InB named by nobody", {{0, 0x0001}, {1, 0}}, 1, 0x0002, 1},
      {"Out2 named by nobody", {{2, 0x0001}, {3, 0}}, 3, 0x0002, 1},
      {"InA with an empty mask", {{0, 0}}, 0, 0x0001, 1},
      {"Out1 with an empty mask", {{2, 0}}, 2, 0x0001, 1},
      // Bits beyond the kind never widen a group.
      {"input mask with output bits", {{0, 0xFFFF}}, 0, 0x0003, 2},
      {"output mask with high bits", {{2, 0xFFC1}}, 2, 0x0001, 1},
  };
  for (const LinkCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    LUnitControl m;
    for (auto [c, mask] : lc.masks) {
      if (c < 2)
        m.Block().inputs[static_cast<std::size_t>(c)].linkMask = mask;
      else
        m.Block().outputs[static_cast<std::size_t>(c - 2)].linkMask = mask;
    }
    EXPECT_EQ(m.LinkedChannels(lc.ch), lc.group);
    EXPECT_EQ(m.LinkedChannelCount(lc.ch), lc.count);
  }
}

// InA's 0x0001 does not name InB, and InB's mask is empty, so InB stands alone. SetGain changes
// only InB, and InA keeps the default 280.
TEST(UnitModel, UnnamedChannelEditsOnlyItself) {
  LUnitControl m;
  m.Block().inputs[0].linkMask = 0x0001;
  m.Block().inputs[1].linkMask = 0;
  m.SetGain(1, 100);
  EXPECT_EQ(m.GetGain(0), 280);
  EXPECT_EQ(m.GetGain(1), 100);
}

// ---- Setters -------------------------------------------------------------------

constexpr int kUnit = -1;  // "stored in a unit-wide field"

// One row of the setter table: the call to make, a predicate telling whether channel c holds the
// new value, the channels where the value must land, and the single command expected.
struct SetterCase {
  const char* name;
  int ch;                                            // the edited channel
  std::function<void(LUnitControl&)> call;
  // For unit-wide fields the predicate ignores c, and SetterTable calls it once with kUnit.
  std::function<bool(const LUnitControl&, int)> has;  // does channel c hold the new value?
  std::vector<int> storedIn;                          // channels, or {kUnit}
  // A code of -1 expects no command at all, and payload and replace are then unused.
  int code;                                           // -1: sends nothing
  ByteSeq payload;
  bool replace;
  // When set, exactly one flagCurveChanged call is expected, for ch alone.
  bool flagsCurve;
};

// Linked setters store into the whole group, {2, 4} for Out3 and {0, 1} for InB. Mute, matrix,
// mix, name and link mask stay on the edited channel. Payloads start with the edited channel and
// send 16-bit values little-endian: gain 300 = 0x012C goes out as 0x2C, 0x01. Polarity stores 5
// but sends 1, and the FIR bypass word 0x0100 is sent as 0x00.
std::vector<SetterCase> setterCases() {
  // The band's first two fields go out as 16-bit little-endian words and the last two as bytes,
  // followed by the bypass flag: 130, 0, 150, 0, 40, 1, 1.
  const PeqBand band{130, 150, 40, 1};
  // SetHighPass and SetLowPass take only their own frequency and slope from xo. xo's mode of 1 is
  // not taken, and the other filter side and the FIR keep their defaults.
  const OutputFilterSettings xo{1, 50, 200, 3, 7, FirSettings{3, 2, 90, 250, 5}};
  // FIR settings go out with the first two fields as bytes and the last three as 16-bit
  // little-endian words, without replace.
  const FirSettings fir{1, 3, 100, 200, 10};
  // Each of the five fields goes out as a 16-bit little-endian word after the channel byte.
  const DynamicsParams dyn{3, 10, 20, 2, 100};
  return {
      {"gain", 4, [](LUnitControl& m) { m.SetGain(4, 300); },
       [](const LUnitControl& m, int c) { return m.GetGain(c) == 300; }, {2, 4}, 0x34, {4, 0x2C, 0x01}, true, false},
      {"delay", 1, [](LUnitControl& m) { m.SetDelay(1, 480); },
       [](const LUnitControl& m, int c) { return m.GetDelay(c) == 480; }, {0, 1}, 0x38, {1, 0xE0, 0x01}, true, false},
      {"polarity stores the byte, sends 1", 4, [](LUnitControl& m) { m.SetPolarity(4, 5); },
       [](const LUnitControl& m, int c) { return c >= 2 && m.OutputRecord(c)->polarity == 5; }, {2, 4}, 0x36, {4, 1}, true, false},
      {"PEQ band", 4, [band](LUnitControl& m) { m.SetPeqBand(4, 2, band, true); },
       [band](const LUnitControl& m, int c) { return m.GetPeqBand(c, 2) == band && m.IsBandBypassed(c, 2); },
       {2, 4}, 0x33, {4, 2, 130, 0, 150, 0, 40, 1, 1}, true, true},
      {"input PEQ band", 1, [band](LUnitControl& m) { m.SetPeqBand(1, 13, band, false); },
       [band](const LUnitControl& m, int c) { return m.GetPeqBand(c, 13) == band; },
       {0, 1}, 0x33, {1, 13, 130, 0, 150, 0, 40, 1, 0}, true, true},
      {"high pass", 4, [xo](LUnitControl& m) { m.SetHighPass(4, xo); },
       [](const LUnitControl& m, int c) {
         const auto f = m.GetOutputFilterSettings(c);
         // These are Out1's defaults: low pass at 300 with slope 0, mode 2 and FIR type 0.
         return f.hpFreq == 50 && f.hpSlope == 3 && f.lpFreq == 300 && f.lpSlope == 0 && f.mode == 2 && f.fir.type == 0;
       },
       {2, 4}, 0x32, {4, 50, 0, 3}, true, true},
      {"low pass", 4, [xo](LUnitControl& m) { m.SetLowPass(4, xo); },
       [](const LUnitControl& m, int c) {
         const auto f = m.GetOutputFilterSettings(c);
         return f.lpFreq == 200 && f.lpSlope == 7 && f.hpFreq == 0 && f.hpSlope == 0 && f.mode == 2 && f.fir.type == 0;
       },
       {2, 4}, 0x31, {4, 200, 0, 7}, true, true},
      {"FIR settings", 4, [fir](LUnitControl& m) { m.SetFir(4, fir); },
       [fir](const LUnitControl& m, int c) { return m.GetOutputFilterSettings(c).fir == fir; },
       {2, 4}, 0x4B, {4, 1, 3, 100, 0, 200, 0, 10, 0}, false, true},
      {"high pass on an input: refused", 1, [xo](LUnitControl& m) { m.SetHighPass(1, xo); },
       [](const LUnitControl&, int) { return false; }, {}, -1, {}, false, false},
      {"low pass on an input: refused", 0, [xo](LUnitControl& m) { m.SetLowPass(0, xo); },
       [](const LUnitControl&, int) { return false; }, {}, -1, {}, false, false},
      {"FIR settings on an input: refused", 1, [fir](LUnitControl& m) { m.SetFir(1, fir); },
       [](const LUnitControl&, int) { return false; }, {}, -1, {}, false, false},
      {"whole filter record", 4, [xo](LUnitControl& m) { m.SetOutputFilterSettings(4, xo); },
       [xo](const LUnitControl& m, int c) { return m.GetOutputFilterSettings(c) == xo; }, {2, 4}, -1, {}, false, false},
      {"input FIR taps", 1, [](LUnitControl& m) { m.SetInputFirTaps(1, 1024); },
       [](const LUnitControl& m, int c) { return m.InputFirTaps(c) == 1024; }, {0, 1}, -1, {}, false, false},
      {"input FIR bypass", 1, [](LUnitControl& m) { m.SetInputFirBypass(1, 0x0100); },
       [](const LUnitControl& m, int c) { return c < 2 && m.InputRecord(c)->firBypass == 0x0100; },
       {0, 1}, 0x4F, {1, 0x00}, false, false},
      {"compressor", 4, [dyn](LUnitControl& m) { m.SetCompressor(4, dyn); },
       [dyn](const LUnitControl& m, int c) { return m.GetCompressor(c) == dyn; },
       {2, 4}, 0x30, {4, 3, 0, 10, 0, 20, 0, 2, 0, 100, 0}, true, false},
      {"limiter", 4, [dyn](LUnitControl& m) { m.SetLimiter(4, dyn); },
       [dyn](const LUnitControl& m, int c) { return m.GetLimiter(c) == dyn; },
       {2, 4}, 0x3F, {4, 3, 0, 10, 0, 20, 0, 2, 0, 100, 0}, true, false},
      {"mute: channel only", 4, [](LUnitControl& m) { m.SetMute(4, 1); },
       [](const LUnitControl& m, int c) { return m.IsMuted(c); }, {4}, 0x35, {4, 1}, true, false},
      {"input mute: channel only", 1, [](LUnitControl& m) { m.SetMute(1, 1); },
       [](const LUnitControl& m, int c) { return m.IsMuted(c); }, {1}, 0x35, {1, 1}, true, false},
      {"matrix: Out2 adds InA", 3, [](LUnitControl& m) { m.SetMatrix(3, 0, true); },
       [](const LUnitControl& m, int c) { return m.RouteMask(c) == 3; }, {3}, 0x3A, {3, 3}, true, false},
      {"mix", 4, [](LUnitControl& m) { m.SetMix(4, 1, 100); },
       [](const LUnitControl& m, int c) { return m.MixGain(c, 1) == 100; }, {4}, 0x41, {4, 1, 100, 0}, true, false},
      {"channel name", 4, [](LUnitControl& m) { m.SetChannelName(4, std::span<const std::uint8_t>(nameBytes("Bass").data(), 4)); },
       [](const LUnitControl& m, int c) {
         // The name is compared with its zero padding, so the stored eight bytes must be B, a, s,
         // s and four zeros.
         return c >= 2 && ByteSeq(m.OutputRecord(c)->name.begin(), m.OutputRecord(c)->name.end()) == nameBytes("Bass");
       },
       {4}, 0x3D, {4, 'B', 'a', 's', 's', 0, 0, 0, 0}, false, false},
      {"link mask", 5, [](LUnitControl& m) { m.SetLinkMask(5, 0x0018); },
       [](const LUnitControl& m, int c) { return m.LinkMask(c) == 0x0018; }, {5}, 0x3B, {5, 0x18}, false, false},
      {"EQ bypass mask", 4, [](LUnitControl& m) { m.SetEqBypassMask(4, 0x0004); },
       [](const LUnitControl& m, int) { return m.Block().outputEqBypass == 0x0004; }, {kUnit}, -1, {}, false, false},
      {"delay unit", 0, [](LUnitControl& m) { m.SetDelayUnit(2); },
       [](const LUnitControl& m, int) { return m.DelayUnit() == 2; }, {kUnit}, 0x15, {2}, true, false},
      {"input mode", 0, [](LUnitControl& m) { m.SetInputIoMode(1); },
       [](const LUnitControl& m, int) { return m.InputIoMode() == 1; }, {kUnit}, 0x4D, {0, 1}, false, false},
      {"output mode", 0, [](LUnitControl& m) { m.SetOutputIoMode(3); },
       [](const LUnitControl& m, int) { return m.OutputIoMode() == 3; }, {kUnit}, 0x4D, {1, 3}, false, false},
      {"source", 0, [](LUnitControl& m) { m.SetSource(3, true); },
       [](const LUnitControl& m, int) { return m.SourceBit(3); }, {kUnit}, 0x5B, {3, 1}, false, false},
      {"test signal", 0, [](LUnitControl& m) { m.SetTestSignal(3, 17, 20, true); },
       [](const LUnitControl& m, int) { return m.TestSource() == 3 && m.TestSineFreq() == 17 && m.TestToneGain() == 20; },
       {kUnit}, 0x39, {3, 17, 20}, true, false},
      {"test signal appended", 0, [](LUnitControl& m) { m.SetTestSignal(2, 0, 80, false); },
       [](const LUnitControl& m, int) { return m.TestSource() == 2 && m.TestSineFreq() == 0 && m.TestToneGain() == 80; },
       {kUnit}, 0x39, {2, 0, 80}, false, false},
  };
}

// InA leads InB; Out1 leads Out3; every other channel alone.
void linkGroups(LUnitControl& m) {
  // InA's 0x0003 names both inputs, and InB's empty mask makes it follow InA.
  m.Block().inputs[0].linkMask = 0x0003;
  m.Block().inputs[1].linkMask = 0;
  // Out1's 0x0005 names its own bit 0 and Out3's bit 2, and Out3's empty mask makes it follow
  // Out1.
  m.Block().outputs[0].linkMask = 0x0005;
  m.Block().outputs[2].linkMask = 0;
}

TEST(UnitModel, SetterTable) {
  for (const SetterCase& sc : setterCases()) {
    for (bool updating : {false, true}) {
      SCOPED_TRACE(std::string(sc.name) + (updating ? " (updating)" : ""));
      RecorderHost host;
      host.updating = updating;
      LUnitControl m(&host);
      linkGroups(m);
      auto holds = [&](int c) { return sc.has(m, c); };

      // The value must be absent everywhere before the call, or a channel outside storedIn could
      // pass by already holding it from the defaults.
      for (int c = 0; c < 8; ++c) ASSERT_FALSE(holds(c)) << "value already present in " << c;
      sc.call(m);

      // Unit-wide rows check the field once through kUnit instead of once per channel.
      if (sc.storedIn == std::vector<int>{kUnit}) {
        EXPECT_TRUE(holds(kUnit));
      } else {
        for (int c = 0; c < 8; ++c) {
          const bool want = std::find(sc.storedIn.begin(), sc.storedIn.end(), c) != sc.storedIn.end();
          EXPECT_EQ(holds(c), want) << "channel " << c;
        }
      }

      // While the host reports updating, the model still stores the value but sends nothing. Curve
      // flags are expected in both runs.
      if (sc.code < 0 || updating) {
        EXPECT_TRUE(host.sent.empty());
      } else {
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].address, 7);
        EXPECT_EQ(host.sent[0].code, sc.code);
        EXPECT_EQ(host.sent[0].payload, sc.payload);
        EXPECT_EQ(host.sent[0].replace, sc.replace);
      }
      // Only the edited channel is flagged, even when the value also lands in its link partner.
      EXPECT_EQ(host.flagged, sc.flagsCurve ? std::vector<int>{sc.ch} : std::vector<int>{});
    }
  }
}

// Each call here clears a bit that the defaults or an earlier call set, and each still sends its
// command: seven calls give seven commands.
TEST(UnitModel, MatrixAndMuteClearBits) {
  RecorderHost host;
  LUnitControl m(&host);
  m.SetMatrix(3, 1, false);
  // Out2's default route mask holds only InB, so clearing input 1 leaves 0.
  EXPECT_EQ(m.RouteMask(3), 0);
  m.SetMute(6, 1);
  m.SetMute(7, 1);
  m.SetMute(6, 0);
  // Out5 is bit 4 and Out6 is bit 5, so after unmuting Out5 only 0x0020 remains.
  EXPECT_EQ(m.Block().outputMute, 0x0020);
  m.SetPeqBand(0, 4, PeqBand{}, true);
  m.SetPeqBand(0, 4, PeqBand{}, false);
  EXPECT_FALSE(m.IsBandBypassed(0, 4));
  m.SetSource(3, false);
  EXPECT_EQ(m.Block().sourceMask, 0);
  ASSERT_EQ(host.sent.size(), 7u);
  // The matrix payload carries the channel and the whole new route mask, here 0.
  EXPECT_EQ(host.sent[0].payload, (ByteSeq{3, 0}));
}

TEST(UnitModel, SettersClampValuesThatIndexTables) {
  RecorderHost host;
  LUnitControl m(&host);

  m.SetPeqBand(2, 0, PeqBand{120, 100, 150, 12}, false);
  // The third band field is capped at 100 and the fourth at 8, and the payload carries the capped
  // values.
  EXPECT_EQ(m.GetPeqBand(2, 0), (PeqBand{120, 100, 100, 8}));
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{2, 0, 120, 0, 100, 0, 100, 8, 0}));

  m.SetHighPass(2, OutputFilterSettings{0, 10, 0, 40, 0, {}});
  // A slope of 40 is capped to 20, in the block and in the payload.
  EXPECT_EQ(m.GetOutputFilterSettings(2).hpSlope, 20);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{2, 10, 0, 20}));

  m.SetFir(3, FirSettings{2, 6, 100, 200, 100});  // designed: length index at most 24
  EXPECT_EQ(m.GetOutputFilterSettings(3).fir.taps, 24);
  m.SetFir(3, FirSettings{4, 6, 100, 200, 5000});  // from a file: at most 2048 taps
  EXPECT_EQ(m.GetOutputFilterSettings(3).fir.taps, 2048);

  m.SetOutputFilterSettings(4, OutputFilterSettings{9, 0, 300, 21, 22, FirSettings{7, 12, 0, 0, 9999}});
  // Mode is capped to 2, the slopes to 20, the FIR type to 4, the FIR's second field to 10 and the
  // taps to 2048.
  EXPECT_EQ(m.GetOutputFilterSettings(4), (OutputFilterSettings{2, 0, 300, 20, 20, FirSettings{4, 10, 0, 0, 2048}}));

  m.SetCompressor(5, DynamicsParams{40, 1, 1, 1, 1});
  // The compressor ratio is capped at 15.
  EXPECT_EQ(m.GetCompressor(5).ratio, 15);

  m.SetInputFirTaps(0, 5000);
  EXPECT_EQ(m.InputFirTaps(0), 2048);
  m.SetInputFirTaps(0, -3);
  // A negative tap count becomes 0.
  EXPECT_EQ(m.InputFirTaps(0), 0);

  m.SetDelayUnit(7);
  // The delay unit is capped at 2, and the payload sends the capped value.
  EXPECT_EQ(m.DelayUnit(), 2);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{2}));

  m.SetTestSignal(9, 31, 81, true);
  // The source is capped at 3, the sine frequency at 30 and the level at 80. The following call
  // shows that negative values go to 0.
  EXPECT_EQ(m.TestSource(), 3);
  EXPECT_EQ(m.TestSineFreq(), 30);
  EXPECT_EQ(m.TestToneGain(), 80);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{3, 30, 80}));
  m.SetTestSignal(-1, -1, -1, true);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{0, 0, 0}));

  m.SetLinkMask(1, 0xFFFF);
  // The link mask is cut to the kind's width: 0x0003 for an input and 0x003F for an output, in the
  // block and in the payload alike.
  EXPECT_EQ(m.LinkMask(1), 0x0003);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{1, 0x03}));
  m.SetLinkMask(7, 0xFFFF);
  EXPECT_EQ(m.LinkMask(7), 0x003F);
  EXPECT_EQ(host.sent.back().payload, (ByteSeq{7, 0x3F}));
}

// Each call names a channel, band, input or source out of range, or a channel kind that the setter
// does not accept. Afterwards the block must be byte-identical, and nothing may have been sent or
// flagged.
TEST(UnitModel, OutOfRangeArgumentsChangeAndSendNothing) {
  RecorderHost host;
  LUnitControl m(&host);
  const ParameterBlock before = m.Block();
  m.SetGain(8, 1);
  m.SetGain(-1, 1);
  m.SetDelay(8, 1);
  m.SetPolarity(9, 1);
  m.SetPeqBand(2, 6, PeqBand{}, true);
  m.SetPeqBand(0, 14, PeqBand{}, true);
  m.SetPeqBand(0, -1, PeqBand{}, true);
  m.SetMute(8, 1);
  m.SetMix(2, 2, 0);
  m.SetMix(1, 0, 0);  // outputs only
  // Input index 5 lies beyond the two inputs.
  m.SetMatrix(2, 5, true);
  m.SetMatrix(0, 0, true);
  m.SetCompressor(1, DynamicsParams{});
  m.SetLimiter(8, DynamicsParams{});
  m.SetInputFirTaps(2, 100);
  m.SetInputFirBypass(3, 0);
  m.SetOutputFilterSettings(0, OutputFilterSettings{});
  m.SetFir(8, FirSettings{});
  m.SetChannelName(8, ByteSeq{1, 2});
  m.SetLinkMask(8, 1);
  // Source bits 0 to 15 are valid, so 16 and -1 are both refused.
  m.SetSource(16, true);
  m.SetSource(-1, true);
  m.SetEqBypassMask(8, 0xFFFF);
  m.CopyChannel(0, 2);  // kinds differ
  m.CopyChannel(2, 8);
  EXPECT_EQ(0, std::memcmp(&before, &m.Block(), block::kSize));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(host.flagged.empty());
}

// Without a host the setters still update the block, and no command is emitted.
TEST(UnitModel, WorksWithoutHost) {
  LUnitControl m;
  m.SetGain(2, 10);
  m.SetPeqBand(2, 1, PeqBand{1, 2, 3, 4}, true);
  EXPECT_EQ(m.GetGain(2), 10);
  EXPECT_TRUE(m.IsBandBypassed(2, 1));
}

TEST(UnitModel, ChannelNameIsCutAndPadded) {
  LUnitControl m;
  const ByteSeq longName{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  // A name longer than eight bytes is cut to its first eight.
  m.SetChannelName(0, longName);
  EXPECT_EQ(ByteSeq(m.InputRecord(0)->name.begin(), m.InputRecord(0)->name.end()),
            (ByteSeq{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
  m.SetChannelName(0, ByteSeq{'x'});
  // A shorter name is padded with zeros up to eight bytes.
  EXPECT_EQ(ByteSeq(m.InputRecord(0)->name.begin(), m.InputRecord(0)->name.end()), nameBytes("x"));
}

// ---- Copy ----------------------------------------------------------------------------

TEST(UnitModel, CopyOutputKeepsIdentityAndRouting) {
  RecorderHost host;
  LUnitControl m(&host);
  // src refers to Out1's record in place, so the checks below compare against exactly what was
  // written here.
  OutputChannelRecord& src = *m.OutputRecord(2);
  src.filter = OutputFilterSettings{1, 40, 200, 3, 4, FirSettings{1, 2, 100, 200, 8}};
  src.peq[3] = PeqBand{10, 20, 30, 4};
  src.compressor.ratio = 5;
  src.limiter.threshold = 100;
  src.gain = 11;
  src.polarity = 1;
  src.delay = 999;
  src.routeMask = 0x0003;
  src.mixGain = {1, 2};
  src.linkMask = 0x0003;
  m.Block().bandBypass[2] = 0x0021;
  m.Block().outputEqBypass = 0x0001;  // Out1 bypassed, Out2 not
  m.Block().outputMute = 0x0001;
  // Out2 gets a name here so the copy can be seen to keep it.
  m.SetChannelName(3, ByteSeq{'M', 'i', 'd'});
  // Drops the setup's commands, so the check below sees only what CopyChannel sends.
  host.sent.clear();

  // CopyChannel(from, to) copies the filter, PEQ, dynamics, gain, polarity, delay, band-bypass
  // word and EQ-bypass bit. It keeps the destination's name, routing, mix gains, link mask and
  // mute, and it sends no commands.
  m.CopyChannel(2, 3);
  const OutputChannelRecord& dst = *m.OutputRecord(3);
  EXPECT_EQ(dst.filter, src.filter);
  EXPECT_EQ(dst.peq[3], src.peq[3]);
  EXPECT_EQ(dst.compressor, src.compressor);
  EXPECT_EQ(dst.limiter, src.limiter);
  EXPECT_EQ(dst.gain, 11);
  EXPECT_EQ(dst.polarity, 1);
  EXPECT_EQ(dst.delay, 999);
  EXPECT_EQ(ByteSeq(dst.name.begin(), dst.name.end()), nameBytes("Mid"));
  // These are Out2's defaults: a route from InB only, both mix gains at 280, and a link mask of
  // its own bit.
  EXPECT_EQ(dst.routeMask, 0x0002);
  EXPECT_EQ(dst.mixGain, (std::array<std::uint16_t, 2>{280, 280}));
  EXPECT_EQ(dst.linkMask, 0x0002);
  EXPECT_EQ(m.Block().bandBypass[3], 0x0021);
  // Out1's EQ-bypass bit 0 is set, so Out2's bit 1 is set too, and 0x0001 becomes 0x0003.
  EXPECT_EQ(m.Block().outputEqBypass, 0x0003);
  EXPECT_FALSE(m.IsMuted(3));
  EXPECT_TRUE(host.sent.empty());

  // The EQ-bypass bit follows the source in both directions.
  m.CopyChannel(4, 3);
  EXPECT_EQ(m.Block().outputEqBypass, 0x0001);
}

// The same rules hold for inputs. FIR taps and bypass are also copied, while InB keeps its name
// "InB", its own-bit link mask 0x0002 and its unmuted state.
TEST(UnitModel, CopyInput) {
  LUnitControl m;
  InputChannelRecord& a = *m.InputRecord(0);
  a.peq[13] = PeqBand{1, 2, 3, 4};
  a.firTaps = 100;
  a.firBypass = 0;
  a.gain = 5;
  a.polarity = 1;
  a.delay = 6;
  a.linkMask = 0x0003;
  m.Block().inputEqBypass = 0x0001;
  m.Block().bandBypass[0] = 0x2000;
  m.Block().inputMute = 0x0001;
  m.CopyChannel(0, 1);
  const InputChannelRecord& b = *m.InputRecord(1);
  EXPECT_EQ(b.peq, a.peq);
  EXPECT_EQ(b.firTaps, 100);
  EXPECT_EQ(b.firBypass, 0);
  EXPECT_EQ(b.gain, 5);
  EXPECT_EQ(b.polarity, 1);
  EXPECT_EQ(b.delay, 6);
  EXPECT_EQ(ByteSeq(b.name.begin(), b.name.end()), nameBytes("InB"));
  EXPECT_EQ(b.linkMask, 0x0002);
  EXPECT_EQ(m.Block().bandBypass[1], 0x2000);
  EXPECT_EQ(m.Block().inputEqBypass, 0x0003);
  EXPECT_FALSE(m.IsMuted(1));
}

// ---- Preset slots -----------------------------------------------------------------------

TEST(UnitModel, PresetTable) {
  LUnitControl m;
  ByteSeq reply(20, 0);
  reply[0] = 0xFF;
  reply[1] = 0xFE;
  reply[19] = 0xFF;
  // A reply byte of 0xFF marks its slot stored, while 0xFE and 0 do not.
  m.ParsePresetTable(reply);
  EXPECT_TRUE(m.IsPresetStored(0));
  EXPECT_FALSE(m.IsPresetStored(1));
  EXPECT_TRUE(m.IsPresetStored(19));
  // Slots run from 0 to 19, and any index outside that range reads as not stored.
  EXPECT_FALSE(m.IsPresetStored(20));
  EXPECT_FALSE(m.IsPresetStored(-1));

  // A short reply: the slots it does not cover are not stored.
  m.ParsePresetTable(ByteSeq{0xFF, 0xFF});
  EXPECT_TRUE(m.IsPresetStored(1));
  EXPECT_FALSE(m.IsPresetStored(19));

  m.SetPresetStored(7);
  m.SetPresetStored(20);  // ignored
  EXPECT_TRUE(m.IsPresetStored(7));
  // Slots 0 and 1 from the short reply plus slot 7 make three stored slots, and slot 20 was never
  // written.
  EXPECT_EQ(std::count(m.FPresetStored.begin(), m.FPresetStored.end(), 1), 3);

  const std::array<std::uint8_t, 14> name{'L', 'i', 'v', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  m.SetPresetName(name);
  EXPECT_EQ(m.PresetName(), name);
  // The 14-byte preset name sits at block offset 2, so its first byte is 'L'. It ends at 16, where
  // InA's record starts.
  EXPECT_EQ(block::bytes(m.Block())[2], 'L');
}

}  // namespace
