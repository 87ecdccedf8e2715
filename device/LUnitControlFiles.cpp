// The model's preset-file and unit-transfer operations.
#include <algorithm>

#include "device/LCmd.h"
#include "device/LUnitControl.h"
#include "device/ModelHost.h"
#include "device/UnitFile.h"

std::vector<std::uint8_t> LUnitControl::SerializePreset(const FirCoeffSet& coeffs) const {
  return presetfile::serialize(block_, coeffs);
}

// The load result is always returned, but commands go to the host only when the load succeeded and
// a host is attached.
presetfile::LoadResult LUnitControl::LoadPresetAndSend(std::span<const std::uint8_t> body, FirCoeffSet& coeffs) {
  presetfile::LoadResult r = presetfile::load(body, block_, coeffs);
  if (!r.ok || host_ == nullptr) return r;
  for (const LCmd& cmd : presetfile::sendCommands(block_, coeffs, r.fir, id())) host_->sendCommand(cmd, false);
  return r;
}

FirImage LUnitControl::PresetFirImage(int slot, const FirCoeffSet& coeffs) const {
  // A slot outside 0..kPresetSlots-1 gets the empty image instead of indexing FPresetImages.
  if (slot < 0 || slot >= static_cast<int>(block::kPresetSlots)) return EmptyFirImage();
  return fir::encode(coeffs, unitfile::tapCounts(FPresetImages[static_cast<std::size_t>(slot)]));
}

FirImage LUnitControl::EmptyFirImage() { return fir::emptyImage(); }

void LUnitControl::ParseUnitInfo(std::span<const std::uint8_t> payload) {
  // Zero-filled first, so a payload shorter than FUnitInfo leaves the rest zero; a longer one is
  // cut to FUnitInfo's size.
  FUnitInfo.fill(0);
  std::copy_n(payload.begin(), std::min(payload.size(), FUnitInfo.size()), FUnitInfo.begin());
}

// payload[0] is the chunk number k, so the caller must pass a non-empty payload; the rest lands at
// k*kChunkBytes, at most kChunkBytes and never past the buffer's end, and a chunk starting beyond
// it is dropped.
int LUnitControl::StoreChunk(std::span<const std::uint8_t> payload) {
  const int k = payload[0];
  const auto data = payload.subspan(1);
  const std::size_t start = kChunkBytes * static_cast<std::size_t>(k);
  if (start < FChunkBuffer.size()) {
    const std::size_t n = std::min({data.size(), kChunkBytes, FChunkBuffer.size() - start});
    std::copy_n(data.begin(), n, FChunkBuffer.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return k;
}

bool LUnitControl::ParsePresetChunk(int preset, std::span<const std::uint8_t> payload) {
  // Nothing is stored until a chunk numbered kLastChunk or higher arrives; a preset outside
  // 1..kPresetSlots still returns true but stores nothing.
  if (payload.empty() || StoreChunk(payload) < kLastChunk) return false;
  if (preset >= 1 && preset <= static_cast<int>(block::kPresetSlots)) {
    PresetImage& img = FPresetImages[static_cast<std::size_t>(preset - 1)];
    img[0] = static_cast<std::uint8_t>(preset);
    std::copy_n(FChunkBuffer.begin(), img.size() - 1, img.begin() + 1);
  }
  return true;
}
