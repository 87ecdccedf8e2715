// The link's frame assembler on received bytes in batches: each batch is one
// size byte and that many bytes, fed on with the partial frame kept between
// batches. Every delivered frame must be complete and taken whole from the
// input. The same bytes, made into a run of valid replies, must come out
// whole and in order.
#include <algorithm>
#include <span>
#include <vector>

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

  // The same bytes as a run of valid replies (code, payload length, payload,
  // any check byte), cut into the batches the input's bytes give: every
  // reply is delivered whole and in order, nothing else.
  std::vector<ByteSeq> sent;
  ByteSeq stream;
  for (std::size_t k = 0; k + 2 < size;) {
    const std::uint8_t code = data[k++];
    const std::size_t want = data[k++];
    const std::size_t plen = std::min({want, frame::kMaxPayload, size - k});
    ByteSeq f{frame::kDle, frame::kStx, 1, frame::kPcAddress, static_cast<std::uint8_t>(plen + 1), code};
    f.insert(f.end(), data + k, data + k + plen);
    k += plen;
    f.push_back(frame::kDle);
    f.push_back(frame::kEtx);
    f.push_back(k < size ? data[k++] : 0);  // the check byte is not examined
    stream.insert(stream.end(), f.begin(), f.end());
    sent.push_back(std::move(f));
  }
  std::vector<ByteSeq> got;
  const links::FrameSink collect = [&got](const ByteSeq& f) {
    got.push_back(f);
    return true;
  };
  partial.clear();
  std::size_t at = 0;
  for (std::size_t cut = 0; at < stream.size(); ++cut) {
    const std::size_t n = std::min<std::size_t>(size > 0 ? 1 + data[cut % size] : 1, stream.size() - at);
    for (std::size_t j = 0; j < n; ++j) DSP_FUZZ_CHECK(links::assembleByte(partial, stream[at + j], collect));
    at += n;
  }
  DSP_FUZZ_CHECK(got == sent);
  DSP_FUZZ_CHECK(partial.empty());
  return 0;
}
