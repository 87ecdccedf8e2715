// The FIR page reader against the emulator's page stream, and the
// emulator's FIR flash taking coefficient blocks and sector erases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "device/Commands.h"
#include "device/FirPageReader.h"
#include "device/FirTransfer.h"
#include "tools/emulator/Upload.h"

namespace {

using Coeffs = float[8][2048];

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A channel of n distinct coefficients (no all-ones word among them).
std::vector<std::uint32_t> ramp(int ch, int n) {
  std::vector<std::uint32_t> w;
  for (int i = 0; i < n; ++i) w.push_back(bits(0.001f * static_cast<float>(i + 1) + static_cast<float>(ch)));
  return w;
}

struct Rig {
  emu::DeviceState dev;
  std::array<emu::Handler, 256> table{};
  firpage::Reader reader;
  Coeffs got{};
  std::vector<int> requested;
  Rig() {
    emu::resetPresetsAndFir(dev);
    emu::installUploadHandlers(table);
    for (auto& ch : got)
      for (float& v : ch) v = 7.0f;  // stale values the read must replace
  }
  std::vector<std::uint8_t> page(int p) {
    CM_MCS_CMD req(1, MCS_FIR_PAGE, 0, static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>(p >> 8));
    std::uint32_t faults = 0;
    auto r = table[MCS_FIR_PAGE](dev, req, &faults);
    EXPECT_EQ(faults, 0u);
    return r.at(0).Payload();
  }
  // The whole read as the editor runs it; returns the number of exchanges.
  int readAll() {
    reader.Reset();
    int p = 0;
    for (int guard = 0; guard < 2000; ++guard) {
      requested.push_back(p);
      const int n = reader.Read(page(p), got);
      if (n < 0) return -1;
      if (n >= firpage::kLastPage) return static_cast<int>(requested.size());
      p = n + 1;
    }
    return -2;
  }
  // What the editor should hold for channel ch stored as `words`.
  static std::vector<float> expected(const std::vector<std::uint32_t>& words) {
    std::vector<float> e(2048, 0.0f);
    if (words.empty() || words[0] == 0xFFFFFFFFu) {
      e[0] = 1.0f;
      return e;
    }
    for (std::size_t i = 0; i < words.size() && i < 2048; ++i) {
      if (words[i] == 0xFFFFFFFFu) break;
      e[i] = std::bit_cast<float>(words[i]);
    }
    return e;
  }
  void expectChannel(int ch, const std::vector<std::uint32_t>& words) {
    const auto e = expected(words);
    for (int i = 0; i < 2048; ++i)
      ASSERT_EQ(bits(got[ch][i]), bits(e[static_cast<std::size_t>(i)])) << "channel " << ch << " tap " << i;
  }
};

TEST(FirPages, EmptyStoreGivesUnitImpulsesFromEightPages) {
  Rig r;
  EXPECT_EQ(r.readAll(), 8);
  EXPECT_EQ(r.requested, (std::vector<int>{0, 157, 315, 472, 630, 787, 945, 1102}));
  for (int c = 0; c < 8; ++c) r.expectChannel(c, {});
}

TEST(FirPages, ChannelsOfEveryLengthArePlacedByPosition) {
  // Lengths that end mid-page, at page ends, at a channel start, and full.
  const int lengths[8] = {2048, 0, 13, 1, 2047, 2048, 500, 2048};
  Rig r;
  std::vector<std::uint32_t> stored[8];
  for (int c = 0; c < 8; ++c) {
    stored[c] = ramp(c, lengths[c]);
    emu::writeFirChannel(r.dev, 0, c, stored[c]);
  }
  EXPECT_GT(r.readAll(), 0);
  for (int c = 0; c < 8; ++c) r.expectChannel(c, stored[c]);
  EXPECT_EQ(r.requested.back(), 1260);  // Out6 full: read to the last page
}

TEST(FirPages, AllTapsEverywhereReadsEveryPage) {
  Rig r;
  std::vector<std::uint32_t> stored[8];
  for (int c = 0; c < 8; ++c) emu::writeFirChannel(r.dev, 0, c, stored[c] = ramp(c, 2048));
  EXPECT_EQ(r.readAll(), 1261);
  for (int c = 0; c < 8; ++c) r.expectChannel(c, stored[c]);
}

TEST(FirPages, EndMarkersAroundTheSharedPage) {
  // Page 157: InA's last 7 words at bytes 0..27, InB's first at byte 28.
  struct Case {
    int inaTaps, inbTaps;
  } cases[] = {
      {2048, 0},   // InB empty: end marker at byte 28 of page 157
      {2045, 40},  // InA ends at byte 12 of page 157: InA ends, not InB
  };
  for (const auto& k : cases) {
    Rig r;
    const auto a = ramp(0, k.inaTaps), b = ramp(1, k.inbTaps);
    emu::writeFirChannel(r.dev, 0, 0, a);
    emu::writeFirChannel(r.dev, 0, 1, b);
    EXPECT_GT(r.readAll(), 0);
    r.expectChannel(0, a);
    r.expectChannel(1, b);
    if (k.inaTaps == 2045) {
      // 157 is asked twice: once to end InA, once from byte 28 for InB.
      EXPECT_EQ(std::count(r.requested.begin(), r.requested.end(), 157), 2);
    }
  }
}

TEST(FirPages, DuplicateLateAndStrayPagesChangeNothing) {
  Rig r;
  const auto a = ramp(0, 100);
  emu::writeFirChannel(r.dev, 0, 0, a);
  r.reader.Reset();
  ASSERT_EQ(r.reader.Read(r.page(0), r.got), 0);
  ASSERT_EQ(r.reader.Read(r.page(1), r.got), 1);
  EXPECT_EQ(r.reader.Read(r.page(1), r.got), -1);  // duplicate of page 1
  EXPECT_EQ(r.reader.Read(r.page(5), r.got), -1);  // not the page asked for
  EXPECT_EQ(r.reader.ExpectedPage(), 2);
  ASSERT_EQ(r.reader.Read(r.page(2), r.got), 2);
  for (int i = 0; i < 39; ++i) EXPECT_EQ(bits(r.got[0][i]), a[static_cast<std::size_t>(i)]);
  EXPECT_EQ(r.reader.Cursor(), 39);
  // A late page 0 is refused like any other: the read does not start over.
  EXPECT_EQ(r.reader.Read(r.page(0), r.got), -1);
  EXPECT_EQ(r.reader.ExpectedPage(), 3);
  EXPECT_EQ(r.reader.Cursor(), 39);
  for (int i = 0; i < 39; ++i) EXPECT_EQ(bits(r.got[0][i]), a[static_cast<std::size_t>(i)]);
  // A new read starts with Reset.
  r.reader.Reset();
  EXPECT_EQ(r.reader.Read(r.page(0), r.got), 0);
  EXPECT_EQ(r.reader.ExpectedPage(), 1);
}

TEST(FirPages, ShortRepliesStoreWhatTheyHold) {
  Rig r;
  r.reader.Reset();
  auto p = r.page(0);
  std::memcpy(p.data() + 3, "\x00\x00\x80\x3f\x00\x00\x00\x40", 8);  // 1.0, 2.0
  p.resize(3 + 9);  // two whole words and one stray byte
  EXPECT_EQ(r.reader.Read(p, r.got), 0);
  EXPECT_EQ(r.got[0][0], 1.0f);
  EXPECT_EQ(r.got[0][1], 2.0f);
  EXPECT_EQ(r.got[0][2], 7.0f);  // not reached
  EXPECT_EQ(r.reader.PageOffset(), 0);
  EXPECT_EQ(r.reader.Read(std::vector<std::uint8_t>{0, 0}, r.got), -1);  // no page number
  const std::vector<std::uint8_t> headerOnly{0, 0, 1};
  EXPECT_EQ(r.reader.Read(headerOnly, r.got), 1);
}

TEST(FirFlash, BlocksAndErasesLandInTheirRegion) {
  Rig r;
  FirChannel c{};
  for (int i = 0; i < 2048; ++i) c[static_cast<std::size_t>(i)] = 0.5f + static_cast<float>(i);
  // Working set InB, 13 taps: two blocks, the coefficient sent high byte first.
  for (const LCmd& b : fir::workingSetBlocks(1, 1, c, 13)) {
    std::uint32_t f = 0;
    r.table[b.Code()](r.dev, b, &f);
    EXPECT_EQ(f, 0u);
  }
  for (int i = 0; i < 13; ++i) EXPECT_EQ(emu::firWord(r.dev, 0, 1, i), bits(c[static_cast<std::size_t>(i)]));
  EXPECT_EQ(emu::firWord(r.dev, 0, 1, 13), 0xFFFFFFFFu);
  // Preset 20, Out6: 2048 taps, then erased (sector 334).
  for (const LCmd& b : fir::presetBlocks(1, 20, 7, c, 2048)) {
    std::uint32_t f = 0;
    r.table[b.Code()](r.dev, b, &f);
    ASSERT_EQ(f, 0u);
  }
  EXPECT_EQ(emu::firWord(r.dev, 20, 7, 2047), bits(c[2047]));
  for (const LCmd& e : fir::eraseCommands(1, 20, 7)) {
    std::uint32_t f = 0;
    r.table[e.Code()](r.dev, e, &f);
    EXPECT_EQ(f, 0u);
  }
  EXPECT_EQ(emu::firWord(r.dev, 20, 7, 0), 0xFFFFFFFFu);
  EXPECT_EQ(emu::firWord(r.dev, 20, 7, 1023), 0xFFFFFFFFu);
  EXPECT_EQ(emu::firWord(r.dev, 0, 1, 0), bits(c[0]));  // other regions untouched
}

}  // namespace

#include "device/LUnitControl.h"

namespace {

TEST(ParamChunks, BlockTakenAtTheLastChunkHeadKeptValuesClamped) {
  LUnitControl m;
  m.Block().head = 0x1234;
  std::array<std::uint8_t, 824> dev{};
  for (std::size_t i = 0; i < dev.size(); ++i) dev[i] = static_cast<std::uint8_t>(i * 7);
  // InA's FIR taps field (record 16, field 92) far out of range.
  dev[16 + 92] = 0xFF;
  dev[16 + 93] = 0xFF;
  for (int k = 0; k <= 16; ++k) {
    std::vector<std::uint8_t> p{static_cast<std::uint8_t>(k)};
    const std::size_t start = 50 * static_cast<std::size_t>(k);
    p.insert(p.end(), dev.begin() + static_cast<std::ptrdiff_t>(start),
             dev.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(start + 50, 824)));
    EXPECT_EQ(m.ParseParamChunk(p), k == 16) << k;
  }
  EXPECT_EQ(m.Block().head, 0x1234);
  EXPECT_LE(m.InputFirTaps(0), 2048);
  const auto b = block::bytes(m.Block());
  EXPECT_EQ(b[2], dev[2]);
  EXPECT_EQ(b[823], dev[823]);
  // A long chunk stores 50 bytes; chunk 20 stores nothing and completes.
  std::vector<std::uint8_t> longChunk(1 + 80, 0xAB);
  longChunk[0] = 15;
  EXPECT_FALSE(m.ParseParamChunk(longChunk));
  EXPECT_EQ(m.FChunkBuffer[800], dev[800]);
  EXPECT_TRUE(m.ParseParamChunk(std::vector<std::uint8_t>{20}));
  EXPECT_FALSE(m.ParseParamChunk({}));
}

}  // namespace
