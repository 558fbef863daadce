/*
 * Builds the parts register's label sheets and its two A4 lists as report definitions. Each is
 * made of bands of cells placed in report pixels: field cells are bound to czesci columns, and
 * text cells carry fixed text or bracketed variables. Labels takes one of five fixed formats from
 * a table and lays out one repeated label band, several across the page. Demand and Inventory
 * share the standard header and footer bands. Each adds a column-header band and a master-data
 * band whose cells line up through the same x and width arrays. The caller owns the returned
 * report.
 */
#include "app/parts/czesci_reports.h"

#include "platform/report/reportcells.h"

namespace czesci_reports {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;
using report::framed;
using report::text;

// Report pixels per millimetre; it turns the label formats' millimetre sizes into cell
// coordinates.
constexpr double mm = report::Report::kPixelsPerMm;

// A text cell with no fixed text, bound to field f, so each row prints its own value.
Cell field(double x, double y, double w, double h, const QString& f, bool bold = false, int size = 9)
{
    Cell c = text(x, y, w, h, QString(), bold, size);
    c.field = f;
    return c;
}

// Header with v_header and v_header2, footer with v_stopka and the page number.
void standardBands(report::Report& r, double width)
{
    report::addHeadings(r.addBand(BandKind::PageHeader, 44), width);
    report::addFooter(r, width, 80, QStringLiteral("[Page#]"));
}

struct LabelFormat {
    const char* menu;
    double wMm, hMm;
    int across;
    bool details;        // "Lok.:", "Opis:" and the digits under the bars
    const char* title;   // nullptr: one label per page, no title
};

// Kept in menu order: LabelMenu lists the entries in this order and Labels(n) uses entry n - 1, so
// a new format goes at the end and the range check in Labels must grow with it.
const LabelFormat kLabels[] = {
    {"Etykiety 53 x 11 mm", 53, 11, 3, false, "etykiety 53 x13 mm"},
    {"Etykiety 53 x 23 mm", 53, 23, 3, false, "etykiety 53 x 23 mm"},
    {"Etykiety 75 x 23 mm", 75, 23, 2, false, "etykiety 75 x 23 mm"},
    {"Etykiety 88 x 36 mm", 88, 36, 2, true, "etykiety 88 x 36 mm"},
    {"Etykiety 89 x 37 taśma", 89, 37, 1, true, nullptr},
};

} // namespace

QStringList LabelMenu()
{
    QStringList out;
    for (const LabelFormat& f : kLabels)
        out << QString::fromUtf8(f.menu);
    return out;
}

std::unique_ptr<report::Report> Labels(int format)
{
    // A number outside 1..5 gives no report instead of reading past the table.
    if (format < 1 || format > 5)
        return nullptr;
    const LabelFormat& f = kLabels[format - 1];
    auto r = std::make_unique<report::Report>();
    r->name = QString::fromUtf8(f.menu);
    const double w = f.wMm * mm, h = f.hMm * mm;
    // A format with no title prints on a page of its own size with no margins. Titled formats keep
    // the default page, with a bold title header and a right-aligned page-number footer.
    if (!f.title) {
        // One 89 x 37 mm label per page.
        r->pageSize = QPageSize(QSizeF(f.wMm, f.hMm), QPageSize::Millimeter);
        r->marginsMm = QMarginsF(0, 0, 0, 0);
    } else {
        // The width comes from the default page, before any bands are added.
        const double width = contentWidth(*r);
        Band& title = r->addBand(BandKind::PageHeader, 24);
        title.cells << text(0, 0, width, 22, QString::fromUtf8(f.title), true, 11);
        Band& foot = r->addBand(BandKind::PageFooter, 20);
        Cell page = text(0, 2, width, 16, QStringLiteral("[Page#]"), false, 8);
        page.align = Qt::AlignRight | Qt::AlignVCenter;
        foot.cells << page;
    }
    Band& label = r->addBand(BandKind::MasterData, h);
    label.across = f.across;
    // Each label slot is w wide; the frame is 2 pixels smaller both ways, so frames in
    // neighbouring slots do not touch.
    label.acrossWidth = w;
    Cell frame = framed(text(0, 0, w - 2, h - 2, QString()));
    frame.plain = true;
    label.cells << frame;
    // Each text line is a quarter of the label height, capped at 14 pixels, so tall labels keep
    // room for the bars below.
    const double line = qMin(14.0, h / 4);
    label.cells << field(3, 1, w - 6, line, QStringLiteral("nazwa"), true, 7)
                << field(3, 1 + line, w - 6, line, QStringLiteral("symbol"), false, 7);
    // The bars start under the name and symbol lines; detail formats push them down by two more
    // lines for Lok. and Opis.
    double barsTop = 1 + 2 * line;
    if (f.details) {
        label.cells << text(3, barsTop, w - 6, line, QStringLiteral("Lok.: [lokalizacja]"), false, 7)
                    << text(3, barsTop + line, w - 6, line, QStringLiteral("Opis: [opis]"), false, 7);
        barsTop += 2 * line;
    }
    // The bars are at most 40 mm wide and fill the height left above a 3-pixel bottom margin.
    Cell bars = text(3, barsTop, qMin(w - 6, 40 * mm), h - barsTop - 3, QString());
    bars.field = QStringLiteral("barkod");
    bars.barcode = true;
    // The digits under the bars are printed only in the detail formats.
    bars.barcodeDigits = f.details;
    label.cells << bars;
    // A label keeps the size of its stock: its lines never grow.
    for (Cell& c : label.cells)
        c.wrap = false;
    return r;
}

std::unique_ptr<report::Report> Demand()
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Zapotrzebowanie na części");
    const double width = contentWidth(*r);
    standardBands(*r, width);
    // Name, symbol, three quantities under "Ilość", then two columns for handwriting.
    const double x[] = {0, 218, 318, 382, 446, 510, 600};
    const double cw[] = {218, 100, 64, 64, 64, 90, width - 600};
    Band& columns = r->addBand(BandKind::ColumnHeader, 36);
    columns.cells << framed(text(x[0], 0, cw[0], 36, QStringLiteral("Nazwa"), true))
                  << framed(text(x[1], 0, cw[1], 36, QStringLiteral("Symbol"), true))
                  << framed(text(x[2], 0, cw[2] * 3, 18, QStringLiteral("Ilość"), true))
                  << framed(text(x[2], 18, cw[2], 18, QStringLiteral("dostępna"), true, 8))
                  << framed(text(x[3], 18, cw[3], 18, QStringLiteral("minimum"), true, 8))
                  << framed(text(x[4], 18, cw[4], 18, QStringLiteral("optymum"), true, 8))
                  << framed(text(x[5], 0, cw[5], 36, QStringLiteral("ZAMÓWIĆ"), true))
                  << framed(text(x[6], 0, cw[6], 36, QStringLiteral("gdzie, uwagi"), true));
    Band& data = r->addBand(BandKind::MasterData, 20);
    const char* fields[] = {"nazwa", "symbol", "ile", "imin", "iopt"};
    for (int k = 0; k < 5; ++k) {
        Cell c = framed(field(x[k], 0, cw[k], 20, QLatin1String(fields[k])));
        // Columns 2 to 4 (ile, imin, iopt) hold numbers and are right-aligned.
        if (k >= 2)
            c.align = Qt::AlignRight | Qt::AlignVCenter;
        data.cells << c;
    }
    // The ZAMÓWIĆ and remarks columns are empty framed boxes in every row.
    data.cells << framed(text(x[5], 0, cw[5], 20, QString())) << framed(text(x[6], 0, cw[6], 20, QString()));
    return r;
}

std::unique_ptr<report::Report> Inventory()
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Spis części (inwentaryzacja)");
    const double width = contentWidth(*r);
    standardBands(*r, width);
    Band& title = r->addBand(BandKind::Title, 60);
    // The last box takes width - 2 * third, so the three boxes together fill the width exactly.
    const double third = width / 3;
    title.cells << framed(text(0, 0, third, 56, QStringLiteral("Sporządzono dnia"), false, 8))
                << framed(text(third, 0, third, 56, QStringLiteral("Wykonał"), false, 8))
                << framed(text(2 * third, 0, width - 2 * third, 56, QStringLiteral("uwagi"), false, 8));
    // Captions go to the top left of their boxes, leaving the space below them empty.
    for (Cell& c : title.cells)
        c.align = Qt::AlignLeft | Qt::AlignTop;
    // Same layout rule as in Demand: x[k + 1] = x[k] + cw[k], and the last column runs to the page
    // width.
    const double x[] = {0, 210, 310, 430, 500, 550};
    const double cw[] = {210, 100, 120, 70, 50, width - 550};
    const char* titles[] = {"Nazwa", "Symbol", "Lokalizacja", "ILOŚĆ", "j.m.", "uwagi"};
    Band& columns = r->addBand(BandKind::ColumnHeader, 20);
    for (int k = 0; k < 6; ++k)
        columns.cells << framed(text(x[k], 0, cw[k], 20, QString::fromUtf8(titles[k]), true));
    Band& data = r->addBand(BandKind::MasterData, 20);
    data.cells << framed(field(x[0], 0, cw[0], 20, QStringLiteral("nazwa")))
               << framed(field(x[1], 0, cw[1], 20, QStringLiteral("symbol")))
               << framed(field(x[2], 0, cw[2], 20, QStringLiteral("lokalizacja")))
               << framed(text(x[3], 0, cw[3], 20, QString()))
               << framed(field(x[4], 0, cw[4], 20, QStringLiteral("jm")))
               << framed(text(x[5], 0, cw[5], 20, QString()));
    return r;
}

} // namespace czesci_reports
