/*
 * Holds plot curves in a singly linked list of heap members it owns, each holding its own x and y
 * vectors. AddOrReplace either rewrites the points of the member with that plot number or pushes a
 * new member at the head. Remove unlinks through a pointer to the link so the head needs no
 * special case, and Clear and the destructor delete every member.
 */
#include "controls/PlotList.h"

#include <algorithm>
#include <functional>

// Points and settings are copied but Next is not, so a copied member stays unlinked until a list
// links it.
TPlotListMember::TPlotListMember(const TPlotListMember& other)
    : x(other.x), y(other.y), Color(other.Color), Style(other.Style), Count(other.Count),
      PlotNumber(other.PlotNumber), Next(nullptr) {}

void TPlotListMember::FreeArrays() {
    x.clear();
    y.clear();
}

// Each copy is pushed at the head, so A→B→C copies to C→B→A.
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
    // A negative count is treated as zero, giving a member with no points.
    if (n < 0) n = 0;
    TPlotListMember* m = nullptr;
    if (Find(m, plotNumber)) {
        // The points are written over the old ones in place, unless the
        // caller's arrays lie in this member's own.
        const auto inside = [](const double* p, const std::vector<double>& v) {
            // std::less and std::greater_equal give a total order on pointers, so testing a
            // pointer against an unrelated array is defined.
            return !v.empty() && std::greater_equal<const double*>()(p, v.data()) &&
                   std::less<const double*>()(p, v.data() + v.size());
        };
        // When a source lies in the member's own storage, the points are first copied into new
        // vectors, because assigning a vector from its own elements is not allowed.
        if (n > 0 && (inside(x, m->x) || inside(x, m->y) || inside(y, m->x) || inside(y, m->y))) {
            std::vector<double> nx(x, x + n), ny(y, y + n);
            m->x = std::move(nx);
            m->y = std::move(ny);
        } else {
            m->x.assign(x, x + n);
            m->y.assign(y, y + n);
        }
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
    // On a miss the out pointer is set to null rather than left as it was.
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
