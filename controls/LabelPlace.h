#pragma once
// Where a plot places a label near the edge of its page (no Qt).

// The first pixel of a label `length` pixels long along one axis of a page
// `span` pixels long, which its drawing rule wants at `wanted`: unchanged
// where the whole label fits, else moved just inside the page, at the edge
// it would cross (at 0 when it is longer than the page). A label of a point
// `at` that lies off the page (below 0 or at `span` and beyond) stays
// beside its point, off the page with it. With an `inset`, a label moved
// inside keeps that many pixels from each edge (a frame drawn along them).
int LabelStart(int wanted, int length, double at, int span, int inset = 0);
