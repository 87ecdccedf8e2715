// The ".unt" reader and the download steps built from what it read. Whole
// files are 1,326,997 bytes: run it with -max_len=1326997 or more.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "device/LCmd.h"
#include "device/UnitFile.h"
#include "fuzz/FuzzTarget.h"

namespace {

void readAndUse(std::span<const std::uint8_t> file) {
  auto unit = std::make_unique<unitfile::UnitImage>();
  if (unitfile::read(file, *unit) != unitfile::Error::None) return;
  // Written again, the file is the one read apart from each record's line
  // end (always CR LF), and reads back to the same unit.
  const std::vector<std::uint8_t> written = unitfile::write(*unit);
  DSP_FUZZ_CHECK(written.size() == unitfile::kSize);
  DSP_FUZZ_CHECK(std::equal(written.begin(), written.begin() + unitfile::kRecordsOffset, file.begin()));
  for (std::size_t s = 0; s < unitfile::kSlots; ++s) {
    const std::size_t at = unitfile::kRecordsOffset + s * unitfile::kRecordSize;
    const std::size_t end = at + unitfile::kLineEndInRecord;
    DSP_FUZZ_CHECK(std::equal(written.begin() + at, written.begin() + end, file.begin() + at));
    DSP_FUZZ_CHECK(written[end] == 0x0D && written[end + 1] == 0x0A);
  }
  auto back = std::make_unique<unitfile::UnitImage>();
  DSP_FUZZ_CHECK(unitfile::read(written, *back) == unitfile::Error::None);
  DSP_FUZZ_CHECK(unitfile::write(*back) == written);

  // The download: unit data, the blocks of every stored record, the FIR step
  // of every slot.
  (void)unitfile::eepromWriteCommand(1, unit->info);
  for (int s = unitfile::nextStoredSlot(*unit, 0); s >= 0; s = unitfile::nextStoredSlot(*unit, s + 1))
    for (int k = 0; k < unitfile::kPresetBlocks; ++k) {
      const LCmd c = unitfile::downloadBlock(1, unit->records[static_cast<std::size_t>(s)], s, k);
      DSP_FUZZ_CHECK(c.At(1) == s);
      (void)c.BuildFrame(1);
    }
  auto coeffs = std::make_unique<FirCoeffSet>(fir::unitImpulses());
  for (int s = 0; s < static_cast<int>(unitfile::kSlots); ++s) {
    const auto d = unitfile::firCommands(1, s, unit->records[static_cast<std::size_t>(s)], *coeffs);
    for (const LCmd& c : d.commands) DSP_FUZZ_CHECK(c.BuildFrame(1).size() <= 8 + 255);
  }
}

}  // namespace

DSP_FUZZ_TARGET(unt_reader) {
  const std::span<const std::uint8_t> in(data, size);
  readAndUse(in);
  // The input laid over a valid file after its tag.
  static const std::vector<std::uint8_t> base = [] {
    auto empty = std::make_unique<unitfile::UnitImage>();
    for (auto& r : empty->records) unitfile::clear(r);
    return unitfile::write(*empty);
  }();
  std::vector<std::uint8_t> file = base;
  const std::size_t n = std::min(size, unitfile::kSize - unitfile::kTagSize);
  if (n > 0) std::memcpy(file.data() + unitfile::kTagSize, data, n);
  readAndUse(file);
  return 0;
}
