// The response plot's mouse operations: the events passed on to the
// host's handlers, and for a host that passes them back, pan, zoom, the
// band (rubber-band) zoom, the reset on a double click and the
// mouse-coordinate box.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Mouse

void LMyFFTDrawHpLp6dB::mousePressEvent(QMouseEvent* e) {
    // The events are only passed to the host's handlers. Pan, zoom and band zoom happen only when
    // the host calls MouseDown1, MouseMove1 and MouseUp1.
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

// XOR drawing: drawing the same rectangle twice restores the screen. MouseMove1 erases the old
// band this way before drawing the new one.
void LMyFFTDrawHpLp6dB::DrawBandRect() {
    EnsureScreen();
    if (FScreen.isNull()) return;
    QPainter p(&FScreen);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(FBandRect);
    // No update is requested while a paint is running.
    if (!FInPaint) update();
}

void LMyFFTDrawHpLp6dB::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        // The modifiers must match exactly. Alt alone zooms with either button, Ctrl with the left
        // button draws a band, and any other left press pans. A right press without Alt starts
        // nothing.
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
        // The mouse step in data units, or in decades on a log axis. For example, on a 500-pixel
        // page showing 3 decades, dx = 50 gives ddx = 0.3, so fx = 10^0.3, about 2.
        const double ddx = FXAxisFormat == Log ? dx * (FLogXMax - FLogXMin) / W : dx * (FXMax - FXMin) / W;
        const double ddy = FYAxisFormat == Log ? dy * (FLogYMax - FLogYMin) / H : dy * (FYMax - FYMin) / H;
        auto apply = [&](double xmin, double xmax, double ymin, double ymax) {
            SetXYMinMax(xmin, xmax, ymin, ymax);
            // Without auto redraw the plots and labels are redrawn here, so the view still follows
            // the mouse.
            if (!FAutoRedraw) {
                DrawAllPlots();
                DrawXAxisLabels();
                DrawYAxisLabels();
            }
        };
        if (FPan) {
            const double fx = std::pow(10.0, ddx), fy = std::pow(10.0, ddy);
            // The limits move against the mouse, so the content follows it: dragging right lowers
            // the x limits, and dragging down (dy > 0) raises the y limits.
            apply(FXAxisFormat == Log ? FXMin / fx : FXMin - ddx, FXAxisFormat == Log ? FXMax / fx : FXMax - ddx,
                  FYAxisFormat == Log ? FYMin * fy : FYMin + ddy, FYAxisFormat == Log ? FYMax * fy : FYMax + ddy);
        } else if (FZoom) {
            const double fx = std::pow(10.0, ddx), fy = std::pow(10.0, ddy);
            // For dx > 0 the x limits move toward each other, narrowing the view. For dy > 0 the y
            // limits move apart, widening it.
            apply(FXAxisFormat == Log ? FXMin * fx : FXMin + ddx, FXAxisFormat == Log ? FXMax / fx : FXMax - ddx,
                  FYAxisFormat == Log ? FYMin / fy : FYMin - ddy, FYAxisFormat == Log ? FYMax * fy : FYMax + ddy);
        } else if (FBand) {
            DrawBandRect();
            // The band is kept normalized from its start to the current point, whichever way the
            // mouse went.
            FBandRect = QRect(std::min(FBandStart.x(), x), std::min(FBandStart.y(), y), std::abs(x - FBandStart.x()),
                              std::abs(y - FBandStart.y()));
            DrawBandRect();
        }
    }
    FMouseX = PlotX(x);
    FMouseY = PlotY(y);
    // The coordinate box is not redrawn while panning or zooming.
    if (!FPan && !FZoom) DrawMouseCoord();
}

void LMyFFTDrawHpLp6dB::MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    FPan = FZoom = false;
    if (FBand && MouseControl) {
        DrawBandRect();
        const QRect r = FBandRect;
        // Screen y grows downward, so the band's bottom gives the new y minimum. left + width is
        // used because QRect's right() is one less.
        SetXYMinMax(PlotX(r.left()), PlotX(r.left() + r.width()), PlotY(r.top() + r.height()), PlotY(r.top()));
        FBandRect = QRect();
    }
    FBand = false;
}

// The limits are recomputed from the data and everything is redrawn.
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
        // The second line is 3 pixels below the first line's text height.
        FCoordPage->TextOut(p, 0, th + 3,
                            QStringLiteral("y = ") + FloatToStrF(FMouseY, FYLabelFormat, FYLabelPrecision, FYLabelDigits));
    }
    UpdatePaintPage(*FCoordPage);
}

void LMyFFTDrawHpLp6dB::Change() {
    if (OnChange) OnChange(this);
}
