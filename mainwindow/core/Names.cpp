/*
 * Handles the fixed-width name fields as raw bytes. FieldText cuts a field at its first zero byte,
 * and Padded builds a zero-filled 8-byte channel name from typed bytes. SameName compares typed
 * bytes with the current name's text, and PresetNumberText labels a preset number.
 */
#include "mainwindow/core/Names.h"

#include <algorithm>
#include <cstdio>

namespace names {

std::span<const std::uint8_t> FieldText(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return field.first(static_cast<std::size_t>(end - field.begin()));
}

ChannelName Padded(std::span<const std::uint8_t> typed) {
  ChannelName n{};
  std::copy_n(typed.begin(), std::min(typed.size(), n.size()), n.begin());
  return n;
}

bool SameName(const ChannelName& current, std::span<const std::uint8_t> typed) {
  const auto now = FieldText(current);
  const auto cut = typed.first(std::min(typed.size(), kChannelNameSize));
  // Comparing both ranges also requires equal lengths. Typed bytes past the 8th are ignored, so
  // "Subwoofer1" matches a channel named "Subwoofe".
  return std::equal(now.begin(), now.end(), cut.begin(), cut.end());
}

std::string PresetNumberText(int preset) {
  char buf[8];
  if (preset >= 1 && preset <= 20)
    std::snprintf(buf, sizeof buf, "U%02d", preset);
  else
    std::snprintf(buf, sizeof buf, "F%02d", 0);
  return buf;
}

}  // namespace names
