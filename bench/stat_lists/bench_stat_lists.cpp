// The per-mould statistics list over the shared plant (10,000 moulds,
// 1,000,000 events of ten years), 50,000 parts issues and one mould index
// entry linked to every mould. Layer: command 1 to TSTATYSTYKI_D_LM (flag
// set, that index entry, the range over the ten years) until its data set
// is open with the calculated fields of every row and the report's first
// page is painted offscreen. Floor: the list's GROUP BY with the same
// values, every row fetched through the bare OO API. Both count the moulds.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/statistics/statlist_queries.h"
#include "app/statistics/statystyki_d_lm.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kIssues = 50000;
constexpr int kEntry = 9001;
constexpr int kRuns = 5;
constexpr double kStart = 42005;            // 2015-01-01
constexpr double kStop = 45657 + 0.99999;   // 2024-12-31 23:59:59

void fill(tdb::Database& db)
{
    bench::fillPlant(db, plant);
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " insert into ln_dict (id, typ, fraza) values (%1, 1, 'Wszystkie formy');"
        " insert into formy_l (idf, ids) select id, %1 from formy;"
        " while (n < %2) do begin"
        "  insert into czesci_r (typ, id_c, id_m, id_ev, ile, cena, data) values (mod(:n, 3), mod(:n, 300) + 1,"
        "   mod(:n, %3) + 1, 0, mod(:n, 5) + 1, mod(:n, 89) * 2.5,"
        "   dateadd(cast(:n * 6311 as bigint) second to timestamp '2015-01-01 00:00:00'));"
        "  n = n + 1; end"
        " end").arg(kEntry).arg(kIssues).arg(plant.moulds));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

Ts_kryteria criteria()
{
    Ts_kryteria k;
    k.time_start = kStart;
    k.time_stop = kStop;
    k.target = 1;
    k.select_id = kEntry;
    k.target_as_str = QStringLiteral("Indeksu Form:");
    k.select_as_str = QStringLiteral("Wszystkie formy");
    k.time_as_str = QStringLiteral("2015-2024");
    return k;
}

// The list's statement with its values written in: the floor binds nothing.
QByteArray floorSql()
{
    QString sql = statlists::mouldList(criteria()).text();
    sql.replace(QStringLiteral(":day2"), QStringLiteral("'2024-12-31 23:59:59'"));
    sql.replace(QStringLiteral(":day"), QStringLiteral("'2015-01-01 00:00:00'"));
    sql.replace(QStringLiteral(":ids"), QString::number(kEntry));
    sql.replace(QStringLiteral(":snull"), QStringLiteral("''"));
    return sql.toUtf8();
}

struct Page {
    QWidget host;
    TSTATYSTYKI_D_LM* lm = new TSTATYSTYKI_D_LM(&host);

    Page()
    {
        host.resize(1010, 710);
        lm->resize(1010, 710);
        lm->BuildForm();
    }

    long long run()
    {
        stat_kryteria = criteria();
        stat_odswiez[3] = true;
        lm->CommandGetSet(1, 0);
        QImage img(lm->frxPreview1->size(), QImage::Format_RGB32);
        lm->frxPreview1->render(&img);
        return lm->ds1().rowCount();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.events);
    if (!start.ok())
        return 2;
    const bench::Program program{};
    if (!program.ok())
        return 1;
    std::printf("events %d over ten years on %d moulds, %d parts issues, one index entry on every mould\n",
                plant.events, plant.moulds, kIssues);
    const QByteArray sql = floorSql();
    return bench::compare("stat_lists", kRuns, &fill, [&sql](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        auto page = std::make_shared<Page>();
        return bench::Loops{[&bare, &sql] { return bare.fetchAll(sql.constData()); }, [page] { return page->run(); },
                            &base};
    }, "bare GROUP BY", "per-mould page");
}
