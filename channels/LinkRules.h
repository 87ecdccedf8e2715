#pragma once
// Link groups and channel copies: which channels a group mask names, the FIR
// taps a copy asks of the budget, and the link dialog's grid with the steps
// its Set takes. Channels are ChannelIndex values (0 InA, 1 InB, 2..7
// Out1..Out6); a group mask of a kind holds bit n for input n and bit n - 2
// for output n.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace links {

inline constexpr int kChannels = 8;

bool IsInput(int ch);
// Both inputs or both outputs.
bool SameKind(int a, int b);
// The bit of a channel in a mask of its kind.
std::uint16_t OwnBit(int ch);
// First and one-past-last channel of ch's kind.
int FirstOfKind(int ch);
int EndOfKind(int ch);
// The channels of ch's kind named in `mask`, in rising order.
std::vector<int> ChannelsOf(int ch, std::uint16_t mask);

// Taps a copy of source onto every channel of the target's group asks of the
// budget: (taps of the source - taps of the target) x the group's size. A
// negative demand gives taps back.
int CopyDemand(int sourceTaps, int targetTaps, int groupSize);

// The first `count` coefficients of a row (count clamped to 0..2048) onto
// another row (never the same one); the rest of the target row stays.
void CopyFirRow(const float* source, int count, float* target);

// The link dialog's grid: for every channel the channel it follows (itself
// when it heads its own group, else a lower channel of its kind).
using Leaders = std::array<int, kChannels>;

// Every channel alone.
Leaders AloneLeaders();

// The FIR taps the grid asks for: every channel counts the taps of the
// channel it follows.
int GridTapTotal(const Leaders& leaders, const std::array<int, kChannels>& taps);

// The copies the grid's Set makes, in its order: (master, member) for every
// member that joins another master now, that is whose bit that master's
// stored mask lacks (a channel that heads its own group again copies
// nothing). Set changes a master's mask only after its own column, so the
// list holds for the whole Set.
std::vector<std::pair<int, int>> GridJoins(const Leaders& leaders,
                                           const std::function<std::uint16_t(int)>& storedMask);

// The taps the grid's copies ask of the budget together: the sum of
// copyDemand(master, member) over GridJoins. Reserved once before the first
// copy, so a copy that takes taps never has to wait for a later one that
// gives taps back.
int GridCopyDemand(const Leaders& leaders, const std::function<std::uint16_t(int)>& storedMask,
                   const std::function<int(int master, int member)>& copyDemand);

// What the grid's Set does, step by step, through the window.
struct GridHost {
  std::function<std::uint16_t(int)> storedMask;      // a channel's own link mask now
  std::function<void(int, int)> setCaption;          // master, member: the page button's caption
  std::function<bool(int, int)> copySettings;        // master onto member; false when refused
  std::function<void(int, std::uint16_t)> setLink;   // stores and sends a channel's mask
};

// The Set of the grid, master by master (InA, InB, Out1..Out6): a channel
// that joins a master now first gets the master's settings (outputs first
// get their page caption); each master whose mask changes gets it stored.
// A member whose copy is refused does not join: it goes back to heading its
// own group in `leaders` (and its caption to its own), so no group holds
// members with different settings. Returns whether anything changed.
bool ApplyGrid(Leaders& leaders, const GridHost& host);

}  // namespace links
