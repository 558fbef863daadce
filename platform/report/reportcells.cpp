#include "platform/report/reportcells.h"

namespace report {

Cell text(double x, double y, double w, double h, const QString& t, bool bold, int size)
{
    Cell c;
    c.rect = QRectF(x, y, w, h);
    c.text = t;
    c.font.setPointSize(size);
    c.font.setBold(bold);
    c.wrap = true;
    return c;
}

Cell framed(Cell c)
{
    c.frame = true;
    return c;
}

double contentWidth(const Report& r)
{
    return r.pagePixels().width() - (r.marginsMm.left() + r.marginsMm.right()) * Report::kPixelsPerMm;
}

} // namespace report
