/*
 * Maps channels 0..7 to bits of their kind's link mask, lists the channels of a mask, and sizes
 * the FIR tap demands of copies. It also applies the link dialog's grid. GridJoins and
 * GridCopyDemand read the stored masks as they stand before Set, so the budget can be reserved
 * before ApplyGrid walks the masters in order. For each member joining a master, ApplyGrid copies
 * settings through GridHost, then stores the master's new mask.
 */
#include "channels/LinkRules.h"

#include <algorithm>
#include <cstring>

namespace links {

bool IsInput(int ch) { return ch == 0 || ch == 1; }

bool SameKind(int a, int b) {
  if (a < 0 || b < 0 || a >= kChannels || b >= kChannels) return false;
  return IsInput(a) == IsInput(b);
}

std::uint16_t OwnBit(int ch) {
  if (ch < 0 || ch >= kChannels) return 0;
  // Out3 (channel 4) is bit 1 << 2 = 4, and InB is bit 2. A channel out of range gives 0, so it
  // matches no mask.
  return static_cast<std::uint16_t>(1u << (IsInput(ch) ? ch : ch - 2));
}

int FirstOfKind(int ch) { return IsInput(ch) ? 0 : 2; }
int EndOfKind(int ch) { return IsInput(ch) ? 2 : kChannels; }

std::vector<int> ChannelsOf(int ch, std::uint16_t mask) {
  std::vector<int> out;
  if (ch < 0 || ch >= kChannels) return out;
  for (int c = FirstOfKind(ch); c < EndOfKind(ch); ++c)
    if (mask & OwnBit(c)) out.push_back(c);
  return out;
}

int CopyDemand(int sourceTaps, int targetTaps, int groupSize) {
  // Copying 1024 taps onto a 256-tap channel in a group of 3 asks 2304.
  return (sourceTaps - targetTaps) * groupSize;
}

void CopyFirRow(const float* source, int count, float* target) {
  const int n = std::clamp(count, 0, 2048);
  if (n > 0) std::memcpy(target, source, sizeof(float) * static_cast<std::size_t>(n));
}

Leaders AloneLeaders() {
  Leaders l{};
  for (int c = 0; c < kChannels; ++c) l[static_cast<std::size_t>(c)] = c;
  return l;
}

int GridTapTotal(const Leaders& leaders, const std::array<int, kChannels>& taps) {
  int total = 0;
  for (int r = 0; r < kChannels; ++r) {
    const int c = leaders[static_cast<std::size_t>(r)];
    // Leader entries outside 0..7 add no taps.
    if (c >= 0 && c < kChannels) total += taps[static_cast<std::size_t>(c)];
  }
  return total;
}

std::vector<std::pair<int, int>> GridJoins(const Leaders& leaders,
                                           const std::function<std::uint16_t(int)>& storedMask) {
  std::vector<std::pair<int, int>> joins;
  for (int c = 0; c < kChannels; ++c)
    for (int r = c + 1; r < EndOfKind(c); ++r)
      if (leaders[static_cast<std::size_t>(r)] == c && !(storedMask(c) & OwnBit(r))) joins.emplace_back(c, r);
  return joins;
}

int GridCopyDemand(const Leaders& leaders, const std::function<std::uint16_t(int)>& storedMask,
                   const std::function<int(int, int)>& copyDemand) {
  int total = 0;
  for (const auto& [master, member] : GridJoins(leaders, storedMask)) total += copyDemand(master, member);
  return total;
}

bool ApplyGrid(Leaders& leaders, const GridHost& host) {
  bool changed = false;
  for (int c = 0; c < kChannels; ++c) {
    std::uint16_t m = 0;
    // Starting at r = c puts c's own bit into m when c heads its group. A channel whose own entry
    // names another master adds no own bit.
    for (int r = c; r < EndOfKind(c); ++r) {
      if (leaders[static_cast<std::size_t>(r)] != c) continue;
      if (!(host.storedMask(c) & OwnBit(r))) {
        // r joins c's group now and takes c's settings first.
        if (!IsInput(c)) host.setCaption(c, r);
        if (!host.copySettings(c, r)) {
          // Refused: r keeps its settings and heads its own group (its own
          // column comes later, since r > c).
          leaders[static_cast<std::size_t>(r)] = r;
          host.setCaption(r, r);
          continue;
        }
        changed = true;
      }
      m |= OwnBit(r);
    }
    // The mask is stored and sent only when it differs, so unchanged masters send nothing.
    if (host.storedMask(c) != m) {
      host.setLink(c, m);
      changed = true;
    }
  }
  return changed;
}

}  // namespace links
