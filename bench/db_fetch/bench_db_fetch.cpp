// Fetching 200,000 rows of 10 mixed columns from an embedded database: the
// layer's buffered data set against a bare OO-API cursor loop (the floor).
#include "common/bench_support.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 7;
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows";

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql("create table bench_rows (id integer not null primary key, i integer, b bigint, d double precision,"
             " n numeric(15,2), s varchar(50), c char(10), ts timestamp, dt date, k smallint)");
    q.exec();
    q.transaction().commit();
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < %1) do begin"
        "  insert into bench_rows values (:n, :n * 3, :n * 100000, :n / 7.0, :n / 100.0,"
        "   'Wiersz łódź ' || :n, 'żółw', dateadd(:n second to timestamp '2024-01-01 00:00:00'),"
        "   dateadd(mod(:n, 3000) day to date '2020-01-01'), mod(:n, 100));"
        "  n = n + 1; end end").arg(kRows));
    q.exec();
    q.transaction().commit();
}

long long bareLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    Firebird::IStatement* stmt = bare.att->prepare(&bare.st, tra, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    bare.check();
    Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&bare.st);
    bare.check();
    std::vector<unsigned char> buf(meta->getMessageLength(&bare.st));
    Firebird::IResultSet* rs = stmt->openCursor(&bare.st, tra, nullptr, nullptr, meta, 0);
    bare.check();
    int n = 0;
    while (rs->fetchNext(&bare.st, buf.data()) == Firebird::IStatus::RESULT_OK)
        ++n;
    bare.check();
    rs->close(&bare.st);
    meta->release();
    stmt->free(&bare.st);
    tra->commit(&bare.st);
    bare.check();
    return n;
}

long long layerLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    const int n = ds.rowCount();
    ds.close();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("rows %d, columns 10\n", kRows);
    return bench::compare("db_fetch", kRuns, fill, [](tdb::Database& db, bench::Bare& bare) {
        return bench::Loops{[&] { return bareLoop(bare); }, [&] { return layerLoop(db); }};
    });
}
