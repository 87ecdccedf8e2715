/*
 * Works out the main window's geometry from its outer size and applies it to controls found by
 * object name. ComputeWindowLayout uses the extra height and width over the design size to run
 * HeightRules and then WidthRules. Both append Left/Top/Width/Height values through a Builder,
 * which names per-channel controls by suffix: "A" and "B" for the inputs, 1 to 6 for the outputs.
 * The result is only a list of values. ApplyLayoutSets then walks it in order, moving or resizing
 * each control and changing only the one coordinate or size the value is for.
 */
#include "mainwindow/WindowLayout.h"

#include <QWidget>
#include <iterator>

#include "channels/DelayRules.h"

namespace layout {
namespace {

// These are the name suffixes of the two input channels, with channel index 0 for A and 1 for B.
const char* const kInputs[] = {"A", "B"};

// An output matrix cell's stem and the pixel offset added to its stretched left edge.
struct Cell {
  const char* stem;
  int add;
};
// Input cells after the name, i = 0, 1, ...: Left = (i + 2) x w3 / 8 + the
// cell's left at the design size (matrix::kInCellLeft + i x kInCellPitch).
const char* const kInputCells[] = {"Gain", "Gate", "Deq", "Peq", "Delay", "Fir"};
// Output cells before the name: Left = k x w3 / 9 + add, k = 0, 1, ...
const Cell kOutputCells[] = {{"Xover", 2},    {"Peq", 61},    {"Gain", 121}, {"Comp", 180},
                             {"Phase", 240}, {"Delay", 298}, {"Mute", 359}};

// The pages' group suffixes: the shared pages, then the channel pages.
QStringList PageSuffixes() {
  // The list holds eight shared page suffixes followed by Out1 to Out6, 14 in all.
  QStringList s{"Gain", "Delay", "Comp", "Limit", "Gate", "Matrix", "InA", "InB"};
  for (int n = 1; n <= 6; ++n) s << QStringLiteral("Out%1").arg(n);
  return s;
}

class Builder {
 public:
  explicit Builder(std::vector<Set>& out) : out_(out) {}
  // Each call appends one value. The vector's order is the order the values are applied in.
  void operator()(const QString& name, Prop p, int v) { out_.push_back({name, p, v}); }
  // name + X for the inputs; f gets the channel index i (0, 1).
  template <class F>
  void inputs(const QString& base, Prop p, F f) {
    for (int i = 0; i < 2; ++i) (*this)(base + kInputs[i], p, f(i));
  }
  // name + n for the outputs; f gets the channel index i (2..7).
  template <class F>
  void outputs(const QString& base, Prop p, F f) {
    // Output 1 is given channel index 2 and output 6 index 7, so inputs and outputs share one
    // index range.
    for (int n = 1; n <= 6; ++n) (*this)(base + QString::number(n), p, f(n + 1));
  }

 private:
  std::vector<Set>& out_;
};

void HeightRules(Builder& b, int dh) {
  using P = Prop;
  // Each of these divisions truncates. For dh = 100 they give d9 = 11, d3 = 33 and d7 = 14.
  const int d9 = dh / 9, d3 = dh / 3, d7 = dh / 7;
  // At the design size, dh is 0 and these values are the design geometry, for example 629 for
  // rzgMain's height.
  b("rzgMain", P::Height, dh + 629);
  b("rzgPreset", P::Top, dh + 626);
  b("imLeftUpBase", P::Height, dh + 256);
  b("imRightUpBase", P::Height, dh + 256);
  b("imLeftDownBase", P::Top, dh + 256);
  b("imRightDownBase", P::Top, dh + 256);
  // This sets each of the 14 page groups' plot area height and the top of its parameter area.
  for (const QString& s : PageSuffixes()) b("rzgFft" + s, P::Height, dh + 284);
  for (const QString& s : PageSuffixes()) b("rzgParam" + s, P::Top, dh + 292);
  // Every response plot gets the same odd height, computed once for this dh.
  const int plot = PlotHeight(dh);
  b("fftDrawGainIn", P::Height, plot);
  b("fftDrawGainOut", P::Height, plot);
  b.inputs("fftDrawIn", P::Height, [&](int) { return plot; });
  b.outputs("fftDrawOut", P::Height, [&](int) { return plot; });
  b("plFftDelayIn", P::Height, dh + 234);
  b("plFftDelayOut", P::Height, dh + 234);
  for (const char* n : {"ipComp", "ipLimit", "ipGate"}) b(n, P::Height, dh + 230);
  for (const char* n : {"plLevelCompOut", "plLevelLimitOut", "plLevelGateIn"})
    b(n, P::Height, dh + 247);
  b.outputs("plLevelCompOut", P::Height, [&](int) { return dh + 247; });
  b.outputs("plLevelLimitOut", P::Height, [&](int) { return dh + 247; });
  b.inputs("plLevelGateIn", P::Height, [&](int) { return dh + 247; });
  for (const char* n : {"pbLevelCompOut", "pbLevelLimitOut"}) {
    // 8 * dh / 9 is a single truncated division. For dh = 100 it gives 88, so the height is 273,
    // not 100 - 11 + 185 = 274.
    b(n, P::Height, 8 * dh / 9 + 185);
    b(n, P::Top, d9 + 43);
  }
  b("pbLimitCompOut", P::Height, d9 + 22);
  b("pbLimitLimitOut", P::Height, d9 + 22);
  b("lbLimitCompOut", P::Top, d9 + 22);
  b("lbLimitLimitOut", P::Top, d9 + 22);
  b("pbLevelGateIn", P::Height, 8 * dh / 9 + 208);
  b("pbLevelGateIn", P::Top, d9 + 32);
  // The per-input gate meters grow by the full dh, while the unsuffixed gate meter grows by 8 * dh
  // / 9.
  for (int i = 0; i < 2; ++i) {
    const QString n = QStringLiteral("pbLevelGateIn") + kInputs[i];
    b(n, P::Height, dh + 208);
    b(n, P::Top, d9 + 32);
  }
  for (const char* base : {"pbLevelCompOut", "pbLevelLimitOut"}) {
    for (int n = 1; n <= 6; ++n) {
      const QString name = base + QString::number(n);
      b(name, P::Height, 8 * dh / 9 + 185);
      b(name, P::Top, d9 + 55);
    }
  }
  b.outputs("rzmGrCompOut", P::Height, [&](int) { return dh + 214; });
  b.outputs("rzmGrLimitOut", P::Height, [&](int) { return dh + 214; });
  b.outputs("pbLimitCompOut", P::Height, [&](int) { return d9 + 22; });
  b.outputs("pbLimitLimitOut", P::Height, [&](int) { return d9 + 22; });
  b.outputs("lbLimitCompOut", P::Top, [&](int) { return d9 + 35; });
  b.outputs("lbLimitLimitOut", P::Top, [&](int) { return d9 + 35; });
  b("pbMatrix", P::Top, d9 + 38);
  b("pbMatrix", P::Height, dh + 210);
  b("lbInSelDigital", P::Top, d3 + 144);
  b("lbOutSelDigital", P::Top, dh / 5 + 58);
  for (int i = 0; i < 2; ++i) {
    // Input A's base is d3. Input B's is 2 x d3 + 91. For dh = 90 (d3 = 30), A's delay image top
    // is 81 and B's is 202.
    const int base = d3 * (i + 1) + 91 * i;
    b(QStringLiteral("imDelayIn") + kInputs[i], P::Top, base + 51);
    b(QStringLiteral("lbDelayLineIn") + kInputs[i], P::Top, base + 41);
    b(QStringLiteral("lbDelayShowIn") + kInputs[i], P::Top, base + 57);
  }
  // A's matrix panel top is d3 + 70 and B's is 2 x d3 + 190.
  b.inputs("plMatrixIn", P::Top, [&](int i) { return d3 * (i + 1) + 120 * i + 70; });
  for (int n = 1; n <= 6; ++n) {
    const int i = n + 1;
    // Output 1 (index 2) has base d7, and output 6 (index 7) has base 6 x d7 + 180.
    const int base = d7 * (i - 1) + 36 * (i - 2);
    b(QStringLiteral("imDelayOut%1").arg(n), P::Top, base + 8);
    b(QStringLiteral("lbDelayLineOut%1").arg(n), P::Top, base + 8);
    b(QStringLiteral("lbDelayShowOut%1").arg(n), P::Top, base + 14);
  }
  // Output 1's matrix panel top is d7 + 30. Each later output adds d7 + 40.
  b.outputs("plMatrixOut", P::Top, [&](int i) { return d7 * (i - 1) + 40 * (i - 2) + 30; });

  // Meter scale labels: Top = k x dh / 9 + base, k from firstK on.
  auto scale = [&](const QStringList& names, int firstK, std::initializer_list<int> bases) {
    int k = firstK;
    auto base = bases.begin();
    // Each label's top uses the next k. With firstK 2 and dh = 90, the first two tops are 20 + 45
    // = 65 and 30 + 68 = 98. Each base list must have one entry per stem, or the iterator runs
    // past its end.
    for (const QString& n : names) b(n, P::Top, k++ * dh / 9 + *base++);
  };
  auto names = [](std::initializer_list<const char*> stems, const QString& kind,
                  const QString& suffix) {
    QStringList l;
    for (const char* s : stems) l << QString::fromLatin1(s) + kind + suffix;
    return l;
  };
  const auto levelStems = {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN30", "lbN60"};
  const auto gateStems = {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN20", "lbN30", "lbN60"};
  const auto grStems = {"lbGr1", "lbGr2", "lbGr3", "lbGr5", "lbGr10", "lbGr15", "lbGr20", "lbGr30", "lbGr50"};
  // There are 8 level stems and 9 gate and gain-reduction stems. The base lists below match these
  // counts.
  for (const char* kind : {"CompOut", "LimitOut"})
    scale(names(levelStems, kind, ""), 2, {45, 68, 91, 115, 138, 161, 184, 208});
  scale(names(gateStems, "GateIn", ""), 1, {36, 59, 82, 105, 129, 152, 175, 198, 222});
  for (const char* x : kInputs)
    scale(names(gateStems, "GateIn", x), 1, {36, 59, 82, 105, 129, 152, 175, 198, 222});
  for (const char* kind : {"CompOut", "LimitOut"}) {
    for (int n = 1; n <= 6; ++n) {
      const QString sfx = QString::number(n);
      scale(names(levelStems, kind, sfx), 2, {58, 81, 105, 128, 151, 175, 198, 222});
      scale(names(grStems, kind, sfx), 1, {35, 58, 81, 105, 128, 151, 175, 198, 222});
    }
  }
}

void WidthRules(Builder& b, int dw) {
  using P = Prop;
  // Width extras are split into thirds and halves, with truncation. For dw = 100, w3 = 33 and d2 =
  // 50.
  const int w3 = dw / 3, d2 = dw / 2;
  b("rzbMenuLink", P::Left, dw + 1040);
  b("rzgFunction", P::Width, dw + 1115);
  b("rzgMain", P::Width, dw + 1112);
  for (const QString& s : PageSuffixes()) b("rzgFft" + s, P::Width, dw + 1112);
  for (const QString& s : PageSuffixes()) b("rzgParam" + s, P::Left, d2 + 20);
  b("fftDrawGainIn", P::Width, d2 + 530);
  b("fftDrawGainOut", P::Width, d2 + 530);
  b("fftDrawGainOut", P::Left, d2 + 550);
  b("rzgFftShowChIn", P::Left, d2 + 260);
  b("rzgFftShowChOut", P::Left, dw + 720);
  b("lbFftGainOut", P::Left, d2 + 600);
  b("plFftDelayIn", P::Width, d2 + 520);
  b("lbFftDelayIn", P::Width, d2 + 520);
  for (const char* n : {"plFftDelayOut", "lbFftDelayOut"}) {
    b(n, P::Width, d2 + 520);
    b(n, P::Left, d2 + 560);
  }
  b("ipComp", P::Width, dw + 550);
  b("ipLimit", P::Width, dw + 550);
  b("lbCompName", P::Width, dw + 537);
  b("lbLimitName", P::Width, dw + 537);
  b("ipGate", P::Width, dw + 810);
  b("lbGateName", P::Width, dw + 759);
  b("pbMatrix", P::Left, w3 + 465);
  b("pbMatrix", P::Width, w3 + 100);
  b("lbInSelDigital", P::Left, dw / 16 + 45);
  // For dw = 100, 15 * dw / 16 is 93, so the label's left is 1068.
  b("lbOutSelDigital", P::Left, 15 * dw / 16 + 975);
  // The same f is used for both sides. It gets index 0 and 1 for the inputs and 2 to 7 for the
  // outputs, so a constant f gives every channel one value.
  auto both = [&](const QString& in, const QString& out, Prop p, auto f) {
    b.inputs(in, p, f);
    b.outputs(out, p, f);
  };
  both("fftDrawIn", "fftDrawOut", P::Width, [&](int) { return dw + 1070; });
  both("rzgFftShowChIn", "rzgFftShowChOut", P::Left, [&](int) { return d2 + 460; });
  both("rzgFftShowCurveIn", "rzgFftShowCurveOut", P::Left, [&](int) { return dw + 920; });
  both("vrbEqBypassIn", "vrbEqBypassOut", P::Left, [&](int) { return dw + 776; });
  both("vrbEqResetIn", "vrbEqResetOut", P::Left, [&](int) { return dw + 857; });
  both("vrbEqShowAllIn", "vrbEqShowAllOut", P::Left, [&](int) { return dw + 934; });
  both("lbDelayLineIn", "lbDelayLineOut", P::Width, [&](int) { return d2 + 475; });
  // Gate meter A's left is dw + 873 and B's is dw + 926.
  b.inputs("plLevelGateIn", P::Left, [&](int i) { return 53 * i + dw + 873; });
  // The outputs step 80 pixels apart: output 1 is at dw + 610 and output 6 at dw + 1010.
  b.outputs("plLevelCompOut", P::Left, [&](int i) { return 80 * (i - 2) + dw + 610; });
  b.outputs("plLevelLimitOut", P::Left, [&](int i) { return 80 * (i - 2) + dw + 610; });
  b.inputs("plMatrixIn", P::Width, [&](int) { return w3 + matrix::kInPanelWidth; });
  for (int n = 1; n <= 6; ++n) {
    const QString name = QStringLiteral("plMatrixOut%1").arg(n);
    // This uses 2 * dw / 3 as one division, which can be one pixel more than 2 x w3. For dw = 101
    // it gives 67, while 2 x w3 is 66.
    b(name, P::Left, 2 * dw / 3 + 561);
    b(name, P::Width, w3 + matrix::kOutPanelWidth);
  }
  b("imLeftUpBase", P::Width, dw + 1082);
  b("imLeftDownBase", P::Width, dw + 1082);
  b("imRightUpBase", P::Left, dw + 1077);
  b("imRightDownBase", P::Left, dw + 1077);
  b("rzgPreset", P::Left, d2 + 10);

  // Matrix overview cells: width and left of each label and its shape.
  auto cell = [&](const QString& name, int width, int left) {
    b(name, P::Width, width);
    b(name, P::Left, left);
  };
  for (const char* x : kInputs) {
    // Every input cell gets the same width: a seventh of w3 plus 48, or 48 at the design size.
    const int wi = w3 / 7 + matrix::kInCellWidth;
    cell(QStringLiteral("lbMatrixNameIn") + x, w3 / 7 + matrix::kInNameWidth, w3 / 8);
    cell(QStringLiteral("lbMatrixChNameIn") + x, w3 / 7 + matrix::kInNameWidth, w3 / 8);
    cell(QStringLiteral("spMatrixNameIn") + x, w3 / 7 + matrix::kInNameBoxWidth, w3 / 8);
    for (int i = 0; i < static_cast<int>(std::size(kInputCells)); ++i) {
      const char* stem = kInputCells[i];
      // At the design size, Gain's left is 104 and Fir's is 104 + 5 x 56 = 384. With w3 = 80, Gain
      // moves to 20 + 104 = 124.
      const int left = (i + 2) * w3 / 8 + matrix::kInCellLeft + i * matrix::kInCellPitch;
      cell(QStringLiteral("lbMatrix%1In").arg(stem) + x, wi, left);
      cell(QStringLiteral("spMatrix%1In").arg(stem) + x, wi, left);
    }
  }
  for (int n = 1; n <= 6; ++n) {
    const int wo = w3 / 8 + 50;
    int k = 0;
    for (const auto& [stem, add] : kOutputCells) {
      // The k-th output cell moves right by k x w3 / 9. With w3 = 90, Peq's left is 10 + 61 = 71.
      const int left = k++ * w3 / 9 + add;
      cell(QStringLiteral("lbMatrix%1Out%2").arg(stem).arg(n), wo, left);
      cell(QStringLiteral("spMatrix%1Out%2").arg(stem).arg(n), wo, left);
    }
    // The output name boxes sit at 7 x w3 / 9 plus a fixed offset, so they stay right of the seven
    // cells.
    cell(QStringLiteral("lbMatrixNameOut%1").arg(n), w3 / 8 + matrix::kOutNameWidth, 7 * w3 / 9 + 418);
    cell(QStringLiteral("lbMatrixChNameOut%1").arg(n), w3 / 8 + matrix::kOutNameWidth, 7 * w3 / 9 + 419);
    cell(QStringLiteral("spMatrixNameOut%1").arg(n), w3 / 8 + matrix::kOutNameBoxWidth, 7 * w3 / 9 + 416);
  }
}

}  // namespace

// At the design size, dh = 0 gives 2 x 127 + 1 = 255. For dh = 10 it gives 265, and for dh = 1 it
// gives 257. The result is always odd.
int PlotHeight(int dh) { return 2 * ((dh + 255) / 2) + 1; }

Result ComputeWindowLayout(int width, int height) {
  Result r;
  // Scrolling is on when either side is below the design size. A 1000 x 800 window scrolls and
  // still gets the height rules with dh = 73.
  r.scroll = width < kDesignWidth || height < kDesignHeight;
  Builder b(r.sets);
  // Only a side at or above its design size gets rules. The other side's extra stays empty, and
  // its controls keep their positions.
  if (height >= kDesignHeight) {
    r.extraHeight = height - kDesignHeight;
    HeightRules(b, *r.extraHeight);
  }
  if (width >= kDesignWidth) {
    r.extraWidth = width - kDesignWidth;
    WidthRules(b, *r.extraWidth);
  }
  return r;
}

DelayPlace PlaceDelayImage(int sliderPos, int sliderMax, int lineWidth, int imageTop,
                           int imageHeight) {
  const int left = delays::DelayImageLeft(sliderPos, lineWidth, sliderMax);
  // The time label starts 30 pixels after the image's left edge. For an image 20 pixels high, its
  // top is 5 below the image's top.
  return {left, left + 30, imageTop + imageHeight / 4};
}

int ApplyLayoutSets(const std::vector<Set>& sets,
                    const std::function<QWidget*(const QString&)>& find) {
  int applied = 0;
  for (const Set& s : sets) {
    QWidget* w = find(s.control);
    // The first missing control ends the pass. The returned count tells the caller how many sets
    // took effect.
    if (!w) break;
    switch (s.prop) {
      case Prop::Left: w->move(s.value, w->y()); break;
      case Prop::Top: w->move(w->x(), s.value); break;
      case Prop::Width: w->resize(s.value, w->height()); break;
      case Prop::Height: w->resize(w->width(), s.value); break;
    }
    ++applied;
  }
  return applied;
}

}  // namespace layout
