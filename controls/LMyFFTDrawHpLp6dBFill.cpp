// The response plot's fill: the selected band's curve as a spline closed
// into an outline, rasterized once into coverage masks and kept as spans,
// then blended translucently onto the plot page at each paint.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dBPixels.h"

using plot_pixels::Finite;
using plot_pixels::Pix;

// ---------------------------------------------------------------------------
// Fill

void LMyFFTDrawHpLp6dB::CurvePath(const double* curve, int n, QPainterPath& path) const {
    const double W = FPlotPage->Width(), H = FPlotPage->Height();
    const double dx = FXMax - FXMin, dy = FYMax - FYMin;
    // The curve's points on the linear mapping, point i at data x = i.
    static thread_local std::vector<QPointF> pts;
    pts.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const double sx = dx == 0 ? 0 : W * (i - FXMin) / dx;
        double sy = dy == 0 ? H : H - H * (Finite(curve[i]) - FYMin) / dy;
        // Points far above or below the page are held a few page heights
        // away: the visible part stays the same, the rasterizer's work small.
        sy = std::clamp(sy, -10.0 * H, 11.0 * H);
        pts[i] = QPointF(Pix(sx), Pix(sy));
    }
    path.clear();
    path.setFillRule(Qt::OddEvenFill);
    if (n > 0) {
        path.reserve(std::min(n, 4 * static_cast<int>(W) + 16) + 8);
        // Cardinal spline (default tension) through the points, as cubic
        // Bezier segments. A segment between neighbouring pixels cannot bend
        // visibly, so it is drawn straight.
        constexpr double t = 0.5 * 0.3;
        path.moveTo(pts[0]);
        for (int i = 0; i + 1 < n; ++i) {
            const QPointF& p0 = pts[i > 0 ? i - 1 : 0];
            const QPointF& p1 = pts[i];
            const QPointF& p2 = pts[i + 1];
            const QPointF& p3 = pts[i + 2 < n ? i + 2 : n - 1];
            if (p1 == p2) continue;
            if (std::abs(p2.x() - p1.x()) <= 1 && std::abs(p2.y() - p1.y()) <= 1)
                path.lineTo(p2);
            else
                path.cubicTo(p1 + t * (p2 - p0), p2 - t * (p3 - p1), p2);
        }
    }
}

void LMyFFTDrawHpLp6dB::CloseFillPath(QPainterPath& path) const {
    auto X = [&](double v) { return static_cast<double>(Pix(ScreenX(v))); };
    auto Y = [&](double v) { return static_cast<double>(Pix(ScreenY(v))); };
    const double E = FReadout.gain >= 0 ? FYMax : FYMin;
    auto line = [&](QPointF a, QPointF b) {
        if (path.elementCount() == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        path.lineTo(b);
    };
    const int type = FReadout.type;
    if (type == 0) {
        line({X(10.0), Y(0)}, {X(20000.0), Y(0)});
    } else if (type == 1) {
        line({X(20000.0), Y(0)}, {X(10.0), Y(0)});
        line({X(10.0), Y(0)}, {X(10.0), Y(E)});
    } else if (type == 2) {
        line({X(20000.0), Y(E)}, {X(20000.0), Y(0)});
        line({X(20000.0), Y(0)}, {X(10.0), Y(0)});
    } else if (type >= 3) {
        line({X(20000.0), Y(0)}, {X(20000.0), Y(FYMin)});
        line({X(20000.0), Y(FYMin)}, {X(10.0), Y(FYMin)});
    }
    path.setFillRule(Qt::OddEvenFill);
}

namespace {

// Grey 128 blended at alpha 30 over a colour channel value, as a table.
struct TFillBlend {
    std::array<std::uint8_t, 256> once{}, twice{};
    TFillBlend() {
        constexpr int alpha = 30, grey = 128;
        for (int v = 0; v < 256; ++v) once[v] = static_cast<std::uint8_t>((grey * alpha + v * (255 - alpha) + 127) / 255);
        for (int v = 0; v < 256; ++v) twice[v] = once[once[v]];
    }
};

}  // namespace

void LMyFFTDrawHpLp6dB::DrawFill(const double* curve, int n, bool strokeClosing) {
    if (FPlotPage->Empty() || Skip()) return;
    const int W = FPlotPage->Width(), H = FPlotPage->Height();
    TFillCache& c = FFillCache[strokeClosing ? 1 : 0];
    const bool positive = FReadout.gain >= 0;
    if (!c.valid || c.version != FCurveVersion || c.n != n || c.type != FReadout.type || c.w != W || c.h != H ||
        c.positive != positive || c.xmin != FXMin || c.xmax != FXMax || c.ymin != FYMin || c.ymax != FYMax ||
        c.xf != FXAxisFormat || c.yf != FYAxisFormat) {
        // Rasterize the outline pen and the fill brush once into masks, and
        // keep the runs of equal coverage. The outline is the curve alone
        // or, when the closing lines are stroked too, the whole fill path.
        // The path's storage is kept from one computation to the next.
        QPainterPath& path = FFillPath;
        CurvePath(curve, n, path);
        // The two masks are kept between computations: a new pair of images
        // for every change of the curve costs more than drawing into them.
        if (FFillMasks[0].size() != QSize(W, H))
            for (QImage& m : FFillMasks) m = QImage(W, H, QImage::Format_Grayscale8);
        QImage& pen = FFillMasks[0];
        QImage& brush = FFillMasks[1];
        pen.fill(0);
        brush.fill(0);
        QPainter pp(&pen);
        pp.setRenderHint(QPainter::Antialiasing, false);
        const QPen qp(Qt::white, 0);  // one pixel wide
        if (!strokeClosing) pp.strokePath(path, qp);
        CloseFillPath(path);
        if (strokeClosing) pp.strokePath(path, qp);
        pp.end();
        {
            QPainter p(&brush);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillPath(path, Qt::white);
        }
        c.spans.clear();
        for (int y = 0; y < H; ++y) {
            const std::uint8_t* a = pen.constScanLine(y);
            const std::uint8_t* b = brush.constScanLine(y);
            int x = 0;
            while (x < W) {
                // Stretches covered by neither are passed eight pixels at a
                // time.
                if (x + 8 <= W) {
                    std::uint64_t wa, wb;
                    std::memcpy(&wa, a + x, 8);
                    std::memcpy(&wb, b + x, 8);
                    if ((wa | wb) == 0) {
                        x += 8;
                        continue;
                    }
                }
                const int cnt = (a[x] ? 1 : 0) + (b[x] ? 1 : 0);
                int e = x + 1;
                while (e < W && (a[e] ? 1 : 0) + (b[e] ? 1 : 0) == cnt) ++e;
                if (cnt) c.spans.push_back({y, x, e, cnt});
                x = e;
            }
        }
        c.valid = true;
        c.version = FCurveVersion;
        c.n = n;
        c.type = FReadout.type;
        c.w = W;
        c.h = H;
        c.positive = positive;
        c.xmin = FXMin;
        c.xmax = FXMax;
        c.ymin = FYMin;
        c.ymax = FYMax;
        c.xf = FXAxisFormat;
        c.yf = FYAxisFormat;
    }
    // Blend grey 128 at alpha 30 over the page, once per coverage.
    static const TFillBlend blend;
    QImage& img = FPlotPage->Bitmap;
    for (const TFillSpan& s : c.spans) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(s.y));
        const std::uint8_t* t = s.count == 1 ? blend.once.data() : blend.twice.data();
        for (int x = s.x0; x < s.x1; ++x) {
            const QRgb v = row[x];
            row[x] = qRgb(t[qRed(v)], t[qGreen(v)], t[qBlue(v)]);
        }
    }
}

void LMyFFTDrawHpLp6dB::KeepCurveFill(int /*peqType*/, const double* curve, int n) {
    if (n < 0 || !curve) n = 0;
    if (n > FillPoints) n = FillPoints;
    std::copy(curve, curve + n, FReadout.curve.begin());
    ++FCurveVersion;
}

void LMyFFTDrawHpLp6dB::DrawCurveFill(int peqType, const double* curve, int n) {
    KeepCurveFill(peqType, curve, n);
    if (n < 0 || !curve) n = 0;
    DrawFill(FReadout.curve.data(), std::min(n, static_cast<int>(FillPoints)), true);
}

void LMyFFTDrawHpLp6dB::SetCurveDisplay(bool on) {
    FReadout.visible = on;
    FCopyPending = false;
}

void LMyFFTDrawHpLp6dB::CuveDisplayPaint() {
    if (!FReadout.visible || FPlotPage->Empty() || Skip()) return;
    {
        QPainter p(&FPlotPage->Bitmap);
        DrawReadout(p, CurveDisplayLines(FReadout.type), FReadout.gain, FReadout.x, FReadout.freq, FReadout.q,
                    FReadout.colour);
    }
    DrawFill(FReadout.curve.data(), FillPoints, false);
}
