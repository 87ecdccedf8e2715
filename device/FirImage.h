#pragma once
// FIR coefficients of all eight channels, and their stored picture.
//
// The editor keeps every channel's coefficients in one array of 2048 floats
// (InA, InB, Out1..Out6). A channel holding a unit impulse (1.0, then zeros)
// has no coefficients of its own: it passes the signal unchanged.
//
// The FirImage is how preset and unit files hold one preset's coefficients:
// per channel 2048 words of 4 bytes; the first n are the coefficients as
// float32 little-endian, the rest all-ones words (FF FF FF FF). An empty
// channel is 2048 all-ones words. The all-ones word never stands for a
// coefficient.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fir {
constexpr int kChannels = 8;
constexpr int kMaxTaps = 2048;
constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kChannelBytes = kMaxTaps * kWordBytes;      // 8,192
constexpr std::size_t kImageSize = kChannels * kChannelBytes;     // 65,536
constexpr std::uint32_t kFillWord = 0xFFFFFFFFu;
// Preset files refuse coefficients above this value.
constexpr float kMaxFileCoefficient = 50.0f;
}  // namespace fir

using FirChannel = std::array<float, fir::kMaxTaps>;
// The coefficient arrays of the eight channels, by ChannelIndex.
using FirCoeffSet = std::array<FirChannel, fir::kChannels>;
// One tap count per channel, by ChannelIndex.
using FirTapCounts = std::array<std::uint16_t, fir::kChannels>;
using FirImage = std::array<std::uint8_t, fir::kImageSize>;

// How a channel's 2048 words were taken.
enum class FirChannelLoad : std::uint8_t {
  Empty,    // the channel is a unit impulse (first word all ones, or refused first word)
  Loaded,   // the words were taken as coefficients
  Refused,  // a later word was out of range: the channel became a unit impulse
};

namespace fir {

// Channel `ch`'s 8,192 bytes inside an image (ch 0..7).
inline std::span<const std::uint8_t, kChannelBytes> channelWords(const FirImage& image, int ch) {
  return std::span<const std::uint8_t, kChannelBytes>(
      image.data() + static_cast<std::size_t>(ch) * kChannelBytes, kChannelBytes);
}

inline std::uint32_t readWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// 1.0 then 2047 zeros.
void setUnitImpulse(FirChannel& c);
FirChannel unitImpulse();
// Every channel a unit impulse: the coefficients at start-up.
FirCoeffSet unitImpulses();

// True when the channel's first `taps` coefficients are 1.0, 0.0, ...
// compared as floats. With 0 taps a channel is never empty. Taps above 2048
// count as 2048.
bool isEmpty(const FirChannel& c, int taps);

// Writes one channel's 8,192 bytes: all ones when it is empty, else its
// first `taps` coefficients (at most 2048) as float32 little-endian followed
// by all-ones words. Negative tap counts count as 0.
void encodeChannel(std::span<std::uint8_t, kChannelBytes> out, const FirChannel& c, int taps);
FirImage encode(const FirCoeffSet& coeffs, const FirTapCounts& taps);
// 65,536 bytes 0xFF.
FirImage emptyImage();

// Reads one channel's 2048 words into `out`:
// - a first word that is all ones, not finite, or above `limit` makes the
//   channel a unit impulse (Empty);
// - otherwise the words are taken in order, an all-ones word as 0.0 and any
//   other word as the float it is (its bits unchanged); a later word that is
//   not finite or above `limit` stops the channel, which becomes a unit
//   impulse (Refused).
// Preset files pass kMaxFileCoefficient; unit files check no range and pass
// infinity (words that are not finite are refused either way).
FirChannelLoad decodeChannel(std::span<const std::uint8_t, kChannelBytes> words, FirChannel& out,
                             float limit);

// Decodes all eight channels of an image into `coeffs`.
std::array<FirChannelLoad, kChannels> decode(const FirImage& image, FirCoeffSet& coeffs, float limit);

}  // namespace fir
