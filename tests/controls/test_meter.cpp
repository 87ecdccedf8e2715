// Segmented level meter: lighting, geometry, count and colour changes.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "controls/LProgressBar.h"

namespace {

// A meter as the form sets it up: size first, then the counts and Max.
void Configure(LProgressBar& m, int height, int a, int b, int c, int max) {
    m.resize(14, height);
    m.SetFirstNum(a);
    m.SetSecondNum(b);
    m.SetThirdNum(c);
    m.SetMax(max);
}

// Segment states from the top: 'r' 'y' 'g' lit, '.' unlit (its group's
// unlit colour), '?' anything else.
std::string Lights(const LProgressBar& m) {
    std::string s;
    for (int n = 1; n <= m.SegmentCount(); ++n) {
        const TShape* sh = m.Segment(n);
        if (!sh) {
            s += '!';
            continue;
        }
        const TColor c = sh->BrushColor();
        if (c == m.GetLFirstColor())
            s += 'r';
        else if (c == m.GetLSecondColor())
            s += 'y';
        else if (c == m.GetLThirdColor())
            s += 'g';
        else if (c == m.GetFirstColor() || c == m.GetSecondColor() || c == m.GetThirdColor())
            s += '.';
        else
            s += '?';
    }
    return s;
}

std::vector<int> Tops(const LProgressBar& m) {
    std::vector<int> t;
    for (int n = 1; n <= m.SegmentCount(); ++n) t.push_back(m.Segment(n)->y());
    return t;
}

}  // namespace

TEST(LevelMeter, LightingTable) {
    struct Case {
        int a, b, c, max, position;
        std::string lights;
        int stored;
    };
    const Case table[] = {
        {1, 3, 4, 8, 0, "........", 0},      {1, 3, 4, 8, 3, ".....ggg", 3},     {1, 3, 4, 8, 5, "...ygggg", 5},
        {1, 3, 4, 8, 8, "ryyygggg", 8},      {1, 3, 4, 8, 12, "ryyygggg", 8},    {1, 2, 6, 9, 4, ".....gggg", 4},
        {1, 1, 3, 100, 39, "....g", 39},     {1, 1, 3, 100, 40, "...gg", 40},    {1, 1, 3, 100, 100, "ryggg", 100},
        {1, 1, 3, 100, -5, ".....", 0},      {1, 1, 3, 100, 99, ".yggg", 99},
    };
    for (const Case& c : table) {
        LProgressBar m;
        Configure(m, 179, c.a, c.b, c.c, c.max);
        m.SetPosition(c.position);
        EXPECT_EQ(Lights(m), c.lights) << c.position << " of " << c.max;
        EXPECT_EQ(m.GetPosition(), c.stored);
    }
    // Falling back darkens the segments above the new level.
    LProgressBar m;
    Configure(m, 179, 1, 3, 4, 8);
    m.SetPosition(8);
    m.SetPosition(2);
    EXPECT_EQ(Lights(m), "......gg");
}

TEST(LevelMeter, LimitIndicator) {
    LProgressBar m;
    Configure(m, 22, 0, 1, 0, 1);
    m.SetSecondColor(20123);
    m.SetLSecondColor(4629503);
    EXPECT_EQ(m.SegmentCount(), 1);
    EXPECT_EQ(m.Segment(1)->BrushColor(), 20123u);
    m.SetPosition(1);
    EXPECT_EQ(m.Segment(1)->BrushColor(), 4629503u);
    m.SetPosition(0);
    EXPECT_EQ(m.Segment(1)->BrushColor(), 20123u);
}

TEST(LevelMeter, GeometryAndResize) {
    LProgressBar m;
    Configure(m, 179, 1, 3, 4, 8);
    EXPECT_EQ(Tops(m), (std::vector<int>{-1, 21, 43, 66, 88, 110, 133, 155}));
    EXPECT_EQ(m.Segment(1)->height(), 24);
    EXPECT_EQ(m.Segment(1)->width(), 14);

    LProgressBar g;
    Configure(g, 208, 1, 2, 6, 9);
    EXPECT_EQ(Tops(g), (std::vector<int>{-1, 22, 45, 68, 91, 114, 137, 160, 183}));
    EXPECT_EQ(g.Segment(9)->height(), 25);

    LProgressBar one;
    Configure(one, 11, 0, 1, 0, 1);
    EXPECT_EQ(Tops(one), (std::vector<int>{-1}));
    EXPECT_EQ(one.Segment(1)->height(), 13);

    // A resize shows on the segments only at the next paint or invalidation.
    m.resize(20, 208);
    EXPECT_EQ(m.Segment(2)->y(), 21);
    m.Invalidate();
    EXPECT_EQ(Tops(m), (std::vector<int>{-1, 25, 51, 77, 103, 129, 155, 181}));
    EXPECT_EQ(m.Segment(8)->width(), 20);
    EXPECT_EQ(m.Segment(8)->height(), 28);
    QWidget host;
    m.setParent(&host);
    host.resize(100, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    m.show();
    m.resize(14, 179);
    m.repaint();  // a paint at the new size lays the segments out again
    EXPECT_EQ(m.Segment(2)->y(), 21);
    m.setParent(nullptr);
}

TEST(LevelMeter, CountChangesKeepNamesContiguous) {
    LProgressBar m;  // 1 / 1 / 3
    m.SetPosition(100);
    m.SetSecondNum(3);
    EXPECT_EQ(m.SegmentCount(), 7);
    EXPECT_EQ(Lights(m), ".......");  // nothing lit until the position changes
    for (int n = 1; n <= 7; ++n) ASSERT_NE(m.Segment(n), nullptr) << n;
    EXPECT_EQ(m.Segment(8), nullptr);
    EXPECT_EQ(m.Segment(4)->BrushColor(), m.GetSecondColor());
    EXPECT_EQ(m.Segment(5)->BrushColor(), m.GetThirdColor());
    EXPECT_LT(m.Segment(3)->y(), m.Segment(4)->y());

    LProgressBar k;
    k.SetFirstNum(3);  // 3 / 1 / 3
    k.SetFirstNum(1);  // back to 1 / 1 / 3
    EXPECT_EQ(k.SegmentCount(), 5);
    for (int n = 1; n <= 5; ++n) ASSERT_NE(k.Segment(n), nullptr) << n;
    EXPECT_EQ(k.Segment(6), nullptr);
    EXPECT_EQ(k.findChildren<TShape*>().size(), 5);
    EXPECT_EQ(k.Segment(2)->BrushColor(), k.GetSecondColor());
}

TEST(LevelMeter, ColourAndScaleChanges) {
    LProgressBar m;
    Configure(m, 179, 1, 3, 4, 8);
    m.SetPosition(8);
    m.SetThirdColor(0x111111);  // the whole group, lit or not
    EXPECT_EQ(m.Segment(8)->BrushColor(), 0x111111u);
    EXPECT_EQ(m.Segment(4)->BrushColor(), m.GetLSecondColor());
    m.SetLSecondColor(0x222222);  // lit segments of the group follow at once
    EXPECT_EQ(m.Segment(2)->BrushColor(), 0x222222u);
    m.SetMax(16);  // no relighting until the position changes
    EXPECT_EQ(m.Segment(2)->BrushColor(), 0x222222u);
    m.SetPosition(4);
    EXPECT_EQ(Lights(m), "......gg");
}

// No segments, a zero scale or a negative minimum divide nothing by zero and
// light no negative number of segments.
TEST(LevelMeterMend, DegenerateScales) {
    LProgressBar none;
    none.SetFirstNum(0);
    none.SetSecondNum(0);
    none.SetThirdNum(0);
    EXPECT_EQ(none.SegmentCount(), 0);
    none.SetPosition(50);
    none.Invalidate();
    EXPECT_TRUE(none.findChildren<TShape*>().isEmpty());

    LProgressBar zero;
    zero.SetMax(0);
    zero.SetPosition(5);
    EXPECT_EQ(Lights(zero), "ryggg");
    zero.SetPosition(-1);
    EXPECT_EQ(Lights(zero), ".....");

    LProgressBar negative;
    negative.SetMin(-100);
    negative.SetPosition(-60);
    EXPECT_EQ(Lights(negative), ".....");
    negative.SetFirstNum(-3);
    EXPECT_EQ(negative.GetFirstNum(), 0);
    EXPECT_EQ(negative.SegmentCount(), 4);
}
