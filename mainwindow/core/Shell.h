#pragma once
// Small rules of the main window's shell: which channel's page a channel
// page button shows, and the test tone's level.
#include <array>
#include <cstdint>
#include <string>

namespace shell {

// The channel whose page shows channel p (0..7): p itself when its own link
// mask names it (it heads its group); else the first lower channel of its
// kind whose mask names p (its group's master); else p, which then stands
// alone. masks[c] is channel c's link mask (bit c for inputs, bit c - 2 for
// outputs). Follows the model's link-group rule.
int PageMaster(const std::array<std::uint16_t, 8>& masks, int p);

// The test tone slider runs from -80 to 0 in 0.5 dB steps: the level byte
// sent is the negated position; the text "%4.1f dB" of position x 0.5.
inline int ToneLevelByte(int position) { return position > 0 ? 0 : (position < -80 ? 80 : -position); }
std::string ToneLevelText(int position);

}  // namespace shell
