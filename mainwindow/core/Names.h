#pragma once
// Name fields: channel names (8 bytes, zero-padded) and the preset name
// (14 bytes), in the 8-bit code page. A name's text is its bytes up to the
// first zero byte, at most the field's width.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace names {

inline constexpr std::size_t kChannelNameSize = 8;
using ChannelName = std::array<std::uint8_t, kChannelNameSize>;

// The bytes of a field up to its first zero byte (all of them when it holds
// none).
std::span<const std::uint8_t> FieldText(std::span<const std::uint8_t> field);

// Typed bytes cut to 8 and filled with zero bytes.
ChannelName Padded(std::span<const std::uint8_t> typed);

// Whether typed bytes (cut to 8) name the channel as it is named now: they
// equal the current name's bytes up to its first zero byte.
bool SameName(const ChannelName& current, std::span<const std::uint8_t> typed);

// "U07" for a user preset 1..20, "F00" for the factory preset (anything
// outside 1..20 reads as F00).
std::string PresetNumberText(int preset);

}  // namespace names
