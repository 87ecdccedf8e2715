#pragma once
// Frequencies typed into the value edit under a frequency slider (the PEQ
// band, the two crossover cuts, the two cut-offs of the output FIR
// designer): the text read as Hz or kHz, snapped to the FreqIndex grid and
// clamped to the slider's range. The window sets the slider's position from
// the result; an entry refused here only brings the shown text back.

#include <optional>
#include <string>
#include <string_view>

namespace typedfreq {

// The sliders a typed frequency can set.
enum class Member { PeqBand, HighCut, LowCut, FirLowCut, FirHighCut };

// FreqIndex range of a member's slider.
struct Bounds {
  int lower;
  int upper;
};
Bounds BoundsOf(Member m);

// The typed text as a FreqIndex, not clamped; nothing when the entry is
// invalid. "HZ", "Hz", "hZ", "hz" found anywhere remove the text's last two
// characters, "k" or "K" found anywhere its last one (and mean kHz); what is
// left may hold only digits, at most one ".", "," and blanks, and must not be
// empty or a lone ".". The number is read from the start (blanks skipped,
// digits with one decimal point) up to the first other character.
std::optional<int> ReadIndex(std::string_view text);

// ReadIndex clamped to the member's slider range.
std::optional<int> EntryIndex(std::string_view text, Member m);

}  // namespace typedfreq

// The read-out of a frequency slider at FreqIndex `index` (its frequency in
// single precision): "%4.2fKHz" of kHz from 1000 Hz up, else "%4.1fHz",
// with a blank in front of the Hz form when blankBelow1k is set.
std::string FreqReadout(int index, bool blankBelow1k = false);
