// The device reads out its state page by page and chunk by chunk, and takes
// FIR coefficients block by block into its flash.
#include "tools/emulator/Upload.h"

#include <algorithm>

namespace emu {

namespace upload {
namespace {

using Replies = std::vector<LCmd>;

// Every handler answers with frames built here; ack() is the one-frame acknowledgement that the
// erase and block handlers return even when they reject the payload, so only the fault flag tells
// a rejected write from a taken one.
LCmd reply(std::uint8_t c) { return LCmd(0, c); }
Replies ack() { return {reply(code::kAck)}; }

constexpr std::uint8_t kPresetTable = MCS_PRESET_TABLE;
constexpr std::uint8_t kCurrentPreset = MCS_CURRENT_PRESET;
constexpr std::uint8_t kPresetName = MCS_PRESET_NAME;
constexpr std::uint8_t kFirPage = MCS_FIR_PAGE;
constexpr std::uint8_t kGetParamChunk = MCS_GET_PARAM_CHUNK;
constexpr std::uint8_t kParamChunk = MCS_PARAM_CHUNK;
constexpr std::uint8_t kEraseSector = MCS_ERASE_FIR_SECTOR;
constexpr std::uint8_t kExtFir = MCS_EXT_FIR;
constexpr std::uint8_t kFirExtEeprom = MCS_FIR_EXT_EEPROM;

// Parameter chunk k carries block bytes 50k onward, and chunk numbers above 16 are refused.
constexpr std::size_t kChunkBytes = 50;
constexpr int kLastChunk = 16;
// Block b carries taps 12b to 12b+11 of a channel.
constexpr std::size_t kBlockCoefficients = 12;

// Any store that is not exactly 21 regions of 65536 bytes (1376256 bytes), an empty one included,
// is replaced by erased flash (all 0xFF) and its old contents are lost. Each handler that touches
// the store calls this first.
void ensureStore(DeviceState& s) {
  if (s.firStore.size() != firstore::kRegions * firstore::kRegionBytes)
    s.firStore.assign(firstore::kRegions * firstore::kRegionBytes, 0xFF);
}

// No bounds check here; callers check preset and channel first. Example: preset 2, channel 3 gives
// 2*65536 + 3*8192 = 155648.
std::size_t channelOffset(int preset, int ch) {
  return static_cast<std::size_t>(preset) * firstore::kRegionBytes +
         static_cast<std::size_t>(ch) * firstore::kChannelBytes;
}

// Low byte first: 0x12345678 is stored as 78 56 34 12.
void putWord(DeviceState& s, std::size_t at, std::uint32_t w) {
  for (std::size_t i = 0; i < 4; ++i) s.firStore[at + i] = static_cast<std::uint8_t>(w >> (8 * i));
}

Replies onPresetTable(DeviceState& s, const LCmd&, std::uint32_t*) {
  LCmd r = reply(kPresetTable);
  // One byte per slot, 0xFF for a stored preset and 0x00 for an empty one; the request's payload
  // is not read.
  for (bool stored : s.presetStored) r.Payload().push_back(stored ? 0xFF : 0x00);
  return {r};
}

Replies onCurrentPreset(DeviceState& s, const LCmd&, std::uint32_t*) {
  LCmd r = reply(kCurrentPreset);
  r.Payload().push_back(s.currentPreset);
  return {r};
}

Replies onPresetName(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const std::uint8_t n = c.At(0);
  LCmd r = reply(kPresetName);
  r.Payload().push_back(n);
  // A missing or out-of-range index still gets a reply: the index echoed, then 14 spaces, with the
  // bad-payload fault flagged.
  if (c.Payload().empty() || n >= s.presetNames.size()) {
    *f |= kFaultBadPayload;
    r.Payload().insert(r.Payload().end(), 14, ' ');
  } else {
    const auto& name = s.presetNames[n];
    r.Payload().insert(r.Payload().end(), name.begin(), name.end());
  }
  return {r};
}

// Reply: preset, page (high byte first), 52 bytes of the region's stream.
// The last page holds the region's last 16 bytes; the rest of it reads as
// erased flash.
Replies onFirPage(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  ensureStore(s);
  const int preset = c.At(0);
  // The page number arrives low byte first but is echoed high byte first in the reply.
  const int page = c.U16le(1);
  LCmd r = reply(kFirPage);
  r.Payload() = {static_cast<std::uint8_t>(preset), static_cast<std::uint8_t>(page >> 8),
                 static_cast<std::uint8_t>(page & 0xFF)};
  if (c.Payload().size() < 3 || preset >= static_cast<int>(firstore::kRegions) ||
      page > firstore::kLastPage)
    *f |= kFaultBadPayload;
  // Bytes past the region's end read as 0xFF. For page 1260, pos runs from 65520, so 16 bytes come
  // from the store and the other 36 are 0xFF. With a preset out of range, every byte is 0xFF.
  for (std::size_t i = 0; i < firstore::kPageBytes; ++i) {
    const std::size_t pos = static_cast<std::size_t>(page) * firstore::kPageBytes + i;
    const bool inside = preset < static_cast<int>(firstore::kRegions) && pos < firstore::kRegionBytes;
    r.Payload().push_back(inside ? s.firStore[static_cast<std::size_t>(preset) * firstore::kRegionBytes + pos]
                                 : 0xFF);
  }
  return {r};
}

// Reply MCS_PARAM_CHUNK: k, then block bytes 50k .. (50 of them, 24 in the
// last chunk).
Replies onGetParamChunk(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int k = c.At(0);
  LCmd r = reply(kParamChunk);
  r.Payload().push_back(static_cast<std::uint8_t>(k));
  if (c.Payload().empty() || k > kLastChunk) {
    *f |= kFaultBadPayload;
    return {r};
  }
  // Example: chunk 3 copies bytes 150 to 199; chunk 16 starts at byte 800 and copies what is left,
  // up to 50 bytes.
  const std::size_t start = kChunkBytes * static_cast<std::size_t>(k);
  const std::size_t n = std::min(kChunkBytes, s.params.size() - start);
  r.Payload().insert(r.Payload().end(), s.params.begin() + static_cast<std::ptrdiff_t>(start),
                     s.params.begin() + static_cast<std::ptrdiff_t>(start + n));
  return {r};
}

Replies onEraseSector(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  ensureStore(s);
  const std::size_t sector = c.U16le(0);
  // Sectors are 4096 bytes, so the store holds 336 of them; sector 336 or above fails the range
  // check and erases nothing.
  const std::size_t at = sector * firstore::kSectorBytes;
  if (c.Payload().size() < 2 || at + firstore::kSectorBytes > s.firStore.size()) {
    *f |= kFaultBadPayload;
    return ack();
  }
  std::fill_n(s.firStore.begin() + static_cast<std::ptrdiff_t>(at), firstore::kSectorBytes, 0xFF);
  return ack();
}

// One coefficient block: channel, block b, taps n (LE16), then the block's
// coefficients most significant byte first. Block 0 starts the channel
// afresh (all ones past the new coefficients).
Replies takeBlock(DeviceState& s, int preset, const LCmd& c, std::size_t first, std::uint32_t* f) {
  ensureStore(s);
  const int ch = c.At(first);
  const int b = c.At(first + 1);
  const int taps = c.U16le(first + 2);
  const std::size_t data = first + 4;
  // Counts only whole 4-byte coefficients after the 4 header bytes; trailing odd bytes are
  // ignored.
  const std::size_t have = c.Payload().size() > data ? (c.Payload().size() - data) / 4 : 0;
  const int start = b * static_cast<int>(kBlockCoefficients);
  // The count this block must carry. With taps = 30: block 2 starts at tap 24 and expects 6; block
  // 3 expects 0 and is refused. A block whose coefficient count differs from this expectation is
  // refused and writes nothing.
  const int expect = std::clamp(taps - start, 0, static_cast<int>(kBlockCoefficients));
  if (c.Payload().size() < data || ch > 7 || taps > firstore::kMaxTaps || expect == 0 ||
      have != static_cast<std::size_t>(expect)) {
    *f |= kFaultBadPayload;
    return ack();
  }
  const std::size_t base = channelOffset(preset, ch);
  // Block 0 erases the whole channel first, so a shorter filter leaves no taps from an earlier,
  // longer one.
  if (b == 0)
    std::fill_n(s.firStore.begin() + static_cast<std::ptrdiff_t>(base), firstore::kChannelBytes, 0xFF);
  for (std::size_t i = 0; i < have; ++i) {
    const std::size_t tap = static_cast<std::size_t>(start) + i;
    if (tap >= static_cast<std::size_t>(firstore::kMaxTaps)) break;
    // Each coefficient comes as two big-endian halves, high half first, and is stored low byte
    // first: 12 34 56 78 becomes 0x12345678.
    putWord(s, base + 4 * tap, c.U16be(data + 4 * i) * 65536u + c.U16be(data + 4 * i + 2));
  }
  return ack();
}

// Working set: region 0, with the block fields starting at payload byte 0.
Replies onExtFir(DeviceState& s, const LCmd& c, std::uint32_t* f) { return takeBlock(s, 0, c, 0, f); }

// Byte 0 names a stored preset 1..20 and shifts the block fields by one; preset 0 is refused, so
// the working set is written only through the other command.
Replies onFirExtEeprom(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int preset = c.At(0);
  if (preset < 1 || preset >= static_cast<int>(firstore::kRegions)) {
    *f |= kFaultBadPayload;
    return ack();
  }
  return takeBlock(s, preset, c, 1, f);
}

}  // namespace
}  // namespace upload

using namespace upload;

void resetPresetsAndFir(DeviceState& s) {
  s.presetStored.fill(false);
  for (auto& n : s.presetNames) n.fill(' ');
  s.currentPreset = 0;
  s.firStore.assign(firstore::kRegions * firstore::kRegionBytes, 0xFF);
}

// Unlike a coefficient block, each call erases the whole channel before writing.
void writeFirChannel(DeviceState& s, int preset, int ch, std::span<const std::uint32_t> words) {
  if (preset < 0 || preset >= static_cast<int>(firstore::kRegions) || ch < 0 || ch > 7) return;
  ensureStore(s);
  const std::size_t base = channelOffset(preset, ch);
  std::fill_n(s.firStore.begin() + static_cast<std::ptrdiff_t>(base), firstore::kChannelBytes, 0xFF);
  const std::size_t n = std::min(words.size(), static_cast<std::size_t>(firstore::kMaxTaps));
  for (std::size_t i = 0; i < n; ++i) putWord(s, base + 4 * i, words[i]);
}

// Reads a word back low byte first. It also returns all ones while the store has not yet been
// sized, which matches erased flash, since a const state cannot be grown here.
std::uint32_t firWord(const DeviceState& s, int preset, int ch, int w) {
  if (preset < 0 || preset >= static_cast<int>(firstore::kRegions) || ch < 0 || ch > 7 || w < 0 ||
      w >= firstore::kMaxTaps || s.firStore.size() != firstore::kRegions * firstore::kRegionBytes)
    return 0xFFFFFFFFu;
  const std::size_t at = channelOffset(preset, ch) + 4 * static_cast<std::size_t>(w);
  return static_cast<std::uint32_t>(s.firStore[at]) | (static_cast<std::uint32_t>(s.firStore[at + 1]) << 8) |
         (static_cast<std::uint32_t>(s.firStore[at + 2]) << 16) |
         (static_cast<std::uint32_t>(s.firStore[at + 3]) << 24);
}

// Only these eight codes are set; every other entry of the table is left as it was.
void installUploadHandlers(std::array<Handler, 256>& t) {
  t[kPresetTable] = onPresetTable;
  t[kCurrentPreset] = onCurrentPreset;
  t[kPresetName] = onPresetName;
  t[kFirPage] = onFirPage;
  t[kGetParamChunk] = onGetParamChunk;
  t[kEraseSector] = onEraseSector;
  t[kExtFir] = onExtFir;
  t[kFirExtEeprom] = onFirExtEeprom;
}

}  // namespace emu
