/*
 * Finds which channel's page a page button opens, from the channels' link masks, and formats the
 * test tone's level text.
 */
#include "mainwindow/core/Shell.h"

#include <cstdio>

#include "device/ParameterBlock.h"

namespace shell {

int PageMaster(const std::array<std::uint16_t, 8>& masks, int p) {
  if (!block::isChannel(p)) return p;
  const auto bit = static_cast<std::uint16_t>(1u << block::ownBit(p));
  if (block::linkBitsOf(p, masks[static_cast<std::size_t>(p)]) & bit) return p;
  const int first = block::isInput(p) ? 0 : block::kInputCount;
  // Only lower channels of p's own kind are searched, because outputs start at kInputCount, and
  // the first match wins.
  for (int c = first; c < p; ++c)
    if (block::linkBitsOf(c, masks[static_cast<std::size_t>(c)]) & bit) return c;
  return p;
}

std::string ToneLevelText(int position) {
  char buf[24];
  // For example, position -13 gives "-6.5 dB".
  std::snprintf(buf, sizeof buf, "%4.1f dB", position * 0.5);
  return buf;
}

}  // namespace shell
