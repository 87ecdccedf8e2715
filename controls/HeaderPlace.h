#pragma once
// Where a header line draws a word that names a column below it (no Qt).

// The first pixel of a word `length` pixels wide that names the column from
// `columnLeft`, `columnWidth` pixels wide (in the header's pixels), in a
// header `span` pixels wide: centred on the column (half a pixel to the left
// where the room left over is odd), moved inside the header where it would
// cross one of its ends, and from 0 when it is longer than the header.
int HeaderWordStart(int columnLeft, int columnWidth, int length, int span);
