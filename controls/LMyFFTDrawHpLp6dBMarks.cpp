// What the response plot draws over its curves: the band markers (the
// sections' positions and parameters) with their read-outs, the caption
// text and the indicator line. Each keeps its state in the control and is
// drawn again on the plot page at every composition.
#include "controls/LMyFFTDrawHpLp6dB.h"

#include <QPainter>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dBPixels.h"
#include "controls/LabelPlace.h"

using plot_pixels::Finite;
using plot_pixels::Pix;

namespace {

// Rounds a point size to pixels at 96 pixels per inch; adding 36, half of 72, makes the integer
// division round to nearest. For example, 8 points gives (768 + 36) / 72 = 11 and 11 points gives
// 1092 / 72 = 15.
int FontPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace

// ---------------------------------------------------------------------------
// Read-out texts

QString ReadoutQText(double q) { return QStringLiteral("Q:") + FormatFixed(q, 4, 2); }

QString ReadoutFreqText(float freqHz) { return FreqText(freqHz); }

QString ReadoutGainText(double gainDb) { return FormatFixed(gainDb, 4, 1) + QStringLiteral("dB"); }

// Each line's dy is its offset from the point's screen y. The offsets step by 13 pixels, ending 43
// above the point or starting 20 below it.
std::vector<TReadoutLine> ReadoutLines(TReadoutLines which, double gainDb, float freqHz, double q) {
    std::vector<TReadoutLine> out;
    // The test is written as !(gain > 0), so a zero or NaN gain also puts the lines above the
    // point.
    const bool above = !(gainDb > 0.0);
    switch (which) {
    case TReadoutLines::Nothing:
        break;
    case TReadoutLines::Freq:
        out.push_back({above ? -43 : 20, ReadoutFreqText(freqHz)});
        break;
    case TReadoutLines::QFreq:
        out.push_back({above ? -69 : 20, ReadoutQText(q)});
        out.push_back({above ? -56 : 33, ReadoutFreqText(freqHz)});
        break;
    case TReadoutLines::QFreqGain:
        out.push_back({above ? -69 : 20, ReadoutQText(q)});
        out.push_back({above ? -56 : 33, ReadoutFreqText(freqHz)});
        out.push_back({above ? -43 : 46, ReadoutGainText(gainDb)});
        break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Markers

void LMyFFTDrawHpLp6dB::DrawSymbol(QPainter& p, const TBlock& b, int index, double px, double py) {
    // A 6 by 6 pixel square around the point. QRect's corners are inclusive, hence the - 1. For px
    // = 100.7, Pix truncates to 97 on the left and 103 - 1 = 102 on the right.
    const QRect r(QPoint(Pix(px - 3), Pix(py - 3)), QPoint(Pix(px + 3) - 1, Pix(py + 3) - 1));
    TCanvasState& c = FPlotPage->Canvas;
    // Shapes 0 and 1 carry the block's 1-based number and shapes 2 and 3 a filter label. Any other
    // shape draws nothing and returns before the font height is set back.
    switch (b.shape) {
    case 0:
    case 1: {
        if (b.shape == 0)
            p.drawRect(r);
        else
            p.drawEllipse(r);
        TFont f = c.Font;
        f.Color = 0xFFFFFF;
        f.SetSize(11);
        c.Font = f;
        FPlotPage->TextOut(p, Pix(px - 3), Pix(py - 23), QString::number(index + 1));
        break;
    }
    case 2:
    case 3: {
        p.drawRect(r);
        TFont f = c.Font;
        f.Color = 0xFFFFFF;
        f.SetSize(8);
        c.Font = f;
        FPlotPage->TextOut(p, Pix(px - 8), Pix(py - 20), b.shape == 2 ? QStringLiteral("LPF") : QStringLiteral("HPF"));
        break;
    }
    default:
        return;
    }
    // The canvas font goes back to the caption's pixel height, which is stored negative as in the
    // caption setters, so later texts are not drawn at the label size.
    c.Font.Height = -CaptionPixelSize();
}

int LMyFFTDrawHpLp6dB::CaptionPixelSize() const {
    // A caption size of zero or less falls back to 11 pixels.
    return FCaption.size > 0 ? FontPixels(FCaption.size) : 11;
}

// Everything is stored before the page checks, so BlockPaint can draw the block later and
// GetBlockPos answers even when nothing can be drawn now. Note that y comes before x in the
// parameters.
void LMyFFTDrawHpLp6dB::DrawBlock(double y, double x, TColor colour, int index, bool hidden, int shape) {
    if (index < 0 || index >= BlockCount) return;
    TBlock& b = FBlocks[index];
    b.x = x;
    b.y = y;
    b.colour = colour;
    b.hidden = hidden;
    b.shape = shape;
    const double px = ScreenX(x), py = ScreenY(y);
    SetBlockPosition(px, py, index);
    if (FPlotPage->Empty() || Skip()) return;
    TCanvasState& c = FPlotPage->Canvas;
    c.PenColor = colour;
    c.PenWidth = 1;
    c.PenStyle = TPenStyle::Solid;
    c.BrushStyle = TBrushStyle::Cross;
    c.BrushColor = FColor;
    QPainter p(&FPlotPage->Bitmap);
    FPlotPage->Apply(p);
    // Finite keeps a NaN or infinite screen coordinate out of the pixel arithmetic.
    DrawSymbol(p, b, index, Finite(px), Finite(py));
}

// Only stores the values. They appear when BlockPaint draws a circle block's read-out, and kind
// chooses its lines through MarkerReadoutType.
void LMyFFTDrawHpLp6dB::SetBlockParameter(int index, double freqHz, double gainDb, double q, int kind) {
    if (index < 0 || index >= BlockCount) return;
    TBlock& b = FBlocks[index];
    b.freq = freqHz;
    b.gain = gainDb;
    b.q = q;
    b.kind = kind;
}

void LMyFFTDrawHpLp6dB::SetBlockPosition(double sx, double sy, int index) {
    if (index < 0 || index >= BlockCount) return;
    TBlock& b = FBlocks[index];
    b.sx = sx;
    b.sy = sy;
    // pos is the truncated and saturated pixel point, while sx and sy keep the exact screen
    // values.
    b.pos = QPoint(Pix(sx), Pix(sy));
}

QPoint LMyFFTDrawHpLp6dB::GetBlockPos(int index) const {
    // An index out of range gives the origin rather than reading past FBlocks.
    if (index < 0 || index >= BlockCount) return QPoint(0, 0);
    return FBlocks[index].pos;
}

int LMyFFTDrawHpLp6dB::GetPlotWidth() const { return FPlotPage->Width(); }
int LMyFFTDrawHpLp6dB::GetPlotHeight() const { return FPlotPage->Height(); }

// Positions come from each block's data coordinates under the current mapping, so markers follow
// pan and zoom. The stored screen point is not used here.
void LMyFFTDrawHpLp6dB::BlockPaint() {
    if (FPlotPage->Empty() || Skip()) return;
    QPainter p(&FPlotPage->Bitmap);
    TCanvasState& c = FPlotPage->Canvas;
    for (int i = 0; i < BlockCount; ++i) {
        const TBlock& b = FBlocks[i];
        if (b.hidden) continue;
        const double px = Finite(ScreenX(b.x)), py = Finite(ScreenY(b.y));
        c.PenColor = b.colour;
        // Width 5 for the marker outline. It is set back to 1 afterwards, so what is drawn after
        // the marker uses a thin pen.
        c.PenWidth = 5;
        c.PenStyle = TPenStyle::Solid;
        c.BrushStyle = TBrushStyle::Cross;
        c.BrushColor = FColor;
        FPlotPage->Apply(p);
        DrawSymbol(p, b, i, px, py);
        c.PenWidth = 1;
        // Only circle blocks show a read-out. A block at exactly the kept read-out's point is left
        // out, since CuveDisplayPaint draws that read-out.
        if (b.shape == 1 && FParamDisplay && (b.x != FReadout.x || b.y != FReadout.gain))
            DrawReadout(p, ShowParamLines(MarkerReadoutType(b.kind)), b.gain, b.x, static_cast<float>(b.freq), b.q,
                        0xFFFFFF);
    }
}

// ---------------------------------------------------------------------------
// Read-outs

TReadoutLines LMyFFTDrawHpLp6dB::ShowParamLines(int type) const {
    // Types 2 and below, negatives included, get three lines. Types 3, 5 and 7 get the frequency
    // only, and every other type gets Q and frequency.
    if (type <= 2) return TReadoutLines::QFreqGain;
    if (type == 3 || type == 5 || type == 7) return TReadoutLines::Freq;
    return TReadoutLines::QFreq;
}

TReadoutLines LMyFFTDrawHpLp6dB::CurveDisplayLines(int type) const { return ShowParamLines(type); }

int LMyFFTDrawHpLp6dB::MarkerReadoutType(double kind) const {
    // The filter-kind codes of the PEQ types 0..8, in type order.
    static constexpr int kKinds[9] = {1, 2, 3, 8, 5, 9, 4, 7, 17};
    for (int t = 0; t < 9; ++t)
        if (kind == kKinds[t]) return t;
    // A kind not in the table maps to kind - 1 truncated. For example, kind 8 gives type 3
    // (frequency only), while kind 6 gives 5.
    return TruncToInt(kind - 1);
}

void LMyFFTDrawHpLp6dB::DrawReadout(QPainter& p, TReadoutLines which, double gain, double x, float freq, double q,
                                    TColor colour) {
    TCanvasState& c = FPlotPage->Canvas;
    c.PenColor = colour;
    c.PenWidth = 1;
    c.Font.Color = colour;
    c.Font.SetSize(8);
    FPlotPage->Apply(p);
    const double px = Finite(ScreenX(x)), py = Finite(ScreenY(gain));
    const std::vector<TReadoutLine> lines = ReadoutLines(which, gain, freq, q);
    if (!lines.empty()) {
        // The lines as one block, kept inside the page's frame where their
        // point is on the page, a clear column or row between: a read-out
        // near an edge is neither cut nor drawn over the frame. Their ink is
        // measured in the font they are drawn with.
        const int top = Pix(py + lines.front().dy);
        QRect ink;  // from the first line's drawing point
        for (const TReadoutLine& l : lines) ink |= FPlotPage->TextInk(l.text).translated(0, Pix(py + l.dy) - top);
        constexpr int kInset = 2;
        const int wantedLeft = Pix(px - 20);
        // The block's ink is placed by LabelStart, and its left offset is taken off again, because
        // TextOut is given the drawing origin rather than the ink's edge.
        const int left = LabelStart(wantedLeft + ink.left(), ink.width(), px, FPlotPage->Width(), kInset) - ink.left();
        // One shift for all lines keeps their 13-pixel spacing.
        const int shift = LabelStart(top + ink.top(), ink.height(), py, FPlotPage->Height(), kInset) - (top + ink.top());
        for (const TReadoutLine& l : lines) FPlotPage->TextOut(p, left, Pix(py + l.dy) + shift, l.text);
    }
    c.Font.Height = -CaptionPixelSize();
}

// ShowParam draws without storing, KeepParam stores without drawing, and DrawParam does both.
void LMyFFTDrawHpLp6dB::ShowParam(int type, double gainDb, double x, float freqHz, double q, TColor colour) {
    if (FPlotPage->Empty() || Skip()) return;
    QPainter p(&FPlotPage->Bitmap);
    DrawReadout(p, ShowParamLines(type), gainDb, x, freqHz, q, colour);
}

// The kept type and gain sign also choose how DrawFill closes the fill, and a change of either
// makes its cached spans be computed again.
void LMyFFTDrawHpLp6dB::KeepParam(int peqType, double gainDb, double x, float freqHz, double q, TColor colour) {
    FReadout.type = peqType;
    FReadout.gain = gainDb;
    FReadout.x = x;
    FReadout.freq = freqHz;
    FReadout.q = q;
    FReadout.colour = colour;
}

void LMyFFTDrawHpLp6dB::DrawParam(int peqType, double gainDb, double x, float freqHz, double q, TColor colour) {
    KeepParam(peqType, gainDb, x, freqHz, q, colour);
    ShowParam(peqType, gainDb, x, freqHz, q, colour);
}

// ---------------------------------------------------------------------------
// Caption, indicator line

void LMyFFTDrawHpLp6dB::DrawTextA(int x, int y, int size, TColor colour, const QString& fontName, const QString& text) {
    // The canvas font is set even when nothing can be drawn now, and the caption stays stored for
    // TextPaint.
    FCaption = TCaption{x, y, size, colour, fontName, text};
    FCopyPending = false;
    TCanvasState& c = FPlotPage->Canvas;
    c.Font.Name = fontName;
    c.Font.Height = -CaptionPixelSize();
    c.TransparentText = true;
    if (FPlotPage->Empty() || text.isEmpty() || Skip()) return;
    CaptionOut();
}

void LMyFFTDrawHpLp6dB::TextPaint() {
    TCanvasState& c = FPlotPage->Canvas;
    c.Font.Height = -CaptionPixelSize();
    c.Font.Color = FCaption.colour;
    if (!FCaption.fontName.isEmpty()) c.Font.Name = FCaption.fontName;
    c.TransparentText = true;
    if (FPlotPage->Empty() || FCaption.text.isEmpty() || Skip()) return;
    // Once on a page: an antialiased text drawn over itself again would
    // lose its soft edges.
    if (FCaptionOn == FPlotPage->Generation) return;
    // Only once per page generation: CaptionOut records the generation it drew on.
    CaptionOut();
}

void LMyFFTDrawHpLp6dB::CaptionOut() {
    // In the caption's font and colour, antialiased; the canvas keeps its
    // own font settings for the texts drawn after it.
    TFont& f = FPlotPage->Canvas.Font;
    // The caption's colour and smoothing are applied only for this text, then the earlier font is
    // put back.
    const TFont keep = f;
    f.Color = FCaption.colour;
    f.Smooth = true;
    {
        QPainter p(&FPlotPage->Bitmap);
        FPlotPage->TextOut(p, FCaption.x, FCaption.y, FCaption.text);
    }
    f = keep;
    FCaptionOn = FPlotPage->Generation;
}

void LMyFFTDrawHpLp6dB::DrawLine(double x, TColor colour, bool box) {
    FLine.x = x;
    FLine.colour = colour;
    FLine.box = box;
    FLine.shown = true;
    if (FPlotPage->Empty() || Skip()) return;
    QPainter p(&FPlotPage->Bitmap);
    // Dashed here, while LinePaint redraws the same line dotted. The line runs from the widget's
    // top to 10 pixels above its bottom, measured on the widget rather than the page.
    QPen pen(ToQColor(255), 0, Qt::DashLine);
    p.setPen(pen);
    const int px = Pix(ScreenX(x));
    p.drawLine(px, 0, px, height() - 10);
    if (box) {
        p.setPen(QPen(ToQColor(65535), 0));
        p.setBrush(Qt::NoBrush);
        const int py = Pix(ScreenY(-3.0));
        // An 8 by 8 box centred on the line at data y -3: the inclusive corners px - 4 to px + 3
        // span 8 pixels.
        p.drawRect(QRect(QPoint(px - 4, py - 4), QPoint(px + 3, py + 3)));
    }
    FLine.lastPx = px;
}

void LMyFFTDrawHpLp6dB::LinePaint() {
    if (FPlotPage->Empty() || Skip()) return;
    QPainter p(&FPlotPage->Bitmap);
    p.setPen(QPen(ToQColor(255), 0, Qt::DotLine));
    const int px = Pix(ScreenX(FLine.x));
    p.drawLine(px, 0, px, height() - 10);
    if (FLine.box) {
        p.setPen(QPen(ToQColor(65535), 0));
        p.setBrush(Qt::NoBrush);
        const int py = Pix(ScreenY(-3.0));
        p.drawRect(QRect(QPoint(px - 4, py - 4), QPoint(px + 3, py + 3)));
    }
    FLine.lastPx = px;
}
