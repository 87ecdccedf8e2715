// The device's preset memory: store, recall, factory reset, the stored
// presets' chunk stream, the unit data EEPROM, the whole-unit download blocks
// and the MCU reset.
#include <algorithm>
#include <cstring>

#include "tools/emulator/Handlers.h"

namespace emu {

namespace presetmem {

using Replies = std::vector<LCmd>;

// download treats a slot as stored only when byte 0 holds this mark.
constexpr std::uint8_t kStoredMark = 0xFF;  // block byte 0 of a stored preset
constexpr std::size_t kChunk = 50;
// 16 full chunks of 50 cover bytes 0..799, and the 17th carries bytes 800..808.
constexpr int kDownloadBlocks = 17;        // 16 x 50 + 9 bytes: block bytes 0..808
constexpr std::size_t kDownloadBytes = 809;

LCmd reply(std::uint8_t c) { return LCmd(0, c); }
Replies ack() { return {reply(code::kAck)}; }
Replies refuse(std::uint32_t* faults) {
  *faults |= kFaultBadPayload;
  return ack();
}

constexpr std::size_t kRegion = 65536;
// Region 0 holds the working set's FIR data and regions 1..20 the stored presets'.
constexpr std::size_t kRegions = 21;

std::uint8_t* region(DeviceState& s, int preset) {
  // The store is sized and filled with 0xFF on first use. preset must lie in 0..20.
  if (s.firStore.size() < kRegions * kRegion) s.firStore.resize(kRegions * kRegion, 0xFF);
  return s.firStore.data() + kRegion * static_cast<std::size_t>(preset);
}

void copyRegion(DeviceState& s, int from, int to) {
  std::uint8_t* src = region(s, from);
  // The first region call sizes the store, so the second cannot resize it and src stays valid.
  std::memcpy(region(s, to), src, kRegion);
}

void eraseAll(DeviceState& s) {
  s.firStore.assign(kRegions * kRegion, 0xFF);
}

Replies onPresetName(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  // The name is 14 raw bytes; longer payloads are cut and shorter ones refused.
  if (c.Payload().size() < 14) return refuse(f);
  std::copy_n(c.Payload().begin(), 14, s.params.begin() + block::kPresetName);
  return ack();
}

Replies onStore(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int p = c.At(0);
  if (c.Payload().empty() || p < 1 || p > 20) return refuse(f);
  // Presets are numbered 1..20. The block, flag and name arrays use p - 1, but the FIR region uses
  // p.
  const auto n = static_cast<std::size_t>(p - 1);
  s.presetBlocks[n] = s.params;
  s.presetBlocks[n][0] = kStoredMark;
  s.presetStored[n] = true;
  std::copy_n(s.params.begin() + block::kPresetName, 14, s.presetNames[n].begin());
  // The working set's FIR region 0 goes into the preset's region p.
  copyRegion(s, 0, p);
  s.currentPreset = static_cast<std::uint8_t>(p);
  return ack();
}

Replies onRecall(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int p = c.At(0);
  // 0 is accepted and loads the defaults instead of a stored preset.
  if (c.Payload().empty() || p > 20) return refuse(f);
  if (p == 0) {
    const Block def = Device::defaultParams();
    // Bytes 0 and 1 of the working block are kept on recall, so the stored mark in byte 0 never
    // reaches params.
    std::copy(def.begin() + 2, def.end(), s.params.begin() + 2);
    std::fill_n(region(s, 0), kRegion, 0xFF);
  } else {
    const auto n = static_cast<std::size_t>(p - 1);
    if (!s.presetStored[n]) return ack();  // nothing kept there: the working set stays
    std::copy(s.presetBlocks[n].begin() + 2, s.presetBlocks[n].end(), s.params.begin() + 2);
    copyRegion(s, p, 0);
  }
  s.currentPreset = static_cast<std::uint8_t>(p);
  return ack();
}

Replies onFactoryReset(DeviceState& s, const LCmd&, std::uint32_t*) {
  s.params = Device::defaultParams();
  s.presetStored.fill(false);
  s.presetBlocks = {};
  for (auto& name : s.presetNames) name.fill(' ');
  eraseAll(s);
  s.currentPreset = 0;
  s.selectedPreset = 0;
  return ack();
}

Replies onSelect(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().empty() || c.At(0) < 1 || c.At(0) > 21) return refuse(f);
  // 21 selects the working set, stored as 0.
  s.selectedPreset = c.At(0) <= 20 ? c.At(0) : 0;
  return ack();
}

// Chunk k of the selected stored preset's block: k, then up to 50 bytes.
Replies onPresetChunk(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const std::size_t k = c.At(0);
  LCmd r = reply(MCS_PRESET_CHUNK);
  r.Payload().push_back(static_cast<std::uint8_t>(k));
  // The reply always begins with the chunk number, even when refused.
  if (c.Payload().empty() || k > 16) {
    *f |= kFaultBadPayload;
    return {r};
  }
  Block src{};
  // An unselected or working-set selection reads params. A slot never stored is read as it is,
  // zeroed after a factory reset.
  if (s.selectedPreset >= 1 && s.selectedPreset <= 20)
    src = s.presetBlocks[s.selectedPreset - 1u];
  else
    src = s.params;
  // Chunk 16 starts at byte 800 and takes min(50, size - 800) bytes.
  const std::size_t from = kChunk * k;
  const std::size_t n = std::min(kChunk, src.size() - from);
  r.Payload().insert(r.Payload().end(), src.begin() + static_cast<std::ptrdiff_t>(from),
                     src.begin() + static_cast<std::ptrdiff_t>(from + n));
  return {r};
}

Replies onReadEeprom(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  LCmd r = reply(MCS_READ_EEPROM);
  if (c.Payload().size() < 3) {
    *f |= kFaultBadPayload;
    return {r};
  }
  const std::size_t addr = c.U16le(0);
  const std::size_t n = c.At(2);
  for (std::size_t i = 0; i < n; ++i)
    r.Payload().push_back(addr + i < s.eeprom.size() ? s.eeprom[addr + i] : 0xFF);
  return {r};
}

Replies onWriteEeprom(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 3) return refuse(f);
  const std::size_t addr = c.U16le(0);
  const std::size_t n = c.At(2);
  // A write that is short or runs past the EEPROM is refused whole, with nothing written.
  if (c.Payload().size() < 3 + n || addr + n > s.eeprom.size()) return refuse(f);
  std::copy_n(c.Payload().begin() + 3, n, s.eeprom.begin() + static_cast<std::ptrdiff_t>(addr));
  return ack();
}

// Block k of a preset's bytes 0..808 into slot `slot`; the slot counts as
// stored once its last block has come and byte 0 carries the mark.
Replies onDownload(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const std::size_t k = c.At(0);
  const std::size_t slot = c.At(1);
  LCmd r = reply(MCS_DOWNLOAD);
  r.Payload().push_back(static_cast<std::uint8_t>(k));
  if (c.Payload().size() < 2 || k >= kDownloadBlocks || slot >= s.presetBlocks.size()) {
    *f |= kFaultBadPayload;
    return {r};
  }
  Block& p = s.presetBlocks[slot];
  const std::size_t from = kChunk * k;
  // The last block (k = 16) starts at 800 and wants only 9 bytes.
  const std::size_t want = std::min(kChunk, kDownloadBytes - from);
  const std::size_t n = std::min(want, c.Payload().size() - 2);
  // A short block still copies what arrived, then flags the fault.
  if (n < want) *f |= kFaultBadPayload;
  std::copy_n(c.Payload().begin() + 2, n, p.begin() + static_cast<std::ptrdiff_t>(from));
  // Only the last block settles the stored flag, which rests on byte 0 from block 0.
  if (k == kDownloadBlocks - 1) {
    s.presetStored[slot] = p[0] == kStoredMark;
    std::copy_n(p.begin() + block::kPresetName, 14, s.presetNames[slot].begin());
  }
  return {r};
}

Replies onMcuReset(DeviceState& s, const LCmd&, std::uint32_t*) {
  // No reply is sent; the reset is only counted.
  ++s.mcuResets;
  return {};
}

}  // namespace presetmem

void installPresetHandlers(std::array<Handler, 256>& t) {
  // An input's coefficient blocks for the working set carry its tap count,
  // which the device keeps as the input's FIR taps.
  if (Handler blocks = t[MCS_EXT_FIR]) {
    // The wrapper runs the existing handler first and passes its replies back unchanged.
    t[MCS_EXT_FIR] = [blocks](DeviceState& s, const LCmd& c, std::uint32_t* f) {
      auto replies = blocks(s, c, f);
      // Byte 0 must name an input, and the tap count comes from bytes 2..3.
      if (c.Payload().size() >= 4 && c.At(0) < 2)
        put16(s.params, block::recordOffset(c.At(0)) + block::in::kFirTaps, c.U16le(2));
      return replies;
    };
  }

  t[MCS_PRESETNAME] = presetmem::onPresetName;
  t[MCS_STORE_PRESET] = presetmem::onStore;
  t[MCS_RECALL_PRESET] = presetmem::onRecall;
  t[MCS_FACTORY_RESET] = presetmem::onFactoryReset;
  t[MCS_SELECT_PRESET] = presetmem::onSelect;
  t[MCS_PRESET_CHUNK] = presetmem::onPresetChunk;
  t[MCS_READ_EEPROM] = presetmem::onReadEeprom;
  t[MCS_WRITE_EEPROM] = presetmem::onWriteEeprom;
  t[MCS_DOWNLOAD] = presetmem::onDownload;
  t[MCS_MCU_RESET] = presetmem::onMcuReset;
}

}  // namespace emu
