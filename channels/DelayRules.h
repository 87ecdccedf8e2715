#pragma once
// Delays of the channel pages: typed delays in ms, m or ft, and the geometry
// of the delay lines on which each channel's delay image stands. The delay
// conversions and texts themselves are the device's encodings
// (DelayToSamples, DelayText in device/Encodings.h).
#include <optional>
#include <string_view>

#include "channels/TypedEntry.h"

namespace delays {

// The line text is cut from a run of this many dashes.
inline constexpr int kMaxDashes = 132;

// The typed delay rule for a slider at `current` samples with the display
// unit `unit` (0 ms, 1 m, 2 ft). Only the current unit's suffix is removed
// (any case); the rest must be digits, points, commas and blanks with a
// number in front. An entry that reads the same as the text the edit shows
// for `current` (to its three decimals) is Unchanged, so leaving an edit
// never moves the delay; any other value converts by truncation and is
// clamped to 0..32640.
entry::Result TypedDelay(std::string_view text, int unit, int current);

// Left of the delay image on a line label `lineWidth` wide for `samples`
// with the slider maximum `max`: samples x (lineWidth - 90) / max + 40,
// truncating. A maximum of 0 or less puts the image at the line's start.
int DelayImageLeft(int samples, int lineWidth, int max);

// Dashes of the line in front of an image at `imageLeft`:
// (imageLeft - 40) / 6, 0..132.
int DelayDashCount(int imageLeft);

// Whether a point (x, y) of a line label `lineHeight` high lies on the hot
// spot of the image at `imageLeft`: within 14 pixels of (imageLeft - 25,
// lineHeight / 2) in both directions.
bool OnDelayHotSpot(int x, int y, int imageLeft, int lineHeight);

// A drag to x on a line `lineWidth` wide: the slider position (0..max) and
// the dashes the line then shows. No step for a line too narrow to map
// (lineWidth <= 90).
struct DragStep {
  int position = 0;
  int dashes = 0;
};
std::optional<DragStep> DelayDrag(int x, int lineWidth, int max);

}  // namespace delays
