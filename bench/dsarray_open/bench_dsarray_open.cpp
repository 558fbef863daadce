// A register's open road over 100,000 rows: slot 1 created with a grid,
// opened, sorted locally on a text column, counted into its label, one
// replayed scroll and a locate near the end. Floor: the same rows fetched by
// the platform data set and their text keys sorted by std::sort with a Polish
// collator.
#include "common/bench_support.h"

#include "framework/core/dsarray.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int nRows = 100000;   // the first argument sets it
constexpr int kRuns = 7;
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows order by id";

long long floorLoop(tdb::Database& db)
{
    tdb::DataSet ds(db);
    ds.setSql(kSelect);
    ds.open();
    ds.fetchAll();
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    polish.setCaseSensitivity(Qt::CaseInsensitive);
    const int col = ds.fieldIndex("s");
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(ds.rowCount()));
    for (int r = 0; r < ds.rowCount(); ++r)
        keys.push_back(polish.sortKey(ds.field(r, col).asString()));
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return ds.rowCount();
}

long long arrayLoop(tdb::Database& db)
{
    TDSARRAY dsa;
    dsa.DB = &db;
    TVXDBGrid grid;
    THTMLabel label;
    int scrolls = 0;
    dsa.CreateDS(1, [&scrolls](tdb::DataSet*) { ++scrolls; }, &grid, "bench_rows");
    tdb::DataSet& ds = *dsa.A[1].DS;
    ds.setSql(kSelect);
    ds.open();
    grid.setOrderFields("s");
    dsa.LocalSort(1, &grid);
    dsa.LabelCount(1, &label, 30);
    dsa.E_SEvent(1, true);
    if (!dsa.LocateId(1, nRows - 10) || dsa.ID(1) != nRows - 10 || scrolls != 3) {
        std::fprintf(stderr, "the array did not end on the row looked for\n");
        return -1;
    }
    return ds.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nRows);
    if (!start.ok())
        return 2;
    std::printf("rows %d, columns 10, local sort on a text column\n", nRows);
    return bench::compare("dsarray_open", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); },
                          [](tdb::Database& db, bench::Bare&) {
        return bench::Loops{[&] { return floorLoop(db); }, [&] { return arrayLoop(db); }, &db, &db};
    }, "data set and std::sort", "data-set array");
}
