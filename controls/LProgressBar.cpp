/*
 * Builds the meter as a column of TShape children that it finds by object name: "shape1" is the
 * top segment and the highest number is the bottom one. The constructor creates FirstNum +
 * SecondNum + ThirdNum shapes, places them and paints each in its group's unlit colour.
 * ChangeCount inserts or deletes shapes inside one group and renames the shapes below it, so the
 * names stay 1..N without gaps. SetPosition lights segments from the bottom by swapping each
 * shape's unlit colour for the matching lit colour. Layout follows the widget's size only at the
 * next paint or Invalidate.
 */
#include "controls/LProgressBar.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

void TShape::SetBrushColor(TColor c) {
    // An unchanged colour schedules no repaint.
    if (c == FBrush) return;
    FBrush = c;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(ToQColor(FBrush));
    // The rectangle is one pixel short in each direction, so the zero-width pen's right and bottom
    // edges land on the widget's last column and row.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

LProgressBar::LProgressBar(QWidget* owner) : QFrame(owner) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    resize(14, 132);
    // The size just given is recorded as laid out, so the first paint does not place the segments
    // a second time.
    FLaidOutWidth = 14;
    FLaidOutHeight = 132;
    FSegmentCount = FShapeCount = FirstNum + SecondNum + ThirdNum;
    for (int i = 0; i < FSegmentCount; ++i) {
        // Shapes made here need no show() call: they become visible together with their parent.
        FLastShape = new TShape(this);
        FLastShape->setObjectName(QStringLiteral("shape%1").arg(i + 1));
    }
    LayoutSegments();
    FillUnlit();
}

TShape* LProgressBar::Segment(int n) const {
    // Only direct children are searched; a name with no shape gives null, and every caller skips
    // that case.
    return findChild<TShape*>(QStringLiteral("shape%1").arg(n), Qt::FindDirectChildrenOnly);
}

// The index counts from 0 at the top. With the default counts of 1, 1 and 3, index 0 is First,
// index 1 is Second and indices 2 to 4 are Third.
LProgressBar::Group LProgressBar::GroupOf(int index) const {
    if (index < FirstNum) return First;
    if (index < FirstNum + SecondNum) return Second;
    return Third;
}

TColor LProgressBar::Unlit(Group g) const {
    return g == First ? FirstColor : (g == Second ? SecondColor : ThirdColor);
}

void LProgressBar::LayoutSegments() {
    const int N = FSegmentCount;
    if (N <= 0) return;  // nothing to place, and nothing to divide by
    const int W = width(), H = height();
    // Example: H 132 and N 5 give a step of 26.4. Segment 2 (i 1) starts at 25 and is 132/5 + 2 =
    // 28 pixels high, so it covers 25..52. Segment 3 starts at 51, which makes neighbours overlap
    // and leaves no rounding gaps.
    const double step = static_cast<double>(H) / N;
    for (int i = 0; i < N; ++i) {
        TShape* s = Segment(i + 1);
        if (!s) continue;
        s->setGeometry(0, static_cast<int>(step * i) - 1, W, H / N + 2);
    }
}

void LProgressBar::FillUnlit() {
    for (int i = 0; i < FSegmentCount; ++i)
        if (TShape* s = Segment(i + 1)) s->SetBrushColor(Unlit(GroupOf(i)));
}

void LProgressBar::Rename(int from, int to) {
    if (TShape* s = Segment(from)) s->setObjectName(QStringLiteral("shape%1").arg(to));
}

void LProgressBar::ChangeCount(Group g, int n) {
    // A negative count is treated as zero, which empties the group.
    if (n < 0) n = 0;
    int& count = g == First ? FirstNum : (g == Second ? SecondNum : ThirdNum);
    if (n == count) return;
    // above is the number of segments in the groups over this one; behind is the number in the
    // groups under it.
    const int above = g == First ? 0 : (g == Second ? FirstNum : FirstNum + SecondNum);
    const int behind = g == First ? SecondNum + ThirdNum : (g == Second ? ThirdNum : 0);
    // Example: with counts 1, 1 and 3, SetSecondNum(3) gives newTotal 7 and s 2.
    const int newTotal = FShapeCount - count + n;
    FSegmentCount = newTotal;
    const int s = above + count;  // the group's old last segment
    if (newTotal > FShapeCount) {
        const int d = newTotal - FShapeCount;
        // Names move from the bottom up, so each target name is already free when it is taken. In
        // the example, shape5 becomes 7, then 4 becomes 6, then 3 becomes 5.
        for (int k = 0; k < behind; ++k) Rename(FShapeCount - k, newTotal - k);
        for (int j = 1; j <= d; ++j) {
            FLastShape = new TShape(this);
            // New shapes fill the freed names just after the group's old last segment (3 and 4 in
            // the example).
            FLastShape->setObjectName(QStringLiteral("shape%1").arg(s + j));
            // A child created after its parent is on screen stays hidden unless show() is called.
            FLastShape->show();
        }
    } else {
        const int d = FShapeCount - newTotal;
        for (int j = 0; j < d; ++j)
            if (TShape* sh = Segment(s - j)) delete sh;
        // Names below the deleted ones move up by d, top first, to close the gap.
        for (int k = s + 1; k <= FShapeCount; ++k) Rename(k, k - d);
    }
    // The counts must be updated before the layout and fill, because GroupOf and the loops read
    // them.
    count = n;
    FShapeCount = newTotal;
    LayoutSegments();
    // Every segment returns to its group's unlit colour, the lit ones included.
    FillUnlit();
}

void LProgressBar::SetFirstNum(int n) { ChangeCount(First, n); }
void LProgressBar::SetSecondNum(int n) { ChangeCount(Second, n); }
void LProgressBar::SetThirdNum(int n) { ChangeCount(Third, n); }

void LProgressBar::SetPosition(int p) {
    if (p == Position) return;
    // The position is clamped to Min..Max. The equality test above uses the unclamped value.
    Position = p > Max ? Max : (p < Min ? Min : p);
    const int N = FSegmentCount;
    if (N <= 0) return;
    // step is the position span of one segment. Example: Max 100 and N 5 give 20.
    const float step = static_cast<float>(Max) / static_cast<float>(N);
    int lit;
    // This branch also catches a Max of zero or below.
    if (!(step > 0.0f)) {
        // No scale to divide by: full scale lights everything, anything else nothing.
        lit = p >= Max ? N : 0;
    } else {
        // Example: position 60 over a step of 20 is 3.0, so three segments are lit.
        lit = TruncToInt(static_cast<double>(Position) / static_cast<double>(step));
        if (lit > N) lit = N;
        // Full scale always lights every segment, even when float rounding leaves the quotient
        // just under N.
        if (p >= Max && lit < N) ++lit;
    }
    if (lit < 0) lit = 0;
    // Lit segments are counted from the bottom (shape N). Each one changes only if it shows an
    // unlit colour, so a segment that is already lit keeps its colour.
    for (int k = 0; k < lit; ++k) {
        TShape* s = Segment(N - k);
        if (!s) continue;
        const TColor c = s->BrushColor();
        if (c == FirstColor)
            s->SetBrushColor(LFirstColor);
        else if (c == SecondColor)
            s->SetBrushColor(LSecondColor);
        else if (c == ThirdColor)
            s->SetBrushColor(LThirdColor);
    }
    // The top N - lit segments go back from a lit colour to the matching unlit one.
    for (int k = 0; k < N - lit; ++k) {
        TShape* s = Segment(k + 1);
        if (!s) continue;
        const TColor c = s->BrushColor();
        if (c == LFirstColor)
            s->SetBrushColor(FirstColor);
        else if (c == LSecondColor)
            s->SetBrushColor(SecondColor);
        else if (c == LThirdColor)
            s->SetBrushColor(ThirdColor);
    }
}

// Neither limit re-clamps Position or repaints; they take effect at the next SetPosition with a
// new value.
void LProgressBar::SetMax(int v) { Max = v; }
void LProgressBar::SetMin(int v) { Min = v; }

void LProgressBar::SetFirstColor(TColor c) {
    if (c == FirstColor) return;
    FirstColor = c;
    // Every segment of the group takes the new unlit colour, lit ones included.
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == First)
            if (TShape* s = Segment(i + 1)) s->SetBrushColor(c);
}
void LProgressBar::SetSecondColor(TColor c) {
    if (c == SecondColor) return;
    SecondColor = c;
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == Second)
            if (TShape* s = Segment(i + 1)) s->SetBrushColor(c);
}
void LProgressBar::SetThirdColor(TColor c) {
    if (c == ThirdColor) return;
    ThirdColor = c;
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == Third)
            if (TShape* s = Segment(i + 1)) s->SetBrushColor(c);
}

void LProgressBar::SetLFirstColor(TColor c) {
    if (c == LFirstColor) return;
    // Only segments now showing the old lit colour change. The member is updated after the loop,
    // because the loop compares against the old value.
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == First)
            if (TShape* s = Segment(i + 1); s && s->BrushColor() == LFirstColor) s->SetBrushColor(c);
    LFirstColor = c;
}
void LProgressBar::SetLSecondColor(TColor c) {
    if (c == LSecondColor) return;
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == Second)
            if (TShape* s = Segment(i + 1); s && s->BrushColor() == LSecondColor) s->SetBrushColor(c);
    LSecondColor = c;
}
void LProgressBar::SetLThirdColor(TColor c) {
    if (c == LThirdColor) return;
    for (int i = 0; i < FSegmentCount; ++i)
        if (GroupOf(i) == Third)
            if (TShape* s = Segment(i + 1); s && s->BrushColor() == LThirdColor) s->SetBrushColor(c);
    LThirdColor = c;
}

void LProgressBar::RelayoutIfResized() {
    if (FLaidOutWidth == 0) return;
    if (width() == FLaidOutWidth && height() == FLaidOutHeight) return;
    // The new size is recorded first, so the repaints that the moves cause do not start another
    // layout.
    FLaidOutWidth = width();
    FLaidOutHeight = height();
    LayoutSegments();
}

void LProgressBar::Invalidate() {
    RelayoutIfResized();
    update();
}

bool LProgressBar::event(QEvent* e) {
    const bool r = QFrame::event(e);
    // The frame handles the event first. A resize alone lays nothing out; the paint that follows
    // it does.
    if (e->type() == QEvent::Paint) RelayoutIfResized();
    return r;
}
