// The column list of 50,000 rows x 6 columns, prepared once, written by the
// report's export filters to ODS, XLSX, ODT, HTML and CSV, each against a bare
// writer of the same output: libxlsxwriter straight for XLSX and for ODS (the
// ODS target is twice the XLSX library) and strings appended and written by
// QFile for CSV, of the cells; for the line formats, which read the prepared
// pages, the pages' text lines read by a bare loop, into a QTextDocument for
// ODT and strings appended and written by QFile for HTML.
// One comparison per format, "ratio report_FORMAT" after each.
#include "common/bench_support.h"
#include "common/column_list.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetsource.h"
#include "platform/report/exportfilter.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

int nRows = 50000;   // the first argument sets it
constexpr int kRuns = 5;

// The prepared column list and its cells: captions first, then the rows.
struct Prepared {
    report::PreparedReport report;
    QList<report::TableRow> cells;
};

// Reads the column-list SELECT whole, builds the column list over it and prepares it once. cells
// gets the caption row, when the header is not empty, followed by every data row. Throws when the
// prepared rows are not nRows, so every format is compared on the full set.
std::unique_ptr<Prepared> prepare(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(bench::kColumnListSelect);
    ds.open();
    ds.fetchAll();
    report::DataSetSource source(ds);
    const auto r = bench::columnList(ds, &source);
    // Held by pointer so the prepared report outlives the setup lambda in main and both timed
    // loops of a case read the same object.
    auto p = std::make_unique<Prepared>();
    p->report = r->prepare();
    // An empty header adds no row, so row 0 of cells is then the first data row and the floors
    // write no caption line.
    if (!p->report.header.isEmpty())
        p->cells.append(p->report.header);
    p->cells.append(p->report.rows);
    if (p->report.rows.size() != nRows)
        throw std::runtime_error("the column list holds another number of rows");
    return p;
}

// Only LongLong, Int and Double count as numbers; every other type, including an invalid variant,
// falls through to the text branches of the callers.
bool isNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
}

// Truncates any earlier file. A failed open or a short write throws, ending the comparison instead
// of timing a partial file.
void writeOut(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("the floor's file failed");
}

long long bareXlsx(const Prepared& p, const QString& path)
{
    // Removes the previous run's output so each run builds a fresh workbook.
    QFile::remove(path);
    lxw_workbook_options o{};
    // libxlsxwriter's constant-memory mode flushes each row as it is finished and accepts rows
    // only in ascending order, which the loop below keeps.
    o.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(name.constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* two = workbook_add_format(wb);
    format_set_num_format(two, "0.00");
    for (int r = 0; r < p.cells.size(); ++r) {
        const report::TableRow& row = p.cells[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c].value;
            // Doubles get the "0.00" format; other numbers go through toLongLong, so 12 is written
            // as 12.0 with no format. Text is written only for valid values with non-empty text,
            // and anything else leaves the cell empty.
            if (v.typeId() == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), two);
            else if (isNumber(v))
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), double(v.toLongLong()), nullptr);
            else if (v.isValid() && !row[c].text.isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), row[c].text.toUtf8().constData(), nullptr);
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("the floor's workbook failed");
    // The data-row count, not cells.size(), so the result equals viaFilter's for compare.
    return p.report.rows.size();
}

// The pages' texts as the line formats read them: on each page the text
// items by top (rounded), then left, in drawing order where both are equal;
// line(texts) for each line.
template <class Line>
void eachPageLine(const report::PreparedReport& r, Line&& line)
{
    // top is rounded, so texts whose tops differ by less than half a unit share one line; left
    // stays fractional for ordering within the line.
    struct Placed {
        int top;
        double left;
        const QString* text;
    };
    std::vector<Placed> placed;
    std::vector<const QString*> texts;
    for (const report::PreparedPage& page : r.pages) {
        placed.clear();
        for (const report::DrawnItem& it : page.items)
            if ((it.kind == report::DrawnItem::Kind::Text || it.kind == report::DrawnItem::Kind::RichText)
                && !it.text.isEmpty())
                placed.push_back({qRound(it.rect.top()), it.rect.left(), &it.text});
        // stable_sort keeps drawing order among items with equal top and left.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        // Only the inner loop advances i, consuming every item that shares a top. Tops 10, 10, 28
        // give a line of two texts, then a line of one.
        for (size_t i = 0; i < placed.size();) {
            texts.clear();
            for (const int top = placed[i].top; i < placed.size() && placed[i].top == top; ++i)
                texts.push_back(placed[i].text);
            // The pointers lead into page.items and are rebuilt for each line, so a callback must
            // not keep them.
            line(texts);
        }
    }
}

long long bareOdt(const Prepared& p, const QString& path)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    // Each line becomes one paragraph with its texts joined by tabs.
    eachPageLine(p.report, [&cur](const std::vector<const QString*>& texts) {
        QString line;
        for (const QString* t : texts) {
            if (!line.isEmpty())
                line += QLatin1Char('\t');
            line += *t;
        }
        cur.insertText(line);
        cur.insertBlock();
    });
    // The "odf" format writes an OpenDocument Text file.
    QTextDocumentWriter w(path, "odf");
    if (!w.write(&doc))
        throw std::runtime_error("the floor's document failed");
    return p.report.rows.size();
}

long long bareHtml(const Prepared& p, const QString& path)
{
    // The title is HTML-escaped, and the whole page is built in memory before one write.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + p.report.title.toHtmlEscaped()
                  + QStringLiteral("</title></head><body>\n<table border=\"1\" cellspacing=\"0\">\n");
    // One table row per line and one cell per text, so rows may have different cell counts.
    eachPageLine(p.report, [&out](const std::vector<const QString*>& texts) {
        out += QLatin1String("<tr>");
        for (const QString* t : texts)
            out += QLatin1String("<td>") + t->toHtmlEscaped() + QLatin1String("</td>");
        out += QLatin1String("</tr>\n");
    });
    out += QLatin1String("</table>\n</body></html>\n");
    writeOut(path, out.toUtf8());
    return p.report.rows.size();
}

long long bareCsv(const Prepared& p, const QString& path)
{
    QString out;
    // Fields are separated by ';' and quoted only when they hold ';', '"', CR or LF, with inner
    // quotes doubled: a"b becomes "a""b". Each row ends with CRLF.
    for (const report::TableRow& row : p.cells) {
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                out += QLatin1Char(';');
            const QString& s = row[i].text;
            if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
                || s.contains(QLatin1Char('\r')))
                out += QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            else
                out += s;
        }
        out += QLatin1String("\r\n");
    }
    // The UTF-8 byte order mark comes first.
    writeOut(path, QByteArray("\xEF\xBB\xBF") + out.toUtf8());
    return p.report.rows.size();
}

// An empty error string means success; any message is thrown.
long long viaFilter(const Prepared& p, report::Format format, const QString& path)
{
    const auto filter = report::makeFilter(format);
    const QString error = filter->write(p.report, path);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return p.report.rows.size();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nRows);
    if (!start.ok())
        return 2;
    // The directory and the files both sides write are removed when main returns.
    QTemporaryDir dir;
    std::printf("rows %d, columns 6, the column list prepared once (not timed)\n", nRows);
    struct Case {
        const char* ratio;
        report::Format format;
        const char* ext;
        long long (*bare)(const Prepared&, const QString&);
        const char* floorName;
    };
    const Case cases[] = {
        {"report_ods", report::Format::ODS, "ods", bareXlsx, "bare libxlsxwriter"},
        {"report_xlsx", report::Format::XLS, "xlsx", bareXlsx, "bare libxlsxwriter"},
        {"report_odt", report::Format::ODT, "odt", bareOdt, "bare QTextDocumentWriter"},
        {"report_html", report::Format::HTML, "html", bareHtml, "bare QString + QFile"},
        {"report_csv", report::Format::CSV, "csv", bareCsv, "bare QString + QFile"},
    };
    for (const Case& c : cases) {
        std::printf("\n%s: the export filter against %s\n", c.ratio, c.floorName);
        // Declared outside the lambda so the loops capturing it by reference read the report
        // prepared for this case.
        std::unique_ptr<Prepared> p;
        const QString floorFile = dir.filePath(QStringLiteral("floor.%1").arg(QLatin1String(c.ext)));
        const QString layerFile = dir.filePath(QStringLiteral("layer.%1").arg(QLatin1String(c.ext)));
        // Each format fills its own database with nRows mixed rows and prepares the list again,
        // untimed.
        const int rc = bench::compare(c.ratio, kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); },
                                      [&](tdb::Database& db, bench::Bare&) {
                                          p = prepare(db);
                                          return bench::Loops{[&] { return c.bare(*p, floorFile); },
                                                              [&] { return viaFilter(*p, c.format, layerFile); }};
                                      }, c.floorName, "export filter");
        // The first failing comparison ends main with its code, and the remaining formats are not
        // run.
        if (rc != 0)
            return rc;
    }
    return 0;
}
