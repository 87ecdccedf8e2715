// The response plot's property setters: each stores its value and redraws
// (or lays out anew) what the value changes.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Property setters

void LMyFFTDrawHpLp6dB::SetColor(TColor c) {
    FColor = c;
    FCopyPending = false;  // the next paint composes in the new colour
    update();
}

// The axis is redrawn even without auto redraw.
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
    // Negative grid counts become 0.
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
    // A log axis needs positive limits. With no positive maximum the range becomes 1 to 10. With
    // only the minimum not positive, the minimum becomes one decade below the maximum: 20000 and 0
    // give 2000, so log limits of about 3.30 and 4.30.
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
    // Showing or hiding a label or title changes the layout, so the page is resized before the
    // redraw.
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
    // A new label format can change the label size, so the visibility setter is called again to
    // resize and redraw.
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
    // The coordinate box is cleared and copied to the screen whether it is being turned on or off.
    if (Shown() && FAutoRedraw) {
        FCoordPage->Clear(FColor);
        CopyToScreen(*FCoordPage);
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetYAutoScale(bool v) {
    FYAutoScale = v;
    // The limits are recomputed as soon as auto scaling changes.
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
    // After a new limit, CompareMaxMin and CalculateLogMaxMin are called before the redraw.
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
    // The length is kept between 0 and the widget's height; a negative height counts as 0.
    FVertTickLength = std::clamp(v, 0, std::max(0, height()));
    if (FAutoRedraw) DrawAllPlots();
}
void LMyFFTDrawHpLp6dB::SetHorzTickLength(int v) {
    FHorzTickLength = std::clamp(v, 0, std::max(0, width()));
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::SetPointSize(int v) {
    // Kept between 1 and 10: 0 becomes 1 and 15 becomes 10.
    FPointSize = v <= 0 ? 1 : (v > 10 ? 10 : v);
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::SetAutoRedraw(bool v) {
    FAutoRedraw = v;
    // Turning auto redraw on redraws at once; turning it off only stops later setters from
    // redrawing.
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
    // The Y title and Y label resize the page first, unlike the plot and X titles.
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
    // Each font is given to the pages that draw with it before the layout is computed again.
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
