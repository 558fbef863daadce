/*
 * Builds the printouts of the statistics lists on the report engine. EventList and PartsIssues
 * each lay out a page header and footer, a column-header band, a data band whose cells are bound
 * to the list's fields, and a summary band. The summary texts are not fixed: each summary band's
 * beforePrint handler walks every row of the report's source through sumOf and writes the
 * formatted totals into its cells. EventList takes its numeric columns from Columns and its legend
 * from Legend, so both must agree on which columns a kind has.
 */
#include "app/statistics/statlist_reports.h"

#include "app/events/evcodes.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcells.h"

#include <algorithm>

namespace statlists {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;

constexpr double kRow = 18;
const char* const kMoney = "# ##0.00";
const char* const kHours = "# ##0.00h";
const char* const kCount = "# ##0";

// A cell of these lists: framed, printed as it is.
Cell box(double x, double y, double w, double h, const QString& t, bool bold = false, int size = 8)
{
    Cell c = report::framed(report::text(x, y, w, h, t, bold, size));
    c.plain = true;
    return c;
}

// Right-aligns a cell while keeping it vertically centred; used for every numeric caption, data
// cell and sum.
Cell right(Cell c)
{
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// A data cell at the top of its band, one row high, with no text of its own; the engine fills it
// from field f of the current row.
Cell field(double x, double w, const QString& f)
{
    Cell c = box(x, 0, w, kRow, QString());
    c.field = f;
    return c;
}

// Title and page header with v_header and v_header2, footer with v_stopka and the page numbers.
void standardBands(report::Report& r, double width)
{
    report::addHeadings(r.addBand(BandKind::PageHeader, 44), width, 12);
    report::addFooter(r, width, 90, QStringLiteral("[Page] z [TotalPages#]"), 7);
}

double sumOf(report::Report& r, const QString& f)
{
    double s = 0;
    if (!r.source)
        return s;
    const int rows = r.source->rowCount();
    for (int row = 0; row < rows; ++row)
        s += r.source->value(row, f).toDouble();
    return s;
}

} // namespace

// Mould lists get all 14 columns; worker lists drop the two parts-cost columns (skc, skcpp) and
// keep 12. Columns of one group must stay consecutive, since EventList starts a new group caption
// whenever the group changes.
QList<ListColumn> Columns(ListKind kind)
{
    const bool mould = kind == ListKind::Mould;
    QList<ListColumn> c = {
        {"l_aw", "LA", 0, true, kCount},          {"l_aw_n", "LAN", 0, true, kCount},
        {"k_aw", "KosztN", 0, false, kMoney},     {"skc", "KosztCN", 0, false, kMoney},
        {"cp_aw", "CzasN", 0, false, kHours},     {"a_co", "CzasO", 0, false, kHours},
        {"a_dt", "CzasDT", 0, false, kHours},     {"l_ex", "LE", 1, true, kCount},
        {"k_ex", "KosztEX", 1, false, kMoney},    {"cp_ex", "CzasEX", 1, false, kHours},
        {"l_pp", "LP", 2, true, kCount},          {"k_pp", "KosztP", 2, false, kMoney},
        {"skcpp", "KosztCP", 2, false, kMoney},   {"cp_pp", "CzasP", 2, false, kHours},
    };
    // The fields are C strings, so they are matched by content with qstrcmp rather than by
    // pointer.
    if (!mould)
        c.erase(std::remove_if(c.begin(), c.end(),
                               [](const ListColumn& x) { return qstrcmp(x.field, "skc") == 0 || qstrcmp(x.field, "skcpp") == 0; }),
                c.end());
    return c;
}

// The 12 common entries, plus 2 for moulds that explain the two parts-cost columns only the mould
// list has.
QStringList Legend(ListKind kind)
{
    QStringList l = {
        QStringLiteral("<b>LA</b> Ilość awarii"),
        QStringLiteral("<b>LAN</b> Ilość awarii niezakończonych"),
        QStringLiteral("<b>KosztN</b> Koszt napraw (obsługi awarii)"),
        QStringLiteral("<b>CzasN</b> Czas napraw (obsługi awarii)"),
        QStringLiteral("<b>CzasO</b> Czas oczekiwania na naprawę"),
        QStringLiteral("<b>CzasDT</b> Czas wyłączenia maszyny z pracy"),
        QStringLiteral("<b>LE</b> Ilość zleceń eksploatacyjnych"),
        QStringLiteral("<b>KosztEX</b> Koszt obsługi zleceń eksploatacyjnych"),
        QStringLiteral("<b>CzasEX</b> Czas obsługi zleceń eksploatacyjnych"),
        QStringLiteral("<b>LP</b> Ilość przeglądów"),
        QStringLiteral("<b>KosztP</b> Koszt przeglądów (obsługi)"),
        QStringLiteral("<b>CzasP</b> Czas obsługi przeglądów"),
    };
    if (kind == ListKind::Mould)
        l << QStringLiteral("<b>KosztCN</b> Koszt części dla awarii (rozchód)")
          << QStringLiteral("<b>KosztCP</b> Koszt części dla przeglądów (rozchód)");
    return l;
}

std::unique_ptr<report::Report> EventList(ListKind kind)
{
    auto r = std::make_unique<report::Report>();
    r->landscape = true;
    r->name = kind == ListKind::Mould ? QStringLiteral("Lista form") : QStringLiteral("Lista maszyn ");
    const double width = contentWidth(*r);
    standardBands(*r, width);

    const QList<ListColumn> cols = Columns(kind);
    // Counts are 40 wide, costs and hours 66. For moulds: 4 counts and 10 values give 160 + 660 =
    // 820. For workers: 4 counts and 8 values give 688. The first columns get the page width less
    // that.
    const double countW = 40, valueW = 66;
    double numbers = 0;
    for (const ListColumn& c : cols)
        numbers += c.count ? countW : valueW;
    // The first columns take what the numbers leave.
    const double firstW = width - numbers;
    Band& columns = r->addBand(BandKind::ColumnHeader, 2 * kRow);
    Band& data = r->addBand(BandKind::MasterData, kRow);
    Band& sums = r->addBand(BandKind::Summary, kRow + 8);
    if (kind == ListKind::Mould) {
        // The name wraps; a code ("PRZ-2026/ŁÓDŹ-17") has no room to.
        const double nameW = firstW * 0.48;
        columns.cells << box(0, 0, nameW, 2 * kRow, QStringLiteral("Forma"), true)
                      << box(nameW, 0, firstW - nameW, 2 * kRow, QStringLiteral("Symbol"), true);
        data.cells << field(0, nameW, QStringLiteral("nazwa")) << field(nameW, firstW - nameW, QStringLiteral("kod1"));
    } else {
        columns.cells << box(0, 0, firstW, 2 * kRow, QStringLiteral("Pracownik"), true);
        // The worker cell has no field; beforePrint fills it per row from nazwisko and imie. It
        // skips rows below 0 and the case where there is no source.
        data.cells << box(0, 0, firstW, kRow, QString());
        data.beforePrint = [](report::Report& rep, Band& b, int row) {
            if (rep.source && row >= 0)
                b.cells[0].text = ev::personText(rep.source->value(row, QStringLiteral("nazwisko")).toString(),
                                                 rep.source->value(row, QStringLiteral("imie")).toString());
        };
    }
    sums.cells << box(0, 0, firstW, kRow, QStringLiteral("Podsumowanie"), true);

    // Group captions sit on the header's first row and span their columns, while the column
    // captions sit on the second row. A caption is only emitted once its group's end x is known,
    // which is when the group changes or after the loop. The starting group -1 means the first
    // column opens a group without emitting anything.
    const char* const groups[] = {"Awarie", "Eksploatacja", "Przeglądy"};
    double x = firstW;
    int group = -1;
    double groupX = x;
    const auto closeGroup = [&] {
        if (group >= 0)
            columns.cells << box(groupX, 0, x - groupX, kRow, QString::fromUtf8(groups[group]), true);
    };
    QList<int> sumCells;
    for (const ListColumn& c : cols) {
        if (c.group != group) {
            closeGroup();
            group = c.group;
            groupX = x;
        }
        const double w = c.count ? countW : valueW;
        columns.cells << right(box(x, kRow, w, kRow, QLatin1String(c.caption), true));
        data.cells << right(field(x, w, QLatin1String(c.field)));
        // Records each sum cell's index in the summary band. Index 0 is the "Podsumowanie" cell,
        // and the legend is appended only after the loop, so these indices stay valid.
        sumCells << int(sums.cells.size());
        sums.cells << right(box(x, 0, w, kRow, QString(), true));
        x += w;
    }
    closeGroup();

    Cell legend = box(0, kRow + 4, width, 4, QString());
    legend.frame = false;
    // The legend entries are joined into one small rich-text line, separated by a comma and a
    // non-breaking space.
    legend.richText = QStringLiteral("<small>") + Legend(kind).join(QStringLiteral(", &nbsp; ")) + QStringLiteral("</small>");
    sums.cells << legend;
    // cols and sumCells are captured by value because the handler runs at print time, long after
    // this function returns.
    sums.beforePrint = [cols, sumCells](report::Report& rep, Band& b, int) {
        for (int k = 0; k < cols.size(); ++k)
            b.cells[sumCells[k]].text =
                tdb::formatFloat(sumOf(rep, QLatin1String(cols[k].field)), QLatin1String(cols[k].format));
    };
    return r;
}

std::unique_ptr<report::Report> PartsIssues(bool note)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Zestawienie rozchodu części");
    const double width = contentWidth(*r);
    standardBands(*r, width);
    // The fixed columns take 120 + 100 + 110 + 110 = 440, so Część gets width − 440 and the five
    // widths fill the page exactly. x[] holds their running sums.
    const double w[] = {120, width - 440, 100, 110, 110};
    const double x[] = {0, w[0], w[0] + w[1], w[0] + w[1] + w[2], w[0] + w[1] + w[2] + w[3]};
    const char* const titles[] = {"Symbol", "Część", "Ilość pobrań", "Ilość pobranych", "Wartość pozycji"};
    const char* const fields[] = {"symbol", "nazwa", "ic", "ile", "wartosc"};
    Band& columns = r->addBand(BandKind::ColumnHeader, kRow + 4);
    Band& data = r->addBand(BandKind::MasterData, kRow);
    for (int k = 0; k < 5; ++k) {
        Cell t = box(x[k], 0, w[k], kRow + 4, QString::fromUtf8(titles[k]), true);
        Cell f = field(x[k], w[k], QLatin1String(fields[k]));
        // Only the last three columns (counts, quantity, value) are right-aligned.
        columns.cells << (k >= 2 ? right(t) : t);
        data.cells << (k >= 2 ? right(f) : f);
    }
    // With the note, the summary band grows by a second row to hold it.
    Band& sums = r->addBand(BandKind::Summary, note ? 2 * kRow + 6 : kRow + 4);
    sums.cells << box(0, 0, w[0] + w[1], kRow, QStringLiteral("Suma"), true);
    for (int k = 2; k < 5; ++k)
        sums.cells << right(box(x[k], 0, w[k], kRow, QString(), true));
    if (note) {
        Cell n = box(0, kRow + 4, width, kRow, QStringLiteral("Raport uwzględnia tylko części rozpisane na obsługę "
                                                               "awarii i czynności z harmonogramu "),
                      false, 8);
        n.frame = false;
        sums.cells << n;
    }
    // The three sums go into cells 1 to 3, since cell 0 is "Suma" and the note, if any, comes
    // after them. The quantity keeps up to two decimals; the value uses the money format.
    sums.beforePrint = [](report::Report& rep, Band& b, int) {
        const char* const formats[] = {kCount, "# ##0.##", kMoney};
        const char* const summed[] = {"ic", "ile", "wartosc"};
        for (int k = 0; k < 3; ++k)
            b.cells[1 + k].text = tdb::formatFloat(sumOf(rep, QLatin1String(summed[k])), QLatin1String(formats[k]));
    };
    return r;
}

} // namespace statlists
