// The FIR image decoder, with both the preset file's range check and the
// unit file's.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "device/FirImage.h"
#include "fuzz/FuzzTarget.h"

DSP_FUZZ_TARGET(fir_image) {
  auto image = std::make_unique<FirImage>(fir::emptyImage());
  std::memcpy(image->data(), data, std::min(size, image->size()));
  for (float limit : {fir::kMaxFileCoefficient, std::numeric_limits<float>::infinity()}) {
    auto coeffs = std::make_unique<FirCoeffSet>();
    const auto loads = fir::decode(*image, *coeffs, limit);
    for (int ch = 0; ch < fir::kChannels; ++ch) {
      const FirChannel& c = (*coeffs)[static_cast<std::size_t>(ch)];
      for (float f : c) DSP_FUZZ_CHECK(std::isfinite(f) && f <= limit);
      if (loads[static_cast<std::size_t>(ch)] != FirChannelLoad::Loaded) {
        DSP_FUZZ_CHECK(c == fir::unitImpulse());
        continue;
      }
      // A loaded channel holds the input's words bit for bit, an all-ones
      // word as 0.0.
      const auto words = fir::channelWords(*image, ch);
      for (std::size_t i = 0; i < c.size(); ++i) {
        const std::uint32_t w = fir::readWord(words.data() + i * fir::kWordBytes);
        DSP_FUZZ_CHECK(std::bit_cast<std::uint32_t>(c[i]) == (w == fir::kFillWord ? 0u : w));
      }
    }
    // Encoded with every tap and decoded again, the coefficients stay.
    FirTapCounts all;
    all.fill(fir::kMaxTaps);
    const auto again = std::make_unique<FirImage>(fir::encode(*coeffs, all));
    auto back = std::make_unique<FirCoeffSet>();
    (void)fir::decode(*again, *back, limit);
    DSP_FUZZ_CHECK(*back == *coeffs);
  }
  return 0;
}
