/*
 * Holds the unit file in memory and builds the data of whole-unit transfers. read copies the unit
 * data and each slot's preset and FIR bytes out of a file buffer. write lays them back out after
 * the tag, with CR LF closing each record. fromModel fills an image from the model's stored
 * presets. For a download, eepromWriteCommand, downloadBlock and firCommands turn the unit data
 * and each record into commands, and firCommands takes each channel's tap count from the record's
 * own PresetImage through tapCounts.
 */
#include "device/UnitFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "device/Commands.h"
#include "device/FirTransfer.h"
#include "device/LUnitControl.h"
#include "device/PresetFile.h"

namespace unitfile {
namespace {

// Tap counts inside a PresetImage: the block offsets of the fields plus one
// (the preset number comes first).
constexpr std::size_t kInputTapsAt = 1 + offsetof(ParameterBlock, inputs) + offsetof(InputChannelRecord, firTaps);
constexpr std::size_t kOutputTapsAt = 1 + offsetof(ParameterBlock, outputs) + offsetof(OutputChannelRecord, filter) +
                                      offsetof(OutputFilterSettings, fir) + offsetof(FirSettings, taps);
// Pins both offsets, so a change to the record structs fails to compile instead of reading tap
// counts from other bytes.
static_assert(kInputTapsAt == 109 && kOutputTapsAt == 253);

// Slot 0 starts at byte 37, and slot 1 at 37 + 66,348 = 66,385.
std::size_t recordAt(std::size_t slot) { return kRecordsOffset + slot * kRecordSize; }

}  // namespace

Error read(std::span<const std::uint8_t> file, UnitImage& out) {
  // The length check comes first, so a short file gives Length even when its tag is right; it also
  // keeps every record subspan in bounds, since the last ends at 37 + 20 × 66,348 = 1,326,997.
  if (file.size() < kSize) return Error::Length;
  if (!presetfile::hasTag(file)) return Error::Tag;
  // Nothing is written to out until both checks pass; each record's CR LF is neither checked nor
  // copied.
  std::copy_n(file.begin() + kInfoOffset, out.info.size(), out.info.begin());
  for (std::size_t s = 0; s < kSlots; ++s) {
    const auto rec = file.subspan(recordAt(s), kRecordSize);
    Record& r = out.records[s];
    std::copy_n(rec.begin(), r.preset.size(), r.preset.begin());
    std::copy_n(rec.begin() + kFirInRecord, r.fir.size(), r.fir.begin());
  }
  return Error::None;
}

std::vector<std::uint8_t> write(const UnitImage& unit) {
  std::vector<std::uint8_t> out;
  out.reserve(kSize);
  out.insert(out.end(), presetfile::kTag.begin(), presetfile::kTag.end());
  out.insert(out.end(), unit.info.begin(), unit.info.end());
  for (const Record& r : unit.records) {
    out.insert(out.end(), r.preset.begin(), r.preset.end());
    out.insert(out.end(), r.fir.begin(), r.fir.end());
    // The record separator is always written fresh, whatever the file that was read held there.
    out.push_back(0x0D);
    out.push_back(0x0A);
  }
  return out;
}

std::unique_ptr<UnitImage> fromModel(const LUnitControl& model, const SlotFirImages& firImages) {
  auto unit = std::make_unique<UnitImage>();
  unit->info = model.FUnitInfo;
  for (std::size_t s = 0; s < kSlots; ++s) {
    Record& r = unit->records[s];
    // An unstored slot is cleared, so its FIR image in firImages is dropped.
    if (model.IsPresetStored(static_cast<int>(s))) {
      r.preset = model.FPresetImages[s];
      r.fir = firImages[s];
    } else {
      clear(r);
    }
  }
  return unit;
}

void clear(Record& r) {
  r.preset.fill(kEmptySlotByte);
  r.fir = fir::emptyImage();
}

// Byte 0 of a PresetImage is the preset number, so the mark sits at byte 1.
bool isStored(const Record& r) { return r.preset[1] == kStoredMark; }

int nextStoredSlot(const UnitImage& unit, int slot) {
  // A negative start is scanned from slot 0; a start of 20 or more finds nothing and returns -1.
  for (int s = std::max(slot, 0); s < static_cast<int>(kSlots); ++s)
    if (isStored(unit.records[static_cast<std::size_t>(s)])) return s;
  return -1;
}

FirTapCounts tapCounts(const PresetImage& p) {
  FirTapCounts taps{};
  // Inputs fill the first entries and outputs follow them; a stored count of 5000, for example, is
  // cut to fir::kMaxTaps.
  for (int c = 0; c < block::kInputCount; ++c)
    taps[static_cast<std::size_t>(c)] =
        std::min<std::uint16_t>(records::rd16(p.data() + kInputTapsAt + sizeof(InputChannelRecord) * static_cast<std::size_t>(c)),
                 fir::kMaxTaps);
  for (int o = 0; o < block::kOutputCount; ++o)
    taps[static_cast<std::size_t>(o + block::kInputCount)] =
        std::min<std::uint16_t>(records::rd16(p.data() + kOutputTapsAt + sizeof(OutputChannelRecord) * static_cast<std::size_t>(o)),
                 fir::kMaxTaps);
  return taps;
}

LCmd eepromWriteCommand(std::uint8_t id, const UnitInfo& info) {
  // Unit data byte 0 is skipped: its 20 remaining bytes go to addresses 1..20.
  return CM_MCS_WRITE_EEPROM(id, 1, static_cast<std::uint8_t>(info.size() - 1),
                             std::span<const std::uint8_t>(info).subspan(1));
}

LCmd downloadBlock(std::uint8_t id, const Record& r, int slot, int k) {
  const int block = std::clamp(k, 0, kPresetBlocks - 1);
  // Byte 0, the preset number, is never sent. For block 16, first = 1 + 50 × 16 = 801, and count =
  // min(50, 810 − 801) = 9.
  const std::size_t first = 1 + kDownloadBlockBytes * static_cast<std::size_t>(block);
  const std::size_t count = std::min(kDownloadBlockBytes, r.preset.size() - first);
  return CM_MCS_DOWNLOAD(id, static_cast<std::uint8_t>(block),
                         static_cast<std::uint8_t>(std::clamp(slot, 0, static_cast<int>(kSlots) - 1)),
                         std::span<const std::uint8_t>(r.preset).subspan(first, count));
}

FirDownload firCommands(std::uint8_t id, int slot, const Record& r, FirCoeffSet& coeffs) {
  FirDownload d;
  // An out-of-range slot gives no commands and default loads.
  if (slot < 0 || slot >= static_cast<int>(kSlots)) return d;
  const int preset = slot + 1;
  const FirTapCounts taps = tapCounts(r.preset);
  for (int ch = 0; ch < fir::kChannels; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    // With an infinite limit, only non-finite words refuse a channel.
    d.loads[i] = fir::decodeChannel(fir::channelWords(r.fir, ch), coeffs[i], std::numeric_limits<float>::infinity());
    std::vector<LCmd> cmds = d.loads[i] == FirChannelLoad::Loaded
                                 ? fir::presetBlocks(id, preset, ch, coeffs[i], taps[i])
                                 : fir::eraseCommands(id, preset, ch);
    for (LCmd& c : cmds) d.commands.push_back(std::move(c));
  }
  return d;
}

}  // namespace unitfile
