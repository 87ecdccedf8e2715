#pragma once
// What the dynamics pages' files share: the names of a page's controls and
// the drawing of a transfer curve onto its graph.
#include <QString>
#include <array>
#include <cstddef>

#include "channels/TransferCurve.h"
#include "platform/Widgets.h"

namespace dynpage {

inline bool isOutput(int ch) { return ch >= 2 && ch <= 7; }
inline bool isInput(int ch) { return ch == 0 || ch == 1; }

// "Comp" or "Limit": the word in every name of the compressor's or the
// limiter's page.
inline QString pageWord(bool limiter) { return limiter ? QStringLiteral("Limit") : QStringLiteral("Comp"); }

// The value of a field number (0 threshold, 1 attack, 2 release, 3 ratio,
// 4 knee; the gate's 3 is its hold) in control names.
inline QString fieldWord(int field, bool gate) {
  switch (field) {
    case 0: return QStringLiteral("Threshold");
    case 1: return QStringLiteral("Attack");
    case 2: return QStringLiteral("Release");
    case 3: return gate ? QStringLiteral("Hold") : QStringLiteral("Ratio");
    case 4: return gate ? QString() : QStringLiteral("Knee");
    default: return QString();
  }
}

// Replaces the graph's curve (its first N points) and its threshold point.
template <std::size_t N>
void drawCurve(platform::XYPlot& ip, const std::array<dynamics::CurvePoint, N>& curve,
               dynamics::CurvePoint mark) {
  ip.deleteFirstPoints(0, static_cast<int>(N));
  for (const auto& p : curve) ip.addPoint(0, p.x, p.y);
  ip.deleteFirstPoints(1, 1);
  ip.addPoint(1, mark.x, mark.y);
}

}  // namespace dynpage
