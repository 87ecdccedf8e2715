// Preset file, unit file, FIR image and FIR transfer lists at byte level.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "device/Commands.h"
#include "device/Encodings.h"
#include "device/FirImage.h"
#include "device/FirTransfer.h"
#include "device/LUnitControl.h"
#include "device/ModelHost.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"
#include "tests/device/files_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records each command with its replace flag in two parallel vectors, so a test can check the
// order, codes and payloads of everything a load sends; isUpdating simply reports the public
// field.
class RecorderHost : public ModelHost {
 public:
  bool updating = true;  // a preset file is opened with the host updating
  std::vector<LCmd> sent;
  // Entry i is the replace flag passed with sent[i]; the send-order test checks that none of them
  // is set.
  std::vector<bool> replaced;
  bool isUpdating() const override { return updating; }
  void sendCommand(const LCmd& cmd, bool replace) override {
    sent.push_back(cmd);
    replaced.push_back(replace);
  }
  void flagCurveChanged(int) override {}
  // Every recorded command's Address() is later checked against this 7.
  std::uint8_t deviceId() const override { return 7; }
};

// Writes w little-endian, lowest byte first, so 0x3F000000 lands as 00 00 00 3F; the caller must
// keep at + 3 inside b.
void putWord(Bytes& b, std::size_t at, std::uint32_t w) {
  b[at] = static_cast<std::uint8_t>(w);
  b[at + 1] = static_cast<std::uint8_t>(w >> 8);
  b[at + 2] = static_cast<std::uint8_t>(w >> 16);
  b[at + 3] = static_cast<std::uint8_t>(w >> 24);
}

// Returns the offset of the first unequal byte; equal vectors give a.size(), which is what the
// golden test expects on success.
std::size_t firstDifference(const Bytes& a, const Bytes& b) {
  const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(m.first - a.begin());
}

// ---- Preset file -----------------------------------------------------------------

// The golden file of the known model, built from the default-block fixture
// and literal offsets.
Bytes goldenPresetFile() {
  // The fixture is a full 824-byte block, but only its bytes 2..809 go into a preset file.
  const Bytes def = filetest::readHexFixture("default_block.hex");
  EXPECT_EQ(def.size(), 824u);
  // 16 tag bytes + 808 block bytes + 8 channels × 8,192 FIR bytes + 2 line-end bytes = 66,362; the
  // 0xFF fill makes every unwritten FIR word all ones.
  Bytes f(66362, 0xFF);
  std::memcpy(f.data(), "***KT-41RV012***", 16);
  // Block byte 2 lands at file byte 16, hence the +14 on every literal offset below.
  std::copy(def.begin() + 2, def.begin() + 810, f.begin() + 16);  // block 2..809 at file 16
  // Block offset x lies at file offset x + 14.
  f[108 + 14] = 3, f[109 + 14] = 0;           // InA FIR taps
  f[252 + 14] = 5, f[253 + 14] = 0;           // Out1 FirSettings taps
  f[440 + 14] = 1, f[441 + 14] = 0;           // Out3 FirSettings taps (224 + 2*94 + 28)
  f[534 + 14] = 0, f[535 + 14] = 0;           // Out4 FirSettings taps
  // 0x012C little-endian is 300.
  f[404 + 14] = 0x2C, f[405 + 14] = 0x01;     // Out2 gain 300
  f[808 + 14] = 0x21, f[809 + 14] = 0x00;     // Out6 band-bypass mask
  // FIR image from 824, 8,192 bytes a channel.
  putWord(f, 824 + 0, 0x3F000000);            // InA 0.5
  putWord(f, 824 + 4, 0xBE800000);            // -0.25
  putWord(f, 824 + 8, 0x40000000);            // 2.0
  // Channels run InA, InB, Out1..Out6, so Out1 is channel 2.
  const std::size_t out1 = 824 + 2 * 8192;
  putWord(f, out1 + 0, 0x3F800000);           // 1.0
  // Zeroing words 1..3 gives Out1's five taps as 1.0, 0, 0, 0, 0.125.
  for (int i = 1; i < 4; ++i) putWord(f, out1 + 4 * static_cast<std::size_t>(i), 0);
  putWord(f, out1 + 16, 0x3E000000);          // 0.125
  // CR LF ends the file; SerializePreset produces everything except these two bytes.
  f[66360] = 0x0D;
  f[66361] = 0x0A;
  return f;
}

TEST(PresetFile, GoldenFileOfAKnownModel) {
  LUnitControl m;
  filetest::makeKnownModel(m);
  const Bytes want = goldenPresetFile();
  const Bytes got = presetfile::build(m.Block(), filetest::knownCoeffs());
  ASSERT_EQ(got.size(), want.size());
  // On failure the message names the first differing byte, which maps back to a block offset by
  // subtracting 14.
  EXPECT_EQ(firstDifference(got, want), got.size()) << "first difference at byte " << firstDifference(got, want);
  // The model's SerializePreset is the same without the line end.
  const Bytes serial = m.SerializePreset(filetest::knownCoeffs());
  EXPECT_EQ(serial, Bytes(want.begin(), want.end() - 2));
}

TEST(PresetFile, OfflineRoundTripIsByteIdenticalAndKeepsTheRestOfTheBlock) {
  LUnitControl a;
  filetest::makeKnownModel(a);
  const FirCoeffSet ca = filetest::knownCoeffs();
  const Bytes file = presetfile::build(a.Block(), ca);
  ASSERT_EQ(presetfile::check(file), presetfile::Error::None);

  LUnitControl b;  // no host: loads without sending
  b.Block().head = 0x1234;
  b.Block().testLevel = 40;
  b.Block().outputEqBypass = 0x0005;
  // Filling with 7.0 shows that every coefficient, loaded or not, is rewritten by the load.
  FirCoeffSet cb{};  // garbage in, the file decides
  for (auto& ch : cb) ch.fill(7.0f);
  // subspan(16) drops the tag; the load takes the body beginning at block byte 2.
  const auto r = b.LoadPresetAndSend(std::span<const std::uint8_t>(file).subspan(16), cb);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.refusedChannels(), 0);

  const auto ba = block::bytes(a.Block());
  const auto bb = block::bytes(b.Block());
  EXPECT_TRUE(std::equal(ba.begin() + 2, ba.begin() + 810, bb.begin() + 2));
  EXPECT_EQ(b.Block().head, 0x1234);
  EXPECT_EQ(b.Block().testLevel, 40);
  EXPECT_EQ(b.Block().outputEqBypass, 0x0005);
  EXPECT_EQ(b.Block().delayUnit, 0);

  // Loaded channels: first n coefficients as saved, the rest 0.0.
  EXPECT_EQ(r.fir[0], FirChannelLoad::Loaded);
  EXPECT_EQ(cb[0][0], 0.5f);
  EXPECT_EQ(cb[0][2], 2.0f);
  // With 3 taps, coefficient 3 onwards is zeroed rather than left at 7.0.
  EXPECT_EQ(cb[0][3], 0.0f);
  EXPECT_EQ(cb[2][4], 0.125f);
  // Empty channels come back as unit impulses (Out4 with 0 taps was written
  // as all ones as well).
  for (int ch : {1, 3, 4, 5, 6, 7}) {
    EXPECT_EQ(r.fir[static_cast<std::size_t>(ch)], FirChannelLoad::Empty) << ch;
    EXPECT_EQ(cb[static_cast<std::size_t>(ch)], fir::unitImpulse()) << ch;
  }
  // Rebuilding from the loaded block and coefficients gives the same bytes, so nothing the file
  // carries is lost in the round trip.
  EXPECT_EQ(presetfile::build(b.Block(), cb), file);
}

TEST(PresetFile, LengthAndTagChecks) {
  LUnitControl m;
  const Bytes good = presetfile::build(m.Block(), fir::unitImpulses());
  EXPECT_EQ(presetfile::check(good), presetfile::Error::None);
  // One byte short and one byte long both give Length, so only the exact built size passes.
  EXPECT_EQ(presetfile::check(Bytes(good.begin(), good.end() - 1)), presetfile::Error::Length);
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_EQ(presetfile::check(longer), presetfile::Error::Length);
  Bytes badTag = good;
  // Byte 15 is the last byte of the 16-byte tag.
  badTag[15] = '-';
  EXPECT_EQ(presetfile::check(badTag), presetfile::Error::Tag);
  EXPECT_EQ(presetfile::check({}), presetfile::Error::Length);

  // A body too short for parameters and FIR image changes nothing.
  const ParameterBlock before = m.Block();
  FirCoeffSet c = fir::unitImpulses();
  c[0][0] = 0.25f;
  // 808 + 65535 is one byte short of block plus image (808 + 65,536), so the load fails and
  // neither the block nor c[0][0] changes.
  EXPECT_FALSE(m.LoadPresetAndSend(std::span<const std::uint8_t>(good).subspan(16, 808 + 65535), c).ok);
  EXPECT_EQ(std::memcmp(&before, &m.Block(), sizeof before), 0);
  EXPECT_EQ(c[0][0], 0.25f);
}

TEST(PresetFile, DecodedValuesAreClampedAndTapCountsNeverExceed2048) {
  LUnitControl m;
  Bytes file = presetfile::build(m.Block(), fir::unitImpulses());
  // Same +14 mapping as the golden file, with the value written little-endian.
  auto put16 = [&file](std::size_t blockOffset, std::uint16_t v) {
    file[blockOffset + 14] = static_cast<std::uint8_t>(v);
    file[blockOffset + 15] = static_cast<std::uint8_t>(v >> 8);
  };
  // 0xFFFF asks for 65,535 taps, which must come back as 2048.
  put16(108, 0xFFFF);  // InA FIR taps
  put16(252, 60000);   // Out1 FirSettings taps (type 0)
  file[16 + 8 + 5 + 14] = 200;  // InA band 0 type
  // InA holds 2048 real coefficients, so its blocks go out for all of them.
  for (std::size_t i = 0; i < 2048; ++i) putWord(file, 824 + 4 * i, std::bit_cast<std::uint32_t>(0.001f));

  RecorderHost host;
  m.SetHost(&host);
  FirCoeffSet c = fir::unitImpulses();
  ASSERT_TRUE(m.LoadPresetAndSend(std::span<const std::uint8_t>(file).subspan(16), c).ok);
  EXPECT_EQ(m.InputFirTaps(0), 2048);
  // Index 2 addresses Out1 here, the same numbering as the FIR channels.
  EXPECT_EQ(m.GetOutputFilterSettings(2).fir.taps, 2048);
  EXPECT_EQ(m.GetPeqBand(0, 0).type, static_cast<std::uint8_t>(kPeqTypeMax));
  EXPECT_EQ(presetfile::tapCounts(m.Block())[0], 2048);

  const auto blocks = std::count_if(host.sent.begin(), host.sent.end(),
                                    [](const LCmd& c) { return c.Code() == MCS_EXT_FIR; });
  // A block carries 12 coefficients, so 2048 taps need ceil(2048 / 12) = 171 blocks.
  EXPECT_EQ(blocks, 171);  // 2048 taps: blocks 0..170
}

// One channel's words: `first` at word 0, `later` at word 10, 0.01 elsewhere
// up to the taps, all ones after.
struct FirCase {
  const char* name;
  std::uint32_t first;
  std::uint32_t later;
  // The result expected for InB after the load.
  FirChannelLoad want;
};

TEST(PresetFile, CoefficientsAbove50OrNotFiniteAreRefused) {
  const std::uint32_t ok = std::bit_cast<std::uint32_t>(0.01f);
  const std::uint32_t big = std::bit_cast<std::uint32_t>(60.0f);
  // A quiet-NaN bit pattern, written directly because a NaN float cannot be compared as a value.
  const std::uint32_t nan = 0x7FC00000u;
  const std::uint32_t inf = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
  const std::uint32_t ninf = std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity());
  const FirCase cases[] = {
      {"in range", std::bit_cast<std::uint32_t>(35.0f), ok, FirChannelLoad::Loaded},
      {"exactly 50 passes", std::bit_cast<std::uint32_t>(50.0f), std::bit_cast<std::uint32_t>(50.0f),
       FirChannelLoad::Loaded},
      {"large negative passes", std::bit_cast<std::uint32_t>(-100.0f), ok, FirChannelLoad::Loaded},
      {"first above 50: empty, no message", big, ok, FirChannelLoad::Empty},
      {"first not a number: empty", nan, ok, FirChannelLoad::Empty},
      {"first infinite: empty", inf, ok, FirChannelLoad::Empty},
      {"later above 50: refused", std::bit_cast<std::uint32_t>(35.0f), big, FirChannelLoad::Refused},
      {"later not a number: refused", ok, nan, FirChannelLoad::Refused},
      {"later minus infinity: refused", ok, ninf, FirChannelLoad::Refused},
      {"later all ones is 0.0", ok, 0xFFFFFFFFu, FirChannelLoad::Loaded},
  };
  for (const FirCase& fc : cases) {
    LUnitControl m;
    RecorderHost host;
    m.SetHost(&host);
    Bytes file = presetfile::build(m.Block(), fir::unitImpulses());
    // InB is channel 1, so its image starts one channel past 824; the 512 words of 0.01 put word
    // 10 inside real data.
    const std::size_t inB = 824 + 8192;
    for (std::size_t i = 0; i < 512; ++i) putWord(file, inB + 4 * i, ok);
    putWord(file, inB, fc.first);
    // Byte offset 40 is word 10.
    putWord(file, inB + 40, fc.later);
    // Out1 starts at its own boundary whatever InB did.
    putWord(file, 824 + 2 * 8192, std::bit_cast<std::uint32_t>(0.75f));
    FirCoeffSet c = fir::unitImpulses();
    const auto r = m.LoadPresetAndSend(std::span<const std::uint8_t>(file).subspan(16), c);
    EXPECT_EQ(r.fir[1], fc.want) << fc.name;
    // Only Refused counts; an Empty channel gives 0.
    EXPECT_EQ(r.refusedChannels(), fc.want == FirChannelLoad::Refused ? 1 : 0) << fc.name;
    EXPECT_EQ(r.fir[2], FirChannelLoad::Loaded) << fc.name;
    EXPECT_EQ(c[2][0], 0.75f) << fc.name;
    // Empty and Refused both end with InB as a unit impulse, its two working-set sectors erased
    // and none of its blocks sent.
    if (fc.want != FirChannelLoad::Loaded) {
      EXPECT_EQ(c[1], fir::unitImpulse()) << fc.name;
      // InB's working-set sectors 2 and 3 are erased, and no InB block is sent.
      int erased = 0, inBBlocks = 0;
      for (const LCmd& cmd : host.sent) {
        // U16le(0) is the sector number; At(0) == 1 picks InB's blocks.
        if (cmd.Code() == MCS_ERASE_FIR_SECTOR && (cmd.U16le(0) == 2 || cmd.U16le(0) == 3)) ++erased;
        if (cmd.Code() == MCS_EXT_FIR && cmd.At(0) == 1) ++inBBlocks;
      }
      EXPECT_EQ(erased, 2) << fc.name;
      EXPECT_EQ(inBBlocks, 0) << fc.name;
    } else if (fc.later == 0xFFFFFFFFu) {
      EXPECT_EQ(c[1][10], 0.0f);
    } else {
      // The bits are compared, so 50.0 and the other values are checked to come through exactly.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(c[1][10]), fc.later) << fc.name;
    }
  }
}

TEST(PresetFile, SendOrderFromFirstMuteToStoredMutes) {
  LUnitControl m;
  filetest::makeKnownModel(m);
  m.Block().inputMute = 0x0002;
  m.Block().outputMute = 0x0021;
  const Bytes file = presetfile::build(m.Block(), filetest::knownCoeffs());

  LUnitControl target;
  RecorderHost host;
  target.SetHost(&host);
  FirCoeffSet c = fir::unitImpulses();
  ASSERT_TRUE(target.LoadPresetAndSend(std::span<const std::uint8_t>(file).subspan(16), c).ok);
  const auto& s = host.sent;
  ASSERT_GT(s.size(), 20u);
  EXPECT_TRUE(std::none_of(host.replaced.begin(), host.replaced.end(), [](bool r) { return r; }));
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](const LCmd& c) { return c.Address() == 7; }));

  // Every channel muted first, then the name.
  for (int ch = 0; ch < 8; ++ch) {
    EXPECT_EQ(s[static_cast<std::size_t>(ch)].Code(), MCS_MUTE);
    // Each channel ch is first muted with payload {ch, 1}, before anything else is sent.
    EXPECT_EQ(s[static_cast<std::size_t>(ch)].Payload(), (ByteSeq{static_cast<std::uint8_t>(ch), 1}));
  }
  EXPECT_EQ(s[8].Code(), MCS_PRESETNAME);
  // The last eight restore the file's mutes.
  const ByteSeq mutes[8] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
  for (std::size_t i = 0; i < 8; ++i) {
    const LCmd& cmd = s[s.size() - 8 + i];
    EXPECT_EQ(cmd.Code(), MCS_MUTE);
    EXPECT_EQ(cmd.Payload(), mutes[i]) << i;
  }

  // The codes in order, with runs collapsed.
  std::vector<std::uint8_t> runs;
  // Collapsing runs of one code lets the list below check the order of command kinds without their
  // counts.
  for (const LCmd& cmd : s)
    if (runs.empty() || runs.back() != cmd.Code()) runs.push_back(cmd.Code());
  const std::vector<std::uint8_t> inputPart = {MCS_CHANNEL_NAME, MCS_SET_INPUT_FIR_BYPASS, MCS_GAIN,
                                               MCS_POLARITY, MCS_DELAY, MCS_SET_LINK};
  const std::vector<std::uint8_t> outputPart = {MCS_CHANNEL_NAME, MCS_MATRIX, MCS_MIX,   MCS_HIGH_PASS,
                                                MCS_LOW_PASS,     MCS_SET_OUTPUT_MODE, MCS_COMP,
                                                MCS_LIMIT,        MCS_GAIN,   MCS_POLARITY, MCS_DELAY, MCS_SET_LINK};
  std::vector<std::uint8_t> want = {MCS_MUTE, MCS_PRESETNAME};
  // The two inputs come first, then the six outputs, each with the same sequence.
  for (int i = 0; i < 2; ++i) want.insert(want.end(), inputPart.begin(), inputPart.end());
  for (int o = 0; o < 6; ++o) want.insert(want.end(), outputPart.begin(), outputPart.end());
  // FIR: InA blocks, InB erase, Out1 blocks, Out2..Out6 erases (Out4 has
  // 0 taps and was written empty).
  want.insert(want.end(), {MCS_SET_SOURCE, MCS_PEQ, MCS_EXT_FIR, MCS_ERASE_FIR_SECTOR, MCS_EXT_FIR,
                           MCS_ERASE_FIR_SECTOR, MCS_SET_INPUT_FIR_BYPASS});
  // After the FIR data, each output gets its FIR command and then its output mode again.
  for (int o = 0; o < 6; ++o) want.insert(want.end(), {MCS_FIR, MCS_SET_OUTPUT_MODE});
  want.push_back(MCS_MUTE);
  EXPECT_EQ(runs, want);

  const auto count = [&s](std::uint8_t code) {
    return std::count_if(s.begin(), s.end(), [code](const LCmd& c) { return c.Code() == code; });
  };
  // 2 inputs × 14 bands + 6 outputs × 6 bands = 64 PEQ commands.
  EXPECT_EQ(count(MCS_PEQ), 2 * 14 + 6 * 6);
  EXPECT_EQ(count(MCS_SET_SOURCE), 8);
  EXPECT_EQ(count(MCS_ERASE_FIR_SECTOR), 2 + 5);  // InB two sectors, Out2..Out6 one each
  // InA: one block of its 3 coefficients, Out1 one block of 5.
  const auto firstBlock = std::find_if(s.begin(), s.end(), [](const LCmd& c) { return c.Code() == MCS_EXT_FIR; });
  ASSERT_NE(firstBlock, s.end());
  // After the header bytes 0, 0, 3, 0, the three coefficients follow most significant byte first:
  // 3F000000, BE800000, 40000000.
  EXPECT_EQ(firstBlock->Payload(),
            (ByteSeq{0, 0, 3, 0, 0x3F, 0x00, 0, 0, 0xBE, 0x80, 0, 0, 0x40, 0x00, 0, 0}));
}

TEST(PresetFile, SavedFileNames) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  const Case cases[] = {
      {"a.prs", "a.prs"},   {"a.PRS", "a.prs"},          {"a", "a.prs"},
      {"a.Prs", "a.Prs.prs"}, {"a.prs.old", "a.prs"},    {"dir.prs/b", "dir.prs/b.prs"},
      {"/x/y.txt", "/x/y.txt.prs"},
  };
  // Only a lower-case or all-upper-case extension counts; a.PRS becomes a.prs, while a.Prs and
  // y.txt get the extension appended. The dot is looked for in the last path component only, as
  // dir.prs/b shows.
  for (const Case& c : cases) EXPECT_EQ(presetfile::savedFileName(c.chosen, "prs"), c.saved) << c.chosen;
  EXPECT_EQ(presetfile::savedFileName("u.UNT", "unt"), "u.unt");
}

// ---- FIR image ----------------------------------------------------------------------

TEST(FirImage, EmptyChannelRule) {
  FirChannel c = fir::unitImpulse();
  // A unit impulse counts as empty for any tap count from 1 up; a count of 0 is not empty.
  EXPECT_TRUE(fir::isEmpty(c, 2048));
  EXPECT_TRUE(fir::isEmpty(c, 1));
  EXPECT_FALSE(fir::isEmpty(c, 0));
  EXPECT_TRUE(fir::isEmpty(c, 60000));  // counts as 2048
  // A tiny value at index 2047 makes the channel non-empty only when the tap count reaches that
  // index.
  c[2047] = 1e-30f;
  EXPECT_FALSE(fir::isEmpty(c, 2048));
  EXPECT_TRUE(fir::isEmpty(c, 2047));
  EXPECT_EQ(fir::emptyImage(), LUnitControl::EmptyFirImage());
  const FirImage empty = fir::emptyImage();
  // The empty image is all 0xFF, the same fill used by the file builders.
  EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](auto b) { return b == 0xFF; }));

  // A full channel of 2048 taps fills its 8,192 bytes and no more.
  FirCoeffSet s = fir::unitImpulses();
  s[3].fill(0.5f);
  const FirImage img = fir::encode(s, FirTapCounts{2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048});
  // Channel 3's last word, at 8,192 − 4, holds 0.5, and channel 4 starts with the all-ones fill,
  // so nothing spills over.
  EXPECT_EQ(fir::readWord(img.data() + 3 * 8192 + 8188), 0x3F000000u);
  EXPECT_EQ(fir::readWord(img.data() + 4 * 8192), 0xFFFFFFFFu);
  FirCoeffSet back{};
  // The limit argument is the largest coefficient magnitude the decode accepts.
  const auto loads = fir::decode(img, back, fir::kMaxFileCoefficient);
  EXPECT_EQ(loads[3], FirChannelLoad::Loaded);
  EXPECT_EQ(back[3], s[3]);
  EXPECT_EQ(loads[4], FirChannelLoad::Empty);
}

// ---- FIR transfer lists ------------------------------------------------------------

TEST(FirTransfer, SectorsAndBlocks) {
  // Working set, channel 1 gives sectors 2 and 3; preset 3, channel 0 gives 48 and 49; preset 1,
  // channel 2 gives the single sector 20; preset 20, channel 7 gives 334.
  EXPECT_EQ(fir::sectorsOf(0, 1), (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(fir::sectorsOf(20, 7), (std::vector<std::uint16_t>{334}));
  EXPECT_EQ(fir::sectorsOf(3, 0), (std::vector<std::uint16_t>{48, 49}));
  EXPECT_EQ(fir::sectorsOf(1, 2), (std::vector<std::uint16_t>{20}));
  // Preset 21 and channel 8 lie outside the range, so both give no sectors.
  EXPECT_TRUE(fir::sectorsOf(21, 0).empty());
  EXPECT_TRUE(fir::sectorsOf(0, 8).empty());
  const auto erase = fir::eraseCommands(1, 20, 7);
  ASSERT_EQ(erase.size(), 1u);
  EXPECT_EQ(erase[0].Code(), MCS_ERASE_FIR_SECTOR);
  // 0x4E, 0x01 little-endian is 334.
  EXPECT_EQ(erase[0].Payload(), (ByteSeq{0x4E, 0x01}));

  FirChannel c = fir::unitImpulse();
  // 13 taps need two blocks: 12 coefficients (48 bytes after a 5-byte header), then 1.
  const auto b13 = fir::presetBlocks(1, 5, 2, c, 13);
  ASSERT_EQ(b13.size(), 2u);
  EXPECT_EQ(b13[0].Code(), MCS_FIR_EXT_EEPROM);
  EXPECT_EQ(b13[0].Payload().size(), 5u + 48u);
  // The header holds preset 5, channel 2, block 1 and tap count 13 as a 16-bit value, followed by
  // the impulse's coefficient 12, which is 0.
  EXPECT_EQ(b13[1].Payload(), (ByteSeq{5, 2, 1, 13, 0, 0, 0, 0, 0}));
  // 1.0 travels most significant byte first.
  EXPECT_EQ(ByteSeq(b13[0].Payload().begin() + 5, b13[0].Payload().begin() + 9), (ByteSeq{0x3F, 0x80, 0, 0}));
  EXPECT_TRUE(fir::workingSetBlocks(1, 0, c, 0).empty());
  // 512 taps need ceil(512 / 12) = 43 blocks; 9999 is clamped to 2048, giving 171.
  EXPECT_EQ(fir::workingSetBlocks(1, 0, c, 512).size(), 43u);
  EXPECT_EQ(fir::workingSetBlocks(1, 0, c, 9999).size(), 171u);
  EXPECT_TRUE(fir::presetBlocks(1, 0, 0, c, 12).empty());  // preset blocks need preset 1..20
}

// ---- Unit file ------------------------------------------------------------------------

// A model after an upload of slots 0, 4 and 19, filled the way the upload
// fills it: unit data from the EEPROM reply, each preset from its chunks,
// each FirImage from the coefficient arrays.
struct Upload {
  LUnitControl model;
  // Holds one FIR image per slot, indexed by slot number.
  std::unique_ptr<unitfile::SlotFirImages> firs = std::make_unique<unitfile::SlotFirImages>();
};

std::unique_ptr<Upload> makeUpload() {
  auto u = std::make_unique<Upload>();
  LUnitControl& m = u->model;
  // Info bytes 0xA0..0xB4; the extra byte checks that only 21 are taken.
  Bytes info(21);
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(0xA0 + i);
  info.push_back(0x55);  // beyond the 21 bytes: ignored
  m.ParseUnitInfo(info);
  // Slots not uploaded keep the empty image.
  for (auto& f : *u->firs) f = LUnitControl::EmptyFirImage();
  for (int slot : {0, 4, 19}) {
    m.SetPresetStored(slot);
    // The preset's stream: block byte 0 is 0xFF, taps of InA = 20 + slot,
    // of Out2 = 7, the rest a pattern.
    Bytes stream(824);
    // The pattern wraps at 256, and slot is added so that no two slots are alike.
    for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i * 7 + slot);
    stream[0] = 0xFF;
    stream[108] = static_cast<std::uint8_t>(20 + slot), stream[109] = 0;
    stream[212] = 0, stream[213] = 0;                      // InB taps 0
    stream[346] = 7, stream[347] = 0;                      // Out2 FirSettings taps at 224 + 94 + 28
    // Chunk k carries its index and then stream bytes 50k..50k+49; the 17 chunks cover 824 bytes,
    // the last holding 800..823. Only chunk 16 reports completion, and the preset number is slot +
    // 1.
    for (std::size_t k = 0; k <= 16; ++k) {
      Bytes payload{static_cast<std::uint8_t>(k)};
      for (std::size_t i = 50 * k; i < std::min<std::size_t>(50 * k + 50, 824); ++i) payload.push_back(stream[i]);
      EXPECT_EQ(m.ParsePresetChunk(slot + 1, payload), k == 16);
    }
    FirCoeffSet c = fir::unitImpulses();
    // 64 distinct InA coefficients, of which only the first 20 + slot count as taps.
    for (std::size_t i = 0; i < 64; ++i) c[0][i] = 0.001f * static_cast<float>(i + 1 + slot);
    c[3][0] = -0.5f;
    (*u->firs)[static_cast<std::size_t>(slot)] = m.PresetFirImage(slot, c);
  }
  return u;
}

TEST(UnitFile, StoredSlotsRoundTripByteIdentical) {
  const auto up = makeUpload();
  const auto unit = unitfile::fromModel(up->model, *up->firs);
  const Bytes file = unitfile::write(*unit);
  // 16-byte tag + 21 info bytes + 20 records × 66,348 bytes (preset number, 809 block bytes,
  // 65,536 FIR bytes, CR LF) = 1,326,997.
  ASSERT_EQ(file.size(), 1326997u);

  // Layout, checked at literal offsets.
  EXPECT_EQ(std::memcmp(file.data(), "***KT-41RV012***", 16), 0);
  EXPECT_EQ(file[16], 0xA0);
  EXPECT_EQ(file[36], 0xA0 + 20);
  auto rec = [](std::size_t s) { return 37 + 66348 * s; };
  // Slot 4 is stored as preset number 5.
  EXPECT_EQ(file[rec(4)], 5);         // preset number
  EXPECT_EQ(file[rec(4) + 1], 0xFF);  // block byte 0
  // Record byte 109 is block byte 108; the tap count is 20 + 4.
  EXPECT_EQ(file[rec(4) + 109], 24);  // InA taps
  // Only InA's 24 tap words, 96 bytes, are written; the rest of the channel is fill.
  EXPECT_EQ(file[rec(4) + 810 + 4 * 24], 0xFF);  // InA's 24 coefficients, then fill
  EXPECT_NE(file[rec(4) + 810 + 4 * 23 + 3], 0xFF);
  // Out2 is channel 3; 0xBF000000 is −0.5.
  EXPECT_EQ(fir::readWord(&file[rec(4) + 810 + 3 * 8192]), 0xBF000000u);  // Out2 -0.5
  for (std::size_t s : {1u, 2u, 18u}) {
    // Unstored slots are 810 bytes of 'd' followed by the all-ones FIR fill.
    EXPECT_TRUE(std::all_of(file.begin() + rec(s), file.begin() + rec(s) + 810, [](auto b) { return b == 'd'; }));
    EXPECT_TRUE(std::all_of(file.begin() + rec(s) + 810, file.begin() + rec(s) + 66346,
                            [](auto b) { return b == 0xFF; }));
  }
  for (std::size_t s = 0; s < 20; ++s) {
    EXPECT_EQ(file[rec(s) + 66346], 0x0D);
    EXPECT_EQ(file[rec(s) + 66347], 0x0A);
  }

  auto back = std::make_unique<unitfile::UnitImage>();
  ASSERT_EQ(unitfile::read(file, *back), unitfile::Error::None);
  EXPECT_EQ(unitfile::write(*back), file);
  // Returns the first stored slot at or after the start, or −1 when none is left.
  EXPECT_EQ(unitfile::nextStoredSlot(*back, 0), 0);
  EXPECT_EQ(unitfile::nextStoredSlot(*back, 1), 4);
  EXPECT_EQ(unitfile::nextStoredSlot(*back, 5), 19);
  EXPECT_EQ(unitfile::nextStoredSlot(*back, 20), -1);
}

TEST(UnitFile, ShortFilesAndWrongTagsAreRefusedWithoutChange) {
  const auto up = makeUpload();
  const Bytes file = unitfile::write(*unitfile::fromModel(up->model, *up->firs));
  auto out = std::make_unique<unitfile::UnitImage>();
  out->info.fill(0x11);
  // One byte short is refused with Length.
  EXPECT_EQ(unitfile::read(std::span<const std::uint8_t>(file).first(1326996), *out), unitfile::Error::Length);
  Bytes bad = file;
  bad[0] = '#';
  EXPECT_EQ(unitfile::read(bad, *out), unitfile::Error::Tag);
  // The failed reads left out untouched.
  EXPECT_EQ(out->info[0], 0x11);
  Bytes longer = file;
  longer.resize(file.size() + 100, 0x42);
  // Bytes past the full size are ignored, and the rewrite equals the original.
  EXPECT_EQ(unitfile::read(longer, *out), unitfile::Error::None);
  EXPECT_EQ(unitfile::write(*out), file);
}

TEST(UnitFile, DownloadBlocksTakeTheSlotFromTheRecordPosition) {
  unitfile::Record r;
  for (std::size_t i = 0; i < r.preset.size(); ++i) r.preset[i] = static_cast<std::uint8_t>(i);
  // The preset number 99 is ignored; the slot comes from the argument 4.
  r.preset[0] = 99;  // a preset number that names no slot
  r.preset[1] = 0xFF;
  for (int k = 0; k < unitfile::kPresetBlocks; ++k) {
    const LCmd c = unitfile::downloadBlock(7, r, 4, k);
    EXPECT_EQ(c.Code(), MCS_DOWNLOAD);
    EXPECT_EQ(c.At(0), k);
    EXPECT_EQ(c.At(1), 4) << "block " << k;
    // Blocks 0..15 carry 2 header bytes plus 50 data bytes; block 16 carries 2 plus the 9
    // remaining block bytes, 800..808.
    EXPECT_EQ(c.Payload().size(), k < 16 ? 52u : 11u);
    // Data byte 0 of block k is record byte 1 + 50k, because record byte 0 is the preset number.
    EXPECT_EQ(c.At(2), r.preset[1 + 50 * static_cast<std::size_t>(k)]);
  }
  // The last block ends with block byte 808 (record byte 809).
  EXPECT_EQ(unitfile::downloadBlock(7, r, 4, 16).Payload().back(), static_cast<std::uint8_t>(809));

  unitfile::UnitInfo info{};
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(i + 1);
  const LCmd e = unitfile::eepromWriteCommand(7, info);
  EXPECT_EQ(e.Code(), MCS_WRITE_EEPROM);
  ByteSeq want{1, 0, 20};
  for (int i = 2; i <= 21; ++i) want.push_back(static_cast<std::uint8_t>(i));
  // After 1, 0, 20 come the values 2..21, which are info[1] through info[20].
  EXPECT_EQ(e.Payload(), want);
}

TEST(UnitFile, FirStepPerSlot) {
  // An empty slot: every channel's sectors of its preset are erased.
  unitfile::Record empty;
  empty.preset.fill('d');
  empty.fir = fir::emptyImage();
  FirCoeffSet c = fir::unitImpulses();
  c[0][0] = 0.3f;
  // Slot 19 is preset 20: two erases each for the inputs and one each for the six outputs, running
  // from sector 320 to 334.
  auto d = unitfile::firCommands(1, 19, empty, c);
  ASSERT_EQ(d.commands.size(), 2u + 2u + 6u);
  EXPECT_EQ(d.commands.back().U16le(0), 334);
  EXPECT_EQ(d.commands.front().U16le(0), 320);
  // The 0.3 is replaced, since the empty slot loads every channel as a unit impulse.
  EXPECT_EQ(c[0], fir::unitImpulse());

  // A stored slot with InA of 13 taps, values above 50 passing, Out1 with a
  // later word that is not a number (refused), Out6 with tap count 'dd'
  // clamped to 2048.
  unitfile::Record r;
  r.preset.fill(0);
  r.preset[1] = 0xFF;
  r.preset[109] = 13;
  // Out6's tap count at block 252 + 5 × 94 is read as 'd','d', which is clamped to 2048.
  r.preset[253 + 94 * 5] = 'd', r.preset[254 + 94 * 5] = 'd';
  r.fir = fir::emptyImage();
  Bytes img(r.fir.begin(), r.fir.end());
  for (std::size_t i = 0; i < 13; ++i) putWord(img, 4 * i, std::bit_cast<std::uint32_t>(75.0f));
  putWord(img, 2 * 8192, std::bit_cast<std::uint32_t>(0.5f));
  // A NaN as Out1's word 2 refuses that channel.
  putWord(img, 2 * 8192 + 8, 0x7FC00001u);
  putWord(img, 7 * 8192, std::bit_cast<std::uint32_t>(0.25f));
  std::copy(img.begin(), img.end(), r.fir.begin());
  d = unitfile::firCommands(1, 2, r, c);
  EXPECT_EQ(d.loads[0], FirChannelLoad::Loaded);
  EXPECT_EQ(d.loads[2], FirChannelLoad::Refused);
  EXPECT_EQ(d.loads[7], FirChannelLoad::Loaded);
  EXPECT_EQ(c[0][12], 75.0f);
  EXPECT_EQ(c[2], fir::unitImpulse());
  std::size_t inaBlocks = 0, out6Blocks = 0;
  std::vector<std::uint16_t> erased;
  for (const LCmd& cmd : d.commands) {
    if (cmd.Code() == MCS_FIR_EXT_EEPROM) {
      // At(0) is the preset number; At(1) is the channel; U16le(3) is the tap count.
      EXPECT_EQ(cmd.At(0), 3);  // preset slot + 1
      if (cmd.At(1) == 0) ++inaBlocks;
      if (cmd.At(1) == 7) ++out6Blocks;
      EXPECT_EQ(cmd.U16le(3), cmd.At(1) == 0 ? 13 : 2048);
    } else {
      erased.push_back(cmd.U16le(0));
    }
  }
  // 13 taps take 2 blocks; Out6's 2048 taps take 171.
  EXPECT_EQ(inaBlocks, 2u);
  EXPECT_EQ(out6Blocks, 171u);
  // InB (0 taps in the image's first word: all ones) and Out1..Out5 erased.
  EXPECT_EQ(erased, (std::vector<std::uint16_t>{50, 51, 52, 54, 56, 58, 60}));
}

TEST(UnitFile, PresetChunksStayInsideTheirBuffers) {
  LUnitControl m;
  Bytes big(200, 0x77);
  big[0] = 16;
  // Chunk index 16 still reports completion, even though there is no slot 21 to keep it in.
  EXPECT_TRUE(m.ParsePresetChunk(21, big));  // no slot 21: nothing kept, no overrun
  big[0] = 255;
  EXPECT_TRUE(m.ParsePresetChunk(3, big));
  // An index past 16 still reports completion, and slot 3's image starts with its preset number.
  EXPECT_EQ(m.FPresetImages[2][0], 3);
  // An empty payload reports no completion.
  EXPECT_FALSE(m.ParsePresetChunk(3, {}));
  big[0] = 16;  // stream bytes 800..849: only up to 823 kept
  // Chunk 16 offers stream bytes 800..998, but only those up to 823 are kept, which fills image
  // byte 809.
  EXPECT_TRUE(m.ParsePresetChunk(1, big));
  EXPECT_EQ(m.FChunkBuffer[823], 0x77);
  EXPECT_EQ(m.FPresetImages[0][809], 0x77);

  m.ParseUnitInfo(Bytes{1, 2, 3});
  EXPECT_EQ(m.FUnitInfo[2], 3);
  // Only the three given bytes are copied; the next info byte reads 0.
  EXPECT_EQ(m.FUnitInfo[3], 0);
}

}  // namespace
