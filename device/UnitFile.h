#pragma once
// The ".unt" unit file: everything a device keeps in its preset memory.
//
//   offset               size     content
//   0                    16       tag "***KT-41RV012***"
//   16                   21       unit data (EEPROM bytes 0..20)
//   37 + 66,348 x s      66,348   record of slot s (preset s + 1), s = 0..19
//
// A record is the slot's PresetImage (810 bytes; 810 bytes 'd' for an empty
// slot), its FirImage (the empty one for an empty slot) and CR LF.
//
// Besides reading and writing the file, this holds the data steps of the
// whole-unit transfers: the unit upload fills a UnitImage from the model's
// preset images and the FIR images read per slot; the unit download sends a
// UnitImage back as EEPROM, preset-block and FIR commands built here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/FirImage.h"
#include "device/LCmd.h"
#include "device/ParameterBlock.h"

class LUnitControl;

namespace unitfile {
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kInfoOffset = kTagSize;                             // 16
constexpr std::size_t kRecordsOffset = kInfoOffset + block::kUnitInfoSize;  // 37
constexpr std::size_t kFirInRecord = block::kPresetImageSize;               // 810
constexpr std::size_t kLineEndInRecord = kFirInRecord + fir::kImageSize;     // 66,346
constexpr std::size_t kRecordSize = kLineEndInRecord + 2;                   // 66,348
constexpr std::size_t kSlots = block::kPresetSlots;
constexpr std::size_t kSize = kRecordsOffset + kSlots * kRecordSize;  // 1,326,997
static_assert(kSize == 1326997);
constexpr std::uint8_t kEmptySlotByte = 0x64;  // 'd'
constexpr std::uint8_t kStoredMark = 0xFF;     // PresetImage byte 1 of a stored preset
constexpr int kPresetBlocks = 17;              // download blocks per preset: 16 x 50 + 9 bytes

using UnitInfo = std::array<std::uint8_t, block::kUnitInfoSize>;
// The FirImage of every slot, as a unit upload collects them.
using SlotFirImages = std::array<FirImage, kSlots>;

struct Record {
  PresetImage preset{};
  FirImage fir{};
};

// An empty slot's record: every preset byte 'd', the empty FIR image.
void clear(Record& r);

// A whole unit file in memory (about 1.3 MB: keep it on the heap).
struct UnitImage {
  UnitInfo info{};
  std::array<Record, kSlots> records{};
};

enum class Error { None, Length, Tag };

// Accepts any file of at least 1,326,997 bytes that starts with the tag;
// bytes after the 20th record are ignored. `out` is changed only on success.
Error read(std::span<const std::uint8_t> file, UnitImage& out);
// The 1,326,997 bytes of the file.
std::vector<std::uint8_t> write(const UnitImage& unit);

// The unit an upload saves: the model's unit data, for each slot the model's
// PresetImage when the slot is stored, else 810 bytes 'd', and the slot's
// FirImage from `firImages` (the empty image for an empty slot, whatever
// `firImages` holds there).
std::unique_ptr<UnitImage> fromModel(const LUnitControl& model, const SlotFirImages& firImages);

// A record counts as a stored preset when PresetImage byte 1 (block byte 0)
// is 0xFF.
bool isStored(const Record& r);
// The first stored slot from `slot` on (0..19), or -1 when none is left.
int nextStoredSlot(const UnitImage& unit, int slot);

// The FIR tap counts inside a PresetImage (an input's FIR taps, an output's
// FirSettings taps), at most 2048.
FirTapCounts tapCounts(const PresetImage& p);

// CM_MCS_WRITE_EEPROM of unit data bytes 1..20 to addresses 1..20.
LCmd eepromWriteCommand(std::uint8_t id, const UnitInfo& info);
// CM_MCS_DOWNLOAD block k (0..16) of the record in slot `slot` (0..19):
// record bytes 1 + 50k onward, 50 bytes (9 in block 16). The slot byte is the
// record's position in the file, never a byte of the record.
LCmd downloadBlock(std::uint8_t id, const Record& r, int slot, int k);

struct FirDownload {
  std::vector<LCmd> commands;
  std::array<FirChannelLoad, fir::kChannels> loads{};
};
// The FIR step of a download for slot `slot` (preset slot + 1): per channel
// in the order InA, InB, Out1..Out6, a channel whose first word is all ones
// (or not finite) becomes a unit impulse and its flash sectors are erased;
// any other channel's 2048 words go into `coeffs` (all-ones words as 0.0)
// and its first n coefficients are stored as preset blocks, n being the
// tap count in the record's PresetImage. A channel with a later word that is
// not finite is refused: a unit impulse, sectors erased. No range check
// beyond that.
FirDownload firCommands(std::uint8_t id, int slot, const Record& r, FirCoeffSet& coeffs);
}  // namespace unitfile
