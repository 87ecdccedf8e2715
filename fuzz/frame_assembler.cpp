// The link's frame assembler on received bytes in batches: each batch is one
// size byte and that many bytes, fed on with the partial frame kept between
// batches. Every delivered frame must be complete and taken whole from the
// input.
#include <algorithm>
#include <span>

#include "device/LCmd.h"
#include "device/LinkCore.h"
#include "fuzz/FuzzTarget.h"

DSP_FUZZ_TARGET(frame_assembler) {
  ByteSeq raw;  // the received bytes, without the batch sizes
  ByteSeq partial;
  std::size_t i = 0;
  const links::FrameSink check = [&raw](const ByteSeq& f) {
    DSP_FUZZ_CHECK(frame::isCompleteFrame(f));
    DSP_FUZZ_CHECK(f[4] >= 1 && f.size() == static_cast<std::size_t>(f[4]) + frame::kOverhead);
    DSP_FUZZ_CHECK(f[0] == frame::kDle && f[1] == frame::kStx);
    DSP_FUZZ_CHECK(f[f.size() - 3] == frame::kDle && f[f.size() - 2] == frame::kEtx);
    // From the STX on, taken whole from what was received (after a rejected
    // start a frame may complete inside bytes already received, so not
    // always at the last one). The assembler, holding a DLE, skips whatever
    // precedes the next STX, so the DLE need not be adjacent.
    DSP_FUZZ_CHECK(std::search(raw.begin(), raw.end(), f.begin() + 1, f.end()) != raw.end());
    return true;
  };
  while (i < size) {
    const std::uint8_t batch = data[i++];
    const std::size_t len = std::min<std::size_t>(batch, size - i);
    for (const std::uint8_t b : std::span<const std::uint8_t>(data + i, len)) {
      raw.push_back(b);
      DSP_FUZZ_CHECK(links::assembleByte(partial, b, check));
      DSP_FUZZ_CHECK(partial.size() <= LinkCore::kMaxFrame);
    }
    i += len;
  }
  return 0;
}
