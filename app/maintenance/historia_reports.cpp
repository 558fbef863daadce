/*
 * Builds two report layouts for the history register. DetailedList binds a DetailSource and prints
 * one master band per DetailRow, and displayText maps field names to that row's strings.
 * PositionSheet prints one event: page 1 is a single master row from OneRow holding captions,
 * values, a notes box and a barcode, followed by an issues table on a summary band. That band
 * prints only when the report variable v_p2v equals 'Y'. Both layouts add the headings on the
 * first page and the footer.
 */
#include "app/maintenance/historia_reports.h"

#include "app/events/evcodes.h"
#include "platform/report/reportcells.h"
#include "platform/richtext/richtext.h"

namespace historia_reports {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;
using report::text;

// Converts the millimetre margins into pixels for printHeight.
constexpr double mm = report::Report::kPixelsPerMm;
constexpr double kLabel = 170;
constexpr double kFooter = 20;
constexpr double kTitle = 50;

// The width of the times' and state's captions ("Zakończono").
constexpr double kTimeCaption = 80;

// Data printed as it is (no "[...]" read).
Cell value(double x, double y, double w, double h, const QString& t, bool bold = false)
{
    Cell c = text(x, y, w, h, t, bold, 10);
    c.plain = true;
    return c;
}

double printHeight(const report::Report& r)
{
    // The printable height is the page height in pixels minus the top and bottom margins converted
    // from millimetres.
    return r.pagePixels().height() - (r.marginsMm.top() + r.marginsMm.bottom()) * mm;
}

// The headings on the first page (the footer and the page number on every
// page are report::addFooter's).
void addTitle(report::Report& r, double width) { report::addHeadings(r.addBand(BandKind::Title, kTitle), width); }

// One row without fields: the master band prints page 1 once.
class OneRow : public report::DataSource {
public:
    // A single row makes the master band print exactly once.
    int rowCount() override { return 1; }
    QVariant value(int, const QString&) override { return {}; }
    QString displayText(int, const QString&) override { return QString(); }
};

QString issuesTable(const EventData& d)
{
    // Every cell is escaped. The right flag aligns the numeric columns.
    const auto td = [](const QString& s, bool right = false) {
        return (right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + richtext::escape(s)
            + QStringLiteral("</td>");
    };
    QString html = QStringLiteral("<h3>Rozchód części</h3><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"3\"><tr><th>Data</th><th>Część</th><th>Ilość</th><th>Cena</th>"
                                  "<th>Wartość</th></tr>");
    for (const IssueLine& l : d.issues)
        html += QStringLiteral("<tr>") + td(l.date) + td(l.part) + td(l.quantity, true) + td(l.price, true)
            + td(l.value, true) + QStringLiteral("</tr>");
    // The sum row spans the first four columns, so issuesSum sits under "Wartość".
    html += QStringLiteral("<tr><td colspan=\"4\" align=\"right\"><b>Suma</b></td><td align=\"right\"><b>")
        + richtext::escape(d.issuesSum) + QStringLiteral("</b></td></tr></table>");
    return html;
}

} // namespace

QString DetailSource::displayText(int row, const QString& field)
{
    // A row outside the list gives empty text.
    if (row < 0 || row >= rows.size())
        return QString();
    const DetailRow& d = rows[row];
    const std::pair<const char*, const QString*> fields[] = {
        {"kind", &d.kind},     {"mould", &d.mould},   {"timea", &d.timea},   {"timeb", &d.timeb},
        {"timee", &d.timee},   {"name", &d.name},     {"status", &d.status}, {"weight", &d.weight},
        {"person", &d.person}, {"description", &d.description}};
    // A field name not in the table also gives empty text.
    for (const auto& [name, v] : fields)
        if (field == QLatin1String(name))
            return *v;
    return QString();
}

std::unique_ptr<report::Report> DetailedList(DetailSource& source)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Szczegółowy");
    // The report keeps a pointer to source, so source must outlive the report.
    r->source = &source;
    const double width = contentWidth(*r);
    addTitle(*r, width);
    const auto field = [](double x, double y, double w, const char* name, bool bold = false) {
        Cell c = text(x, y, w, 16, QString(), bold);
        c.field = QLatin1String(name);
        return c;
    };
    // A row under a rule: kind, mould and name; the three times; state, weight and person; the description
    // wrapped.
    Band& row = r->addBand(BandKind::MasterData, 76);
    // Each of the three columns is a caption kTimeCaption wide followed by a field filling the
    // rest. With a width of 600, the second time's field starts at 280 and is 120 wide.
    const double third = width / 3;
    row.cells << field(0, 2, 150, "kind", true) << field(150, 2, 230, "mould") << field(380, 2, width - 380, "name", true);
    const std::pair<const char*, const char*> times[] = {
        {"Zgłoszono", "timea"}, {"Rozpoczęto", "timeb"}, {"Zakończono", "timee"}};
    for (int k = 0; k < 3; ++k) {
        row.cells << text(k * third, 20, kTimeCaption, 16, QString::fromUtf8(times[k].first))
                  << field(k * third + kTimeCaption, 20, third - kTimeCaption, times[k].second);
    }
    row.cells << text(0, 38, kTimeCaption, 16, QStringLiteral("Status")) << field(kTimeCaption, 38, third - kTimeCaption, "status")
              << text(third, 38, kTimeCaption, 16, QStringLiteral("Waga")) << field(third + kTimeCaption, 38, third - kTimeCaption, "weight")
              << text(2 * third, 38, kTimeCaption, 16, QStringLiteral("Pracownik"))
              << field(2 * third + kTimeCaption, 38, third - kTimeCaption, "person");
    Cell description = field(0, 56, width, "description");
    description.wrap = true;
    row.cells << description;
    // A framed cell one pixel high at y 0 draws the rule above each row.
    Cell line = text(0, 0, width, 1, QString());
    line.plain = true;
    line.frame = true;
    row.cells << line;

    report::addFooter(*r, width);
    return r;
}

QList<std::pair<QString, QString>> SheetLines(const EventData& d)
{
    QList<std::pair<QString, QString>> l;
    if (d.mode == ev::mode::Ostrzezenie) {
        l << std::pair{QStringLiteral("Czas  zgłoszenia"), d.timea} << std::pair{QStringLiteral("Obiekt"), d.mould}
          << std::pair{QStringLiteral("Zgłosił"), d.writer};
        return l;
    }
    l << std::pair{QStringLiteral("Czas zgłoszenia"), d.timea} << std::pair{QStringLiteral("Czas rozpoczęcia"), d.timeb}
      << std::pair{QStringLiteral("Czas zakończenia"), d.timee} << std::pair{QStringLiteral("Status"), d.status}
      << std::pair{QStringLiteral("Odpowiedzialny"), d.person} << std::pair{QStringLiteral("Obiekt"), d.mould}
      << std::pair{QStringLiteral("Wpisu dokonał"), d.writer};
    if (d.mode == ev::mode::Awaria)
        l << std::pair{QStringLiteral("Waga"), d.weight} << std::pair{QStringLiteral("Kategoria"), d.category}
          << std::pair{QStringLiteral("Przyczyna"), d.cause};
    else
        l << std::pair{QStringLiteral("typ zadania"), d.type};
    l << std::pair{QStringLiteral("Koszt"), d.cost} << std::pair{QStringLiteral("Czas pracy"), d.hours}
      << std::pair{QStringLiteral("Czas postoju"), d.downtime} << std::pair{QStringLiteral("Potwierdzono"), d.confirmed}
      << std::pair{QStringLiteral("Data potwierdzenia"), d.confirmedOn}
      << std::pair{QStringLiteral("Potwierdził"), d.confirmedBy}
      << std::pair{QStringLiteral("Formuła potwierdzenia"), d.formula};
    if (d.mode == ev::mode::Awaria)
        l << std::pair{QStringLiteral("Firma zewnętrzna"), d.company};
    return l;
}

std::unique_ptr<report::Report> PositionSheet(const EventData& d)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Pozycja");
    const double width = contentWidth(*r);
    addTitle(*r, width);
    // Page 1 is one master row as high as the rest of the page, so that the issues open page 2.
    static OneRow one;
    r->source = &one;
    Band& body = r->addBand(BandKind::MasterData, 100);
    double y = 0;
    // Each line is 18 high and the next line starts 20 lower.
    for (const auto& [caption, v] : SheetLines(d)) {
        body.cells << text(0, y, kLabel, 18, caption) << value(kLabel, y, width - kLabel, 18, v, true);
        y += 20;
    }
    body.cells << text(0, y, kLabel, 18, QStringLiteral("Opis"));
    Cell wrapped = value(kLabel, y, width - kLabel, 18, d.description);
    wrapped.wrap = true;
    body.cells << wrapped;
    y += 40;
    body.cells << text(0, y, width, 18, QStringLiteral("miejsce na odręczne notatki"), true, 10);
    Cell notes = text(0, y + 22, width, 150, QString());
    notes.plain = true;
    notes.frame = true;
    body.cells << notes;
    // The notes box ends at y+172, so y+190 leaves a gap before the 60-high barcode.
    y += 190;
    Cell code = value(0, y, 200, 60, d.barcode);
    code.barcode = true;
    body.cells << code;
    // The body is at least the printable height minus the footer, the title and 1. With a
    // printable height of 1000 that is 929, which pushes the summary band onto page 2.
    body.height = qMax(y + 70, printHeight(*r) - kFooter - kTitle - 1);

    Band& page2 = r->addBand(BandKind::Summary, 40);
    Cell table = text(0, 0, width, 40, QString());
    table.richText = issuesTable(d);
    page2.cells << table;
    page2.beforePrint = [](report::Report& rep, Band& b, int) {
        // The comparison includes the quotes, so the variable must hold 'Y' with its quotes to
        // print the table.
        if (rep.variable(QStringLiteral("v_p2v")).toString() == QLatin1String("'Y'"))
            return;
        // Otherwise every cell is hidden and the band collapses to height 0.
        for (Cell& c : b.cells)
            c.visible = false;
        b.height = 0;
    };

    report::addFooter(*r, width);
    return r;
}

} // namespace historia_reports
