#pragma once

// One off-screen drawing page of a plot: a bitmap with its canvas state, the
// rectangle it covers on the control (destination) and the whole bitmap
// (source). A plot composes each region on its page and copies the page onto
// the control when it is complete.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QFont>
#include <QFontMetrics>
#include <QCache>
#include <QStaticText>
#include <vector>

#include "controls/PlotTypes.h"

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum class TPenStyle { Solid, Dot, Dash };
enum class TBrushStyle { Solid, Clear, Cross };

// The drawing state a VCL-like canvas keeps between calls.
struct TCanvasState {
    TColor PenColor = 0;
    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::Solid;
    TColor BrushColor = 0xFFFFFF;
    TBrushStyle BrushStyle = TBrushStyle::Solid;
    TFont Font;
    bool TransparentText = false;
};

class TPaintPage {
public:
    TPaintPage();

    // Bitmap of (right - left) x (bottom - top); sizes below 0 become 0.
    void SetBounds(int left, int top, int right, int bottom);
    void Clear(TColor colour);
    void SetFont(const TFont& font) { Canvas.Font = font; }

    QImage Bitmap;
    TRect Destination;
    TRect Source;
    TCanvasState Canvas;
    // Counts the times the page was laid out or cleared: what was drawn on
    // it since then is still on it.
    unsigned Generation = 0;

    int Width() const { return Bitmap.width(); }
    int Height() const { return Bitmap.height(); }
    bool Empty() const { return Bitmap.isNull() || Bitmap.width() <= 0 || Bitmap.height() <= 0; }

    // A painter on the bitmap set up with the canvas's pen, brush and font.
    // Antialiasing stays off, as on the original canvas.
    void Apply(QPainter& p) const;
    // Text at (x, y) = top-left corner of the text, in the canvas font colour.
    void TextOut(QPainter& p, int x, int y, const QString& text) const;
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // The pixels a text covers drawn by TextOut at (0, 0) in the canvas font
    // (its glyphs' boxes: at least what the drawing inks).
    QRect TextInk(const QString& text) const;
    // The canvas font as a QFont (kept while the font settings stay).
    const QFont& CurrentFont() const;

    // Laid-out texts kept at most: the labels and markers a page draws at
    // every update stay; one-off texts (a read-out's values during a drag)
    // push out the least recently drawn.
    static constexpr int MaxKeptTexts = 128;
    int KeptTexts() const { return FTexts.count(); }
    // Whether text in the canvas font is kept laid out.
    bool TextKept(const QString& text) const;

private:
    // A few recently used fonts with their metrics: the marker labels and
    // read-outs switch sizes for every marker.
    struct TFontEntry {
        TFont key;
        QFont font;
        QFontMetrics metrics{QFont()};
        int height = 0, ascent = 0;
    };
    const TFontEntry& Entry() const;
    mutable std::vector<TFontEntry> FFonts;
    // Laid-out texts by font and text: the marker labels and read-outs are
    // drawn again on every update with the same texts. At most MaxKeptTexts,
    // the least recently drawn going first.
    QString TextKey(const TFontEntry& e, const QString& text) const;
    mutable QCache<QString, QStaticText> FTexts{MaxKeptTexts};
};
