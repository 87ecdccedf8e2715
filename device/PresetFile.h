#pragma once
// The ".prs" preset file: the editor's current settings.
//
//   offset      size    content
//   0           16      tag "***KT-41RV012***" (no terminator)
//   16          808     parameter block bytes 2..809, in block order
//   824         65,536  FirImage of the current coefficients
//   66,360      2       CR LF
//
// The block's head (bytes 0..1) and bytes 810..823 (test generator, delay
// unit, input and output modes, EQ-bypass masks) are not in the file, and
// loading one leaves them as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/FirImage.h"
#include "device/LCmd.h"
#include "device/ParameterBlock.h"

namespace presetfile {
constexpr std::size_t kTagSize = 16;
inline constexpr std::string_view kTag = "***KT-41RV012***";
constexpr std::size_t kBlockFirst = 2;          // first parameter block byte in the file
constexpr std::size_t kParamSize = 808;         // block bytes 2..809
constexpr std::size_t kParamOffset = kTagSize;  // 16
constexpr std::size_t kFirOffset = kParamOffset + kParamSize;  // 824
constexpr std::size_t kLineEndOffset = kFirOffset + fir::kImageSize;  // 66,360
constexpr std::size_t kSize = kLineEndOffset + 2;                     // 66,362
// What follows the tag: parameters, FirImage, CR LF.
constexpr std::size_t kBodySize = kSize - kTagSize;  // 66,346
static_assert(kSize == 66362);

enum class Error { None, Length, Tag };

// True when `bytes` starts with the 16-byte tag.
bool hasTag(std::span<const std::uint8_t> bytes);
// Length and tag check of a whole file: exactly 66,362 bytes with the tag.
Error check(std::span<const std::uint8_t> file);

// Each channel's tap count in a block: the input's FIR taps, or the taps
// field of the output's FirSettings taken as a count (also where it holds a
// designed length's index), at most 2048.
FirTapCounts tapCounts(const ParameterBlock& b);

// The tag, the 808 parameter bytes and the FirImage (66,360 bytes).
std::vector<std::uint8_t> serialize(const ParameterBlock& b, const FirCoeffSet& coeffs);
// The whole file: serialize() followed by CR LF (66,362 bytes).
std::vector<std::uint8_t> build(const ParameterBlock& b, const FirCoeffSet& coeffs);

struct LoadResult {
  bool ok = false;  // false: the body was too short and nothing was changed
  std::array<FirChannelLoad, fir::kChannels> fir{};
  // Channels stopped by a coefficient above 50.0 (or not finite) after their
  // first word; each is reported to the user.
  int refusedChannels() const;
};

// Loads the bytes after the tag (808 parameter bytes, then the FirImage; a
// trailing CR LF or anything after it is not looked at) into block bytes
// 2..809 and the coefficient arrays. Values that index tables are clamped
// (block::clampDecoded). A body shorter than 808 + 65,536 bytes changes
// nothing.
LoadResult load(std::span<const std::uint8_t> body, ParameterBlock& b, FirCoeffSet& coeffs);

// The commands that send a loaded preset to the device, in their fixed order:
// every channel muted; preset name; per input name, FIR bypassed, gain,
// polarity, delay, link; per output name, route, mixes, high and low pass,
// IIR only, compressor, limiter, gain, polarity, delay, link; the source
// bits; every PEQ band; per channel the FIR (sector erase for an empty or
// refused channel, else the coefficient blocks with the channel's tap
// count); input FIR bypass and output FIR settings and modes as stored; the
// stored mutes.
std::vector<LCmd> sendCommands(const ParameterBlock& b, const FirCoeffSet& coeffs,
                               const std::array<FirChannelLoad, fir::kChannels>& fir, std::uint8_t id);

// The name a chosen save name is written under: the file name part is cut
// before its first dot followed by the extension's letters all in lower case
// or all in upper case, and "." plus the extension (lower case, as given)
// is appended. So with "prs": a.prs, a.PRS and a become a.prs, a.Prs becomes
// a.Prs.prs. Folders in the path are left as they are.
std::string savedFileName(std::string_view chosen, std::string_view ext);
}  // namespace presetfile
