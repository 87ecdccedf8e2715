/*
 * Places the matrix overview's routing lines. StartY and EndY give the heights at the left and
 * right edges, and Lines emits one segment for every set route bit, with InA's lines first.
 */
#include "mainwindow/core/MatrixLines.h"

namespace matrixlines {

namespace {
constexpr int kStartBase[2] = {50, 170};
constexpr int kEndBase[6] = {0, 41, 83, 124, 166, 206};
}  // namespace

int StartY(int input, int extraHeight) {
  if (input < 0 || input > 1) return 0;
  // For example, an extra height of 100 for input 1 gives 100 / 3 = 33, then 33 x 1.4 = 46.2, plus
  // 170 = 216.2, which truncates to 216.
  const double y = static_cast<double>(extraHeight / 3) * (input + 0.4) + kStartBase[input];
  return static_cast<int>(y);
}

int EndY(int output, int extraHeight) {
  if (output < 0 || output > 5) return 0;
  // For example, output 2 with an extra height of 100 gives 2 x 14 + 83 = 111.
  return output * (extraHeight / 7) + kEndBase[output];
}

std::vector<Line> Lines(const std::array<std::uint16_t, 6>& routes, int extraHeight, int width) {
  std::vector<Line> lines;
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 6; ++k)
      if ((routes[static_cast<std::size_t>(k)] >> i) & 1)
        lines.push_back({i, k, 0, StartY(i, extraHeight), width, EndY(k, extraHeight)});
  return lines;
}

}  // namespace matrixlines
