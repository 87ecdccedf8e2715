#pragma once
// The main window's layout rules. The window is designed for an outer size of
// 1125 x 727 pixels: below that it scrolls, above it the extra height dh and
// width dw go to the plots, page groups, meters and the matrix overview.
//
// ComputeWindowLayout is a pure function of the window's outer size: it says
// whether the window scrolls and lists every geometry value to set, in the
// order of the pass (height rules, then width rules). The main window applies
// the list with ApplyLayoutSets, which stops at the first control it cannot
// find, leaving the later ones where they were.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace layout {

constexpr int kDesignWidth = 1125;
constexpr int kDesignHeight = 727;

// The matrix overview at the design size. A channel's name box (and the
// labels over it) holds a name of 8 of the widest letters of the names' code
// page in the names' font (10 pixels), with a margin at either side; the
// input panels start further left and their cells are narrower to make room
// for it. The width rules below stretch these values.
namespace matrix {
inline constexpr int kInPanelLeft = 24;
inline constexpr int kInPanelWidth = 436;
inline constexpr int kInNameBoxWidth = 98;
inline constexpr int kInNameWidth = 96;    // the channel's label and name label
inline constexpr int kInCellLeft = 104;    // the first cell after the name
inline constexpr int kInCellPitch = 56;
inline constexpr int kInCellWidth = 48;
inline constexpr int kOutPanelWidth = 528;
inline constexpr int kOutNameBoxWidth = 100;
inline constexpr int kOutNameWidth = 96;
}  // namespace matrix

enum class Prop { Left, Top, Width, Height };

struct Set {
  QString control;  // the control's objectName
  Prop prop;
  int value;
  bool operator==(const Set&) const = default;
};

struct Result {
  bool scroll = false;             // automatic scroll bars on
  std::optional<int> extraHeight;  // dh, when the height rules apply (FExtraHeight)
  std::optional<int> extraWidth;   // dw, when the width rules apply
  std::vector<Set> sets;           // in pass order
};

// The layout for a window of the given outer size.
Result ComputeWindowLayout(int width, int height);

// Height of every response plot for the extra height dh: always odd
// (2 x ((dh + 255) / 2) + 1; 255 at the design size).
int PlotHeight(int dh);

// Where a channel's delay image and delay time label stand over its delay
// line for the slider's value (applied on every resize): the image at the
// delay pages' own rule (delays::DelayImageLeft), the time label after the
// 30 pixels wide image, a quarter of the image's height below its top.
struct DelayPlace {
  int imageLeft;
  int timeLeft;
  int timeTop;
};
// A slider maximum of 0 or less puts the image at the start of the line.
DelayPlace PlaceDelayImage(int sliderPos, int sliderMax, int lineWidth, int imageTop,
                           int imageHeight);

// Applies `sets` in order to the controls `find` returns; stops at the first
// control that is not found. Returns how many sets were applied.
int ApplyLayoutSets(const std::vector<Set>& sets,
                    const std::function<QWidget*(const QString&)>& find);

}  // namespace layout
