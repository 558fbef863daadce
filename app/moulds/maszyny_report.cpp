/*
 * Builds the printable parameter sheet of one machine. A static table names, for each printed
 * line, its caption and up to three columns of the maszyny row with the text around each one.
 * Lines turns one dataset row into captions and values, and LinesSource serves them to the report
 * under the fields "caption" and "value". Create lays out a title band and a data band that the
 * report repeats per line. The source has to be filled and has to stay alive while the report
 * prints, because the data band's hook reads its lines at that time.
 */
#include "app/moulds/maszyny_report.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/reportcells.h"

namespace maszyny_report {

namespace {

using report::Band;
using report::BandKind;
using report::Cell;
using report::text;

// Layout positions are in report pixels; multiplying by this converts millimetres, so 45 * mm is a
// 45 mm picture box.
constexpr double mm = report::Report::kPixelsPerMm;

// One value of a line: a text before it, its column and a text after it.
struct Part {
    // Put before the value; it is only printed when column is set.
    const char* prefix;
    // A null column marks an unused slot, and Lines skips it together with its prefix and suffix.
    const char* column;
    const char* suffix;
};
struct LineDef {
    const char* caption;
    Part parts[3];
    // A section line is a caption only; its parts stay empty.
    bool section = false;
};

// Table order is print order. Entries written with {} for parts, and any slots past the ones
// listed, are zero-initialised to null columns, so they add nothing to the value. The dimensions
// line joins three columns, giving "X m x Y m x Z m".
const LineDef kLines[] = {
    {"Parametry ogólne", {}, true},
    {"Wymiary maszyny", {{"", "wymiarx", " m"}, {" x ", "wymiary", " m"}, {" x ", "wymiarz", " m"}}},
    {"Masa maszyny", {{"", "waga", " T"}}},
    {"Moc zainstalowana", {{"", "power", " kW "}}},
    {"Moc pompy hydraulicznej", {{"", "powerp", " kW"}}},
    {"Moc układów grzania", {{"", "powerg", " kW"}}},
    {"Ciśnienie układu hydraulicznego", {{"", "cuh", " MPa"}}},
    {"Objętość zbiornika oleju", {{"", "oil", " l"}}},
    {"System sterowania", {{"", "control", ""}}},
    {"Jednostaka mocująco zamykająca", {}, true},
    {"Rodzaj jednostki zamykającej", {{"", "rjz", ""}}},
    {"Rodzaj napędu", {{"", "rn", ""}}},
    {"Siła zamknięcia", {{"", "sclose", " kN"}}},
    {"Siła otwarcia", {{"", "sopen", " kN"}}},
    {"Skok otwarcia", {{"", "skok", " mm"}}},
    {"Max. waga formy", {{"", "maxwaga", " kg"}}},
    {"Rozstaw między kolumnami", {{"X: ", "pwx", " mm   Y: "}, {"", "pwy", " mm"}}},
    {"Wymiary płyty montażowej", {{"X: ", "plytax", "mm  Y: "}, {"", "plytay", " mm"}}},
    {"Wysokość formy", {{"max: ", "zmax", " mm  min: "}, {"", "zmin", " mm"}}},
    {"Max skok wypychacza", {{"", "wpskok", " mm"}}},
    {"Liczba trzpieni wypychzacza", {{"", "wptrzpieni", ""}}},
    {"Siła wypychacza", {{"", "wpsila", " kN"}}},
    {"uwagi", {{"", "uwagi_jm", ""}}},
    {"Jednostka wtryskowa (plastyfikująca)", {}, true},
    {"Rodzaj jednostki wtrysku", {{"", "rjw", ""}}},
    {"oznaczenie jednostki", {{"", "ojw", ""}}},
    {"ślimak długość", {{"", "sll", " mm"}}},
    {"ślimak skok", {{"", "slskok", " mm"}}},
    {"ślimak średnica", {{"", "slfi", " mm"}}},
    {"ślimak max prędkość", {{"", "slspeed", " RPM"}}},
    {"Teoretyczne ciśnienie wtrysku", {{"", "cw", " MPa"}}},
    {"max. objętość wtrysku", {{"", "owtmax", " cm3"}}},
    {"max waga wtrysku", {{"", "masaw", " g"}}},
    {"max wydajność wtrysku", {{"", "wwmax", " cm3/s"}}},
    {"dysza dystans", {{"", "dyszad", " mm"}}},
    {"dysza siła docisku", {{"", "dyszasd", ""}}},
    {"wydajność kg/h", {{"", "wydajnosc", " kg/h"}}},
    {"ilość stref grzania", {{"", "lsg", ""}}},
    {"uwagi", {{"", "uwagi_jw", ""}}},
};

// An unknown column and a NULL field both give an empty text, so the prefix and unit around the
// value still print. Doubles use the pattern "0.##", which allows at most two decimals; other
// types use the field's own string.
QString valueText(const tdb::DataSet& ds, int row, const char* column)
{
    const int col = ds.fieldIndex(QLatin1String(column));
    if (col < 0)
        return QString();
    const tdb::Field f = ds.field(row, col);
    if (f.isNull())
        return QString();
    if (f.asVariant().typeId() == QMetaType::Double)
        return tdb::formatFloat(f.asDouble(), QStringLiteral("0.##"));
    return f.asString();
}

} // namespace

// Each table entry yields exactly one line, so the list always has the table's length. A negative
// row keeps every caption and leaves every value empty.
QList<Line> Lines(const tdb::DataSet& ds, int row)
{
    QList<Line> out;
    for (const LineDef& s : kLines) {
        Line l;
        l.caption = QString::fromUtf8(s.caption);
        l.section = s.section;
        for (const Part& p : s.parts)
            if (p.column && row >= 0)
                l.value += QString::fromUtf8(p.prefix) + valueText(ds, row, p.column) + QString::fromUtf8(p.suffix);
        out << l;
    }
    return out;
}

// An out-of-range row or an unknown field gives an invalid variant, which displayText turns into
// an empty string.
QVariant LinesSource::value(int row, const QString& field)
{
    if (row < 0 || row >= lines.size())
        return QVariant();
    if (field == QLatin1String("caption"))
        return lines[row].caption;
    if (field == QLatin1String("value"))
        return lines[row].value;
    return QVariant();
}

std::unique_ptr<report::Report> Create(const QString& nazwa, const QString& symbol1,
                                       const std::array<QImage, 3>& pictures, LinesSource* source)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Parametry maszyny");
    r->source = source;
    const double width = contentWidth(*r);

    // Title: the headings, the name and symbol, three pictures side by side.
    const double picture = 45 * mm;
    // The title band is 100 px of text area plus one picture's height; the pictures start at 92.
    Band& title = r->addBand(BandKind::Title, 100 + picture);
    title.cells << text(0, 0, width, 24, QStringLiteral("[v_header]"), true, 13)
                << text(0, 24, width, 18, QStringLiteral("[v_header2]"));
    // The name and symbol are passed in as literal text and marked plain, unlike the two bracketed
    // headings above them.
    Cell name = text(0, 46, width, 22, nazwa, true, 12);
    name.plain = true;
    Cell symbol = text(0, 68, width, 20, symbol1, false, 10);
    symbol.plain = true;
    title.cells << name << symbol;
    // The three boxes spread across the width with two equal gaps. The last box ends at
    // 2*(picture+gap)+picture = 3*picture + (width − 3*picture) = width.
    const double gap = (width - 3 * picture) / 2;
    for (int k = 0; k < 3; ++k) {
        Cell p = text(k * (picture + gap), 92, picture, picture, QString());
        p.plain = true;
        p.frame = true;
        p.picture = pictures[size_t(k)];
        title.cells << p;
    }

    // One parameter a line; a section caption in bold across the whole line.
    Band& data = r->addBand(BandKind::MasterData, 18);
    // The caption column is 240 px wide and the value column takes the rest of the width.
    Cell caption = text(0, 0, 240, 18, QString());
    caption.field = QStringLiteral("caption");
    Cell value = text(240, 0, width - 240, 18, QString());
    value.field = QStringLiteral("value");
    data.cells << caption << value;
    // Runs before each data row. For a section line it raises the band to 28, widens cell 0 (the
    // caption, appended first) across the full width in bold 11-point type, and hides cell 1, the
    // value.
    data.beforePrint = [width](report::Report& rep, Band& b, int row) {
        auto* s = static_cast<LinesSource*>(rep.source);
        if (!s || row < 0 || row >= s->lines.size() || !s->lines[row].section)
            return;
        b.height = 28;
        b.cells[0].rect = QRectF(0, 8, width, 20);
        b.cells[0].font.setBold(true);
        b.cells[0].font.setPointSize(11);
        b.cells[1].visible = false;
    };

    // Adds the footer with the "[v_stopka]" and page-count lines across the same width.
    report::addFooter(*r, width);
    return r;
}

} // namespace maszyny_report
