// The response plot's axes: the mapping between data and pixels, the
// ranges (auto-scaled or set), the grid, ticks and axis lines on the plot
// page, the frequency and level labels on their pages, and the titles.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dBPixels.h"

using plot_pixels::Pix;

namespace {

// The frequency labels: log10 of 20 Hz, 100 Hz, 1 kHz, 10 kHz, 20 kHz, 50 Hz,
// 200 Hz, 500 Hz, 2 kHz, 5 kHz. Narrow plots show the first four.
constexpr double kFreqLabels[10] = {1.301029996, 2.0, 3.0, 4.0, 4.301029996,
                                    1.698970004, 2.301029996, 2.698970004, 3.301029996, 3.698970004};

}  // namespace

// ---------------------------------------------------------------------------
// Mapping

double LMyFFTDrawHpLp6dB::ScreenX(double x) const {
    // Without a plot page the width is 0, so every x maps to pixel 0. Both branches scale the
    // offset from the axis minimum by the page width over the span.
    const double W = FPlotPage ? FPlotPage->Width() : 0;
    if (FXAxisFormat == Log) {
        // A non-positive x cannot take a log, so it is placed one decade below the axis minimum,
        // off the left edge. For example, with FXMin 10, logs 1 to 3 and W 200, x = 0 gives lx = 0
        // and pixel 200 * (0 - 1) / 2 = -100.
        double lx = x > 0 ? std::log10(x) : std::log10(FXMin * 0.1);
        double d = FLogXMax - FLogXMin;
        // A zero span returns the left edge instead of dividing by zero.
        return d == 0 ? 0.0 : W * (lx - FLogXMin) / d;
    }
    double d = FXMax - FXMin;
    return d == 0 ? 0.0 : W * (x - FXMin) / d;
}

// Pixel rows grow downward, so the result is H minus the scaled offset: FYMin lands on row H and
// FYMax on row 0. For example, with a linear range of -60 to 0 and H 300, y = -30 gives 300 - 300
// * 30 / 60 = 150. A zero span returns the bottom edge.
double LMyFFTDrawHpLp6dB::ScreenY(double y) const {
    const double H = FPlotPage ? FPlotPage->Height() : 0;
    if (FYAxisFormat == Log) {
        double ly = y > 0 ? std::log10(y) : std::log10(FYMin * 0.1);
        double d = FLogYMax - FLogYMin;
        return d == 0 ? H : H - H * (ly - FLogYMin) / d;
    }
    double d = FYMax - FYMin;
    return d == 0 ? H : H - H * (y - FYMin) / d;
}

// Inverse of ScreenX for a pixel in the page's destination coordinates, so the page's left offset
// is subtracted first. For example, with W 200, L 50 and a linear range of 0 to 100, px 150 gives
// 0 + 100 * 100 / 200 = 50.
double LMyFFTDrawHpLp6dB::PlotX(double px) const {
    const double W = FPlotPage->Width();
    const double L = FPlotPage->Destination.Left;
    // A zero-width page maps every pixel to the axis minimum.
    if (W == 0) return FXAxisFormat == Log ? std::pow(10.0, FLogXMin) : FXMin;
    if (FXAxisFormat == Log) return std::pow(10.0, FLogXMin + (px - L) * (FLogXMax - FLogXMin) / W);
    return FXMin + (px - L) * (FXMax - FXMin) / W;
}

// Inverse of ScreenY: py - T - H is the (negative) distance above the bottom edge. For example,
// with H 300, T 10 and a range of -60 to 0, py 160 gives -60 - (-150) * 60 / 300 = -30.
double LMyFFTDrawHpLp6dB::PlotY(double py) const {
    const double H = FPlotPage->Height();
    const double T = FPlotPage->Destination.Top;
    if (H == 0) return FYAxisFormat == Log ? std::pow(10.0, FLogYMin) : FYMin;
    if (FYAxisFormat == Log) return std::pow(10.0, FLogYMin - (py - T - H) * (FLogYMax - FLogYMin) / H);
    return FYMin - (py - T - H) * (FYMax - FYMin) / H;
}

// The result is proportional to log10f. Both settings are truncated to int and set the scale: a
// log10f equal to log10(24000 * (s + 1)) gives 256 * 2^n, so with n = 2 and s = 0 it gives 1024.
double LMyFFTDrawHpLp6dB::FrequencyLogX(double log10f) const {
    const int n = static_cast<int>(FFTNuimber);
    const int s = static_cast<int>(SampleRate);
    return 256.0 * std::pow(2.0, n) * log10f / std::log10(24000.0 * (s + 1));
}

// f must be positive; the log10 of zero is minus infinity and that of a negative value is NaN.
double LMyFFTDrawHpLp6dB::FrequencyX(double f) const { return FrequencyLogX(std::log10(f)); }

// ---------------------------------------------------------------------------
// Ranges

void LMyFFTDrawHpLp6dB::FindXMaxMin() {
    // With auto-scale off the range is left exactly as set, for example by SetXYMinMax.
    if (!FXAutoScale) return;
    TPlotListMember* head = FPlotList->Head();
    // An empty list gets a range of -1 to 1 so the mapping still has a nonzero span.
    if (!head || head->Count == 0) {
        FXMax = 1;
        FXMin = -1;
    } else {
        // The range is seeded from the head curve's first x, and the loop then widens it over the
        // x values of every curve in the list.
        FXMax = FXMin = head->x[0];
        for (TPlotListMember* m = head; m; m = m->Next)
            for (double v : m->x) {
                if (v > FXMax) FXMax = v;
                if (v < FXMin) FXMin = v;
            }
    }
    // A zero span is widened before the logs are taken, so log minimum and maximum differ.
    // CompareMaxMin also adjusts the Y range.
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawHpLp6dB::FindYMaxMin() {
    // The same scan as FindXMaxMin, over the y values.
    if (!FYAutoScale) return;
    TPlotListMember* head = FPlotList->Head();
    if (!head || head->Count == 0) {
        FYMax = 1;
        FYMin = -1;
    } else {
        FYMax = FYMin = head->y[0];
        for (TPlotListMember* m = head; m; m = m->Next)
            for (double v : m->y) {
                if (v > FYMax) FYMax = v;
                if (v < FYMin) FYMin = v;
            }
    }
    CompareMaxMin();
    CalculateLogMaxMin();
}

// A zero span gains a decade on a log axis and one unit on a linear axis: 5 to 5 becomes 5 to 50
// or 5 to 6. A log limit of 0 stays 0 here and is replaced in CalculateLogMaxMin.
void LMyFFTDrawHpLp6dB::CompareMaxMin() {
    if (FYMax == FYMin) FYMax = FYAxisFormat == Log ? FYMin * 10 : FYMax + 1;
    if (FXMax == FXMin) FXMax = FXAxisFormat == Log ? FXMin * 10 : FXMax + 1;
}

// Non-positive log limits are replaced so log10 stays finite: X falls back one decade below the
// maximum and Y two decades. For example, a Y range of 0 to 0 becomes 0.1 to 10, with logs -1 and
// 1. Linear axes keep their old FLog values.
void LMyFFTDrawHpLp6dB::CalculateLogMaxMin() {
    if (FXAxisFormat == Log) {
        if (FXMax <= 0) FXMax = 10;
        if (FXMin <= 0) FXMin = FXMax * 0.1;
        FLogXMax = std::log10(FXMax);
        FLogXMin = std::log10(FXMin);
    }
    if (FYAxisFormat == Log) {
        if (FYMax <= 0) FYMax = 10;
        if (FYMin <= 0) FYMin = FYMax * 0.01;
        FLogYMax = std::log10(FYMax);
        FLogYMin = std::log10(FYMin);
    }
}

// All four limits are set whatever the auto-scale flags are. A later Find…MaxMin with auto-scale
// on replaces them.
void LMyFFTDrawHpLp6dB::SetXYMinMax(double xmin, double xmax, double ymin, double ymax) {
    FXMin = xmin;
    FXMax = xmax;
    FYMin = ymin;
    FYMax = ymax;
    CalculateLogMaxMin();
    CompareMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

// ---------------------------------------------------------------------------
// Grid, ticks, axis, labels, titles

void LMyFFTDrawHpLp6dB::HorizontalGridValues(std::vector<double>& ys) const {
    ys.clear();
    // Linear: FNumHorzGrid lines evenly inside the range, edges excluded. For example, -60 to 0
    // with 5 lines gives step 10 and lines at -50, -40, -30, -20 and -10.
    if (FYAxisFormat == Linear) {
        double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
        for (int k = 1; k <= FNumHorzGrid; ++k) ys.push_back(FYMin + k * step);
        return;
    }
    // Non-finite logs give no grid lines at all.
    if (!std::isfinite(FLogYMin) || !std::isfinite(FLogYMax)) return;
    double lo = std::floor(FLogYMin);
    // The decade loop is capped at 1000 decades so a huge log range cannot grow the vector without
    // bound.
    if (FLogYMax - lo > 1000) lo = FLogYMax - 1000;
    // Each decade adds its start and then FNumHorzGrid evenly spaced linear values up to the next
    // decade. For example, decade 0 with 8 lines gives 1 and then 2 to 9. Values below the minimum
    // map off the page.
    for (double d = lo; d < FLogYMax; d += 1) {
        double a = std::pow(10.0, d), b = std::pow(10.0, d + 1);
        ys.push_back(a);
        for (int j = 1; j <= FNumHorzGrid; ++j) ys.push_back(a + j * (b - a) / (FNumHorzGrid + 1));
    }
}

void LMyFFTDrawHpLp6dB::VerticalGridXs(std::vector<double>& xs, std::vector<bool>& decade) const {
    xs.clear();
    decade.clear();
    // A linear X axis still gets frequency lines: for a from 1 to 14 and i from 1 to 10, i * 10^a
    // placed by FrequencyLogX. That is 140 lines, with i == 1 flagged as a decade.
    if (FXAxisFormat == Linear) {
        for (int a = 1; a <= 14; ++a)
            for (int i = 1; i <= 10; ++i) {
                xs.push_back(FrequencyLogX(std::log10(static_cast<double>(i)) + a));
                decade.push_back(i == 1);
            }
        return;
    }
    if (!std::isfinite(FLogXMin) || !std::isfinite(FLogXMax)) return;
    double lo = std::floor(FLogXMin);
    if (FLogXMax - lo > 1000) lo = FLogXMax - 1000;
    // The log axis uses the same decade split as HorizontalGridValues, and none of its lines is
    // flagged.
    for (double d = lo; d < FLogXMax; d += 1) {
        double a = std::pow(10.0, d), b = std::pow(10.0, d + 1);
        xs.push_back(a);
        decade.push_back(false);
        for (int j = 1; j <= FNumVertGrid; ++j) {
            xs.push_back(a + j * (b - a) / (FNumVertGrid + 1));
            decade.push_back(false);
        }
    }
}

void LMyFFTDrawHpLp6dB::DrawGrid() {
    if (FPlotPage->Empty() || Skip()) return;
    const int W = FPlotPage->Width(), H = FPlotPage->Height();
    QPainter p(&FPlotPage->Bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen grid(ToQColor(FGridColor), 0);
    QPen axis(ToQColor(FAxisColor), 0);
    FPlotPage->Canvas.PenColor = FGridColor;
    // The grid lines run across the whole page: each is filled as a
    // rectangle one pixel wide, the pixels of the aliased line from edge to
    // edge without a span for every pixel.
    const QColor gridColour = grid.color(), axisColour = axis.color();
    if (FShowHorzGrid) {
        std::vector<double> ys;
        HorizontalGridValues(ys);
        for (double y : ys) p.fillRect(QRect(0, Pix(ScreenY(y)), W, 1), gridColour);
    }
    if (FShowVertGrid) {
        std::vector<double> xs;
        std::vector<bool> dec;
        VerticalGridXs(xs, dec);
        for (size_t k = 0; k < xs.size(); ++k) {
            int px = Pix(ScreenX(xs[k]));
            // Columns outside the page are skipped.
            if (px < 0 || px >= W) continue;
            // Flagged decade lines use the axis colour, so they stand out from the rest of the
            // grid.
            p.fillRect(QRect(px, 0, 1, H), dec[k] ? axisColour : gridColour);
        }
    }
}

void LMyFFTDrawHpLp6dB::DrawTicks() {
    if (FPlotPage->Empty() || Skip()) return;
    const int H = FPlotPage->Height();
    QPainter p(&FPlotPage->Bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(FAxisColor), 0));
    FPlotPage->Canvas.PenColor = FAxisColor;
    // Horizontal ticks run from the left edge, FHorzTickLength pixels long (columns 0 to len - 1).
    if (FShowHorzTicks && FHorzTickLength > 0) {
        std::vector<double> ys;
        HorizontalGridValues(ys);
        for (double y : ys) {
            int py = Pix(ScreenY(y));
            p.drawLine(0, py, FHorzTickLength - 1, py);
        }
    }
    if (FShowVertTicks) {
        std::vector<double> xs;
        std::vector<bool> dec;
        VerticalGridXs(xs, dec);
        // Linear X ticks are two pixels longer. Ticks rise from row H, len pixels counting row H.
        const int len = FXAxisFormat == Linear ? FVertTickLength + 2 : FVertTickLength;
        if (len > 0)
            for (double x : xs) {
                int px = Pix(ScreenX(x));
                p.drawLine(px, H, px, H - len + 1);
            }
    }
}

void LMyFFTDrawHpLp6dB::DrawAxis() {
    if (!Shown() || FPlotPage->Empty() || Skip()) return;
    const int W = FPlotPage->Width(), H = FPlotPage->Height();
    QPainter p(&FPlotPage->Bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(FAxisColor), 0));
    FPlotPage->Canvas.PenColor = FAxisColor;
    FPlotPage->Canvas.BrushColor = FAxisColor;
    // Lines along a whole edge or across the page are filled as rectangles
    // one pixel wide (the same pixels as the aliased lines).
    const QColor colour = ToQColor(FAxisColor);
    auto row = [&](int y) { p.fillRect(QRect(0, y, W, 1), colour); };
    auto column = [&](int x) { p.fillRect(QRect(x, 0, 1, H), colour); };
    auto frame = [&] {
        row(0);
        row(H - 1);
        column(0);
        column(W - 1);
    };
    auto centered = [&] {
        // The zero lines are skipped when a span is zero, since ScreenX and ScreenY then return an
        // edge and not zero's place.
        if (FYMax != FYMin) row(Pix(ScreenY(0)));
        if (FXMax != FXMin) column(Pix(ScreenX(0)));
    };
    switch (FAxisStyle) {
    case Box: frame(); break;
    case Centered: centered(); break;
    case CenteredBox: frame(); centered(); break;
    // LB draws only the left and bottom edges.
    case LB:
        column(0);
        row(H - 1);
        break;
    case None: break;
    }
}

std::vector<std::pair<int, QString>> LMyFFTDrawHpLp6dB::XAxisLabels() const {
    std::vector<std::pair<int, QString>> out;
    // Widgets at least 800 wide show all ten labels, narrower ones only the first four entries of
    // kFreqLabels.
    const int count = width() >= 800 ? 10 : 4;
    QFontMetrics fm(FAxisLabelFont.ToQFont());
    for (int k = 0; k < count; ++k) {
        const double v = kFreqLabels[k];
        const double px = ScreenX(FrequencyLogX(v));
        const double f = std::pow(10.0, v);
        // Frequencies below 1000 are printed in Hz. Higher ones are divided by 1000 and given the
        // kHz suffix, so 2000 prints as 2 with that suffix.
        QString text = f < 1000 ? FloatToStrF(f, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + QStringLiteral("Hz")
                                : FloatToStrF(f * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) +
                                      QStringLiteral("KHz");
        // The label is centred on its frequency's pixel by subtracting half its text advance.
        out.emplace_back(Pix(px - fm.horizontalAdvance(text) * 0.5), text);
    }
    return out;
}

void LMyFFTDrawHpLp6dB::DrawXAxisLabels() {
    if (!FShowXLabel || Skip()) return;
    // The page is cleared to the background and given its font before the emptiness check, and
    // UpdatePaintPage runs in both cases.
    FXLabelPage->Clear(FColor);
    FXLabelPage->SetFont(FAxisLabelFont);
    if (!FXLabelPage->Empty()) {
        QPainter p(&FXLabelPage->Bitmap);
        FXLabelPage->Apply(p);
        for (auto& [x, text] : XAxisLabels()) FXLabelPage->TextOut(p, x, 1, text);
    }
    UpdatePaintPage(*FXLabelPage);
}

std::vector<std::pair<int, QString>> LMyFFTDrawHpLp6dB::YAxisLabels() const {
    std::vector<std::pair<int, QString>> out;
    QFontMetrics fm(FAxisLabelFont.ToQFont());
    const int th = fm.height();
    auto fmt = [&](double v) { return FloatToStrF(v, FYLabelFormat, FYLabelPrecision, FYLabelDigits); };
    if (FYAxisFormat == Linear) {
        // The top label sits at row 0 and always carries a plus sign.
        out.emplace_back(0, QStringLiteral("+") + fmt(FYMax * FYLabelScale) + FYLabel);
        // The bottom label is raised by one text height so it stays inside the page.
        out.emplace_back(Pix(ScreenY(FYMin) - th), fmt(FYMin * FYLabelScale) + FYLabel);
        const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
        // Only every second grid line gets a label: k runs 2, 4, … while k ≤ FNumHorzGrid. With 5
        // lines over -60 to 0 (step 10) these are -40 and -20, each centred vertically on its
        // line.
        for (int k = 2; k - 2 < FNumHorzGrid - 1; k += 2) {
            const double value = FYMin + k * step;
            // This equals value * FYLabelScale. The plus sign is added only for positive values.
            QString text = fmt(k * step * FYLabelScale + FYMin * FYLabelScale) + FYLabel;
            if (value > 0) text.prepend(QLatin1Char('+'));
            out.emplace_back(Pix(ScreenY(value) - th / 2), text);
        }
    } else if (std::isfinite(FLogYMin) && std::isfinite(FLogYMax)) {
        // Log labels go at each whole decade above floor(FLogYMin) and below FLogYMax. The text is
        // 10^(k * FYLabelScale), not the scaled value.
        double k = std::floor(FLogYMin) + 1;
        if (FLogYMax - k > 1000) k = FLogYMax - 1000;
        for (; k < FLogYMax; k += 1)
            out.emplace_back(Pix(ScreenY(std::pow(10.0, k)) - th / 2),
                             fmt(std::pow(10.0, k * FYLabelScale)) + FYLabel);
    }
    return out;
}

void LMyFFTDrawHpLp6dB::DrawYAxisLabels() {
    if (!FShowYLabel || Skip()) return;
    FYLabelPage->Clear(FColor);
    FYLabelPage->SetFont(FAxisLabelFont);
    if (!FYLabelPage->Empty()) {
        QPainter p(&FYLabelPage->Bitmap);
        FYLabelPage->Apply(p);
        const int pw = FYLabelPage->Width();
        for (auto& [y, text] : YAxisLabels())
            FYLabelPage->TextOut(p, pw - FYLabelPage->TextWidth(text) - 2, y, text);
    }
    UpdatePaintPage(*FYLabelPage);
}

void LMyFFTDrawHpLp6dB::DrawTitles() {
    if (Skip()) return;
    const int W = FPlotPage->Width(), H = FPlotPage->Height();
    FTitlePage->Clear(FColor);
    if (FShowPlotTitle && !FTitlePage->Empty()) {
        FTitlePage->SetFont(FPlotTitleFont);
        QPainter p(&FTitlePage->Bitmap);
        int th = FTitlePage->TextHeight(FPlotTitle);
        // The plot title is centred over the plot page's width, shifted by its left offset, so it
        // centres over the plot area and not the whole title page. Its baseline sits 1.5 text
        // heights above the bottom.
        FTitlePage->TextOut(p, (W - FTitlePage->TextWidth(FPlotTitle)) / 2 + FPlotPage->Destination.Left,
                            FTitlePage->Height() - (3 * th) / 2, FPlotTitle);
    }
    UpdatePaintPage(*FTitlePage);
    if (FShowXTitle) {
        FXTitlePage->Clear(FColor);
        FXTitlePage->SetFont(FAxisTitleFont);
        if (!FXTitlePage->Empty()) {
            QPainter p(&FXTitlePage->Bitmap);
            int th = FXTitlePage->TextHeight(FXTitle);
            FXTitlePage->TextOut(p, (FXTitlePage->Width() - FXTitlePage->TextWidth(FXTitle)) / 2,
                                 FXTitlePage->Height() - (3 * th) / 2, FXTitle);
        }
        UpdatePaintPage(*FXTitlePage);
    }
    if (FShowYTitle) {
        FYTitlePage->Clear(FColor);
        FCornerPage->Clear(FColor);
        FYTitlePage->SetFont(FAxisTitleFont);
        FCornerPage->SetFont(FAxisTitleFont);
        if (!FCornerPage->Empty()) {
            QPainter p(&FCornerPage->Bitmap);
            // The Y title is drawn at the corner page's origin as well as on the Y title page.
            FCornerPage->TextOut(p, 0, 0, FYTitle);
        }
        if (!FYTitlePage->Empty()) {
            QPainter p(&FYTitlePage->Bitmap);
            int th = FYTitlePage->TextHeight(FYTitle);
            // On the Y title page it is centred by its text width over the plot height H.
            FYTitlePage->TextOut(p, th / 2, (H - FYTitlePage->TextWidth(FYTitle)) / 2, FYTitle);
        }
        UpdatePaintPage(*FYTitlePage);
    }
    // The margin page is cleared and refreshed on every call, whatever the show flags are.
    FMarginPage->Clear(FColor);
    UpdatePaintPage(*FMarginPage);
}
