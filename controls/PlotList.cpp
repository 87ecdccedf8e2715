#include "controls/PlotList.h"

#include <algorithm>

TPlotListMember::TPlotListMember(const TPlotListMember& other)
    : x(other.x), y(other.y), Color(other.Color), Style(other.Style), Count(other.Count),
      PlotNumber(other.PlotNumber), Next(nullptr) {}

void TPlotListMember::FreeArrays() {
    x.clear();
    y.clear();
}

TPlotList::TPlotList(const TPlotList& other) {
    for (TPlotListMember* m = other.FHead; m; m = m->Next) {
        auto* copy = new TPlotListMember(*m);
        copy->Next = FHead;
        FHead = copy;
    }
}

TPlotList::~TPlotList() { Clear(); }

void TPlotList::Clear() {
    while (FHead) {
        TPlotListMember* next = FHead->Next;
        delete FHead;
        FHead = next;
    }
}

bool TPlotList::AddOrReplace(const double* x, const double* y, int n, int plotNumber, TColor colour,
                             int style) {
    if (n < 0) n = 0;
    TPlotListMember* m = nullptr;
    if (Find(m, plotNumber)) {
        std::vector<double> nx(x, x + n), ny(y, y + n);  // the caller's arrays may be ours
        m->FreeArrays();
        m->x = std::move(nx);
        m->y = std::move(ny);
        m->Count = n;
        return true;
    }
    m = new TPlotListMember;
    m->x.assign(x, x + n);
    m->y.assign(y, y + n);
    m->Count = n;
    m->PlotNumber = plotNumber;
    m->Color = colour;
    m->Style = style;
    m->Next = FHead;
    FHead = m;
    return false;
}

bool TPlotList::Find(TPlotListMember*& member, int plotNumber) const {
    for (TPlotListMember* m = FHead; m; m = m->Next) {
        if (m->PlotNumber == plotNumber) {
            member = m;
            return true;
        }
    }
    member = nullptr;
    return false;
}

bool TPlotList::Remove(int plotNumber) {
    TPlotListMember** link = &FHead;
    while (*link) {
        if ((*link)->PlotNumber == plotNumber) {
            TPlotListMember* dead = *link;
            *link = dead->Next;
            delete dead;
            return true;
        }
        link = &(*link)->Next;
    }
    return false;
}

void TPlotList::Append(const TPlotList& other) {
    if (&other == this) return;  // every member would replace itself
    for (TPlotListMember* m = other.FHead; m; m = m->Next)
        AddOrReplace(m->x.data(), m->y.data(), m->Count, m->PlotNumber, m->Color, m->Style);
}

int TPlotList::Size() const {
    int n = 0;
    for (TPlotListMember* m = FHead; m; m = m->Next) ++n;
    return n;
}
