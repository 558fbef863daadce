/*
 * Builds the mould register's report layouts. SpecLines flattens one formy row, plus optional
 * product and equipment sources, into a list of Line records. LinesSource serves those lines as
 * fields c0..c6. CreateSpec prints them through a beforePrint hook that shows and places the seven
 * cells according to each line's kind. CreateBooks lays out a nine-column landscape list whose
 * widths start as shares of the content width and are widened to fit words. CreateSmed puts two
 * label pairs in the title and the given html in a summary band.
 */
#include "app/moulds/formy_reports.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/reportcells.h"

namespace formy_reports {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;
using report::text;

// --- Data sheet lines ------------------------------------------------------------------------

// A value's format: text as stored, a whole number, a mass (two decimals,
// grouped) or another number.
enum class Kind { Text, Mass, Number };
// One piece of a value line: the prefix and suffix are literal text around the column's formatted
// value. A suffix often carries the next piece's label, so three parts join into "X: 10 mm    Y:
// 20 mm    Z: 5 mm  ".
struct Part {
    const char* prefix;
    const char* column;
    Kind kind;
    const char* suffix;
};
// Parts left out of an initializer are value-initialized, so their column is null and SpecLines
// skips them. Section entries list no parts and print only their caption.
struct LineDef {
    const char* caption;
    Part parts[3];
    bool section = false;
};

// One-letter aliases keep each table entry readable on a single line.
constexpr Kind T = Kind::Text, M = Kind::Mass, N = Kind::Number;

// The table order is the print order. The five section entries (section=true) open the groups of
// parameter lines that follow them.
const LineDef kLineDefs[] = {
    {"Parametry ogólne", {}, true},
    {"Krotność formy", {{"", "gniazd", N, ""}}},
    {"Trwałość formy", {{"", "trawlosc", N, " cykli"}}},
    {"Masa ", {{"", "masa", M, " kg     część stała: "}, {"", "masacnr", M, " kg  ruchoma: "}, {"", "masacr", M, " kg"}}},
    {"Wymiary zewnętrzne",
     {{"X: ", "wymiarx", N, " mm    Y: "}, {"", "wymiary", N, " mm    Z: "}, {"", "wymiarz", N, " mm  "}}},
    {"Wysokość płyt mocujących", {{"", "plytaw", N, " mm "}}},
    {"Min. / Max. skok formy", {{"", "skokmin", N, " / "}, {"", "skok", N, " mm  "}}},
    {"Sposób mocowania formy", {{"", "mocowanie", T, ""}}},
    {"Podzial", {{"", "podzial", T, ""}}},
    {"Średnica pierścieni centrujących", {{"", "pcfi", N, " mm  "}}},
    {"Ilość rodzajów wyprasek", {{"", "ilerw", N, ""}}},
    {"Tworzywo", {{"", "tworzywo1", T, ""}}},
    {"Masa wyprasek z wlewkami", {{"", "masaww", M, ""}}},
    {"Osadzenie gniazd", {{"", "osadzenie", T, ""}}},
    {"Czas cyklu",
     {{"", "occ", N, " sec.     minimalny "}, {"", "occmin", N, " sec.    maksymalny: "}, {"", "occmax", N, " sec."}}},
    {"uwagi", {{"", "uwagi_f", T, ""}}},
    {"Materiały", {}, true},
    {"Materiał formy", {{"", "materialf", T, ""}}},
    {"Material gniazda", {{"", "materialg", T, ""}}},
    {"Material inny", {{"", "materiali", T, ""}}},
    {"Sposób obróbki powierzchni", {{"", "obrobka", T, ""}}},
    {"uwagi", {{"", "uwagi_m", T, ""}}},
    {"Chłodzenie (Termoregulacja)", {}, true},
    {"Metoda", {{"", "chlodzenie", T, ""}}},
    {"Sposób podłączenia", {{"", "chlodzeniep", T, ""}}},
    {"Ilosć obiegów chłodzenia", {{"", "chlodzenieob", N, ""}}},
    {"Połączenie obiegów", {{"", "chlodzpo", T, ""}}},
    {"Umieszczenie końcówek", {{"", "chlodzpk", T, ""}}},
    {"Temperatura",
     {{"materaiłu: ", "tempm", N, " °C    wody(oleju): "}, {"", "tempw", N, " °C    formy "}, {"", "tempf", N, " °C"}}},
    {"Uwagi", {{"", "uwagi_ch", T, ""}}},
    {"Wlew", {}, true},
    {"Rodzaj wlewu", {{"", "wlew", T, ""}}},
    {"Umiejscowienie wlewu", {{"", "wmiejsce", T, ""}}},
    {"Doprowadzenie do gniazd", {{"", "wdoprowadzenie", T, ""}}},
    {"Balansowanie doplywu", {{"", "wbalans", T, ""}}},
    {"GK ilość", {{"", "gkile", N, ""}}},
    {"System GK", {{"", "gksystem", T, ""}}},
    {"Uwagi\t", {{"", "uwagi_w", T, ""}}},
    {"Uwalnianie wypraski", {}, true},
    {"Metoda Uwalniania", {{"", "eject", T, ""}}},
    {"Segmenty uwalniające", {{"", "ejects", T, ""}}},
    {"Wyrzutniki", {{"", "wyrzutnik", T, ""}}},
    {"Umiejscowienie wypraski", {{"", "uwypraski", T, ""}}},
    {"Wspomoaganie", {{"", "ejectw", T, ""}}},
    {"Dostosowanie do robota", {{"", "robot", T, ""}}},
    {"Zabezpieczenia", {{"", "ejectzb", T, ""}}},
    {"Uwagi", {{"", "uwagi_u", T, ""}}},
};

// A NULL value prints as nothing, its unit still shown.
QString specValue(const tdb::DataSet& ds, int row, const Part& p)
{
    // A column the dataset lacks yields empty text instead of an error, so the table may name
    // optional columns.
    const int col = ds.fieldIndex(QLatin1String(p.column));
    if (col < 0)
        return QString();
    const tdb::Field f = ds.field(row, col);
    if (f.isNull())
        return QString();
    // Only double-typed values get number formatting under Kind::Number. Integers and other types
    // print through asString. Mass always goes through asDouble with the grouped two-decimal
    // pattern.
    const bool isFloat = f.asVariant().typeId() == QMetaType::Double;
    if (p.kind == Kind::Mass)
        return tdb::formatFloat(f.asDouble(), QStringLiteral("### ##0.00"));
    if (p.kind == Kind::Number && isFloat)
        return tdb::formatFloat(f.asDouble(), QStringLiteral("0.##"));
    return f.asString();
}

// A product number: two decimals; NULL prints nothing.
QString productNumber(report::DataSource& s, int row, const char* field)
{
    // An invalid or NULL value prints nothing. A value that is not numeric keeps its own text, so
    // 3 gives "3.00" while "n/a" stays "n/a".
    const QVariant v = s.value(row, QLatin1String(field));
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'f', 2) : v.toString();
}

// Each field gets its own line, and a NULL keeps its empty line. For example, wx=10, wy=NULL, wz=5
// gives "10.00\n\n5.00", so the values stay level with the header's X Y Z.
QString joined(report::DataSource& s, int row, std::initializer_list<const char*> fields)
{
    QStringList parts;
    for (const char* f : fields)
        parts << productNumber(s, row, f);
    return parts.join(u'\n');
}

} // namespace

// A negative row still yields every caption, each with an empty value.
QList<Line> SpecLines(const tdb::DataSet& ds, int row, report::DataSource* products, report::DataSource* equipment)
{
    QList<Line> out;
    for (const LineDef& s : kLineDefs) {
        Line l;
        l.kind = s.section ? Line::Kind::Section : Line::Kind::Param;
        QString value;
        // Only parts with a column add text, and only when a real row is given.
        for (const Part& p : s.parts)
            if (p.column && row >= 0)
                value += QString::fromUtf8(p.prefix) + specValue(ds, row, p) + QString::fromUtf8(p.suffix);
        l.cells = {QString::fromUtf8(s.caption), value};
        out << l;
    }

    // Section lines carry zero columns. CreateSpec places their single caption across the full
    // width.
    out << Line{Line::Kind::Section, {QStringLiteral("Wyroby ( wypraski )")}, 0};
    // The count 6 is what makes CreateSpec use the product width shares for this header and its
    // rows.
    out << Line{Line::Kind::Header,
                {QStringLiteral("Wyrób"), QStringLiteral("Gniazd"), QStringLiteral("Wymiary\ngabarytowe \nX Y Z (mm)"),
                 QStringLiteral("Masa Wypraski\nWlewka"), QStringLiteral("Skórcz średni\npoprzeczny\nwzdłużny (%)"),
                 QStringLiteral("Technologia / Uwagi")},
                6};
    // A null source prints no rows, but its section title and header are still added.
    const int nProducts = products ? products->rowCount() : 0;
    for (int r = 0; r < nProducts; ++r)
        out << Line{Line::Kind::Row,
                    {products->displayText(r, QStringLiteral("nazwa")), products->displayText(r, QStringLiteral("gniazd")),
                     joined(*products, r, {"wx", "wy", "wz"}), joined(*products, r, {"masa", "masaww"}),
                     joined(*products, r, {"sks", "skp", "skw"}), products->displayText(r, QStringLiteral("technologia"))},
                    6};

    out << Line{Line::Kind::Section, {QStringLiteral("Wyposażenie formy")}, 0};
    // This order must match the seven header captions below, because cells are appended position
    // by position.
    static const char* const kEquipment[] = {"nazwa", "symbol", "szt", "opis", "producent", "nrreferencyjny",
                                             "nrzamowieniowy"};
    out << Line{Line::Kind::Header,
                {QStringLiteral("Nazwa"), QStringLiteral("Symbol"), QStringLiteral("ilość"), QStringLiteral("Opis"),
                 QStringLiteral("Producent"), QStringLiteral("Nr. referencyjny"), QStringLiteral("Nr. zamówienieowy")},
                7};
    const int nEquipment = equipment ? equipment->rowCount() : 0;
    for (int r = 0; r < nEquipment; ++r) {
        Line l{Line::Kind::Row, {}, 7};
        for (const char* f : kEquipment)
            l.cells << equipment->displayText(r, QLatin1String(f));
        out << l;
    }
    return out;
}

// Field "c3" returns cells[3]. An index past the row's cells gives an empty string through
// QList::value. A name that does not start with 'c', or has no number after it, gives an invalid
// QVariant.
QVariant LinesSource::value(int row, const QString& field)
{
    if (row < 0 || row >= lines.size() || !field.startsWith(u'c'))
        return QVariant();
    bool ok = false;
    const int k = field.mid(1).toInt(&ok);
    return ok ? QVariant(lines[row].cells.value(k)) : QVariant();
}

std::unique_ptr<report::Report> CreateBooks(const QString& name, report::DataSource* rows)
{
    auto r = std::make_unique<report::Report>();
    r->name = name;
    r->landscape = true;
    r->source = rows;
    const double width = contentWidth(*r);
    Band& title = r->addBand(BandKind::Title, 48);
    report::addHeadings(title, width);

    // The shares add up to exactly 1.00 (0.19 + 0.10 + 0.09×3 + 0.11×2 + 0.08 + 0.14), so the
    // columns fill the width before any fitting.
    static const struct {
        const char* caption;
        const char* field;
        double share;   // of the width
        bool right;
    } kColumns[] = {
        {"Forma", "nazwa", 0.19, false},          {"Oznaczenie", "kod1", 0.10, false},
        {"Nr. Fabryczny", "nrf", 0.09, false},    {"Nr. Ewidencyjny", "nre", 0.09, false},
        {"Status", "cStatus", 0.09, false},       {"Dokument zakupu", "k_doc", 0.11, false},
        {"Data  zakupu / sprzedaży", "k_data", 0.11, false}, {"Cena", "k_cena", 0.08, true},
        {"Uwagi", "k_uwagi", 0.14, false},
    };
    // Both bands are filled before they are added (adding moves the bands).
    Band header;
    header.kind = BandKind::ColumnHeader;
    header.height = 20;
    Band data;
    data.kind = BandKind::MasterData;
    data.height = 18;
    // Each column at least as wide as its caption's and its rows' longest word.
    std::vector<double> widths, least;
    const int count = rows ? rows->rowCount() : 0;
    for (const auto& c : kColumns) {
        widths.push_back(width * c.share);
        // The caption is measured in the bold 8-point font it is printed in. Row values are
        // measured in the regular 8-point font.
        double l = report::widestWordWidth(text(0, 0, 0, 0, QString(), true, 8).font, QString::fromUtf8(c.caption));
        for (int row = 0; row < count; ++row)
            l = std::max(l, report::widestWordWidth(text(0, 0, 0, 0, QString(), false, 8).font,
                                                    rows->displayText(row, QLatin1String(c.field))));
        // Rounding up keeps the widest word from being cut by a fraction of a point. fitWidths
        // then reconciles these minimums with the share widths.
        least.push_back(std::ceil(l));
    }
    report::fitWidths(widths, least);
    double x = 0;
    size_t column = 0;
    // x accumulates the fitted widths, so each header cell and its data cell share the same left
    // edge and width.
    for (const auto& c : kColumns) {
        const double w = widths[column++];
        Cell h = text(x, 0, w, 20, QString::fromUtf8(c.caption), true, 8);
        h.plain = true;
        h.frame = true;
        header.cells << h;
        Cell d = text(x, 0, w, 18, QString(), false, 8);
        d.field = QLatin1String(c.field);
        d.frame = true;
        d.wrap = true;
        // Only the price column sets right alignment.
        if (c.right)
            d.align = Qt::AlignRight | Qt::AlignVCenter;
        data.cells << d;
        x += w;
    }
    r->bands << header << data;
    report::addFooter(*r, width);
    return r;
}

std::unique_ptr<report::Report> CreateSpec(const QString& nazwa, const QString& kod2, const QString& kod1,
                                           LinesSource* source)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Specyfikacja techniczna formy");
    r->source = source;
    const double width = contentWidth(*r);

    // The title is 110 high: the headings, then the three name lines at y 48, 68 and 88, the last
    // ending at 108.
    Band& title = r->addBand(BandKind::Title, 110);
    report::addHeadings(title, width);
    const struct {
        const QString& value;
        int size;
        bool bold;
    } names[] = {{nazwa, 12, true}, {kod2, 10, false}, {kod1, 10, false}};
    double y = 48;
    for (const auto& n : names) {
        Cell c = text(0, y, width, 20, n.value, n.bold, n.size);
        c.plain = true;
        title.cells << c;
        y += 20;
    }

    // Seven cells a line; each kind of line shows and places them itself.
    Band& data = r->addBand(BandKind::MasterData, 18);
    // The seven cells get placeholder rectangles. beforePrint gives them their real position for
    // each line.
    for (int k = 0; k < 7; ++k) {
        Cell c = text(0, 0, 10, 18, QString(), false, 8);
        c.field = QStringLiteral("c%1").arg(k);
        c.wrap = true;
        c.align = Qt::AlignLeft | Qt::AlignTop;
        data.cells << c;
    }
    // Every cell is hidden first, then the current line's kind reveals and places only the cells
    // it uses. A row outside lines leaves the band as it is.
    data.beforePrint = [width](report::Report& rep, Band& b, int row) {
        auto* s = static_cast<LinesSource*>(rep.source);
        if (!s || row < 0 || row >= s->lines.size())
            return;
        const Line& l = s->lines[row];
        for (Cell& c : b.cells)
            c.visible = false;
        switch (l.kind) {
        case Line::Kind::Section:
            // The caption sits at y 8 in a 28-high band, leaving an 8-point gap above each section
            // title.
            b.height = 28;
            b.cells[0].visible = true;
            b.cells[0].rect = QRectF(0, 8, width, 20);
            b.cells[0].font.setBold(true);
            b.cells[0].font.setPointSize(11);
            b.cells[0].wrap = false;
            break;
        case Line::Kind::Param:
            b.cells[0].visible = b.cells[1].visible = true;
            // The caption column is a fixed 230 wide, and the value takes the rest of the width.
            b.cells[0].rect = QRectF(0, 0, 230, 18);
            b.cells[1].rect = QRectF(230, 0, width - 230, 18);
            b.cells[0].font.setPointSize(9);
            b.cells[1].font.setPointSize(9);
            break;
        case Line::Kind::Header:
        case Line::Kind::Row: {
            // Products: name and description wider; equipment: seven equal columns.
            static const double kProducts[] = {0.22, 0.08, 0.14, 0.13, 0.15, 0.28};
            double x = 0;
            // The k < 7 bound keeps a line with more columns inside the seven cells the band owns.
            for (int k = 0; k < l.columns && k < 7; ++k) {
                const double w = l.columns == 6 ? width * kProducts[k] : width / 7;
                Cell& c = b.cells[k];
                c.visible = true;
                c.frame = true;
                c.rect = QRectF(x, 0, w, 18);
                c.font.setBold(l.kind == Line::Kind::Header);
                x += w;
            }
            break;
        }
        }
    };
    report::addFooter(*r, width);
    return r;
}

std::unique_ptr<report::Report> CreateSmed(const QString& html)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Instrukcja montażu");
    const double width = contentWidth(*r);
    Band& title = r->addBand(BandKind::Title, 100);
    report::addHeadings(title, width);
    // Labels take x 0 to 90, and values run from 90 to the full width, on rows at y 52 and 74.
    title.cells << text(0, 52, 90, 20, QStringLiteral("Forma"), true) << text(90, 52, width - 90, 20, QStringLiteral("[fx]"))
                << text(0, 74, 90, 20, QStringLiteral("Maszyna"), true)
                << text(90, 74, width - 90, 20, QStringLiteral("[mx]"));
    // The summary band prints once after the data, holding the document as rich text across the
    // full width.
    Band& summary = r->addBand(BandKind::Summary, 20);
    Cell rich = text(0, 0, width, 20, QString());
    rich.plain = true;
    rich.richText = html;
    summary.cells << rich;
    report::addFooter(*r, width);
    return r;
}

} // namespace formy_reports
