#pragma once

// Types shared by the two response plot controls (LMyFFTDrawHpLp6dB and
// LMyFFTDrawPhase) and the band tables.

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

#include "controls/TextFormat.h"
#include "platform/Fonts.h"

// A colour as the device-independent 0x00BBGGRR value (red in the low byte).
using TColor = std::uint32_t;

inline QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
inline TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

enum TMyAxisStyle { Box, Centered, CenteredBox, LB, None };
enum TMyAxisFormat { Linear, Log };
enum TFFTNumber { n256, n512, n1024, n2048, n4096 };
enum TSampleRate { n48000, n96000, n192000 };
enum TMyPlotStyle { Line = 0, Points = 1, OpenPoints = 2, LinePoints = 3, LineOpenPoints = 4 };

// Font settings a plot keeps for its titles and labels. Height is in pixels
// (a negative height, as forms store it, means the character height).
struct TFont {
    QString Name = QStringLiteral("Tahoma");
    int Height = -11;
    TColor Color = 0;
    bool Bold = false;
    // Drawn antialiased (a large caption); plot texts are drawn without.
    bool Smooth = false;

    // Drawn with the project's font for the family name.
    QFont ToQFont() const {
        QFont f = platform::FormFont(Name);
        f.setPixelSize(Height < 0 ? -Height : (Height > 0 ? Height : 11));
        f.setBold(Bold);
        f.setStyleStrategy(Smooth ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias)
                                  : QFont::NoAntialias);
        return f;
    }
    // Size in points (96 dpi) as VCL fonts give it.
    void SetSize(int points) { Height = -((points * 96 + 36) / 72); }
};
