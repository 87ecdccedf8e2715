#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "controls/LMyFFTDrawHpLp6dBPixels.h"
#include "controls/LabelPlace.h"
#include "controls/TypedBandValues.h"

using plot_pixels::Finite;
using plot_pixels::Pix;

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

// ---------------------------------------------------------------------------
// Mouse

void LMyFFTDrawHpLp6dB::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void LMyFFTDrawHpLp6dB::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}

void LMyFFTDrawHpLp6dB::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void LMyFFTDrawHpLp6dB::mouseDoubleClickEvent(QMouseEvent* e) { QWidget::mouseDoubleClickEvent(e); }

void LMyFFTDrawHpLp6dB::DrawBandRect() {
    EnsureScreen();
    if (FScreen.isNull()) return;
    QPainter p(&FScreen);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(FBandRect);
    if (!FInPaint) update();
}

void LMyFFTDrawHpLp6dB::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        if (shift == Qt::AltModifier)
            FZoom = true;
        else if (shift == Qt::ControlModifier && button == Qt::LeftButton)
            FBand = true;
        else if (button == Qt::LeftButton)
            FPan = true;
    }
    if (FBand && MouseControl) {
        FBandRect = QRect(QPoint(x, y), QPoint(x + 1, y + 1));
        FBandStart = QPoint(x, y);
        DrawBandRect();
    }
    FLastMouseX = x;
    FLastMouseY = y;
}

void LMyFFTDrawHpLp6dB::MouseMove1(Qt::KeyboardModifiers shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    const int dx = x - FLastMouseX, dy = y - FLastMouseY;
    FLastMouseX = x;
    FLastMouseY = y;
    const double W = FPlotPage->Width(), H = FPlotPage->Height();
    if (MouseControl && W > 0 && H > 0) {
        const double ddx = FXAxisFormat == Log ? dx * (FLogXMax - FLogXMin) / W : dx * (FXMax - FXMin) / W;
        const double ddy = FYAxisFormat == Log ? dy * (FLogYMax - FLogYMin) / H : dy * (FYMax - FYMin) / H;
        auto apply = [&](double xmin, double xmax, double ymin, double ymax) {
            SetXYMinMax(xmin, xmax, ymin, ymax);
            if (!FAutoRedraw) {
                DrawAllPlots();
                DrawXAxisLabels();
                DrawYAxisLabels();
            }
        };
        if (FPan) {
            const double fx = std::pow(10.0, ddx), fy = std::pow(10.0, ddy);
            apply(FXAxisFormat == Log ? FXMin / fx : FXMin - ddx, FXAxisFormat == Log ? FXMax / fx : FXMax - ddx,
                  FYAxisFormat == Log ? FYMin * fy : FYMin + ddy, FYAxisFormat == Log ? FYMax * fy : FYMax + ddy);
        } else if (FZoom) {
            const double fx = std::pow(10.0, ddx), fy = std::pow(10.0, ddy);
            apply(FXAxisFormat == Log ? FXMin * fx : FXMin + ddx, FXAxisFormat == Log ? FXMax / fx : FXMax - ddx,
                  FYAxisFormat == Log ? FYMin / fy : FYMin - ddy, FYAxisFormat == Log ? FYMax * fy : FYMax + ddy);
        } else if (FBand) {
            DrawBandRect();
            FBandRect = QRect(std::min(FBandStart.x(), x), std::min(FBandStart.y(), y), std::abs(x - FBandStart.x()),
                              std::abs(y - FBandStart.y()));
            DrawBandRect();
        }
    }
    FMouseX = PlotX(x);
    FMouseY = PlotY(y);
    if (!FPan && !FZoom) DrawMouseCoord();
}

void LMyFFTDrawHpLp6dB::MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    FPan = FZoom = false;
    if (FBand && MouseControl) {
        DrawBandRect();
        const QRect r = FBandRect;
        SetXYMinMax(PlotX(r.left()), PlotX(r.left() + r.width()), PlotY(r.top() + r.height()), PlotY(r.top()));
        FBandRect = QRect();
    }
    FBand = false;
}

void LMyFFTDrawHpLp6dB::DblClick1() {
    if (MouseControl) {
        FindYMaxMin();
        FindXMaxMin();
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::DrawMouseCoord() {
    if (!FShowCoordinates || !Shown()) return;
    FCoordPage->SetFont(FMouseCoordFont);
    FCoordPage->Clear(FColor);
    if (!FCoordPage->Empty()) {
        QPainter p(&FCoordPage->Bitmap);
        const int th = FCoordPage->TextHeight(QStringLiteral("x"));
        FCoordPage->TextOut(p, 0, 0,
                            QStringLiteral("x = ") + FloatToStrF(FMouseX, FXLabelFormat, FXLabelPrecision, FXLabelDigits));
        FCoordPage->TextOut(p, 0, th + 3,
                            QStringLiteral("y = ") + FloatToStrF(FMouseY, FYLabelFormat, FYLabelPrecision, FYLabelDigits));
    }
    UpdatePaintPage(*FCoordPage);
}

void LMyFFTDrawHpLp6dB::Change() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// Property setters

void LMyFFTDrawHpLp6dB::SetColor(TColor c) {
    FColor = c;
    FCopyPending = false;  // the next paint composes in the new colour
    update();
}

void LMyFFTDrawHpLp6dB::SetAxisColor(TColor v) {
    FAxisColor = v;
    DrawAxis();
}

void LMyFFTDrawHpLp6dB::SetAxisStyle(TMyAxisStyle v) {
    FAxisStyle = v;
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetYLabelScale(double v) {
    FYLabelScale = v;
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetNumHorzGrid(int v) {
    FNumHorzGrid = std::max(0, v);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetNumVertGrid(int v) {
    FNumVertGrid = std::max(0, v);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetXAxisFormat(TMyAxisFormat v) {
    FXAxisFormat = v;
    FindXMaxMin();
    if (v == Log) {
        if (FXMax <= 0) {
            FXMax = 10;
            FXMin = 1;
        } else if (FXMin <= 0) {
            FXMin = FXMax * 0.1;
        }
        FLogXMin = std::log10(FXMin);
        FLogXMax = std::log10(FXMax);
    }
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetYAxisFormat(TMyAxisFormat v) {
    FYAxisFormat = v;
    FindYMaxMin();
    if (v == Log) {
        if (FYMax <= 0) {
            FYMax = 10;
            FYMin = 1;
        } else if (FYMin <= 0) {
            FYMin = FYMax * 0.1;
        }
        FLogYMin = std::log10(FYMin);
        FLogYMax = std::log10(FYMax);
    }
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetShowXLabel(bool v) {
    FShowXLabel = v;
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetShowYLabel(bool v) {
    FShowYLabel = v;
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetShowXTitle(bool v) {
    FShowXTitle = v;
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetShowYTitle(bool v) {
    FShowYTitle = v;
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetShowPlotTitle(bool v) {
    FShowPlotTitle = v;
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDrawHpLp6dB::SetYLabelFormat(TStringFloatFormat v) {
    FYLabelFormat = v;
    SetShowYLabel(FShowYLabel);
}
void LMyFFTDrawHpLp6dB::SetYLabelPrecision(int v) {
    FYLabelPrecision = v;
    SetShowYLabel(FShowYLabel);
}
void LMyFFTDrawHpLp6dB::SetYLabelDigits(int v) {
    FYLabelDigits = v;
    SetShowYLabel(FShowYLabel);
}
void LMyFFTDrawHpLp6dB::SetXLabelFormat(TStringFloatFormat v) {
    FXLabelFormat = v;
    SetShowXLabel(FShowXLabel);
}
void LMyFFTDrawHpLp6dB::SetXLabelPrecision(int v) {
    FXLabelPrecision = v;
    SetShowXLabel(FShowXLabel);
}
void LMyFFTDrawHpLp6dB::SetXLabelDigits(int v) {
    FXLabelDigits = v;
    SetShowXLabel(FShowXLabel);
}

void LMyFFTDrawHpLp6dB::SetShowCoordinates(bool v) {
    FShowCoordinates = v;
    if (Shown() && FAutoRedraw) {
        FCoordPage->Clear(FColor);
        CopyToScreen(*FCoordPage);
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetYAutoScale(bool v) {
    FYAutoScale = v;
    FindYMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}
void LMyFFTDrawHpLp6dB::SetXAutoScale(bool v) {
    FXAutoScale = v;
    FindXMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetYMax(double v) {
    FYMax = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}
void LMyFFTDrawHpLp6dB::SetYMin(double v) {
    FYMin = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}
void LMyFFTDrawHpLp6dB::SetXMax(double v) {
    FXMax = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}
void LMyFFTDrawHpLp6dB::SetXMin(double v) {
    FXMin = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetShowHorzGrid(bool v) {
    FShowHorzGrid = v;
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetShowVertGrid(bool v) {
    FShowVertGrid = v;
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetShowHorzTicks(bool v) {
    FShowHorzTicks = v;
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetShowVertTicks(bool v) {
    FShowVertTicks = v;
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetGridColor(TColor v) {
    FGridColor = v;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::SetVertTickLength(int v) {
    FVertTickLength = std::clamp(v, 0, std::max(0, height()));
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetHorzTickLength(int v) {
    FHorzTickLength = std::clamp(v, 0, std::max(0, width()));
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::SetPointSize(int v) {
    FPointSize = v <= 0 ? 1 : (v > 10 ? 10 : v);
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::SetAutoRedraw(bool v) {
    FAutoRedraw = v;
    if (v) Redraw();
}

void LMyFFTDrawHpLp6dB::SetXTitle(const QString& v) {
    FXTitle = v;
    if (FAutoRedraw) DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetPlotTitle(const QString& v) {
    FPlotTitle = v;
    if (FAutoRedraw) DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetYTitle(const QString& v) {
    FYTitle = v;
    ResizePaintPage();
    if (FAutoRedraw) DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetYLabel(const QString& v) {
    FYLabel = v;
    ResizePaintPage();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::SetPlotTitleFont(const TFont& v) {
    FPlotTitleFont = v;
    FTitlePage->SetFont(v);
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetAxisTitleFont(const TFont& v) {
    FAxisTitleFont = v;
    FXTitlePage->SetFont(v);
    FYTitlePage->SetFont(v);
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetAxisLabelFont(const TFont& v) {
    FAxisLabelFont = v;
    FXLabelPage->SetFont(v);
    FYLabelPage->SetFont(v);
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}
void LMyFFTDrawHpLp6dB::SetMouseCoordFont(const TFont& v) {
    FMouseCoordFont = v;
    FCoordPage->SetFont(v);
    ResizePaintPage();
    if (FAutoRedraw) DrawPlotsAndLabels();
}
