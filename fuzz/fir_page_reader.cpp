// The FIR page reader on a stream of page replies: each reply is one length
// byte and that many payload bytes. With the length byte's top bit set the
// reply's page number is replaced by the page the reader expects, so inputs
// reach the later pages and channels (the low 7 bits give the length).
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "device/FirPageReader.h"
#include "fuzz/FuzzTarget.h"

namespace {
struct CoeffBuffer {
  float c[fir::kChannels][fir::kMaxTaps];
};
}  // namespace

DSP_FUZZ_TARGET(fir_page_reader) {
  // On the heap, exactly sized: a write past the arrays is caught.
  auto coeffs = std::make_unique<CoeffBuffer>();
  auto before = std::make_unique<CoeffBuffer>();
  firpage::Reader reader;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t head = data[i++];
    const std::size_t len = std::min<std::size_t>(head & 0x7F, size - i);
    std::uint8_t payload[0x7F];
    std::memcpy(payload, data + i, len);
    i += len;
    if ((head & 0x80) && len >= 3) {
      payload[1] = static_cast<std::uint8_t>(reader.ExpectedPage() >> 8);
      payload[2] = static_cast<std::uint8_t>(reader.ExpectedPage());
    }
    std::memcpy(before.get(), coeffs.get(), sizeof(CoeffBuffer));
    const int n = reader.Read(std::span<const std::uint8_t>(payload, len), coeffs->c);

    DSP_FUZZ_CHECK(n == -1 || (n >= 0 && n <= firpage::kLastPage));
    if (n == -1) DSP_FUZZ_CHECK(std::memcmp(before.get(), coeffs.get(), sizeof(CoeffBuffer)) == 0);
    else DSP_FUZZ_CHECK(reader.ExpectedPage() == n + 1);
    DSP_FUZZ_CHECK(reader.ExpectedPage() >= 0 && reader.ExpectedPage() <= firpage::kPageCount);
    DSP_FUZZ_CHECK(reader.Cursor() >= 0 && reader.Cursor() <= fir::kChannels * fir::kMaxTaps);
    DSP_FUZZ_CHECK(reader.PageOffset() >= 0 && reader.PageOffset() < firpage::kPageBytes);
    DSP_FUZZ_CHECK(reader.Channel() >= 0 && reader.Channel() < fir::kChannels);
  }
  return 0;
}
