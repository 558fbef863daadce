#pragma once
// The cells every printout is built of, on report::Cell.
#include "platform/report/report.h"

namespace report {

// A text cell at (x, y) of its band, w by h, in `size` points: it wraps, so a
// text longer than its cell grows the band and moves what lies below.
Cell text(double x, double y, double w, double h, const QString& t, bool bold = false, int size = 9);
// The cell with its frame drawn.
Cell framed(Cell c);
// The width between the report's left and right margins: a band's width.
double contentWidth(const Report& r);

} // namespace report
