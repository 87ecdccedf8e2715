// The working set's parameter block read from the device in chunks.
#include <algorithm>

#include "device/LUnitControl.h"

bool LUnitControl::ParseParamChunk(std::span<const std::uint8_t> payload) {
  if (payload.empty() || StoreChunk(payload) < kLastChunk) return false;
  constexpr std::size_t kHead = 2;
  auto bytes = block::bytes(block_);
  std::copy(FChunkBuffer.begin() + kHead, FChunkBuffer.end(), bytes.begin() + kHead);
  block::clampDecoded(block_);
  return true;
}
