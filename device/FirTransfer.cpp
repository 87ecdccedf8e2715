/*
 * Turns one channel's coefficients into device command lists: erase commands for the flash sectors
 * a preset's channel occupies, and write commands carrying the coefficients in fixed-size blocks,
 * one command per block. The working set and presets 1..20 use different write commands but share
 * the block splitting in blocks(). Nothing here checks whether a channel is a unit impulse;
 * callers choose between erasing and sending blocks.
 */
#include "device/FirTransfer.h"

#include <algorithm>
#include <span>

#include "device/Commands.h"

namespace fir {
namespace {

int blockCount(int taps) {
  const int b = static_cast<int>(kFirBlockCoefficients);
  // Ceiling division: with blocks of 12, 24 taps give 2 blocks and 25 give 3, the last carrying
  // one coefficient.
  return (taps + b - 1) / b;
}

// Calls make(block, first coefficient of the block) for each block.
template <typename Make>
std::vector<LCmd> blocks(const FirChannel& coeffs, int taps, Make&& make) {
  std::vector<LCmd> out;
  const int n = std::clamp(taps, 0, kMaxTaps);
  const int count = blockCount(n);
  out.reserve(static_cast<std::size_t>(count));
  for (int b = 0; b < count; ++b) {
    const std::size_t first = static_cast<std::size_t>(b) * kFirBlockCoefficients;
    // Each block carries the total tap count n and a span from its first coefficient to the end of
    // the array, not only its own 12.
    out.push_back(make(static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(n),
                       std::span<const float>(coeffs).subspan(first)));
  }
  return out;
}

}  // namespace

std::vector<std::uint16_t> sectorsOf(int preset, int ch) {
  if (preset < kWorkingSet || preset > kLastPreset || ch < 0 || ch >= kChannels) return {};
  // Example: preset 2's region starts at sector 32, so InA gets 32 and 33, InB 34 and 35, Out1 36,
  // and Out6 46.
  const int base = 16 * preset;
  if (ch < 2) return {static_cast<std::uint16_t>(base + 2 * ch), static_cast<std::uint16_t>(base + 2 * ch + 1)};
  return {static_cast<std::uint16_t>(base + 4 + 2 * (ch - 2))};
}

std::vector<LCmd> eraseCommands(std::uint8_t id, int preset, int ch) {
  std::vector<LCmd> out;
  for (std::uint16_t s : sectorsOf(preset, ch))
    out.push_back(CM_MCS_CMD(id, MCS_ERASE_FIR_SECTOR, static_cast<std::uint8_t>(s & 0xFF),
                             static_cast<std::uint8_t>(s >> 8)));
  return out;
}

std::vector<LCmd> workingSetBlocks(std::uint8_t id, int ch, const FirChannel& coeffs, int taps) {
  if (ch < 0 || ch >= kChannels) return {};
  return blocks(coeffs, taps, [&](std::uint8_t b, std::uint16_t n, std::span<const float> c) {
    return LCmd(CM_MCS_EXT_FIR(id, static_cast<std::uint8_t>(ch), b, n, c));
  });
}

std::vector<LCmd> presetBlocks(std::uint8_t id, int preset, int ch, const FirChannel& coeffs, int taps) {
  // Preset 0 is rejected here; the working set is written through workingSetBlocks instead,
  // although sectorsOf and eraseCommands accept it.
  if (preset < 1 || preset > kLastPreset || ch < 0 || ch >= kChannels) return {};
  return blocks(coeffs, taps, [&](std::uint8_t b, std::uint16_t n, std::span<const float> c) {
    return LCmd(CM_MCS_FIR_EXT_EEPROM(id, static_cast<std::uint8_t>(preset), static_cast<std::uint8_t>(ch), b,
                                      n, c));
  });
}

}  // namespace fir
