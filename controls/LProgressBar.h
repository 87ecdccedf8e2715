#pragma once

// The segmented level meter: a column of coloured rectangles lit from the
// bottom up, in three colour groups (top, middle, bottom). Each segment is a
// child shape named "shape1" (top) .. "shapeN" (bottom); lighting a segment
// changes that shape's fill colour.
//
// The segments are laid out again after a size change at the next paint or
// Invalidate(), not at the resize itself. Main thread only.

#include <QFrame>
#include <QWidget>

#include "controls/PlotTypes.h"

// One segment: a rectangle with a solid fill and a one-pixel black outline.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr) : QWidget(parent) {}
    TColor BrushColor() const { return FBrush; }
    void SetBrushColor(TColor c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TColor FBrush = 0xFFFFFF;
};

class LProgressBar : public QFrame {
    Q_OBJECT
public:
    explicit LProgressBar(QWidget* owner = nullptr);

    TColor GetFirstColor() const { return FirstColor; }
    TColor GetSecondColor() const { return SecondColor; }
    TColor GetThirdColor() const { return ThirdColor; }
    int GetFirstNum() const { return FirstNum; }
    int GetSecondNum() const { return SecondNum; }
    int GetThirdNum() const { return ThirdNum; }
    int GetPosition() const { return Position; }
    int GetMax() const { return Max; }
    int GetMin() const { return Min; }
    TColor GetLFirstColor() const { return LFirstColor; }
    TColor GetLSecondColor() const { return LSecondColor; }
    TColor GetLThirdColor() const { return LThirdColor; }

    void SetFirstColor(TColor c);
    void SetSecondColor(TColor c);
    void SetThirdColor(TColor c);
    void SetFirstNum(int n);
    void SetSecondNum(int n);
    void SetThirdNum(int n);
    void SetPosition(int p);
    void SetMax(int v);
    void SetMin(int v);
    void SetLFirstColor(TColor c);
    void SetLSecondColor(TColor c);
    void SetLThirdColor(TColor c);

    // The segment named "shape<n>" (1 = top), or null.
    TShape* Segment(int n) const;
    int SegmentCount() const { return FSegmentCount; }
    // The invalidation notice: lays the segments out again when the size
    // changed since the last layout; the paint handler does the same.
    void Invalidate();

protected:
    bool event(QEvent* e) override;

private:
    enum Group { First, Second, Third };
    Group GroupOf(int index) const;
    TColor Unlit(Group g) const;
    void LayoutSegments();
    void FillUnlit();
    void ChangeCount(Group g, int n);
    void RelayoutIfResized();
    void Rename(int from, int to);

    TShape* FLastShape = nullptr;
    TColor FirstColor = 128, SecondColor = 32896, ThirdColor = 32768;
    int FirstNum = 1, SecondNum = 1, ThirdNum = 3;
    int FSegmentCount = 5;
    int FShapeCount = 5;
    int Position = 0;
    TColor LFirstColor = 255, LSecondColor = 65535, LThirdColor = 65280;
    int Max = 100, Min = 0;
    int FLaidOutWidth = 0, FLaidOutHeight = 0;
};
