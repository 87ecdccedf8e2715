#pragma once

// The response plot: frequency-response curves on a logarithmic frequency
// axis with a dB (or degree) scale, band markers with read-outs, a
// translucent fill under the selected band's curve and a caption text.
//
// The surface is composed on nine off-screen pages (plot area, labels,
// titles, margin, mouse-coordinate box); each page is copied onto the
// control's surface when it is complete. All drawn state (curves, markers,
// read-outs, caption) lives in the control, so every paint recomposes the
// surface; the pages are laid out again only when the control's size changes.
//
// The control is defined in parts, one job each: LMyFFTDrawHpLp6dB.cpp
// (construction and composition), ...Axes.cpp, ...Curves.cpp, ...Marks.cpp,
// ...Fill.cpp, ...Mouse.cpp and ...Properties.cpp; each section below names
// its file. LMyFFTDrawHpLp6dBPixels.h holds their shared pixel arithmetic.
//
// Main (GUI) thread only.

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/PaintPage.h"
#include "controls/PlotList.h"
#include "controls/PlotTypes.h"
#include "response/PlotTarget.h"

// Which lines a band read-out shows.
enum class TReadoutLines { Nothing, Freq, QFreq, QFreqGain };

struct TReadoutLine {
    int dy;        // offset from the point's pixel y to the text's top
    QString text;
};

// The texts of a read-out: "Q:%4.2f", the band table's frequency text
// (FreqText: "%4.1fHz" below 1000 Hz else "%4.2fKHz"), "%4.1fdB".
QString ReadoutQText(double q);
QString ReadoutFreqText(float freqHz);
QString ReadoutGainText(double gainDb);
// The lines of a read-out with their vertical offsets: above the point for a
// gain of 0 dB or less, below it for a positive gain. The lines start 20
// pixels left of the point.
std::vector<TReadoutLine> ReadoutLines(TReadoutLines which, double gainDb, float freqHz, double q);

class LMyFFTDrawHpLp6dB : public QWidget, public PlotTarget {
    Q_OBJECT
public:
    static constexpr int BlockCount = 50;
    static constexpr int FillPoints = 4096;

    explicit LMyFFTDrawHpLp6dB(QWidget* owner = nullptr);
    // Builds a plot with the other plot's owner and its whole state.
    explicit LMyFFTDrawHpLp6dB(LMyFFTDrawHpLp6dB& other);
    ~LMyFFTDrawHpLp6dB() override;

    // ---- copying (LMyFFTDrawHpLp6dB.cpp) -------------------------------
    void AssignPlot(LMyFFTDrawHpLp6dB& other);
    void AssignPlotData(LMyFFTDrawHpLp6dB& other);
    void AppendPlotData(LMyFFTDrawHpLp6dB& other);
    void AssignPlotProperties(LMyFFTDrawHpLp6dB& other);

    // ---- drawing (composition: LMyFFTDrawHpLp6dB.cpp; grid, axis, labels
    // and titles: LMyFFTDrawHpLp6dBAxes.cpp) ----------------------------
    // The redraw sequence the platform runs on a paint: layout on a size
    // change, everything redrawn, overlays drawn once more.
    void Paint();
    void Redraw();
    void DrawPlotsAndLabels();
    void DrawPlotsAndLabelsNoUpdate();
    void DrawAllPlots();
    void UpdatePaintPage(TPaintPage& page);
    void RedrawScreen();
    void ClearPlot();
    void ResizePaintPage();
    void DrawGrid();
    void DrawTicks();
    void DrawAxis();
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    bool SetPlotWidth(int w);

    // The labels the x and y label drawing writes: (pixel, text); x pixels
    // relative to the plot page, y pixels on the level-label page.
    std::vector<std::pair<int, QString>> XAxisLabels() const;
    std::vector<std::pair<int, QString>> YAxisLabels() const;

    // ---- mapping (LMyFFTDrawHpLp6dBAxes.cpp) ---------------------------
    double ScreenX(double x) const;
    double ScreenY(double y) const;
    double FFTScreenX(double x) const { return ScreenX(x); }
    double FFTScreenY(double y) const { return ScreenY(y); }
    double PlotX(double px) const;
    double PlotY(double py) const;
    // Where frequency f lies on the x axis: 256 x 2^n x log10(f) /
    // log10(24000 x (s + 1)) for FFTNuimber n and SampleRate s.
    double FrequencyX(double f) const;
    double FrequencyLogX(double log10f) const;

    // ---- ranges (LMyFFTDrawHpLp6dBAxes.cpp) ----------------------------
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();
    void SetXYMinMax(double xmin, double xmax, double ymin, double ymax);

    // ---- curves (LMyFFTDrawHpLp6dBCurves.cpp) --------------------------
    bool FFTDraw(const double* y, int n, int plotNumber, TColor colour, int style) override;
    bool FFTDraw(const double* x, const double* y, int n, int plotNumber, TColor colour, int style);
    bool FFTDraw(const double* y, int n, double xmin, double xmax, int plotNumber, TColor colour, int style);
    bool RemovePlot(int plotNumber) override;
    bool SetPlotColor(TColor colour, int plotNumber);
    bool SetPlotStyle(int style, int plotNumber);
    bool GetPlotColor(TColor& colour, int plotNumber) const;
    bool GetPlotStyle(int& style, int plotNumber) const;
    bool GetPlotNumPoints(int& n, int plotNumber) const;
    bool GetPlotX(double* out, int plotNumber) const;
    bool GetPlotY(double* out, int plotNumber) const;
    void DrawOnePlot(const TPlotListMember& member);
    const TPlotList& PlotList() const { return *FPlotList; }

    // ---- markers (LMyFFTDrawHpLp6dBMarks.cpp) --------------------------
    void DrawBlock(double y, double x, TColor colour, int index, bool hidden, int shape) override;
    void SetBlockParameter(int index, double freqHz, double gainDb, double q, int kind) override;
    void SetBlockPosition(double sx, double sy, int index);
    QPoint GetBlockPos(int index) const;
    bool BlockHidden(int index) const { return index < 0 || index >= BlockCount || FBlocks[index].hidden; }
    int GetPlotWidth() const;
    int GetPlotHeight() const;
    void BlockPaint();

    // ---- read-outs (LMyFFTDrawHpLp6dBMarks.cpp) and fill
    // (LMyFFTDrawHpLp6dBFill.cpp) ---------------------------------------
    void ShowParam(int type, double gainDb, double x, float freqHz, double q, TColor colour);
    void DrawParam(int peqType, double gainDb, double x, float freqHz, double q, TColor colour) override;
    void DrawCurveFill(int peqType, const double* curve, int n) override;
    void KeepParam(int peqType, double gainDb, double x, float freqHz, double q, TColor colour) override;
    void KeepCurveFill(int peqType, const double* curve, int n) override;
    void SetCurveDisplay(bool on) override;
    void CuveDisplayPaint();
    void SetParameterDisplay(bool on) {
        FParamDisplay = on;
        FCopyPending = false;
    }
    bool ParameterDisplay() const { return FParamDisplay; }
    bool CurveDisplay() const { return FReadout.visible; }

    // Which lines each read-out shows for a type, and the read-out type a
    // band marker's kind gives. The phase plot answers differently.
    virtual TReadoutLines ShowParamLines(int type) const;
    virtual TReadoutLines CurveDisplayLines(int type) const;
    virtual int MarkerReadoutType(double kind) const;

    // ---- caption, indicator line (LMyFFTDrawHpLp6dBMarks.cpp), refresh
    // (LMyFFTDrawHpLp6dB.cpp) -------------------------------------------
    void DrawTextA(int x, int y, int size, TColor colour, const QString& fontName, const QString& text);
    const QString& CaptionText() const { return FCaption.text; }
    void TextPaint();
    void DrawLine(double x, TColor colour, bool box);
    void LinePaint();
    void SetLineSize(int size) { FLineSize = size; }
    void UpdateCurvePage();

    // ---- mouse operations (for a host that passes its events on;
    // LMyFFTDrawHpLp6dBMouse.cpp) ---------------------------------------
    virtual void MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove1(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void DblClick1();
    void DrawMouseCoord();

    virtual void Change();

    // ---- properties (setters: LMyFFTDrawHpLp6dBProperties.cpp) ---------
    bool AutoRedraw() const { return FAutoRedraw; }
    TColor AxisColor() const { return FAxisColor; }
    TMyAxisStyle AxisStyle() const { return FAxisStyle; }
    TMyAxisFormat XAxisFormat() const { return FXAxisFormat; }
    TMyAxisFormat YAxisFormat() const { return FYAxisFormat; }
    bool ShowXLabel() const { return FShowXLabel; }
    bool ShowYLabel() const { return FShowYLabel; }
    bool YAutoScale() const { return FYAutoScale; }
    bool XAutoScale() const { return FXAutoScale; }
    double YLabelScale() const { return FYLabelScale; }
    double YMax() const { return FYMax; }
    double YMin() const { return FYMin; }
    double XMax() const { return FXMax; }
    double XMin() const { return FXMin; }
    bool ShowCoordinates() const { return FShowCoordinates; }
    int YLabelPrecision() const { return FYLabelPrecision; }
    int XLabelPrecision() const { return FXLabelPrecision; }
    int XLabelDigits() const { return FXLabelDigits; }
    int YLabelDigits() const { return FYLabelDigits; }
    TStringFloatFormat YLabelFormat() const { return FYLabelFormat; }
    TStringFloatFormat XLabelFormat() const { return FXLabelFormat; }
    int PointSize() const { return FPointSize; }
    bool ShowVertGrid() const { return FShowVertGrid; }
    bool ShowHorzGrid() const { return FShowHorzGrid; }
    bool ShowVertTicks() const { return FShowVertTicks; }
    bool ShowHorzTicks() const { return FShowHorzTicks; }
    int VertTickLength() const { return FVertTickLength; }
    int HorzTickLength() const { return FHorzTickLength; }
    int NumVertGrid() const { return FNumVertGrid; }
    int NumHorzGrid() const { return FNumHorzGrid; }
    TColor GridColor() const { return FGridColor; }
    double MouseX() const { return FMouseX; }
    double MouseY() const { return FMouseY; }
    bool ShowXTitle() const { return FShowXTitle; }
    bool ShowYTitle() const { return FShowYTitle; }
    bool ShowPlotTitle() const { return FShowPlotTitle; }
    QString XTitle() const { return FXTitle; }
    QString YTitle() const { return FYTitle; }
    QString YLabel() const { return FYLabel; }
    QString PlotTitle() const { return FPlotTitle; }
    const TFont& PlotTitleFont() const { return FPlotTitleFont; }
    const TFont& AxisTitleFont() const { return FAxisTitleFont; }
    const TFont& AxisLabelFont() const { return FAxisLabelFont; }
    const TFont& MouseCoordFont() const { return FMouseCoordFont; }
    TColor Color() const { return FColor; }
    double LogXMin() const { return FLogXMin; }
    double LogXMax() const { return FLogXMax; }
    double LogYMin() const { return FLogYMin; }
    double LogYMax() const { return FLogYMax; }

    virtual void SetAxisColor(TColor v);
    virtual void SetAxisStyle(TMyAxisStyle v);
    virtual void SetYAxisFormat(TMyAxisFormat v);
    virtual void SetXAxisFormat(TMyAxisFormat v);
    virtual void SetYLabelFormat(TStringFloatFormat v);
    virtual void SetXLabelFormat(TStringFloatFormat v);
    virtual void SetYLabelPrecision(int v);
    virtual void SetXLabelPrecision(int v);
    virtual void SetYLabelDigits(int v);
    virtual void SetXLabelDigits(int v);
    virtual void SetShowXLabel(bool v);
    virtual void SetShowYLabel(bool v);
    virtual void SetShowCoordinates(bool v);
    virtual void SetYAutoScale(bool v);
    virtual void SetXAutoScale(bool v);
    virtual void SetYLabelScale(double v);
    virtual void SetYMax(double v);
    virtual void SetYMin(double v);
    virtual void SetXMax(double v);
    virtual void SetXMin(double v);
    virtual void SetPointSize(int v);
    virtual void SetShowHorzGrid(bool v);
    virtual void SetShowVertGrid(bool v);
    virtual void SetShowHorzTicks(bool v);
    virtual void SetShowVertTicks(bool v);
    virtual void SetHorzTickLength(int v);
    virtual void SetVertTickLength(int v);
    virtual void SetNumHorzGrid(int v);
    virtual void SetNumVertGrid(int v);
    virtual void SetGridColor(TColor v);
    virtual void SetAutoRedraw(bool v);
    virtual void SetShowXTitle(bool v);
    virtual void SetShowYTitle(bool v);
    virtual void SetShowPlotTitle(bool v);
    virtual void SetXTitle(const QString& v);
    virtual void SetYTitle(const QString& v);
    virtual void SetYLabel(const QString& v);
    virtual void SetPlotTitle(const QString& v);
    virtual void SetPlotTitleFont(const TFont& v);
    virtual void SetAxisTitleFont(const TFont& v);
    virtual void SetAxisLabelFont(const TFont& v);
    virtual void SetMouseCoordFont(const TFont& v);
    void SetColor(TColor c);

    // Plain fields.
    bool MouseControl = true;
    TFFTNumber FFTNuimber = n4096;
    TSampleRate SampleRate = n48000;
    std::function<void(LMyFFTDrawHpLp6dB*)> OnChange;
    std::function<void(LMyFFTDrawHpLp6dB*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(LMyFFTDrawHpLp6dB*, Qt::KeyboardModifiers, int, int)> OnMouseMove;
    std::function<void(LMyFFTDrawHpLp6dB*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;

    // ---- inspection (the composed surface and its pages) ---------------
    const QImage& Surface() const { return FScreen; }
    const TPaintPage& PlotPage() const { return *FPlotPage; }
    const TPaintPage& XLabelPage() const { return *FXLabelPage; }
    const TPaintPage& YLabelPage() const { return *FYLabelPage; }
    int LayoutCount() const { return FLayoutCount; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    struct TBlock {
        double x = 0, y = 0, freq = 0, gain = 0, q = 0, kind = 0;
        TColor colour = 0;
        double sx = 0, sy = 0;
        QPoint pos;
        bool hidden = false;
        int shape = 0;
    };
    struct TReadout {
        bool visible = false;
        int type = 0;
        double gain = 0;
        double x = 0;
        float freq = 0;
        double q = 0;
        TColor colour = 0;
        std::array<double, FillPoints> curve{};
    };
    struct TCaption {
        int x = 0, y = 0, size = 0;
        TColor colour = 0;
        QString fontName;
        QString text;
    };
    struct TIndicator {
        double x = 0;
        TColor colour = 0;
        bool box = false;
        bool shown = false;
        int lastPx = 0;
    };

    void SetProperties();
    void Initialize();
    void CleanUp();
    // The control's own visibility flag: true unless it was hidden
    // explicitly (a control that was never shown still draws its pages).
    bool Shown() const {
        return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
    }
    // A control inside a window that cannot be seen now (the window is not
    // shown yet, or the control lies on a hidden page) leaves its drawing to
    // the paint that comes when it shows: that paint composes everything
    // from the drawn state. Parked() says so; Skip() also notes that the
    // pages are out of date, so that paint composes them anew. A control
    // of its own (no parent) always draws at once.
    bool Parked() const { return !FComposing && parentWidget() && !isVisible(); }
    bool Skip() {
        if (!Parked()) return false;
        FStale = true;
        FCopyPending = false;
        return true;
    }
    // Whether region (of this control) lies wholly under visible plot
    // controls stacked above it in a paint of the window's surface.
    bool UnderPlots(const QRegion& region) const;
    void CopyToScreen(const TPaintPage& page);
    void EnsureScreen();
    void LayoutPages();
    void DrawSymbol(QPainter& p, const TBlock& b, int index, double px, double py);
    void DrawReadout(QPainter& p, TReadoutLines which, double gain, double x, float freq, double q, TColor colour);
    void DrawFill(const double* curve, int n, bool strokeClosing);
    // The selected band's curve as a spline on the page, and the lines that
    // close it into the fill's outline (by the read-out's type and gain).
    void CurvePath(const double* curve, int n, QPainterPath& path) const;
    void CloseFillPath(QPainterPath& path) const;
    void HorizontalGridValues(std::vector<double>& ys) const;
    void VerticalGridXs(std::vector<double>& xs, std::vector<bool>& decade) const;
    int CaptionPixelSize() const;
    // Draws the caption on the plot page (antialiased, in its own colour).
    void CaptionOut();
    void DrawBandRect();

    std::unique_ptr<TPlotList> FPlotList;
    std::unique_ptr<TPaintPage> FPlotPage, FXLabelPage, FYLabelPage, FXTitlePage, FYTitlePage, FCornerPage,
        FTitlePage, FMarginPage, FCoordPage;
    QImage FScreen;
    int FLaidOutW = 0, FLaidOutH = 0;
    int FLayoutCount = 0;
    bool FInPaint = false;
    // A page was copied to the surface since the last paint and nothing
    // that needs a recomposition happened after it.
    bool FCopyPending = false;
    // Drawing was skipped while parked: the pages and surface are out of
    // date until the next composition.
    bool FStale = false;
    // A composition (Paint) is running: it draws even while parked.
    bool FComposing = false;

    bool FAutoRedraw = true;
    TColor FAxisColor = 35840;
    TMyAxisStyle FAxisStyle = CenteredBox;
    TMyAxisFormat FXAxisFormat = Linear, FYAxisFormat = Linear;
    bool FShowXLabel = true, FShowYLabel = true;
    bool FYAutoScale = true, FXAutoScale = true;
    double FYLabelScale = 1.0;
    double FYMax = 18.0, FYMin = -18.0, FXMax = 4130.0, FXMin = 1030.0;
    bool FShowCoordinates = true;
    int FYLabelPrecision = 5, FXLabelPrecision = 4, FXLabelDigits = 4, FYLabelDigits = 4;
    TStringFloatFormat FYLabelFormat = sffGeneral, FXLabelFormat = sffGeneral;
    int FPointSize = 2;
    bool FShowVertGrid = true, FShowHorzGrid = true, FShowVertTicks = true, FShowHorzTicks = true;
    int FVertTickLength = 0, FHorzTickLength = 0;
    int FNumVertGrid = 10, FNumHorzGrid = 11;
    TColor FGridColor = 18432;
    double FMouseX = 0, FMouseY = 0;
    bool FShowXTitle = false, FShowYTitle = false, FShowPlotTitle = false;
    QString FXTitle, FYTitle, FYLabel, FPlotTitle;
    TFont FPlotTitleFont, FAxisTitleFont, FAxisLabelFont, FMouseCoordFont;
    TColor FColor = 0;
    double FLogXMin = 0, FLogXMax = 0, FLogYMin = 0, FLogYMax = 0;

    std::array<TBlock, BlockCount> FBlocks{};
    TReadout FReadout;
    bool FParamDisplay = false;
    TCaption FCaption;
    unsigned FCaptionOn = ~0u;  // the plot page's generation the caption was drawn on
    TIndicator FLine;
    int FLineSize = 0;

    // The translucent fill is blended from spans worked out once per change
    // of its inputs; count = how many times the span is blended (the outline
    // pen and the fill brush each blend once).
    struct TFillSpan {
        int y, x0, x1, count;
    };
    struct TFillCache {
        bool valid = false;
        unsigned version = 0;
        int n = 0, type = 0, w = 0, h = 0;
        bool positive = false;
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        TMyAxisFormat xf = Linear, yf = Linear;
        std::vector<TFillSpan> spans;
    };
    std::array<TFillCache, 2> FFillCache;
    std::array<QImage, 2> FFillMasks;  // pen and brush coverage, reused
    QPainterPath FFillPath;
    unsigned FCurveVersion = 0;

    bool FPan = false, FZoom = false, FBand = false;
    int FLastMouseX = 0, FLastMouseY = 0;
    QPoint FBandStart;
    QRect FBandRect;
};
