// Main window layout rules: stretch above the design size, scroll below it.
#include "mainwindow/WindowLayout.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QWidget>
#include <map>
#include <optional>

namespace {

using layout::Prop;

// Returns the value of the first set matching the control name and property, or nullopt; because
// EXPECT_EQ then compares an optional with an int, a control the pass never set fails instead of
// reading as zero.
std::optional<int> ValueOf(const layout::Result& r, const char* control, Prop p) {
  for (const layout::Set& s : r.sets)
    if (s.control == QLatin1String(control) && s.prop == p) return s.value;
  return std::nullopt;
}

struct Expect {
  const char* control;
  Prop prop;
  int value;
};

// Checks every row without stopping at the first mismatch, and tags each failure with the control
// name and the property's enum number.
void CheckAll(const layout::Result& r, std::initializer_list<Expect> cases) {
  for (const Expect& e : cases) {
    EXPECT_EQ(ValueOf(r, e.control, e.prop), e.value) << e.control << " prop " << int(e.prop);
  }
}

TEST(WindowLayout, DesignSizeGivesTheDesignLayout) {
  // At exactly 1125 by 727 both extras are 0, so every value below is the design value itself.
  const layout::Result r = layout::ComputeWindowLayout(1125, 727);
  EXPECT_FALSE(r.scroll);
  EXPECT_EQ(r.extraHeight, 0);
  EXPECT_EQ(r.extraWidth, 0);
  CheckAll(r, {
                  {"rzgMain", Prop::Height, 629},
                  {"rzgMain", Prop::Width, 1112},
                  {"rzgPreset", Prop::Top, 626},
                  {"rzgPreset", Prop::Left, 10},
                  {"fftDrawInA", Prop::Height, 255},
                  {"fftDrawGainOut", Prop::Height, 255},
                  {"rzbMenuLink", Prop::Left, 1040},
                  {"lbClipCompOut", Prop::Top, 45},
                  {"lbN60GateInB", Prop::Top, 222},
                  {"plMatrixOut6", Prop::Top, 230},
                  {"lbMatrixNameOut1", Prop::Left, 418},
                  {"lbDelayLineOut3", Prop::Width, 475},
              });
}

TEST(WindowLayout, LargerWindowStretches) {
  // dh = 273, dw = 300, w3 = 100
  const layout::Result r = layout::ComputeWindowLayout(1425, 1000);
  // Both dimensions are at or above the design size, so nothing scrolls; heights grow by dh and
  // widths by dw, as rzgMain shows: 629 + 273 = 902 and 1112 + 300 = 1412.
  EXPECT_FALSE(r.scroll);
  EXPECT_EQ(r.extraHeight, 273);
  EXPECT_EQ(r.extraWidth, 300);
  // Plot heights come from PlotHeight: fftDrawOut3 gets 255 + 273 = 528, raised to the odd 529.
  CheckAll(r, {
                  {"rzgMain", Prop::Height, 902},
                  {"rzgMain", Prop::Width, 1412},
                  {"rzgFftMatrix", Prop::Height, 557},
                  {"rzgParamOut6", Prop::Top, 565},
                  {"rzgParamOut6", Prop::Left, 170},
                  {"fftDrawOut3", Prop::Height, 529},
                  {"fftDrawOut3", Prop::Width, 1370},
                  {"fftDrawGainOut", Prop::Left, 700},
                  {"pbLevelCompOut", Prop::Height, 427},
                  {"pbLevelCompOut", Prop::Top, 73},
                  {"pbLevelGateInA", Prop::Height, 481},
                  {"pbLevelLimitOut4", Prop::Top, 85},
                  {"lbLimitLimitOut2", Prop::Top, 65},
                  {"imDelayInB", Prop::Top, 324},
                  {"lbDelayShowOut6", Prop::Top, 428},
                  {"plMatrixOut1", Prop::Top, 69},
                  {"plMatrixInB", Prop::Top, 372},
                  {"lbN60CompOut", Prop::Top, 481},
                  {"lbClipGateIn", Prop::Top, 66},
                  {"lb12CompOut3", Prop::Top, 172},
                  {"lbGr50LimitOut2", Prop::Top, 495},
                  {"lbOutSelDigital", Prop::Left, 1256},
                  {"lbOutSelDigital", Prop::Top, 112},
                  {"pbMatrix", Prop::Left, 565},
                  {"pbMatrix", Prop::Width, 200},
                  {"plMatrixInA", Prop::Width, 536},
                  {"plMatrixOut3", Prop::Width, 628},
                  {"plLevelGateInB", Prop::Left, 1226},
                  {"plLevelLimitOut6", Prop::Left, 1310},
                  {"plMatrixOut5", Prop::Left, 761},
                  {"lbMatrixFirInA", Prop::Width, 62},
                  {"lbMatrixFirInA", Prop::Left, 471},
                  {"spMatrixNameInB", Prop::Width, 112},
                  {"lbMatrixPhaseOut4", Prop::Width, 62},
                  {"lbMatrixPhaseOut4", Prop::Left, 284},
                  {"spMatrixNameOut2", Prop::Width, 112},
                  {"spMatrixNameOut2", Prop::Left, 493},
              });
  // Each control's property is set once in a pass.
  QSet<QString> seen;
  for (const layout::Set& s : r.sets) {
    // The key joins the name and the property number, so a control may appear once for each
    // property but never twice for the same one.
    const QString key = s.control + QLatin1Char('/') + QString::number(int(s.prop));
    EXPECT_FALSE(seen.contains(key)) << key.toStdString();
    seen.insert(key);
  }
}

TEST(WindowLayout, SmallerDimensionScrollsAndKeepsItsValues) {
  struct Case {
    int w, h;
    bool heights, widths;
  } cases[] = {{1124, 800, true, false}, {1200, 700, false, true}, {1000, 600, false, false}};
  for (const Case& c : cases) {
    const layout::Result r = layout::ComputeWindowLayout(c.w, c.h);
    EXPECT_TRUE(r.scroll) << c.w << "x" << c.h;
    EXPECT_EQ(r.extraHeight.has_value(), c.heights);
    EXPECT_EQ(r.extraWidth.has_value(), c.widths);
    for (const layout::Set& s : r.sets) {
      // Top and Height follow the height rule and every other property the width rule; a set in a
      // scrolling dimension would move a control that should keep its design value.
      const bool heightRule = s.prop == Prop::Top || s.prop == Prop::Height;
      ASSERT_TRUE(heightRule ? c.heights : c.widths) << s.control.toStdString();
    }
  }
  // 800 - 727 = 73 of extra height: rzgMain grows from 629 to 702, and fftDrawInB gets 255 + 73 =
  // 328, raised to 329.
  const layout::Result r = layout::ComputeWindowLayout(1124, 800);
  EXPECT_EQ(r.extraHeight, 73);
  CheckAll(r, {{"rzgMain", Prop::Height, 702}, {"fftDrawInB", Prop::Height, 329}});
}

TEST(WindowLayout, PlotHeightIsAlwaysOdd) {
  // An even sum with 255 is raised by one (1 gives 256, so 257); an odd sum stands (2 gives 257).
  const std::map<int, int> cases = {{0, 255}, {1, 257}, {2, 257}, {3, 259}, {273, 529}};
  for (auto [dh, h] : cases) EXPECT_EQ(layout::PlotHeight(dh), h) << dh;
}

TEST(WindowLayout, DelayImageStandsAtTheSliderValue) {
  // A slider value halfway through a range of 32640 puts the image at 232; the full value puts it
  // at 425.
  const layout::DelayPlace mid = layout::PlaceDelayImage(16320, 32640, 475, 51, 20);
  EXPECT_EQ(mid.imageLeft, 232);
  EXPECT_EQ(mid.timeLeft, 262);
  EXPECT_EQ(mid.timeTop, 56);
  EXPECT_EQ(layout::PlaceDelayImage(32640, 32640, 475, 0, 0).imageLeft, 425);
  EXPECT_EQ(layout::PlaceDelayImage(100, 0, 475, 0, 0).imageLeft, 40);  // no range: no division
}

TEST(WindowLayout, ApplyStopsAtTheFirstMissingControl) {
  QWidget root;
  auto* main = new QWidget(&root);
  main->setObjectName("rzgMain");
  auto* preset = new QWidget(&root);
  preset->setObjectName("rzgPreset");
  auto* later = new QWidget(&root);  // found, but after the missing one
  later->setObjectName("rzgFftGain");
  later->setGeometry(0, 0, 10, 10);
  main->setGeometry(5, 6, 100, 100);

  const layout::Result r = layout::ComputeWindowLayout(1125, 800);
  const int applied = layout::ApplyLayoutSets(r.sets, [&](const QString& n) {
    return root.findChild<QWidget*>(n);
  });
  EXPECT_EQ(applied, 2);  // rzgMain, rzgPreset; imLeftUpBase is missing
  // Only sets that come before the first missing control take effect: rzgMain takes the height 629
  // + 73 = 702 but keeps the left, top and width given above.
  EXPECT_EQ(main->geometry(), QRect(5, 6, 100, 702));
  // rzgPreset moves from its design top 626 down by 73.
  EXPECT_EQ(preset->y(), 699);
  // The lookup would find it, but its sets come after the missing control, so it keeps its height
  // of 10.
  EXPECT_EQ(later->height(), 10);
}

}  // namespace
