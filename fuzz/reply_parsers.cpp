// The model's readers of the device's replies, on a stream of replies: the
// preset table, the unit data, parameter chunks and preset chunks, and FIR
// words for the coefficient arrays. Each step is checked against a plain
// copy of what the reply says; at the end the preset images and the FIR
// images they fill make the unit an upload saves, and the block the device
// sent is saved as a preset file and loaded again.
//
// Input: records of one selector byte (low 3 bits the reply, the rest the
// preset a preset chunk belongs to), one length byte and that many payload
// bytes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr std::size_t kChunk = 50;

// What a chunk reply must leave in the chunk buffer.
void storeChunk(std::array<std::uint8_t, block::kSize>& buf, std::span<const std::uint8_t> p) {
  const std::size_t start = kChunk * p[0];
  for (std::size_t i = 0; i < kChunk && 1 + i < p.size() && start + i < buf.size(); ++i) buf[start + i] = p[1 + i];
}

void checkPresetImages(const LUnitControl& m, const FirCoeffSet& coeffs) {
  // An upload reads the coefficients of the stored presets only.
  auto images = std::make_unique<unitfile::SlotFirImages>();
  for (int s = 0; s < static_cast<int>(unitfile::kSlots); ++s) {
    FirImage& img = (*images)[static_cast<std::size_t>(s)];
    if (!m.IsPresetStored(s)) {
      img = LUnitControl::EmptyFirImage();
      continue;
    }
    img = m.PresetFirImage(s, coeffs);
    const FirTapCounts taps = unitfile::tapCounts(m.FPresetImages[static_cast<std::size_t>(s)]);
    for (int ch = 0; ch < fir::kChannels; ++ch) {
      const auto c = static_cast<std::size_t>(ch);
      DSP_FUZZ_CHECK(taps[c] <= fir::kMaxTaps);
      const auto words = fir::channelWords(img, ch);
      const bool empty = fir::isEmpty(coeffs[c], taps[c]);
      // The channel's first n coefficients bit for bit, then all-ones words.
      for (std::size_t i = 0; i < static_cast<std::size_t>(fir::kMaxTaps); ++i) {
        const std::uint32_t w = fir::readWord(words.data() + i * fir::kWordBytes);
        const std::uint32_t want = (!empty && i < taps[c]) ? std::bit_cast<std::uint32_t>(coeffs[c][i]) : fir::kFillWord;
        DSP_FUZZ_CHECK(w == want);
      }
    }
  }
  // The unit an upload saves (its file is unt_reader's): the stored presets
  // with their images, empty records elsewhere.
  const std::unique_ptr<unitfile::UnitImage> unit = unitfile::fromModel(m, *images);
  DSP_FUZZ_CHECK(unit->info == m.FUnitInfo);
  for (std::size_t s = 0; s < unitfile::kSlots; ++s) {
    const unitfile::Record& r = unit->records[s];
    if (m.IsPresetStored(static_cast<int>(s))) {
      DSP_FUZZ_CHECK(r.preset == m.FPresetImages[s] && r.fir == (*images)[s]);
    } else {
      DSP_FUZZ_CHECK(std::all_of(r.preset.begin(), r.preset.end(),
                                 [](std::uint8_t b) { return b == unitfile::kEmptySlotByte; }));
      DSP_FUZZ_CHECK(r.fir == LUnitControl::EmptyFirImage());
    }
  }
}

// The block the device sent, saved as a preset file, loads to the same file.
void checkPresetFile(const LUnitControl& m, const FirCoeffSet& coeffs) {
  const std::vector<std::uint8_t> saved = presetfile::build(m.Block(), coeffs);
  DSP_FUZZ_CHECK(presetfile::check(saved) == presetfile::Error::None);
  LUnitControl again;
  again.Block() = m.Block();
  auto loaded = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  DSP_FUZZ_CHECK(again.LoadPresetAndSend(std::span<const std::uint8_t>(saved).subspan(presetfile::kTagSize), *loaded).ok);
  DSP_FUZZ_CHECK(block::bytes(again.Block())[0] == block::bytes(m.Block())[0]);
  DSP_FUZZ_CHECK(std::equal(block::bytes(again.Block()).begin(), block::bytes(again.Block()).end(),
                            block::bytes(m.Block()).begin()));
}

}  // namespace

DSP_FUZZ_TARGET(reply_parsers) {
  LUnitControl m;
  auto coeffs = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  std::array<std::uint8_t, block::kSize> chunks{};
  std::size_t i = 0;
  while (i + 1 < size) {
    const std::uint8_t sel = data[i++];
    const std::size_t want = data[i++];
    const std::size_t len = std::min(want, size - i);
    const std::span<const std::uint8_t> p(data + i, len);
    i += len;
    switch (sel & 7) {
      case 0: {
        m.ParsePresetTable(p);
        for (std::size_t n = 0; n < m.FPresetStored.size(); ++n)
          DSP_FUZZ_CHECK(m.FPresetStored[n] == ((n < p.size() && p[n] == 0xFF) ? 1 : 0));
        break;
      }
      case 1: {
        m.ParseUnitInfo(p);
        for (std::size_t n = 0; n < m.FUnitInfo.size(); ++n)
          DSP_FUZZ_CHECK(m.FUnitInfo[n] == (n < p.size() ? p[n] : 0));
        break;
      }
      case 2: {
        const std::array<std::uint8_t, 2> head{block::bytes(m.Block())[0], block::bytes(m.Block())[1]};
        const bool taken = m.ParseParamChunk(p);
        if (!p.empty()) storeChunk(chunks, p);
        DSP_FUZZ_CHECK(m.FChunkBuffer == chunks);
        DSP_FUZZ_CHECK(taken == (!p.empty() && p[0] >= 16));
        DSP_FUZZ_CHECK(block::bytes(m.Block())[0] == head[0] && block::bytes(m.Block())[1] == head[1]);
        // Every decoded field is already within its range.
        ParameterBlock copy = m.Block();
        DSP_FUZZ_CHECK(!block::clampDecoded(copy));
        break;
      }
      case 3: {
        const int preset = sel >> 3;  // 0..31: also presets that do not exist
        std::array<PresetImage, block::kPresetSlots> before = m.FPresetImages;
        const bool done = m.ParsePresetChunk(preset, p);
        if (!p.empty()) storeChunk(chunks, p);
        DSP_FUZZ_CHECK(m.FChunkBuffer == chunks);
        DSP_FUZZ_CHECK(done == (!p.empty() && p[0] >= 16));
        if (done && preset >= 1 && preset <= 20) {
          PresetImage& img = before[static_cast<std::size_t>(preset - 1)];
          img[0] = static_cast<std::uint8_t>(preset);
          std::copy_n(chunks.begin(), img.size() - 1, img.begin() + 1);
          // The preset is stored once its image is complete.
          m.SetPresetStored(preset - 1);
        }
        DSP_FUZZ_CHECK(m.FPresetImages == before);
        break;
      }
      default: {
        // FIR words: channel, first tap / 8, then float32 words low byte first.
        if (p.size() < 2) break;
        FirChannel& c = (*coeffs)[p[0] % fir::kChannels];
        std::size_t tap = 8u * p[1];
        for (std::size_t w = 2; w + 4 <= p.size() && tap < c.size(); w += 4, ++tap)
          c[tap] = std::bit_cast<float>(fir::readWord(p.data() + w));
        break;
      }
    }
  }
  checkPresetImages(m, *coeffs);
  checkPresetFile(m, *coeffs);
  return 0;
}
