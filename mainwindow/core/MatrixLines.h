#pragma once
// The routing lines of the matrix overview: one line from an input's start
// on the left edge to an output's end on the right edge for every input
// routed to an output, placed by the window's extra height.
#include <array>
#include <cstdint>
#include <vector>

namespace matrixlines {

struct Line {
  int input = 0;   // 0 InA, 1 InB
  int output = 0;  // 0..5 Out1..Out6
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Start height of input i's lines: (e / 3) x (i + 0.4) + base (50, 170);
// the division is an integer one, the product floating point, the sum
// truncated.
int StartY(int input, int extraHeight);
// End height at output k: k x (e / 7) + base (0, 41, 83, 124, 166, 206).
int EndY(int output, int extraHeight);

// Every line, inputs first (InA's lines, then InB's), outputs in order;
// routes[k] is output k's route mask (bit 0 InA, bit 1 InB).
std::vector<Line> Lines(const std::array<std::uint16_t, 6>& routes, int extraHeight, int width);

}  // namespace matrixlines
