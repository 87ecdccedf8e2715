/*
 * Converts the eight channels' coefficient arrays to and from the 65,536-byte stored image and
 * builds the unit-impulse defaults. A unit-impulse channel is written as all-ones words only, and
 * decoding turns an all-ones first word back into a unit impulse, so empty channels survive a
 * round trip. Decoding checks each word against a limit the caller passes and, on a bad word,
 * resets the whole channel instead of keeping part of it.
 */
#include "device/FirImage.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace fir {
namespace {

// Negative counts become 0 and counts above 2048 become 2048, so no loop can run past the arrays.
int clampTaps(int taps) { return std::clamp(taps, 0, kMaxTaps); }

// Writes low byte first, the order readWord in the header reads back.
void writeWord(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
  p[2] = static_cast<std::uint8_t>(w >> 16);
  p[3] = static_cast<std::uint8_t>(w >> 24);
}

// A word that may not stand as a coefficient of a channel.
bool outOfRange(float f, float limit) { return !std::isfinite(f) || f > limit; }

}  // namespace

void setUnitImpulse(FirChannel& c) {
  c.fill(0.0f);
  c[0] = 1.0f;
}

FirChannel unitImpulse() {
  FirChannel c;
  setUnitImpulse(c);
  return c;
}

FirCoeffSet unitImpulses() {
  FirCoeffSet s;
  for (FirChannel& c : s) setUnitImpulse(c);
  return s;
}

bool isEmpty(const FirChannel& c, int taps) {
  const int n = clampTaps(taps);
  // With 0 taps encodeChannel writes no coefficient either, so its output is all ones in both
  // cases.
  if (n == 0) return false;
  // This is an exact float comparison: a first coefficient of 0.9999999f makes the channel count
  // as holding coefficients.
  if (c[0] != 1.0f) return false;
  for (int i = 1; i < n; ++i)
    if (c[static_cast<std::size_t>(i)] != 0.0f) return false;
  return true;
}

void encodeChannel(std::span<std::uint8_t, kChannelBytes> out, const FirChannel& c, int taps) {
  // Pre-filling leaves every word after the n-th as an all-ones terminator.
  std::fill(out.begin(), out.end(), std::uint8_t{0xFF});
  if (isEmpty(c, taps)) return;
  const int n = clampTaps(taps);
  for (int i = 0; i < n; ++i)
    writeWord(out.data() + static_cast<std::size_t>(i) * kWordBytes,
              std::bit_cast<std::uint32_t>(c[static_cast<std::size_t>(i)]));
}

FirImage encode(const FirCoeffSet& coeffs, const FirTapCounts& taps) {
  FirImage image;
  for (int ch = 0; ch < kChannels; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    encodeChannel(std::span<std::uint8_t, kChannelBytes>(image.data() + i * kChannelBytes, kChannelBytes),
                  coeffs[i], taps[i]);
  }
  return image;
}

FirImage emptyImage() {
  FirImage image;
  image.fill(0xFF);
  return image;
}

FirChannelLoad decodeChannel(std::span<const std::uint8_t, kChannelBytes> words, FirChannel& out,
                             float limit) {
  const std::uint32_t first = readWord(words.data());
  // A bad or all-ones first word yields Empty, not Refused, even though the channel ends up the
  // same.
  if (first == kFillWord || outOfRange(std::bit_cast<float>(first), limit)) {
    setUnitImpulse(out);
    return FirChannelLoad::Empty;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxTaps); ++i) {
    const std::uint32_t w = readWord(words.data() + i * kWordBytes);
    // An all-ones word inside the channel reads as 0.0 and reading continues, so every one of the
    // 2048 words is examined.
    if (w == kFillWord) {
      out[i] = 0.0f;
      continue;
    }
    const float f = std::bit_cast<float>(w);
    if (outOfRange(f, limit)) {
      // Coefficients already stored for this channel are overwritten.
      setUnitImpulse(out);
      return FirChannelLoad::Refused;
    }
    out[i] = f;
  }
  return FirChannelLoad::Loaded;
}

std::array<FirChannelLoad, kChannels> decode(const FirImage& image, FirCoeffSet& coeffs, float limit) {
  std::array<FirChannelLoad, kChannels> result{};
  for (int ch = 0; ch < kChannels; ++ch)
    result[static_cast<std::size_t>(ch)] =
        decodeChannel(channelWords(image, ch), coeffs[static_cast<std::size_t>(ch)], limit);
  return result;
}

}  // namespace fir
