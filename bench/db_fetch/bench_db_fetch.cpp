// Fetching 200,000 rows of 10 mixed columns from an embedded database: the
// layer's buffered data set against a bare OO-API cursor loop (the floor).
#include "common/bench_support.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

int nRows = 200000;   // the first argument sets it
constexpr int kRuns = 7;
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows";

long long bareLoop(bench::Bare& bare) { return bare.fetchAll(kSelect); }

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
    const bench::Start<QCoreApplication> start(argc, argv, &nRows);
    if (!start.ok())
        return 2;
    std::printf("rows %d, columns 10\n", nRows);
    return bench::compare("db_fetch", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); }, [](tdb::Database& db, bench::Bare& bare) {
        return bench::Loops{[&] { return bareLoop(bare); }, [&] { return layerLoop(db); }, &db};
    });
}
