/*
 * Builds the two printouts of one order from an OrderData as bands of positioned cells. Both start
 * with the caption and value lines of addTitle and the checklist of addChecklist, whose data cells
 * are bound to source fields instead of holding text. OrderSheet then adds a hand-fill area, a
 * signature box and the bar code. Summary gives the checklist a status column and appends the
 * parts issues page only when issues exist. Every position is derived from contentWidth of the
 * report being built, and both end with the shared footer.
 */
#include "app/maintenance/harmonogram_reports.h"

#include "platform/report/reportcells.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace harmonogram_reports {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;
using report::text;

// Data of the order printed as it is (no "[...]" read).
Cell value(double x, double y, double w, double h, const QString& t, bool bold = false)
{
    Cell c = text(x, y, w, h, t, bold, 10);
    c.plain = true;
    return c;
}

using Lines = QList<std::pair<QString, QString>>;
// The caption column's width; each value cell starts here and takes the rest of the printable
// width.
constexpr double kLabel = 150;

// The headings, one line per caption and value, then a wrapping text.
void addTitle(report::Report& r, const Lines& lines, const QString& textCaption, const QString& text_)
{
    const double width = contentWidth(r);
    Band& title = r.addBand(BandKind::Title, 100);
    report::addHeadings(title, width);
    // The lines start below the headings added at the top of the band, one every 20 with cells 18
    // high.
    double y = 50;
    for (const auto& [caption, v] : lines) {
        title.cells << text(0, y, kLabel, 18, caption) << value(kLabel, y, width - kLabel, 18, v, true);
        y += 20;
    }
    title.cells << text(0, y, kLabel, 18, textCaption);
    Cell wrapped = value(kLabel, y, width - kLabel, 18, text_);
    wrapped.wrap = true;
    title.cells << wrapped;
    // The band's height is set from where the lines ended: with four lines y reaches 130, so the
    // band becomes 160 and the starting height of 100 no longer counts.
    title.height = y + 30;
}

// The checklist: its heading and column titles on every page, one activity a
// row; the last column is an empty box to tick or the activity's status.
void addChecklist(report::Report& r, bool withStatus)
{
    const double width = contentWidth(r);
    const QString lastTitle = withStatus ? QStringLiteral("Status") : QStringLiteral("Wykonano");
    // The last column is at least 110 for the status or 60 for the tick box, and widens to the
    // measured width of its bold title, rounded up so the title is not clipped.
    const double last = std::max(withStatus ? 110.0 : 60.0,
                                 std::ceil(report::cellWidthFor(text(0, 0, 0, 0, QString(), true).font, lastTitle)));
    // The three text columns share what remains equally; with a width of 500 and a last column of
    // 60, each is about 146.7.
    const double col = (width - last) / 3;
    Band& head = r.addBand(BandKind::ColumnHeader, 48);
    head.cells << text(0, 4, width, 20, QStringLiteral("lista planowanych czynności"), true, 11)
               << text(0, 28, col, 20, QStringLiteral("Czynność"), true)
               << text(col, 28, col, 20, QStringLiteral("Kategoria"), true)
               << text(2 * col, 28, col, 20, QStringLiteral("Uwagi"), true)
               << text(3 * col, 28, last, 20, lastTitle, true);
    Band& data = r.addBand(BandKind::MasterData, 22);
    const char* const fields[] = {"nazwa", "kategoria", "uwagi"};
    for (int k = 0; k < 3; ++k) {
        // Each data cell is 4 narrower than its column to leave a gap, and it wraps so a long text
        // makes the row taller instead of being cut off.
        Cell c = text(k * col, 1, col - 4, 20, QString());
        c.field = QLatin1String(fields[k]);
        c.wrap = true;
        data.cells << c;
    }
    if (withStatus) {
        Cell c = text(3 * col, 1, last, 20, QString());
        c.field = QStringLiteral("sStatus");
        data.cells << c;
    } else {
        // The tick box is a framed 16×16 cell placed 20 into the last column, with no text and no
        // field.
        Cell tick = text(3 * col + 20, 3, 16, 16, QString());
        tick.plain = true;
        tick.frame = true;
        tick.wrap = false;   // a box to tick keeps its size
        data.cells << tick;
    }
}

// The parts issues from the top of a page of their own: heading, column
// titles, one band per issue, the sum of the costs.
void addIssues(report::Report& r, const OrderData& d)
{
    const double width = contentWidth(r);
    struct Column {
        const char* title;
        // A pointer to member lets one row builder read whichever IssueLine field each column
        // shows.
        QString IssueLine::*value;
        double share;
        bool right;
    };
    QList<Column> columns = {{"Typ", &IssueLine::kind, 0.14, false},   {"Cześć", &IssueLine::part, 0.30, false},
                             {"Forma", &IssueLine::mould, 0.24, false}, {"Data", &IssueLine::date, 0.12, false},
                             {"Koszt", &IssueLine::cost, 0.12, true},   {"Ilość", &IssueLine::quantity, 0.08, true}};
    // Index 4 is "Koszt"; the shares are summed only after the removal, so the five remaining
    // columns are stretched to fill the whole width.
    if (d.issueCostsHidden)
        columns.removeAt(4);
    // All six shares add up to 1.0, or to 0.88 without the cost; with the cost hidden, "Cześć"
    // then gets 0.30/0.88 of the width, about 34%.
    double shares = 0;
    for (const Column& c : columns)
        shares += c.share;
    // row lays the cells out left to right at widths proportional to their shares, right-aligns
    // the numeric columns and moves every cell to the given top, so the heading and the data bands
    // line up.
    const auto row = [&](double top, const std::function<Cell(const Column&, double x, double w)>& make) {
        QList<Cell> cells;
        double x = 0;
        for (const Column& c : columns) {
            const double w = width * c.share / shares;
            Cell cell = make(c, x, w);
            if (c.right)
                cell.align = Qt::AlignRight | Qt::AlignVCenter;
            cell.rect.moveTop(top);
            cells << cell;
            x += w;
        }
        return cells;
    };
    Band& head = r.addBand(BandKind::Summary, 52);
    // newPage makes the issues start at the top of a page of their own.
    head.newPage = true;
    head.cells << text(0, 0, width, 24, QStringLiteral("Rozchód części"), true, 13)
               << row(30, [](const Column& c, double x, double w) {
                      return text(x, 0, w - 4, 20, QString::fromUtf8(c.title), true);
                  });
    for (const IssueLine& line : d.issues) {
        Band& b = r.addBand(BandKind::Summary, 20);
        b.cells << row(0, [&line](const Column& c, double x, double w) {
            Cell cell = value(x, 0, w - 4, 20, line.*c.value);
            cell.font.setPointSize(9);
            cell.wrap = true;
            return cell;
        });
    }
    // The sum line goes with the cost column, so both are left out when costs are hidden.
    if (!d.issueCostsHidden) {
        Band& sum = r.addBand(BandKind::Summary, 28);
        sum.cells << text(0, 6, width * 0.5, 20, QStringLiteral("Suma pozycji"), true)
                  << value(width * 0.5, 6, width * 0.5 - 4, 20, d.issuesSum, true);
        // last() is the value cell just appended, which is right-aligned under the amounts.
        sum.cells.last().align = Qt::AlignRight | Qt::AlignVCenter;
    }
}

} // namespace

std::unique_ptr<report::Report> OrderSheet(const OrderData& d)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Zlecenie");
    const double width = contentWidth(*r);
    addTitle(*r,
             {{QStringLiteral("Podmiot"), d.subject},
              {QStringLiteral("Zlecenie"), d.name},
              {QStringLiteral("Planowana data"), d.plannedDate},
              {QStringLiteral("Odpowiedzialny"), d.person}},
             QStringLiteral("Opis"), d.description);
    addChecklist(*r, false);

    // The 230-high summary band holds four framed blank lines for the worker's notes at 40, 66, 92
    // and 118, a signature box at the right from 170, and the bar code at the left from 150.
    Band& summary = r->addBand(BandKind::Summary, 230);
    summary.cells << text(0, 16, width, 18, QStringLiteral("Uwagi wykonującego zlecenie"), true, 10);
    for (int k = 0; k < 4; ++k) {
        Cell line = text(0, 40 + k * 26, width, 24, QString());
        line.plain = true;
        line.frame = true;
        summary.cells << line;
    }
    summary.cells << text(width - 220, 150, 220, 18, QStringLiteral("data i podpis wykonującego"), false, 8);
    Cell sign = text(width - 220, 170, 220, 30, QString());
    sign.plain = true;
    sign.frame = true;
    summary.cells << sign;
    Cell code = value(0, 150, 200, 60, d.barcode);
    // With the barcode flag set, the cell draws d.barcode as a bar code instead of as text.
    code.barcode = true;
    summary.cells << code;
    report::addFooter(*r, contentWidth(*r));
    return r;
}

std::unique_ptr<report::Report> Summary(const OrderData& d)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Podsumowanie");
    addTitle(*r,
             {{QStringLiteral("Podmiot"), d.subject},
              {QStringLiteral("Zlecenie"), d.name},
              {QStringLiteral("Planowana data"), d.plannedDate},
              {QStringLiteral("Odpowiedzialny"), d.person},
              {QStringLiteral("Rozpoczęto"), d.start},
              {QStringLiteral("Zakończono"), d.end},
              {QStringLiteral("Czas pracy"), d.hours},
              {QStringLiteral("Czas postoju"), d.downtime},
              {QStringLiteral("Koszt (bez części)"), d.cost},
              {QStringLiteral("Potwierdzono"), d.confirmed},
              {QStringLiteral("Data potwierdzenia"), d.confirmedOn},
              {QStringLiteral("Potwierdził"), d.confirmedBy},
              {QStringLiteral("Formuła potwierdzenia"), d.formula}},
             QStringLiteral("Uwagi po wykonaniu zlecenia"), d.closing);
    addChecklist(*r, true);
    // With no issues the second page is not added at all, so the summary stays a single section.
    if (!d.issues.isEmpty())
        addIssues(*r, d);
    report::addFooter(*r, contentWidth(*r));
    return r;
}

} // namespace harmonogram_reports
