/*
 * Implements the window-free PEQ rules: Q limits per band type, parsing of typed Q and gain
 * entries, read-out texts, key steps, and mapping between pointer pixels and plot values. The plot
 * helpers share one level test (PressDepth and LevelHit) and one scan order (ScanOrder), so press
 * and hover agree on what counts as a hit. The Q rules all go through HasLimitedQ. Every text is
 * formatted through Fixed.
 */
#include "response/PeqRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "device/Constants.h"
#include "device/Encodings.h"
#include "response/ResponseMath.h"
#include "response/TypedNumber.h"

namespace peq {

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  // std::to_chars with chars_format::fixed rounds to `decimals` places and ignores the locale, so
  // the point is always '.'.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// Truncation toward zero that never overflows.
int Trunc(double v) {
  if (std::isnan(v)) return 0;
  // NaN would pass through clamp unchanged, so it is handled first. The ±1e9 bound keeps the cast
  // inside int range.
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

bool AllOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The level under the pointer with its sign turned, in whole dB as a press
// tests it (one more for a band below 0 dB).
double PressDepth(const PlotArea& a, int y, double gainDb) {
  // Example: top 0, height 360, y 90 and an axis of -18..18 give trunc(90 / 360 x 36) - 18 = -9. A
  // band at +9 dB then hits.
  const double m = std::trunc(static_cast<double>(y - a.top) / a.height * (a.yMax - a.yMin)) + a.yMin;
  return gainDb < 0 ? m + 1.0 : m;
}

bool LevelHit(const PlotArea& a, int y, double gainDb) {
  // The band's gain cancels the turned level. Any remainder under 2 dB truncates to at most 1 and
  // counts as a hit.
  return Trunc(std::fabs(PressDepth(a, y, gainDb) + gainDb)) <= 1;
}

std::vector<Point> ScanOrder(std::span<const Point> points) {
  std::vector<Point> v(points.begin(), points.end());
  // Sorted by descending index. Points that share an index keep their input order.
  std::stable_sort(v.begin(), v.end(), [](const Point& l, const Point& r) { return l.index > r.index; });
  return v;
}

}  // namespace

bool HasLimitedQ(int peqType) { return peqType >= 1 && peqType <= 6; }

QRule ApplyQRule(int newType, int modelType, double q, int defaultQIndex) {
  QRule r;
  r.q = q;
  if (HasLimitedQ(newType)) {
    if (modelType == newType) {
      // When the type is unchanged, only a Q above 3.0 is pulled back. Lower Qs stay as typed.
      if (q > PeqQTable[kLimitedQMaxIndex]) {
        r.q = PeqQTable[kLimitedQMaxIndex];
        r.qIndex = kLimitedQMaxIndex;
        r.setRow = true;
      }
    } else if (q != PeqQTable[kLimitedQNewIndex]) {
      r.q = PeqQTable[kLimitedQNewIndex];
      r.qIndex = kLimitedQNewIndex;
      r.setRow = true;
    }
  } else if (modelType != newType) {
    // An out-of-range factory index is clamped before it is looked up in the table.
    const int d = ClampQIndex(defaultQIndex);
    if (q != PeqQTable[static_cast<std::size_t>(d)]) {
      r.q = PeqQTable[static_cast<std::size_t>(d)];
      r.qIndex = d;
      r.setRow = true;
    }
  }
  return r;
}

int LimitQPosition(int peqType, int position) {
  return HasLimitedQ(peqType) ? std::min(position, kLimitedQMaxIndex) : position;
}

Typed TypedQ(std::string_view text) {
  Typed t;
  if (text.empty() || text == "." || !AllOf(text, "0123456789., ") ||
      std::count(text.begin(), text.end(), '.') > 1)
    return t;
  double q = LeadingNumber(text);
  if (q > 128.0) q = 128.0;
  // Zero and anything below 0.4 become 0.4, so a valid entry never yields a zero Q.
  if (q <= 0.4) q = 0.4;
  t.valid = true;
  t.position = ClampQIndex(QToIndex(q));
  return t;
}

Typed TypedGain(std::string_view input) {
  Typed t;
  std::string text(input);
  for (const char* suffix : {"dB", "DB", "db", "Db"})
    if (text.find(suffix) != std::string::npos) text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  if (text.empty() || text == "-" || text == "." || !AllOf(text, "0123456789.,+- ") ||
      std::count(text.begin(), text.end(), '.') > 1 || std::count(text.begin(), text.end(), '-') > 1)
    return t;
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    if (dot + 1 >= text.size()) return t;
    // Keeps one digit after the point by cutting: "1.27" becomes "1.2". "-3." is rejected by the
    // line above.
    text.resize(dot + 2);
  }
  double db = LeadingNumber(text);
  if (db < -12.0)
    db = -12.0;
  else if (db > 12.0)
    db = 12.0;
  const double tenths = db * 10.0;
  t.valid = true;
  // Example: -3.5 dB gives -35 tenths. The position is kGainIndexZero - 35, truncated toward zero
  // and kept within 0..kGainIndexMax.
  t.position = std::clamp(Trunc(tenths + kGainIndexZero), 0, kGainIndexMax);
  return t;
}

std::string QText(int qIndex) { return Fixed(PeqQTable[static_cast<std::size_t>(ClampQIndex(qIndex))], 2); }

std::string GainText(int position) {
  const double db = (position - kGainIndexZero) * 0.1;
  // Only positions at or above zero get an explicit "+". A negative value already carries the "-"
  // from Fixed.
  return (position >= kGainIndexZero ? "+" : "") + Fixed(db, 1) + "dB";
}

std::string FreqText(double hz) {
  // 1500 Hz gives "1.50KHz" and 440 Hz gives "440.0Hz".
  return hz >= 1000.0 ? Fixed(hz * 0.001, 2) + "KHz" : Fixed(hz, 1) + "Hz";
}

KeyStep StepForKey(int vk) {
  switch (vk) {
    case kVkLeft: return {Slider::Freq, -1};
    case kVkRight: return {Slider::Freq, +1};
    case kVkAdd:
    case kVkOemPlus: return {Slider::Q, +1};
    case kVkSubtract:
    case kVkOemMinus: return {Slider::Q, -1};
    case kVkUp: return {Slider::Gain, +1};
    case kVkDown: return {Slider::Gain, -1};
    default: return {};
  }
}

bool Usable(const PlotArea& a) { return a.width > 0 && a.height > 0 && a.xMax != a.xMin && a.yMax != a.yMin; }

double PlotX(const PlotArea& a, int x) {
  // Linear map: the area's left edge gives xMin, and left + width gives xMax.
  return a.xMin + static_cast<double>(x - a.left) / a.width * (a.xMax - a.xMin);
}

int PixelColumn(const PlotArea& a, int x) {
  // The column of the plot x under the pointer, which is the pointer's
  // offset from the area's left edge (taken exactly, not through the axis).
  return x - a.left;
}

int DragFreqIndex(const PlotArea& a, int x) {
  // This inverts LogFreqGrid::XOf: grid x 4096 gives kGridTopHz and x 0 gives 1 Hz.
  const double f = std::pow(kGridTopHz, PlotX(a, x) / 4096.0);
  return ClampFreqIndex(FreqToIndex(f));
}

double DragGainDb(const PlotArea& a, int y, double bandGainDb) {
  double d = static_cast<double>(y - a.top) / a.height * (a.yMax - a.yMin) + a.yMin;
  // The 1 dB shift matches PressDepth, so a band below 0 dB does not jump when grabbed.
  if (bandGainDb < 0) d += 1.0;
  d = std::clamp(d, -12.0, 12.0);
  // The level is turned and cut toward zero in 0.1 dB steps. A d of -3.47 gives 3.4 dB.
  return Trunc(-d * 10.0) * 0.1;
}

bool Grabbable(int plot, int index, bool placed, bool hidden, double freqHz) {
  // A NaN frequency also fails the negated comparison, so it is never grabbable.
  if (plot < 0 || plot > 7 || !placed || hidden || !(freqHz < kGridTopHz)) return false;
  // Plots 0 and 1 (the inputs) have 14 bands; plots 2..7 have 6.
  if (index >= 0 && index < (plot < 2 ? 14 : 6)) return true;
  return plot >= 2 && (index == kLowCutPoint || index == kHighCutPoint);
}

std::vector<int> PressHits(const PlotArea& a, std::span<const Point> points, int x, int y) {
  std::vector<int> hits;
  if (!Usable(a)) return hits;
  const int s = PixelColumn(a, x);
  for (const Point& p : ScanOrder(points)) {
    if (std::abs(s - p.x) > 4 || !LevelHit(a, y, p.gainDb)) continue;
    hits.push_back(p.index);
    // Cut points have the highest indices and are scanned first, so hitting one stops the scan
    // before any band.
    if (p.index >= kLowCutPoint) break;
  }
  return hits;
}

bool HoverHit(const PlotArea& a, std::span<const Point> points, int x, int y, double scale) {
  if (!Usable(a)) return false;
  // The scale is applied to both columns before truncation, so the tolerance of under 5 is
  // measured in scaled pixels.
  const int sc = Trunc(PixelColumn(a, x) * scale);
  for (const Point& p : ScanOrder(points))
    if (std::abs(sc - Trunc(p.x * scale)) < 5 && LevelHit(a, y, p.gainDb)) return true;
  return false;
}

}  // namespace peq
