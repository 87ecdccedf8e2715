// The working set's parameter block read from the device in chunks.
#include <algorithm>

#include "device/LUnitControl.h"

bool LUnitControl::ParseParamChunk(std::span<const std::uint8_t> payload) {
  if (payload.empty()) return false;
  constexpr std::size_t kChunk = 50;
  constexpr int kLastChunk = 16;
  constexpr std::size_t kHead = 2;
  const int k = payload[0];
  const auto data = payload.subspan(1);
  const std::size_t start = kChunk * static_cast<std::size_t>(k);
  if (start < FChunkBuffer.size()) {
    const std::size_t n = std::min({data.size(), kChunk, FChunkBuffer.size() - start});
    std::copy_n(data.begin(), n, FChunkBuffer.begin() + static_cast<std::ptrdiff_t>(start));
  }
  if (k < kLastChunk) return false;
  auto bytes = block::bytes(block_);
  std::copy(FChunkBuffer.begin() + kHead, FChunkBuffer.end(), bytes.begin() + kHead);
  block::clampDecoded(block_);
  return true;
}
