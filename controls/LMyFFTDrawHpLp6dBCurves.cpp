// The response plot's curves: the curve data (added, replaced, removed,
// restyled and read back through the plot list) and each curve drawn on the
// plot page.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dBPixels.h"

using plot_pixels::Finite;
using plot_pixels::Pix;

// ---------------------------------------------------------------------------
// Curves

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int n, int plotNumber, TColor colour, int style) {
    // A negative count or a null array becomes an empty curve.
    if (n < 0 || (n > 0 && !y)) n = 0;
    // x = 0, 1, 2, ...: one table, grown when a longer curve comes.
    static thread_local std::vector<double> x;
    if (x.size() < static_cast<size_t>(n)) {
        const size_t from = x.size();
        x.resize(static_cast<size_t>(n));
        for (size_t i = from; i < x.size(); ++i) x[i] = static_cast<double>(i);
    }
    return FFTDraw(x.data(), y, n, plotNumber, colour, style);
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* x, const double* y, int n, int plotNumber, TColor colour,
                                int style) {
    if (n < 0 || (n > 0 && (!x || !y))) n = 0;
    // The bool from AddOrReplace is returned to the caller. Both ranges are rescanned (when
    // auto-scaled) before any redraw, so the new curve is mapped with them.
    bool replaced = FPlotList->AddOrReplace(x, y, n, plotNumber, colour, style);
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
    return replaced;
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int n, double xmin, double xmax, int plotNumber, TColor colour,
                                int style) {
    if (n < 0 || (n > 0 && !y)) n = 0;
    std::vector<double> x(static_cast<size_t>(n));
    // Evenly spaced, with both ends included: n = 5 over 0 to 100 gives 0, 25, 50, 75 and 100. A
    // single point takes xmin.
    for (int i = 0; i < n; ++i) x[i] = n > 1 ? xmin + i * (xmax - xmin) / (n - 1) : xmin;
    return FFTDraw(x.data(), y, n, plotNumber, colour, style);
}

bool LMyFFTDrawHpLp6dB::RemovePlot(int plotNumber) {
    // An unknown number leaves the ranges and the drawing untouched.
    if (!FPlotList->Remove(plotNumber)) return false;
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
    return true;
}

bool LMyFFTDrawHpLp6dB::SetPlotColor(TColor colour, int plotNumber) {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    m->Color = colour;
    // Only this curve is redrawn over the current bitmap, then the screen is refreshed, whatever
    // FAutoRedraw says. A style change, by contrast, redraws every curve and only under
    // FAutoRedraw.
    DrawOnePlot(*m);
    RedrawScreen();
    return true;
}

bool LMyFFTDrawHpLp6dB::SetPlotStyle(int style, int plotNumber) {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    m->Style = style;
    if (FAutoRedraw) DrawAllPlots();
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotColor(TColor& colour, int plotNumber) const {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    colour = m->Color;
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotStyle(int& style, int plotNumber) const {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    style = m->Style;
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotNumPoints(int& n, int plotNumber) const {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    n = m->Count;
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotX(double* out, int plotNumber) const {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    // out must have room for every stored value; GetPlotNumPoints gives the count.
    std::copy(m->x.begin(), m->x.end(), out);
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotY(double* out, int plotNumber) const {
    TPlotListMember* m;
    if (!FPlotList->Find(m, plotNumber)) return false;
    std::copy(m->y.begin(), m->y.end(), out);
    return true;
}

void LMyFFTDrawHpLp6dB::DrawOnePlot(const TPlotListMember& member) {
    if (!Shown() || FPlotPage->Empty() || member.Count <= 0 || Skip()) return;
    const double W = FPlotPage->Width(), H = FPlotPage->Height();
    const int style = member.Style;
    // Points and LinePoints get filled marks. OpenPoints and LineOpenPoints fill theirs with the
    // background colour FColor.
    const bool filled = style == Points || style == LinePoints;
    const bool lines = style == Line || style == LinePoints || style == LineOpenPoints;
    const bool marks = style == Points || style == OpenPoints || style == LinePoints || style == LineOpenPoints;
    TCanvasState& c = FPlotPage->Canvas;
    c.PenWidth = 2;
    c.PenColor = member.Color;
    c.PenStyle = TPenStyle::Solid;
    c.BrushStyle = TBrushStyle::Solid;
    c.BrushColor = filled ? member.Color : FColor;

    QPainter p(&FPlotPage->Bitmap);
    FPlotPage->Apply(p);
    // The two-pixel pen is drawn as two one-pixel strokes a pixel apart
    // diagonally: the same pixels as a wide aliased pen, at a fraction of the
    // stroking cost.
    const QPen widePen = p.pen();
    QPen thin(widePen.color(), 0);
    const int s = FPointSize;
    std::vector<QPoint> run;
    run.reserve(static_cast<size_t>(member.Count) + 1);
    // The run is drawn twice with the thin pen, the second time shifted up-left by a pixel. Then
    // the translation and the wide pen (used for the marks) are restored.
    auto flush = [&] {
        if (run.size() >= 2) {
            p.setPen(thin);
            p.drawPolyline(run.data(), static_cast<int>(run.size()));
            p.translate(-1, -1);
            p.drawPolyline(run.data(), static_cast<int>(run.size()));
            p.translate(1, 1);
            p.setPen(widePen);
        }
        run.clear();
    };
    // Linear axes are mapped inline: this loop runs for every point of
    // every curve on each redraw.
    const bool linX = FXAxisFormat == Linear, linY = FYAxisFormat == Linear;
    const double dx = FXMax - FXMin, dy = FYMax - FYMin;
    // A zero span gives a factor of 0, so every point collapses onto the minimum edge.
    const double kx = dx == 0 ? 0 : W / dx, ky = dy == 0 ? 0 : H / dy;
    auto point = [&](int i, double& px, double& py) {
        const double xv = Finite(member.x[static_cast<size_t>(i)]);
        const double yv = Finite(member.y[static_cast<size_t>(i)]);
        px = linX ? (xv - FXMin) * kx : FFTScreenX(xv);
        py = linY ? H - (yv - FYMin) * ky : FFTScreenY(yv);
    };
    double px, py;
    // Point 0 seeds the run; when the loop meets it again, the repeat check drops it.
    point(0, px, py);
    run.emplace_back(Pix(px), Pix(py));
    for (int i = 0; i < member.Count; ++i) {
        point(i, px, py);
        QPoint q(Pix(px), Pix(py));
        // A point more than two page sizes beyond the page ends the current run and starts a new
        // one. The segment into it is dropped, the one out of it is kept, and it gets no mark.
        if (px < -2 * W || px >= 3 * W || py < -2 * H || py >= 3 * H) {
            flush();
            run.push_back(q);
            continue;
        }
        if (lines) {
            // Repeated pixels are not appended, which keeps the polyline short for dense curves.
            if (run.empty() || run.back() != q) run.push_back(q);
        }
        if (marks) {
            // The line so far is drawn before each mark, so marks cover it. The mark spans 2s
            // pixels each way: s = 3 at (100, 50) fills columns 97 to 102 and rows 47 to 52.
            flush();
            p.drawRect(QRect(QPoint(Pix(px - s), Pix(py - s)), QPoint(Pix(px + s) - 1, Pix(py + s) - 1)));
            run.push_back(q);
        }
    }
    flush();
    c.PenWidth = 2;
}
