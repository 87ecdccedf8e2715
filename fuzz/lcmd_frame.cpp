// LCmd's reading of a received frame: what it takes from the bytes, that a
// short reply reads its missing bytes as 0, and that the command built from
// what was read carries the same code and payload.
#include <algorithm>
#include <span>

#include "device/LCmd.h"
#include "fuzz/FuzzTarget.h"

DSP_FUZZ_TARGET(lcmd_frame) {
  const std::span<const std::uint8_t> f(data, size);
  // Any other mode keeps the bytes whole.
  const LCmd raw(f, 0);
  DSP_FUZZ_CHECK(raw.Payload() == ByteSeq(f.begin(), f.end()));
  DSP_FUZZ_CHECK(raw.Address() == 0 && raw.Code() == 0);

  const LCmd c(f, 1);
  const ByteSeq& p = c.Payload();
  if (!frame::isCompleteFrame(f)) {
    // Never read as a reply: nothing is taken from it.
    DSP_FUZZ_CHECK(!c.WellFormed() && p.empty() && c.Address() == 0);
  } else {
    const std::size_t n = f.size();
    DSP_FUZZ_CHECK(p == ByteSeq(f.begin() + 6, f.end() - 3));
    const bool trailer = f[0] == frame::kDle && f[1] == frame::kStx && f[n - 3] == frame::kDle &&
                         f[n - 2] == frame::kEtx;
    DSP_FUZZ_CHECK(c.WellFormed() == trailer);
    if (trailer) {
      DSP_FUZZ_CHECK(c.Address() == f[2] && c.Code() == f[5]);
      // The frame put together again from what was read, with the check
      // byte it should carry: only a wrong check byte may differ.
      ByteSeq again{frame::kDle, frame::kStx, f[2], f[3], f[4], c.Code()};
      again.insert(again.end(), p.begin(), p.end());
      again.push_back(frame::kDle);
      again.push_back(frame::kEtx);
      again.push_back(frame::checkByte(again));
      DSP_FUZZ_CHECK(std::equal(again.begin(), again.end() - 1, f.begin()));
      if (frame::checkByte(f.first(n - 1)) == f[n - 1]) DSP_FUZZ_CHECK(again == ByteSeq(f.begin(), f.end()));
    } else {
      // A damaged trailer is never taken for a device's reply.
      DSP_FUZZ_CHECK(c.Address() == 0 && c.Code() == f[0]);
    }
  }
  // Short replies read their missing bytes as 0.
  for (std::size_t i = 0; i < p.size() + 3; ++i) {
    const std::uint8_t b = i < p.size() ? p[i] : 0;
    DSP_FUZZ_CHECK(c.At(i) == b);
    DSP_FUZZ_CHECK(c.U16le(i) == (b | (c.At(i + 1) << 8)));
    DSP_FUZZ_CHECK(c.U16be(i) == ((b << 8) | c.At(i + 1)));
  }
  // Sent back as a command to its address, the code and payload stay.
  const ByteSeq built = c.BuildFrame(1);
  DSP_FUZZ_CHECK(frame::isCompleteFrame(built));
  const LCmd back(built, 1);
  DSP_FUZZ_CHECK(back.WellFormed() && back.Code() == c.Code() && back.Payload() == p);
  DSP_FUZZ_CHECK(built[2] == frame::kPcAddress && built[3] == c.Address());
  DSP_FUZZ_CHECK(frame::checkByte(built) == 0);
  return 0;
}
