// The grid export of 100,000 rows x 10 columns (4 Polish texts, 3 integers,
// 3 floats): TLN_WF::DS_Exporter from a filled export list, "pliku Excela",
// then (a second comparison) "pliku CSV", each with the dialog's load of the
// rows. Floor: a bare OO-API cursor loop written straight by libxlsxwriter,
// or by a QTextStream.
#include "common/bench_support.h"

#include "framework/core/ds_export_form.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Both loops return a count of rows, and compare requires the two results to agree.
constexpr int kRows = 100000;
constexpr int kRuns = 5;
// The column order is relied on below: indexes 0-3 are texts, 4-6 integers and 7-9 doubles, so c <
// 4 and c < 7 pick the writer for each column.
const char* const kSelect = "select t1, t2, t3, t4, i1, i2, i3, f1, f2, f3 from bench_export order by id";
// These are the header row of both floor files and the captions of the export list, in kSelect's
// order.
const char* const kTitles[10] = {"Nazwa", "Opis", "Miejsce", "Uwagi", "Ilość", "Numer", "Kod", "Cena", "Waga", "Koszt"};

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql("create table bench_export (id integer not null primary key, t1 varchar(50), t2 varchar(50),"
             " t3 varchar(50), t4 varchar(50), i1 integer, i2 integer, i3 integer, f1 double precision,"
             " f2 double precision, f3 double precision)");
    q.exec();
    q.transaction().commit();
    // The table is committed in a transaction of its own before the block that fills it. Ids run 0
    // .. kRows-1, and the texts hold semicolons and double quotes, which the CSV writer must
    // quote.
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < %1) do begin"
        "  insert into bench_export values (:n, 'Forma łódzka ' || :n, 'Żółta pokrywa; ' || mod(:n, 97),"
        "   'Hala źródłowa ' || mod(:n, 13), 'Uwaga \"ważna\" ' || :n, :n, :n * 3, mod(:n, 1000),"
        "   :n / 7.0, :n / 3.0, :n * 1.25);"
        "  n = n + 1; end end").arg(kRows));
    q.exec();
    q.transaction().commit();
}

// The cursor of kSelect in a read-only transaction; each row into one reused buffer.
struct BareCursor {
    bench::Bare& b;
    Firebird::ITransaction* tra;
    Firebird::IStatement* stmt;
    Firebird::IMessageMetadata* meta;
    Firebird::IResultSet* rs;
    std::vector<unsigned char> buf;
    // These are the byte offsets of each column's value and NULL indicator in buf, read once from
    // the metadata.
    unsigned off[10], nullOff[10];

    explicit BareCursor(bench::Bare& bare) : b(bare)
    {
        tra = b.startReadOnly();
        stmt = b.att->prepare(&b.st, tra, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        b.check();
        meta = stmt->getOutputMetadata(&b.st);
        b.check();
        buf.resize(meta->getMessageLength(&b.st));
        for (unsigned i = 0; i < 10; ++i) {
            off[i] = meta->getOffset(&b.st, i);
            nullOff[i] = meta->getNullOffset(&b.st, i);
        }
        rs = stmt->openCursor(&b.st, tra, nullptr, nullptr, meta, 0);
        b.check();
    }
    // Closes the cursor before freeing the statement, then commits the read-only transaction.
    ~BareCursor()
    {
        rs->close(&b.st);
        meta->release();
        stmt->free(&b.st);
        tra->commit(&b.st);
    }
    // Only RESULT_OK counts as a row, so the end of the rows ends the loop.
    bool next() { return rs->fetchNext(&b.st, buf.data()) == Firebird::IStatus::RESULT_OK; }
    // The indicator is a short that is nonzero for NULL.
    bool isNull(int i) const { return *reinterpret_cast<const short*>(&buf[nullOff[i]]) != 0; }
    QString text(int i) const
    {
        // A VARCHAR arrives as a two-byte length followed by that many CP1250 bytes.
        const unsigned short len = *reinterpret_cast<const unsigned short*>(&buf[off[i]]);
        return tdb::fromCp1250(reinterpret_cast<const char*>(&buf[off[i] + 2]), len);
    }
    int integer(int i) const
    {
        // memcpy copies the value without reading an int straight from an unaligned spot in the
        // buffer; INTEGER takes 4 bytes here, DOUBLE PRECISION 8.
        int v;
        std::memcpy(&v, &buf[off[i]], 4);
        return v;
    }
    double real(int i) const
    {
        double v;
        std::memcpy(&v, &buf[off[i]], 8);
        return v;
    }
};

// The floor for the Excel export: titles go on sheet row 0, and each fetched row is written at the
// sheet row of its count, so the first data row lands on row 1.
long long floorXlsx(bench::Bare& bare, const QString& path)
{
    QFile::remove(path);
    lxw_workbook_options o{};
    // In constant-memory mode, libxlsxwriter flushes each row once a later one begins, so rows
    // must be written in order, as the cursor gives them.
    o.constant_memory = LXW_TRUE;
    QByteArray name = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(name.constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* two = workbook_add_format(wb);
    format_set_num_format(two, "0.00");
    for (int c = 0; c < 10; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), kTitles[c], nullptr);
    BareCursor cur(bare);
    long long rows = 0;
    while (cur.next()) {
        ++rows;
        for (int c = 0; c < 10; ++c) {
            if (cur.isNull(c))
                continue;
            if (c < 4)
                worksheet_write_string(ws, lxw_row_t(rows), lxw_col_t(c), cur.text(c).toUtf8().constData(), nullptr);
            else if (c < 7)
                worksheet_write_number(ws, lxw_row_t(rows), lxw_col_t(c), cur.integer(c), nullptr);
            else
                worksheet_write_number(ws, lxw_row_t(rows), lxw_col_t(c), cur.real(c), two);
        }
    }
    // The workbook is only written out here, and a failure throws instead of returning a count.
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("the floor's workbook failed");
    return rows;
}

// The floor for the CSV export: fields separated by semicolons, CRLF line ends and a byte order
// mark, with the title line first.
long long floorCsv(bench::Bare& bare, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("the floor's file failed");
    QTextStream out(&f);
    out.setGenerateByteOrderMark(true);
    for (int c = 0; c < 10; ++c)
        out << (c ? ";" : "") << QString::fromUtf8(kTitles[c]);
    out << "\r\n";
    BareCursor cur(bare);
    long long rows = 0;
    while (cur.next()) {
        ++rows;
        for (int c = 0; c < 10; ++c) {
            // The separator comes before the NULL check, so a NULL still keeps its column as an
            // empty field between two semicolons.
            if (c)
                out << ';';
            if (cur.isNull(c))
                continue;
            if (c < 4) {
                QString s = cur.text(c);
                // A text with a semicolon, quote or newline is quoted, with its quotes doubled:
                // Uwaga "ważna" 5 becomes "Uwaga ""ważna"" 5".
                if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')))
                    out << '"' << s.replace(QLatin1String("\""), QLatin1String("\"\"")) << '"';
                else
                    out << s;
            } else if (c < 7) {
                out << cur.integer(c);
            } else {
                // Doubles get two decimals; for example, f1 of row 10 (10 / 7.0) is written as
                // 1.43.
                out << QString::asprintf("%.2f", cur.real(c));
            }
        }
        out << "\r\n";
    }
    out.flush();
    return rows;
}

// The layer side: a data set on kSelect is handed to the program's export list, then DS_Exporter
// is driven through its modal dialog to the Excel or the CSV button.
long long layer(tdb::Database& db, const QString& path, bool excel)
{
    // The old file is removed first, so the existence check after the dialog sees only this run's
    // file.
    QFile::remove(path);
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    TLN_WF& wf = *LorkanPlus->WF;
    wf.DSE = TDS_Export_set{};
    wf.DSE.DS = &ds;
    wf.DSE.w_name = QStringLiteral("Lista");
    // idx goes to each DSE_Set call and is then stored as the list's field count.
    int idx = 0;
    for (int c = 0; c < 10; ++c) {
        const QString field = ds.fieldName(c), title = QString::fromUtf8(kTitles[c]);
        if (c < 4)
            wf.DSE_SetString(idx, field, title);
        else if (c < 7)
            wf.DSE_SetInteger(idx, field, title);
        else
            wf.DSE_SetFloat(idx, field, title);
    }
    wf.DSE.c_fields = idx;
    // The export dialog's handler installs the file dialog's handler before the click, because the
    // click opens that dialog modally. Rejecting the export dialog afterwards lets DS_Exporter
    // return.
    testsupport::answerNextModal([path, excel](QWidget* w) {
        auto* d = qobject_cast<TDS_Export_form*>(w);
        testsupport::answerNextModal([path](QWidget* fw) {
            auto* fd = qobject_cast<QFileDialog*>(fw);
            fd->selectFile(path);
            static_cast<QDialog*>(fd)->accept();
        });
        (excel ? d->Button_excel : d->Button_csv)->click();
        d->reject();
    });
    wf.DS_Exporter();
    // The setting is reset so the shared export list no longer refers to ds, which ends with this
    // call.
    wf.DSE = TDS_Export_set{};
    if (!QFile::exists(path))
        throw std::runtime_error("the dialog wrote no file");
    return ds.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv);
    QTemporaryDir dir;
    std::printf("rows %d, columns 10 (4 texts, 3 integers, 3 floats)\n", kRows);
    const QString floorFile = dir.filePath(QStringLiteral("floor")), layerFile = dir.filePath(QStringLiteral("layer"));
    // The Excel comparison runs first, then the CSV one, each on a fresh database filled by fill;
    // a nonzero exit code from the first skips the second.
    int rc = bench::compare("export_xlsx", kRuns, fill, [&](tdb::Database& db, bench::Bare& bare) {
        return bench::Loops{[&] { return floorXlsx(bare, floorFile + QStringLiteral(".xlsx")); },
                            [&] { return layer(db, layerFile + QStringLiteral(".xlsx"), true); }};
    }, "bare OO API + libxlsxwriter", "export dialog");
    if (rc != 0)
        return rc;
    return bench::compare("export_csv", kRuns, fill, [&](tdb::Database& db, bench::Bare& bare) {
        return bench::Loops{[&] { return floorCsv(bare, floorFile + QStringLiteral(".csv")); },
                            [&] { return layer(db, layerFile + QStringLiteral(".csv"), false); }};
    }, "bare OO API + QTextStream", "export dialog");
}
