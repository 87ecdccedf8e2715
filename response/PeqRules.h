#pragma once
// The rules of PEQ band editing that need no window: the Q rules of the band
// types, the typed Q and gain entries, the stepping keys, the pointer-to-value
// mapping of a drag on a response plot and the hit test of its points, and
// the read-out texts. The main window's handlers read their controls, call
// these and write the results back. Qt-free.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace peq {

// The band table row that stands for "no band selected" (no channel has a
// row 15: inputs use 0..13, outputs 0..5).
inline constexpr int kNoBand = 15;

// ---- Q rules ------------------------------------------------------------------
// Shelves, low-passes and high-passes (PeqType 1..6) take Q up to 3.0 (QIndex
// 35) and get Q 0.71 (QIndex 10) when a band is changed to one of them; Peak
// and the all-passes (0, 7, 8) get the band's factory Q when changed to.
inline constexpr int kLimitedQMaxIndex = 35;
inline constexpr int kLimitedQNewIndex = 10;
bool HasLimitedQ(int peqType);

struct QRule {
  bool setRow = false;  // the row's Q must be set to qIndex
  int qIndex = 0;
  double q = 0.0;       // the Q the band goes on with
};
// The Q of a band whose row now holds type `newType` and Q `q`, where the
// model still holds `modelType`; defaultQIndex is the band's factory QIndex.
QRule ApplyQRule(int newType, int modelType, double q, int defaultQIndex);

// The Q slider's position for a band of this type: at most 35 for types 1..6.
int LimitQPosition(int peqType, int position);

// ---- Typed entry ----------------------------------------------------------------
struct Typed {
  bool valid = false;
  int position = 0;  // the slider position the entry asks for
};
// Q: digits, ".", "," and blanks; at most one "."; the number is clamped to
// 0.4..128 and snapped to the Q table (position = QIndex).
Typed TypedQ(std::string_view text);
// Gain: a "dB" suffix in any case is dropped; digits, ".", ",", "+", "-" and
// blanks; at most one "." and one "-"; one decimal kept (cut, not rounded);
// a point with nothing after it is invalid; clamped to -12..+12 dB;
// position = GainIndex 0..240.
Typed TypedGain(std::string_view text);

// ---- Texts ----------------------------------------------------------------------
// "%3.2f" of the Q of a QIndex ("0.40", "3.00").
std::string QText(int qIndex);
// "+%3.1fdB" / "-%3.1fdB" of a GainIndex position ("+0.0dB", "-3.5dB").
std::string GainText(int position);
// "%4.2fKHz" of kHz from 1000 Hz on, else "%4.1fHz".
std::string FreqText(double hz);

// ---- Stepping keys --------------------------------------------------------------
enum class Slider { None, Freq, Q, Gain };
struct KeyStep {
  Slider slider = Slider::None;
  int delta = 0;
};
// Windows virtual-key codes.
inline constexpr int kVkReturn = 13, kVkShift = 16, kVkEnd = 35, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
                     kVkDown = 40, kVkAdd = 107, kVkSubtract = 109, kVkOemPlus = 187, kVkOemMinus = 189;
// Left/Right step the frequency, plus/minus the Q, Up/Down the gain.
KeyStep StepForKey(int virtualKey);

// ---- Plot mapping ---------------------------------------------------------------
// The plot area of a response plot control: its origin and size in the
// control's pixels and its axis limits (x on the 4096-point grid, y in dB).
struct PlotArea {
  int left = 0, top = 0, width = 0, height = 0;
  double xMin = 966.0, xMax = 4096.0, yMin = -18.0, yMax = 18.0;
};
// A plot area with no pixels (or no x range) takes no pointer.
bool Usable(const PlotArea& a);
// The grid x under the pointer column x.
double PlotX(const PlotArea& a, int x);
// The pixel column of the pointer within the plot area.
int PixelColumn(const PlotArea& a, int x);
// The frequency a dragged point takes: the grid frequency nearest the
// pointer, FreqIndex 0..300.
int DragFreqIndex(const PlotArea& a, int x);
// The gain a dragged band takes, a whole number of 0.1 dB steps from 0 dB
// toward the pointer's level (-12..+12 dB); for a band now below 0 dB the
// level is taken 1 dB lower.
double DragGainDb(const PlotArea& a, int y, double bandGainDb);

// A point that may be grabbed: index 0..30 a band (gain its band's), 31 the
// low cut, 32 the high cut (gain 0); x in pixels from the plot area's left.
inline constexpr int kLowCutPoint = 31;
inline constexpr int kHighCutPoint = 32;
struct Point {
  int index = 0;
  int x = 0;
  double gainDb = 0.0;
};
// Whether point `index` of plot `plot` (0..7 the channel plots, 8 and 9 the
// Gain plots) may be grabbed: the channel's bands (14 on an input, 6 on an
// output) and an output's two cut points, placed on the plot, not hidden and
// not parked beyond the right end of the axis; nothing on the Gain plots.
bool Grabbable(int plot, int index, bool placed, bool hidden, double freqHz);

// The points a left press at (x, y) hits, in the order of the scan (highest
// index first): within 4 pixels across and a whole dB in level. A cut point
// ends the scan, so nothing after it is hit; of several bands the last one
// listed (the lowest numbered) is the one that is dragged.
std::vector<int> PressHits(const PlotArea& a, std::span<const Point> points, int x, int y);
// Whether the pointer hovers over a point: the pixel columns scaled by
// `scale` less than 5 apart, the level as for a press.
bool HoverHit(const PlotArea& a, std::span<const Point> points, int x, int y, double scale);

}  // namespace peq
