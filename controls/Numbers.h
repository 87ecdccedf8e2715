#pragma once
// Number helpers of the display controls that need no Qt.

// Saturating conversion for pixel and store arithmetic: NaN gives 0, values
// beyond the int range give the nearest end of a safe range.
int TruncToInt(double v);
