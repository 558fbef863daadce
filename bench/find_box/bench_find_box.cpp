// "Następny" of the find box, similar phrase with case ignored, for a phrase
// only the last of 100,000 Polish names holds: the data set, opened with its
// first batch only, fetches the rest and compares each name. Floor: a bare
// OO-API loop fetching the same rows, each name converted from CP1250 and
// compared by case-insensitive QString::contains.
#include "common/bench_support.h"

#include "platform/db/cp1250.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 7;
const char* const kSelect = "select id, nazwa from bench_names order by id";
const QString kPhrase = QStringLiteral("źdźbło-ostatnie");

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql("create table bench_names (id integer not null primary key, nazwa varchar(60))");
    q.exec();
    q.transaction().commit();
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < %1) do begin"
        "  insert into bench_names values (:n, case mod(:n, 5) when 0 then 'Łukasz Żółtowski '"
        "   when 1 then 'Małgorzata Wiśniewska ' when 2 then 'Zdzisław Kędzierski '"
        "   when 3 then 'Józef Ćwikliński ' else 'Agnieszka Źrebięcka ' end || :n);"
        "  n = n + 1; end"
        " update bench_names set nazwa = 'Henryk ŹDŹBŁO-OSTATNIE' where id = %1 - 1; end").arg(kRows));
    q.exec();
    q.transaction().commit();
}

// The row number of the first name containing the phrase, -1 for none.
long long bareLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    Firebird::IStatement* stmt =
        bare.att->prepare(&bare.st, tra, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    bare.check();
    Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&bare.st);
    bare.check();
    const unsigned off = meta->getOffset(&bare.st, 1);
    const unsigned nullOff = meta->getNullOffset(&bare.st, 1);
    std::vector<unsigned char> buf(meta->getMessageLength(&bare.st));
    Firebird::IResultSet* rs = stmt->openCursor(&bare.st, tra, nullptr, nullptr, meta, 0);
    bare.check();
    long long row = 0, found = -1;
    while (rs->fetchNext(&bare.st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        if (*reinterpret_cast<short*>(buf.data() + nullOff) == 0) {
            const unsigned short len = *reinterpret_cast<unsigned short*>(buf.data() + off);
            const QString name = tdb::fromCp1250(reinterpret_cast<const char*>(buf.data() + off + 2), len);
            if (name.contains(kPhrase, Qt::CaseInsensitive)) {
                found = row;
                break;
            }
        }
        ++row;
    }
    bare.check();
    rs->close(&bare.st);
    meta->release();
    stmt->free(&bare.st);
    tra->commit(&bare.st);
    bare.check();
    return found;
}

long long layerLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    const bool found = ds.locateNext(QStringLiteral("nazwa"), QLatin1Char('%') + kPhrase + QLatin1Char('%'),
                                     tdb::DataSet::Wildcards | tdb::DataSet::CaseInsensitive);
    const long long row = found ? ds.currentRow() : -1;
    ds.close();
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QCoreApplication> start(argc, argv);
    std::printf("rows %d, Polish names, phrase only in the last\n", kRows);
    return bench::compare("find_box", kRuns, fill, [](tdb::Database& db, bench::Bare& bare) {
        return bench::Loops{[&] { return bareLoop(bare); }, [&] { return layerLoop(db); }};
    });
}
