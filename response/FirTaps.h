#pragma once
// The FIR tap budget: how many taps a channel's FIR takes from the device's
// shared store, and whether a change of that figure fits. Every count of
// taps in use (the recount when the model is written onto the controls, the
// link dialog's total, every demand of an edit) goes through these rules.

#include <cstdint>

#include "device/Records.h"

namespace firtaps {

// Room for 2 x 2048 input taps plus 6 x 512 output taps.
inline constexpr int kBudget = 7168;

// An input: 0 while its FIR is bypassed, else its tap count.
int InputTapsInUse(bool firBypassed, int taps);

// An output: 0 in IIR mode (0) or with FIR type 0 (bypass); the stored tap
// count with type 4 (coefficients from a file); taps index x 32 + 256 for a
// designed FIR (types 1..3).
int OutputTapsInUse(const OutputFilterSettings& settings);

// The length of a designed FIR for its taps index.
inline constexpr int DesignedTaps(int tapsIndex) { return tapsIndex * 32 + 256; }

// A demand of taps (after minus before, times the group size) against the
// taps already reserved: granted when the total stays within the budget.
// A demand that frees taps (0 or less) is always granted, so an editor whose
// counter stands above the budget (a device or a file can hold more) can
// always come back under it.
bool Grants(int used, int demand);

}  // namespace firtaps
