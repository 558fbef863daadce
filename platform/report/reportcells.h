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

// The two headings of a printout at the top of band b, width wide:
// "[v_header]" bold in headingSize points, "[v_header2]" under it.
void addHeadings(Band& b, double width, int headingSize = 13);
// The page footer, 20 high: "[v_stopka]" at the left in 7 points, the page
// text right-aligned in the last pageWidth of the width in pageSize points.
void addFooter(Report& r, double width, double pageWidth = 100,
               const QString& pageText = QStringLiteral("[Page] z [TotalPages#]"), int pageSize = 8);

} // namespace report
