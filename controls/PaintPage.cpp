/*
 * Keeps an off-screen bitmap sized to its bounds together with a canvas state, and turns that
 * state into QPainter settings. Fonts are looked up in a small list of at most six entries keyed
 * by name, height, bold and smooth. Drawn texts are kept as prepared QStaticText keyed by font and
 * text, so labels drawn again on each update skip layout.
 */
#include "controls/PaintPage.h"

#include <QFontMetrics>

TPaintPage::TPaintPage() = default;

void TPaintPage::SetBounds(int left, int top, int right, int bottom) {
    int w = right - left;
    int h = bottom - top;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    // A zero side frees the bitmap. A changed size gets a fresh black RGB32 image, while an
    // unchanged size keeps the pixels already drawn.
    if (w == 0 || h == 0) {
        Bitmap = QImage();
    } else if (Bitmap.width() != w || Bitmap.height() != h) {
        Bitmap = QImage(w, h, QImage::Format_RGB32);
        Bitmap.fill(Qt::black);
    }
    Source = {0, 0, w, h};
    Destination = {left, top, left + w, top + h};
    ++Generation;
}

void TPaintPage::Clear(TColor colour) {
    ++Generation;
    Canvas.BrushStyle = TBrushStyle::Solid;
    Canvas.BrushColor = colour;
    // The brush colour is set even on an empty page, so later filled shapes and opaque text
    // backgrounds use the clear colour.
    if (!Empty()) Bitmap.fill(ToQColor(colour));
}

void TPaintPage::Apply(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen pen(ToQColor(Canvas.PenColor));
    // Widths of 1 or less become 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(Canvas.PenWidth <= 1 ? 0 : Canvas.PenWidth);
    switch (Canvas.PenStyle) {
    case TPenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case TPenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    }
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    switch (Canvas.BrushStyle) {
    case TBrushStyle::Solid: p.setBrush(ToQColor(Canvas.BrushColor)); break;
    case TBrushStyle::Clear: p.setBrush(Qt::NoBrush); break;
    case TBrushStyle::Cross: p.setBrush(QBrush(ToQColor(Canvas.BrushColor), Qt::CrossPattern)); break;
    }
    p.setFont(CurrentFont());
}

const TPaintPage::TFontEntry& TPaintPage::Entry() const {
    const TFont& f = Canvas.Font;
    for (const TFontEntry& e : FFonts)
        if (e.key.Name == f.Name && e.key.Height == f.Height && e.key.Bold == f.Bold && e.key.Smooth == f.Smooth)
            return e;
    // When six fonts are held, the one added first is dropped before the new one is added.
    if (FFonts.size() >= 6) FFonts.erase(FFonts.begin());
    TFontEntry e;
    e.key = f;
    e.font = f.ToQFont();
    e.metrics = QFontMetrics(e.font);
    e.height = e.metrics.height();
    e.ascent = e.metrics.ascent();
    FFonts.push_back(e);
    return FFonts.back();
}

const QFont& TPaintPage::CurrentFont() const { return Entry().font; }

void TPaintPage::TextOut(QPainter& p, int x, int y, const QString& text) const {
    const TFontEntry& e = Entry();
    // The font is set only when it differs, since the kept static text is prepared for this font.
    if (p.font() != e.font) p.setFont(e.font);
    if (!Canvas.TransparentText) {
        // An opaque background covers the text's advance width and the font's line height in the
        // brush colour.
        p.fillRect(QRect(x, y, e.metrics.horizontalAdvance(text), e.height), ToQColor(Canvas.BrushColor));
    }
    // The pen is switched to the font colour and restored afterwards, so later shapes keep the
    // canvas pen.
    QPen keep = p.pen();
    p.setPen(ToQColor(Canvas.Font.Color));
    p.setRenderHint(QPainter::TextAntialiasing, e.key.Smooth);
    const QString key = TextKey(e, text);
    QStaticText* st = FTexts.object(key);
    if (!st) {
        st = new QStaticText(text);
        st->setTextFormat(Qt::PlainText);
        st->setPerformanceHint(QStaticText::AggressiveCaching);
        st->prepare(QTransform(), e.font);
        // The newest entry stays; the least recently drawn may go.
        FTexts.insert(key, st);
    }
    p.drawStaticText(QPointF(x, y), *st);
    p.setPen(keep);
}

QString TPaintPage::TextKey(const TFontEntry& e, const QString& text) const {
    // The separator character keeps the family name apart from the height digits; 'b'/'n' and
    // 's'/'h' mark bold and smooth, so the same text in another font gets its own entry.
    return e.key.Name + QLatin1Char('\x1f') + QString::number(e.key.Height) +
           (e.key.Bold ? QLatin1Char('b') : QLatin1Char('n')) + (e.key.Smooth ? QLatin1Char('s') : QLatin1Char('h')) +
           text;
}

bool TPaintPage::TextKept(const QString& text) const { return FTexts.contains(TextKey(Entry(), text)); }

int TPaintPage::TextWidth(const QString& text) const {
    return Entry().metrics.horizontalAdvance(text);
}

int TPaintPage::TextHeight(const QString&) const { return Entry().height; }

QRect TPaintPage::TextInk(const QString& text) const {
    const TFontEntry& e = Entry();
    // The bounding box is relative to the baseline, so shifting it down by the ascent puts it in
    // TextOut's top-left coordinates.
    return e.metrics.boundingRect(text).translated(0, e.ascent);
}
