#pragma once
// Writing FIR coefficients into the device, as command lists.
//
// The device keeps FIR coefficients in flash regions of 64 KB, one per preset
// p: p = 0 is the working set, 1..20 the user presets. A region is 16 sectors
// of 4 KB (region p starts at sector 16p); inside it InA and InB take two
// sectors each, every output one. A channel that is a unit impulse is not
// sent: its sectors are erased instead.

#include <cstdint>
#include <vector>

#include "device/FirImage.h"
#include "device/LCmd.h"

namespace fir {
constexpr int kWorkingSet = 0;
constexpr int kLastPreset = 20;

// The sectors that hold channel ch (0..7) of preset p (0..20); empty for
// anything out of range.
std::vector<std::uint16_t> sectorsOf(int preset, int ch);
// MCS_ERASE_FIR_SECTOR for each of those sectors.
std::vector<LCmd> eraseCommands(std::uint8_t id, int preset, int ch);
// The channel's first `taps` coefficients (clamped to 0..2048) as blocks of
// 12 (the last holding what is left): CM_MCS_EXT_FIR for the working set,
// CM_MCS_FIR_EXT_EEPROM for preset 1..20. No block for 0 taps.
std::vector<LCmd> workingSetBlocks(std::uint8_t id, int ch, const FirChannel& coeffs, int taps);
std::vector<LCmd> presetBlocks(std::uint8_t id, int preset, int ch, const FirChannel& coeffs, int taps);
}  // namespace fir
