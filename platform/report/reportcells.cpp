/*
 * Builders for the cells and bands that printouts share: a wrapping text cell, a framed copy, the
 * band width and a two-line heading and page footer. The heading and footer are built from text(),
 * so each of their cells wraps and can grow its band.
 */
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
    // The margins are in millimetres, so they are turned into report pixels before being taken
    // from the page width.
    return r.pagePixels().width() - (r.marginsMm.left() + r.marginsMm.right()) * Report::kPixelsPerMm;
}

void addHeadings(Band& b, double width, int headingSize)
{
    b.cells << text(0, 0, width, 24, QStringLiteral("[v_header]"), true, headingSize)
            << text(0, 24, width, 18, QStringLiteral("[v_header2]"));
}

void addFooter(Report& r, double width, double pageWidth, const QString& pageText, int pageSize)
{
    Band& foot = r.addBand(BandKind::PageFooter, 20);
    foot.cells << text(0, 2, width - pageWidth, 16, QStringLiteral("[v_stopka]"), false, 7);
    Cell page = text(width - pageWidth, 2, pageWidth, 16, pageText, false, pageSize);
    page.align = Qt::AlignRight | Qt::AlignVCenter;
    foot.cells << page;
}

} // namespace report
