#pragma once
// The device's side of reading its state and of writing FIR coefficients:
// preset table, current preset, preset names, FIR pages, parameter chunks,
// FIR coefficient blocks (working set and stored presets) and FIR sector
// erases, over the FIR flash kept in DeviceState::firStore.
#include <array>
#include <cstdint>
#include <span>

#include "tools/emulator/Emulator.h"

namespace emu {

namespace firstore {
constexpr std::size_t kRegions = 21;           // 0 = working set, 1..20 = presets
constexpr std::size_t kRegionBytes = 65536;    // 8 channels x 2048 words
constexpr std::size_t kChannelBytes = 8192;
constexpr std::size_t kSectorBytes = 4096;
constexpr std::size_t kPageBytes = 52;         // 13 words a page
constexpr int kLastPage = 1260;                // holds the region's last 16 bytes
constexpr int kMaxTaps = 2048;
}  // namespace firstore

// The power-on preset slots (all empty, blank names, factory preset in use)
// and an erased FIR store.
void resetPresetsAndFir(DeviceState& s);

// Writes channel ch (0..7) of region `preset` (0..20) as the device keeps
// it: the coefficients' bit patterns, low byte first, then all-ones words to
// the end of the channel. An empty span leaves the channel erased (all ones).
// Out-of-range arguments change nothing; more than 2048 values are cut.
void writeFirChannel(DeviceState& s, int preset, int ch, std::span<const std::uint32_t> words);

// Word w (0..2047) of channel ch of region `preset` (all ones outside).
std::uint32_t firWord(const DeviceState& s, int preset, int ch, int w);

// Adds the upload and FIR transfer commands to the table.
void installUploadHandlers(std::array<Handler, 256>& table);

}  // namespace emu
