#pragma once

// The curves a plot draws, each under a caller-chosen plot number. New
// curves enter at the head, a replaced curve keeps its place, so the list
// runs from the curve added last to the one added first; a copy of a list
// holds its members in reverse order.

#include <memory>
#include <vector>

#include "controls/PlotTypes.h"

struct TPlotListMember {
    TPlotListMember() = default;
    TPlotListMember(const TPlotListMember& other);
    TPlotListMember& operator=(const TPlotListMember&) = delete;
    void FreeArrays();

    std::vector<double> x;
    std::vector<double> y;
    TColor Color = 0;
    int Style = Line;
    int Count = 0;
    int PlotNumber = 0;
    TPlotListMember* Next = nullptr;
};

class TPlotList {
public:
    TPlotList() = default;
    TPlotList(const TPlotList& other);
    TPlotList& operator=(const TPlotList&) = delete;
    ~TPlotList();

    void Clear();
    // True when a member with that plot number was replaced (it keeps its
    // colour, style and place); false when a new member was put at the head.
    bool AddOrReplace(const double* x, const double* y, int n, int plotNumber, TColor colour, int style);
    bool Find(TPlotListMember*& member, int plotNumber) const;
    bool Remove(int plotNumber);
    void Append(const TPlotList& other);

    TPlotListMember* Head() const { return FHead; }
    int Size() const;

private:
    TPlotListMember* FHead = nullptr;
};
