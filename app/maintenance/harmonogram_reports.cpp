#include "app/maintenance/harmonogram_reports.h"

namespace harmonogram_reports {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;

Cell text(double x, double y, double w, double h, const QString& t, bool bold = false, int size = 9)
{
    Cell c;
    c.rect = QRectF(x, y, w, h);
    c.text = t;
    c.font.setPointSize(size);
    c.font.setBold(bold);
    return c;
}

// Data of the order printed as it is (no "[...]" read).
Cell value(double x, double y, double w, double h, const QString& t, bool bold = false)
{
    Cell c = text(x, y, w, h, t, bold, 10);
    c.plain = true;
    return c;
}

} // namespace

std::unique_ptr<report::Report> OrderSheet(const OrderData& d)
{
    constexpr double mm = report::Report::kPixelsPerMm;
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Zlecenie");
    const double width = r->pagePixels().width() - (r->marginsMm.left() + r->marginsMm.right()) * mm;
    const double label = 150;

    Band& title = r->addBand(BandKind::Title, 150);
    title.cells << text(0, 0, width, 24, QStringLiteral("[v_header]"), true, 13)
                << text(0, 24, width, 18, QStringLiteral("[v_header2]"));
    const QList<std::pair<QString, QString>> rows = {{QStringLiteral("Podmiot"), d.subject},
                                                     {QStringLiteral("Zlecenie"), d.name},
                                                     {QStringLiteral("Planowana data"), d.plannedDate},
                                                     {QStringLiteral("Odpowiedzialny"), d.person}};
    double y = 50;
    for (const auto& [caption, v] : rows) {
        title.cells << text(0, y, label, 18, caption) << value(label, y, width - label, 18, v, true);
        y += 20;
    }
    title.cells << text(0, y, label, 18, QStringLiteral("Opis"));
    Cell description = value(label, y, width - label, 18, d.description);
    description.wrap = true;
    title.cells << description;
    title.height = y + 30;

    // The checklist's heading and column titles on every page.
    Band& head = r->addBand(BandKind::ColumnHeader, 48);
    const double box = 60;
    const double col = (width - box) / 3;
    head.cells << text(0, 4, width, 20, QStringLiteral("lista planowanych czynności"), true, 11)
               << text(0, 28, col, 20, QStringLiteral("Czynność"), true)
               << text(col, 28, col, 20, QStringLiteral("Kategoria"), true)
               << text(2 * col, 28, col, 20, QStringLiteral("Uwagi"), true)
               << text(3 * col, 28, box, 20, QStringLiteral("Wykonano"), true);

    Band& data = r->addBand(BandKind::MasterData, 22);
    const char* const fields[] = {"nazwa", "kategoria", "uwagi"};
    for (int k = 0; k < 3; ++k) {
        Cell c = text(k * col, 1, col - 4, 20, QString());
        c.field = QLatin1String(fields[k]);
        c.wrap = true;
        data.cells << c;
    }
    Cell tick = text(3 * col + 20, 3, 16, 16, QString());
    tick.plain = true;
    tick.frame = true;
    data.cells << tick;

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
    code.barcode = true;
    summary.cells << code;

    Band& foot = r->addBand(BandKind::PageFooter, 20);
    foot.cells << text(0, 2, width - 100, 16, QStringLiteral("[v_stopka]"), false, 7);
    Cell page = text(width - 100, 2, 100, 16, QStringLiteral("[Page] z [TotalPages#]"), false, 8);
    page.align = Qt::AlignRight | Qt::AlignVCenter;
    foot.cells << page;
    return r;
}

} // namespace harmonogram_reports
