// The response plot's construction and composition: its state set up and
// copied, the pages laid out on a size change, the redraw sequence, and the
// pages copied onto the surface the control paints. The parts drawn on the
// pages live beside this file:
//   LMyFFTDrawHpLp6dBAxes.cpp       mapping, ranges, grid, axis, labels, titles
//   LMyFFTDrawHpLp6dBCurves.cpp     the curve data and each curve drawn
//   LMyFFTDrawHpLp6dBMarks.cpp      band markers, read-outs, caption, indicator line
//   LMyFFTDrawHpLp6dBFill.cpp       the selected band's translucent fill
//   LMyFFTDrawHpLp6dBMouse.cpp      mouse events, pan, zoom, coordinates
//   LMyFFTDrawHpLp6dBProperties.cpp the property setters
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QBackingStore>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The widest of prefix + the numbers pi x 10^k, k = -100..100, in a format,
// on a page in its current font: the room the level labels and the
// mouse-coordinate box keep. It depends on nothing else, so it is measured
// once for each font and format, not at every layout of every plot.
int WidestNumber(const TPaintPage& page, const QString& prefix, TStringFloatFormat format, int precision,
                 int digits) {
    static QHash<QString, int> widths;
    const TFont& f = page.Canvas.Font;
    const QString key = f.Name + QLatin1Char('\x1f') + QString::number(f.Height) + (f.Bold ? u'b' : u'n') +
                        QString::number(static_cast<int>(format)) + QLatin1Char('/') + QString::number(precision) +
                        QLatin1Char('/') + QString::number(digits) + QLatin1Char('\x1f') + prefix;
    if (auto it = widths.constFind(key); it != widths.constEnd()) return it.value();
    int w = 0;
    for (int k = -100; k <= 100; ++k)
        w = std::max(w, page.TextWidth(prefix + FloatToStrF(kPi * std::pow(10.0, k), format, precision, digits)));
    widths.insert(key, w);
    return w;
}

// The plot controls alive (main thread only): a paint looks for those
// stacked above it.
std::vector<const LMyFFTDrawHpLp6dB*>& LivePlots() {
    static std::vector<const LMyFFTDrawHpLp6dB*> plots;
    return plots;
}

// Whether widget a is painted after (over) widget b in their window: a lies
// inside b, or a's branch comes later than b's among the children of their
// nearest common ancestor.
bool StackedAbove(const QWidget* a, const QWidget* b) {
    std::vector<const QWidget*> chain;  // b and its ancestors up to its window
    for (const QWidget* w = b; w; w = w->isWindow() ? nullptr : w->parentWidget()) chain.push_back(w);
    const QWidget* branch = nullptr;
    for (const QWidget* q = a; q; q = q->isWindow() ? nullptr : q->parentWidget()) {
        const auto at = std::find(chain.begin(), chain.end(), q);
        if (at != chain.end()) {
            if (!branch) return false;          // a is b or one of its ancestors
            if (at == chain.begin()) return true;  // a lies inside b
            const QObjectList& children = q->children();
            return children.indexOf(branch) > children.indexOf(*(at - 1));
        }
        branch = q;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(QWidget* owner) : QWidget(owner) {
    LivePlots().push_back(this);
    SetProperties();
    Initialize();
}

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(LMyFFTDrawHpLp6dB& other) : QWidget(other.parentWidget()) {
    LivePlots().push_back(this);
    SetProperties();
    Initialize();
    AssignPlot(other);
}

LMyFFTDrawHpLp6dB::~LMyFFTDrawHpLp6dB() {
    auto& plots = LivePlots();
    plots.erase(std::remove(plots.begin(), plots.end(), this), plots.end());
    CleanUp();
}

void LMyFFTDrawHpLp6dB::SetProperties() {
    resize(500, 250);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FColor = 0;
    FAutoRedraw = true;
    FAxisColor = 35840;
    FAxisStyle = CenteredBox;
    FXAxisFormat = Linear;
    FYAxisFormat = Linear;
    FShowXLabel = FShowYLabel = true;
    FYAutoScale = FXAutoScale = true;
    FYLabelScale = 1.0;
    FYMax = 18.0;
    FYMin = -18.0;
    FXMax = 4130.0;
    FXMin = 1030.0;
    FShowCoordinates = true;
    FYLabelPrecision = 5;
    FXLabelPrecision = 4;
    FXLabelDigits = 4;
    FYLabelDigits = 4;
    FYLabelFormat = FXLabelFormat = sffGeneral;
    FPointSize = 2;
    MouseControl = true;
    FShowVertGrid = FShowHorzGrid = FShowVertTicks = FShowHorzTicks = true;
    FVertTickLength = FHorzTickLength = 0;
    FNumVertGrid = 10;
    FNumHorzGrid = 11;
    FGridColor = 18432;
    FMouseX = FMouseY = 0;
    FShowXTitle = FShowYTitle = FShowPlotTitle = false;
    FXTitle = QStringLiteral("Frequency ");
    FYTitle = QStringLiteral("dB");
    FYLabel = QStringLiteral("dB");
    FPlotTitle = QStringLiteral("Frequency Response");
    FFTNuimber = n4096;
    SampleRate = n48000;
    FLaidOutW = FLaidOutH = 0;
    FPan = FZoom = FBand = false;
    FLine = TIndicator{};
    FReadout.visible = false;
    FCaption = TCaption{};
}

void LMyFFTDrawHpLp6dB::Initialize() {
    FPlotList = std::make_unique<TPlotList>();
    FPlotPage = std::make_unique<TPaintPage>();
    FXLabelPage = std::make_unique<TPaintPage>();
    FYLabelPage = std::make_unique<TPaintPage>();
    FTitlePage = std::make_unique<TPaintPage>();
    FXTitlePage = std::make_unique<TPaintPage>();
    FYTitlePage = std::make_unique<TPaintPage>();
    FMarginPage = std::make_unique<TPaintPage>();
    FCornerPage = std::make_unique<TPaintPage>();
    FCoordPage = std::make_unique<TPaintPage>();
    FPlotTitleFont = TFont{};
    FPlotTitleFont.Color = 65280;
    FAxisTitleFont = TFont{};
    FAxisTitleFont.Color = 65280;
    FAxisLabelFont = TFont{};
    FAxisLabelFont.Color = 65535;
    FMouseCoordFont = TFont{};
    FMouseCoordFont.Color = 65280;
    for (TPaintPage* p : {FPlotPage.get(), FXLabelPage.get(), FYLabelPage.get(), FTitlePage.get(),
                          FXTitlePage.get(), FYTitlePage.get(), FMarginPage.get(), FCornerPage.get(),
                          FCoordPage.get()})
        p->Canvas.TransparentText = true;
}

void LMyFFTDrawHpLp6dB::CleanUp() {
    FPlotList.reset();
    FPlotPage.reset();
    FXLabelPage.reset();
    FYLabelPage.reset();
    FTitlePage.reset();
    FXTitlePage.reset();
    FYTitlePage.reset();
    FMarginPage.reset();
    FCornerPage.reset();
    FCoordPage.reset();
}

void LMyFFTDrawHpLp6dB::AssignPlot(LMyFFTDrawHpLp6dB& other) {
    if (&other == this) return;
    CleanUp();
    Initialize();
    FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
    AssignPlotProperties(other);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDrawHpLp6dB::AssignPlotData(LMyFFTDrawHpLp6dB& other) {
    if (&other == this) return;
    FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDrawHpLp6dB::AppendPlotData(LMyFFTDrawHpLp6dB& other) {
    FPlotList->Append(*other.FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDrawHpLp6dB::AssignPlotProperties(LMyFFTDrawHpLp6dB& o) {
    FAutoRedraw = o.FAutoRedraw;
    FAxisColor = o.FAxisColor;
    FAxisStyle = o.FAxisStyle;
    FXAxisFormat = o.FXAxisFormat;
    FYAxisFormat = o.FYAxisFormat;
    FShowXLabel = o.FShowXLabel;
    FShowYLabel = o.FShowYLabel;
    FShowCoordinates = o.FShowCoordinates;
    FYAutoScale = o.FYAutoScale;
    FXAutoScale = o.FXAutoScale;
    FYLabelScale = o.FYLabelScale;
    FYMax = o.FYMax;
    FYMin = o.FYMin;
    FXMax = o.FXMax;
    FXMin = o.FXMin;
    FYLabelPrecision = o.FYLabelPrecision;
    FXLabelPrecision = o.FXLabelPrecision;
    FYLabelDigits = o.FYLabelDigits;
    FXLabelDigits = o.FXLabelDigits;
    FYLabelFormat = o.FYLabelFormat;
    FXLabelFormat = o.FXLabelFormat;
    FPointSize = o.FPointSize;
    FShowHorzGrid = o.FShowHorzGrid;
    FShowVertGrid = o.FShowVertGrid;
    FShowHorzTicks = o.FShowHorzTicks;
    FShowVertTicks = o.FShowVertTicks;
    FHorzTickLength = o.FHorzTickLength;
    FVertTickLength = o.FVertTickLength;
    FNumHorzGrid = o.FNumHorzGrid;
    FNumVertGrid = o.FNumVertGrid;
    FGridColor = o.FGridColor;
    MouseControl = o.MouseControl;
    FShowXTitle = o.FShowXTitle;
    FShowYTitle = o.FShowYTitle;
    FShowPlotTitle = o.FShowPlotTitle;
    FXTitle = o.FXTitle;
    FYTitle = o.FYTitle;
    FYLabel = o.FYLabel;
    FPlotTitle = o.FPlotTitle;
    FPlotTitleFont = o.FPlotTitleFont;
    FAxisTitleFont = o.FAxisTitleFont;
    FAxisLabelFont = o.FAxisLabelFont;
    FMouseCoordFont = o.FMouseCoordFont;
    FFTNuimber = o.FFTNuimber;
    CalculateLogMaxMin();
    if (FAutoRedraw) Redraw();
}

// ---------------------------------------------------------------------------
// Surface

void LMyFFTDrawHpLp6dB::EnsureScreen() {
    if (FScreen.size() != size()) {
        if (width() <= 0 || height() <= 0) {
            FScreen = QImage();
            return;
        }
        FScreen = QImage(size(), QImage::Format_RGB32);
        FScreen.fill(ToQColor(FColor));
    }
}

void LMyFFTDrawHpLp6dB::CopyToScreen(const TPaintPage& page) {
    if (Skip()) return;
    EnsureScreen();
    if (page.Empty() || FScreen.isNull()) return;
    {
        QPainter p(&FScreen);
        p.drawImage(page.Destination.Left, page.Destination.Top, page.Bitmap);
    }
    if (!FInPaint) {
        update(page.Destination.Left, page.Destination.Top, page.Width(), page.Height());
        FCopyPending = true;
    }
}

bool LMyFFTDrawHpLp6dB::UnderPlots(const QRegion& region) const {
    // Only a paint into the window's own surface is painted over by what
    // lies above; a paint into a picture of this control alone is not.
    const QWidget* win = window();
    QBackingStore* store = win->backingStore();
    if (!store || redirected(nullptr) != store->paintDevice() || win == this) return false;
    QRegion left = region.translated(mapTo(win, QPoint(0, 0)));
    if (left.isEmpty()) return false;
    for (const LMyFFTDrawHpLp6dB* p : LivePlots()) {
        if (p == this || !p->isVisible() || p->FScreen.isNull() || !p->testAttribute(Qt::WA_OpaquePaintEvent) ||
            !p->mask().isEmpty() || p->window() != win || !StackedAbove(p, this))
            continue;
        // The plot's part of the window: its rectangle clipped by its parents.
        QRect r(p->mapTo(win, QPoint(0, 0)), p->size());
        for (const QWidget* a = p->parentWidget(); a && a != win; a = a->parentWidget())
            r &= QRect(a->mapTo(win, QPoint(0, 0)), a->size());
        left -= r;
        if (left.isEmpty()) return true;
    }
    return false;
}

void LMyFFTDrawHpLp6dB::paintEvent(QPaintEvent* e) {
    // Where plots stacked above this one cover all that is to be painted
    // (another channel's plot over this one), they paint every pixel of it
    // in the same pass: nothing is composed. The paint counts as one, so a
    // copy made before it no longer stands for the surface.
    if (UnderPlots(e->region())) {
        FCopyPending = false;
        return;
    }
    // A page copied to the surface shows as it is, as a copy onto the
    // control's canvas does; any other paint (first showing, a new size, a
    // change of state not yet copied) recomposes first. Copies made during
    // the recomposition schedule nothing further: they are part of this
    // paint.
    const bool copyOnly = FCopyPending && !FStale && width() == FLaidOutW && height() == FLaidOutH && !FScreen.isNull() &&
                          FScreen.size() == size();
    FCopyPending = false;
    if (!copyOnly) {
        FInPaint = true;
        Paint();
        FInPaint = false;
    }
    QPainter p(this);
    if (!FScreen.isNull()) p.drawImage(0, 0, FScreen);
}

void LMyFFTDrawHpLp6dB::Paint() {
    const bool composing = FComposing;
    FComposing = true;
    if (width() != FLaidOutW || height() != FLaidOutH) {
        FLaidOutW = width();
        FLaidOutH = height();
        ResizePaintPage();
    }
    EnsureScreen();
    Redraw();
    BlockPaint();
    if (FLine.shown) LinePaint();
    TextPaint();
    CuveDisplayPaint();
    FComposing = composing;
    FStale = false;
}

void LMyFFTDrawHpLp6dB::Redraw() {
    DrawPlotsAndLabels();
    DrawTitles();
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabels() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
    UpdatePaintPage(*FPlotPage);
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabelsNoUpdate() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
}

void LMyFFTDrawHpLp6dB::DrawAllPlots() {
    if (!Shown() || Skip()) return;
    FPlotPage->Clear(FColor);
    DrawGrid();
    DrawTicks();
    DrawAxis();
    for (TPlotListMember* m = FPlotList->Head(); m; m = m->Next) DrawOnePlot(*m);
}

void LMyFFTDrawHpLp6dB::UpdatePaintPage(TPaintPage& page) {
    if (Skip()) return;
    BlockPaint();
    if (FLine.shown) LinePaint();
    TextPaint();
    CuveDisplayPaint();
    CopyToScreen(page);
}

void LMyFFTDrawHpLp6dB::UpdateCurvePage() { UpdatePaintPage(*FPlotPage); }

void LMyFFTDrawHpLp6dB::RedrawScreen() {
    if (FShowXLabel) UpdatePaintPage(*FXLabelPage);
    if (FShowXTitle) UpdatePaintPage(*FXTitlePage);
    if (FShowYLabel) UpdatePaintPage(*FYLabelPage);
    if (FShowYTitle) UpdatePaintPage(*FYTitlePage);
    if (FShowPlotTitle) UpdatePaintPage(*FTitlePage);
    UpdatePaintPage(*FMarginPage);
    UpdatePaintPage(*FPlotPage);
}

void LMyFFTDrawHpLp6dB::ClearPlot() {
    if (FShowXLabel) FXLabelPage->Clear(FColor);
    if (FShowXTitle) FXTitlePage->Clear(FColor);
    if (FShowYLabel) FYLabelPage->Clear(FColor);
    if (FShowYTitle) {
        FYTitlePage->Clear(FColor);
        FCornerPage->Clear(FColor);
    }
    if (FShowPlotTitle) FTitlePage->Clear(FColor);
    FMarginPage->Clear(FColor);
    FPlotPage->Clear(FColor);
}

void LMyFFTDrawHpLp6dB::ResizePaintPage() {
    FCopyPending = false;
    ++FLayoutCount;
    LayoutPages();
    for (int i = 0; i < BlockCount; ++i) SetBlockPosition(ScreenX(FBlocks[i].x), ScreenY(FBlocks[i].y), i);
    EnsureScreen();
}

void LMyFFTDrawHpLp6dB::LayoutPages() {
    const int Wc = width();
    const int Hc = height();
    // Each pass either fits the pages or switches off what does not fit;
    // when nothing is left to switch off the pages get what room there is
    // (possibly none), so a tiny control never loops.
    for (;;) {
        int left = -30, yTitleWidth = 0, plotBottom = Hc, labelBottom = Hc, top = 0;
        int cornerWidth = 0, cornerHeight = 0;
        if (FShowXLabel) {
            FXLabelPage->SetFont(FAxisLabelFont);
            int h = FXLabelPage->TextHeight(FloatToStrF(FXMin, FXLabelFormat, FXLabelPrecision, FXLabelDigits));
            plotBottom = TruncToInt(plotBottom - h * 1.2);
        }
        if (FShowXTitle) {
            FXTitlePage->SetFont(FAxisTitleFont);
            int h = FXTitlePage->TextHeight(FXTitle);
            plotBottom -= 2 * h;
            labelBottom -= 2 * h;
        }
        if (FShowYLabel) {
            FYLabelPage->SetFont(FAxisLabelFont);
            const int prec = std::max(FYLabelPrecision, FXLabelPrecision);
            const int digs = std::max(FYLabelDigits, FXLabelDigits);
            left += WidestNumber(*FYLabelPage, QString(), FXLabelFormat, prec, digs) + 4;
        }
        if (FShowYTitle) {
            FCornerPage->SetFont(FAxisTitleFont);
            FYTitlePage->SetFont(FAxisTitleFont);
            int h = FYTitlePage->TextHeight(FYTitle);
            left += 2 * h;
            yTitleWidth += 2 * h;
            cornerWidth = FCornerPage->TextWidth(FYTitle);
            cornerHeight = h;
        }
        if (FShowPlotTitle) {
            FTitlePage->SetFont(FPlotTitleFont);
            top += 2 * FTitlePage->TextHeight(FPlotTitle);
        } else {
            top += 10;
        }
        if (FShowCoordinates) {
            FCoordPage->SetFont(FMouseCoordFont);
            const int w = WidestNumber(*FCoordPage, QStringLiteral("x = "), FYLabelFormat, FYLabelPrecision,
                                       FYLabelDigits);
            int h = 2 * FCoordPage->TextHeight(QStringLiteral("x")) + 10;
            FCoordPage->SetBounds(Wc - w - 5, top + 4, Wc - 5, top + h + 2);
        }
        bool fits = top < plotBottom && left < Wc;
        bool changed = false;
        if (!fits) {
            if (top > plotBottom && (FShowPlotTitle || FShowXLabel || FShowXTitle)) {
                FShowPlotTitle = FShowXLabel = FShowXTitle = false;
                changed = true;
            }
            if (left > Wc && (FShowYLabel || FShowYTitle)) {
                FShowYLabel = FShowYTitle = false;
                changed = true;
            }
            if (changed) continue;
        }
        FPlotPage->SetBounds(left, top, Wc - 10, plotBottom);
        FXLabelPage->SetBounds(left, plotBottom, Wc - 10, labelBottom);
        FXTitlePage->SetBounds(left, labelBottom, Wc - 10, Hc);
        FYLabelPage->SetBounds(yTitleWidth, top, left, Hc);
        FYTitlePage->SetBounds(0, top, yTitleWidth, Hc);
        FCornerPage->SetBounds(0, 0, cornerWidth, cornerHeight);
        FTitlePage->SetBounds(0, 0, Wc - 10, top);
        FMarginPage->SetBounds(Wc - 10, 0, Wc, Hc);
        return;
    }
}

bool LMyFFTDrawHpLp6dB::SetPlotWidth(int w) {
    if (w < 0) w = 0;
    int h = FPlotPage->Height();
    if (w == 0 || h == 0) {
        FPlotPage->Bitmap = QImage();
    } else {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(ToQColor(FColor));
        FPlotPage->Bitmap = img;
    }
    return true;
}
