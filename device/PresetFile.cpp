/*
 * Reads and writes the ".prs" preset file and turns a loaded preset into the device commands that
 * apply it. serialize writes the tag, parameter block bytes 2..809 and the FIR image from
 * fir::encode, and build adds the line end. load does the reverse on the bytes after the tag: it
 * copies the parameter bytes, clamps the block, decodes each channel's FIR words and records a
 * per-channel status. check is a separate length and tag test, so load itself never looks at the
 * tag. sendCommands takes the block, the coefficients and load's per-channel status and returns
 * one ordered command list.
 */
#include "device/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "device/Commands.h"
#include "device/FirTransfer.h"

namespace presetfile {
namespace {

// Keeps only the low 8 bits of v.
std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }
std::uint8_t lowByte(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
bool bit(std::uint16_t mask, int n) { return ((mask >> n) & 1u) != 0; }

}  // namespace

bool hasTag(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kTagSize && std::memcmp(bytes.data(), kTag.data(), kTagSize) == 0;
}

Error check(std::span<const std::uint8_t> file) {
  // Length is tested before the tag, so a file of the wrong size reports Length even when its tag
  // is also wrong.
  if (file.size() != kSize) return Error::Length;
  if (!hasTag(file)) return Error::Tag;
  return Error::None;
}

FirTapCounts tapCounts(const ParameterBlock& b) {
  FirTapCounts taps{};
  for (int i = 0; i < block::kInputCount; ++i)
    taps[static_cast<std::size_t>(i)] =
        std::min<std::uint16_t>(b.inputs[static_cast<std::size_t>(i)].firTaps, fir::kMaxTaps);
  for (int o = 0; o < block::kOutputCount; ++o)
    taps[static_cast<std::size_t>(o + block::kInputCount)] =
        std::min<std::uint16_t>(b.outputs[static_cast<std::size_t>(o)].filter.fir.taps, fir::kMaxTaps);
  return taps;
}

std::vector<std::uint8_t> serialize(const ParameterBlock& b, const FirCoeffSet& coeffs) {
  std::vector<std::uint8_t> out;
  // kSize already includes the two line-end bytes that build appends, so the vector is not
  // reallocated.
  out.reserve(kSize);
  out.insert(out.end(), kTag.begin(), kTag.end());
  const auto bytes = block::bytes(b);
  // Block bytes 0..1 (head) and 810..823 are skipped, matching the file layout.
  out.insert(out.end(), bytes.begin() + kBlockFirst, bytes.begin() + kBlockFirst + kParamSize);
  // The per-channel tap counts taken from the block are passed to fir::encode together with the
  // coefficients.
  const FirImage image = fir::encode(coeffs, tapCounts(b));
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

std::vector<std::uint8_t> build(const ParameterBlock& b, const FirCoeffSet& coeffs) {
  std::vector<std::uint8_t> out = serialize(b, coeffs);
  // CR LF end the file at kLineEndOffset.
  out.push_back(0x0D);
  out.push_back(0x0A);
  return out;
}

int LoadResult::refusedChannels() const {
  return static_cast<int>(std::count(fir.begin(), fir.end(), FirChannelLoad::Refused));
}

LoadResult load(std::span<const std::uint8_t> body, ParameterBlock& b, FirCoeffSet& coeffs) {
  LoadResult r;
  // The length is checked before anything is written, so with a short body both the block and the
  // coefficients stay as they were and ok stays false.
  if (body.size() < kParamSize + fir::kImageSize) return r;
  const auto bytes = block::bytes(b);
  // Only bytes 2..809 are overwritten; the head and bytes 810..823 keep the caller's values.
  std::copy_n(body.begin(), kParamSize, bytes.begin() + kBlockFirst);
  // Clamping runs before any command can be built from the block; its changed result is not used
  // here.
  block::clampDecoded(b);
  // The FIR words start right after the 808 parameter bytes; channel i's slice starts at i *
  // fir::kChannelBytes.
  const auto words = body.subspan(kParamSize);
  for (int ch = 0; ch < fir::kChannels; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    // Each channel is decoded into its own coefficient array with fir::kMaxFileCoefficient as the
    // limit, and the returned status is kept per channel in r.fir.
    r.fir[i] = fir::decodeChannel(words.subspan(i * fir::kChannelBytes).first<fir::kChannelBytes>(), coeffs[i],
                                  fir::kMaxFileCoefficient);
  }
  r.ok = true;
  return r;
}

// firLoads is indexed by channel and is normally load's LoadResult::fir.
std::vector<LCmd> sendCommands(const ParameterBlock& b, const FirCoeffSet& coeffs,
                               const std::array<FirChannelLoad, fir::kChannels>& firLoads, std::uint8_t id) {
  std::vector<LCmd> out;
  auto add = [&out](LCmd c) { out.push_back(std::move(c)); };
  auto append = [&out](std::vector<LCmd> v) {
    for (LCmd& c : v) out.push_back(std::move(c));
  };

  // 1. Everything muted while the settings change.
  for (int ch = 0; ch < block::kChannelCount; ++ch) add(CM_MCS_MUTE(id, u8(ch), 1));
  // 2. The preset name.
  add(CM_MCS_PRESETNAME(id, b.presetName));
  // 3. Inputs.
  for (int ch = 0; ch < block::kInputCount; ++ch) {
    const InputChannelRecord& r = b.inputs[static_cast<std::size_t>(ch)];
    add(CM_MCS_CHANNEL_NAME(id, u8(ch), r.name));
    // The input FIR stays bypassed while step 7 rewrites the coefficients; step 8 restores the
    // stored setting.
    add(CM_MCS_CMD(id, MCS_SET_INPUT_FIR_BYPASS, u8(ch), 1));
    add(CM_MCS_GAIN(id, u8(ch), r.gain));
    add(CM_MCS_POLARITY(id, u8(ch), r.polarity != 0 ? 1 : 0));
    add(CM_MCS_DELAY(id, u8(ch), r.delay));
    // Only the low byte is sent; after clampDecoded a mask holds at most six bits, so nothing is
    // lost.
    add(CM_MCS_CMD(id, MCS_SET_LINK, u8(ch), lowByte(r.linkMask)));
  }
  // 4. Outputs.
  for (int o = 0; o < block::kOutputCount; ++o) {
    const int ch = o + block::kInputCount;
    const OutputChannelRecord& r = b.outputs[static_cast<std::size_t>(o)];
    add(CM_MCS_CHANNEL_NAME(id, u8(ch), r.name));
    add(CM_MCS_MATRIX(id, u8(ch), lowByte(r.routeMask)));
    add(CM_MCS_MIX(id, u8(ch), 0, r.mixGain[0]));
    add(CM_MCS_MIX(id, u8(ch), 1, r.mixGain[1]));
    add(CM_MCS_HIGH_PASS(id, u8(ch), r.filter.hpFreq, r.filter.hpSlope));
    add(CM_MCS_LOW_PASS(id, u8(ch), r.filter.lpFreq, r.filter.lpSlope));
    // Mode 0 (IIR only) is sent during the load, and step 9 sends the stored mode after the
    // coefficients.
    add(CM_MCS_CMD(id, MCS_SET_OUTPUT_MODE, u8(ch), 0));
    add(CM_MCS_COMP(id, u8(ch), r.compressor));
    add(CM_MCS_LIMIT(id, u8(ch), r.limiter));
    add(CM_MCS_GAIN(id, u8(ch), r.gain));
    add(CM_MCS_POLARITY(id, u8(ch), r.polarity != 0 ? 1 : 0));
    add(CM_MCS_DELAY(id, u8(ch), r.delay));
    add(CM_MCS_CMD(id, MCS_SET_LINK, u8(ch), lowByte(r.linkMask)));
  }
  // 5. Source bits.
  for (int n = 0; n < block::kChannelCount; ++n)
    add(CM_MCS_CMD(id, MCS_SET_SOURCE, u8(n), bit(b.sourceMask, n) ? 1 : 0));
  // 6. PEQ bands with their bypass bits.
  for (int ch = 0; ch < block::kChannelCount; ++ch) {
    const bool in = block::isInput(ch);
    const int bands = in ? block::kInputBands : block::kOutputBands;
    const std::uint16_t bypass = b.bandBypass[static_cast<std::size_t>(ch)];
    for (int k = 0; k < bands; ++k) {
      // ch - 2 is the output record index, the same as ch - kInputCount.
      const PeqBand& band = in ? b.inputs[static_cast<std::size_t>(ch)].peq[static_cast<std::size_t>(k)]
                               : b.outputs[static_cast<std::size_t>(ch - 2)].peq[static_cast<std::size_t>(k)];
      // Band k's bypass is bit k of this channel's bandBypass word, so input bands use bits 0..13
      // and output bands bits 0..5.
      add(CM_MCS_PEQ(id, u8(ch), u8(k), band, bit(bypass, k) ? 1 : 0));
    }
  }
  // 7. FIR coefficients of the working set.
  const FirTapCounts taps = tapCounts(b);
  for (int ch = 0; ch < fir::kChannels; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    // Only a Loaded channel sends coefficient blocks, cut to the channel's tap count; any other
    // status erases the channel's working set instead.
    if (firLoads[i] == FirChannelLoad::Loaded)
      append(fir::workingSetBlocks(id, ch, coeffs[i], taps[i]));
    else
      append(fir::eraseCommands(id, fir::kWorkingSet, ch));
  }
  // 8. Input FIR bypass as stored.
  for (int ch = 0; ch < block::kInputCount; ++ch)
    add(CM_MCS_CMD(id, MCS_SET_INPUT_FIR_BYPASS, u8(ch), lowByte(b.inputs[static_cast<std::size_t>(ch)].firBypass)));
  // 9. Output FIR settings and modes as stored.
  for (int o = 0; o < block::kOutputCount; ++o) {
    const int ch = o + block::kInputCount;
    const OutputChannelRecord& r = b.outputs[static_cast<std::size_t>(o)];
    add(CM_MCS_FIR(id, u8(ch), r.filter.fir));
    add(CM_MCS_CMD(id, MCS_SET_OUTPUT_MODE, u8(ch), lowByte(r.filter.mode)));
  }
  // 10. The stored mutes.
  for (int ch = 0; ch < block::kInputCount; ++ch) add(CM_MCS_MUTE(id, u8(ch), bit(b.inputMute, ch) ? 1 : 0));
  // Output mutes are read from bit o of outputMute, the output index, not the channel number.
  for (int o = 0; o < block::kOutputCount; ++o)
    add(CM_MCS_MUTE(id, u8(o + block::kInputCount), bit(b.outputMute, o) ? 1 : 0));
  return out;
}

std::string savedFileName(std::string_view chosen, std::string_view ext) {
  const std::size_t slash = chosen.find_last_of('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // Both spellings begin with the dot, so only an extension after a dot matches.
  std::string lower = ".";
  std::string upper = ".";
  for (char c : ext) {
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // The search starts after the last '/', so dots in folder names are ignored; if neither spelling
  // is found, cut is npos and the whole string is kept. Example: "x.y/set.prs.bak" finds ".prs" at
  // 7 and yields "x.y/set.prs".
  std::size_t cut = std::min(chosen.find(lower, nameStart), chosen.find(upper, nameStart));
  std::string name(chosen.substr(0, cut));
  return name + lower;
}

}  // namespace presetfile
