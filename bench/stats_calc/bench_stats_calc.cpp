// The statistics calculator over one year of a plant's ten years: 500,000
// events (about 50,000 a year, labels of about 300 characters, as the
// writers fill them) and 50,000 parts issues. Layer: R_HD's sumuj on
// 2020-01-01 00:00:00 .. 2020-12-31 23:59:59 for all moulds. Floor: one bare
// aggregate SELECT with the same WHERE (counts, sums and maxima of the
// events grouped by mode, ok, a_waga and p_status) and the three issue sums,
// every row fetched through the bare OO API. Both count the year's events.
#include "common/bench_support.h"

#include "app/statistics/utd_hd.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int nEvents = 500000;   // the first argument sets it
constexpr int kIssues = 50000;
constexpr int kRuns = 5;

const char* const kWindow = "and H.timea>= '2020-01-01 00:00:00'  and H.timea <= '2020-12-31 23:59:59' ";
const char* const kIssueWindow = "and data>= '2020-01-01 00:00:00'  and data <= '2020-12-31 23:59:59' ";

// Events evenly over 2015..2024 on 700 moulds with the modes, states and
// weights of a plant; then the issues over the same years.
void fill(tdb::Database& db)
{
    const double step = 10.0 * 365.25 * 86400.0 / nEvents;
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as"
        " declare n integer = 0; declare m integer; declare k integer;"
        " begin"
        " while (n < %1) do begin"
        "  k = mod(n, 20);"
        "  m = case when k < 5 then 0 when k < 11 then 1 when k < 14 then 2 when k < 15 then 3"
        "      when k < 18 then 7 else 8 end;"
        "  insert into ev (id, id_m, mode, ok, a_waga, p_status, godzinp, downtime, kosztc, koszt, timea, name,"
        "   glabel) values (:n + 1, mod(:n, 700) + 1, :m, mod(:n, 3), mod(:n, 5) - 1, mod(:n, 4),"
        "   mod(:n, 37) / 4.0, mod(:n, 11) / 2.0, mod(:n, 7) / 3.0, mod(:n, 997) * 1.5,"
        "   dateadd(cast(:n * %2 as bigint) second to timestamp '2015-01-01 00:00:00'),"
        "   'Wyciek z układu chłodzenia gniazda ' || mod(:n, 8),"
        "   'Forma: <b>Forma nr ' || mod(:n, 700) || ' [ F' || mod(:n, 700) || ' ]</b><br>Pracownik: <b>Jan "
        "Kowalski-Wiśniewski</b><br>Awaria: Wyciek z układu chłodzenia gniazda ' || mod(:n, 8) || ', "
        "wymiana uszczelek i przegląd węży zasilających po stronie ruchomej formy<br>Zg: 2024-03-05 (wt) "
        "08:15:00<br>Rp: 2024-03-05 (wt) 09:00:00<br>Zk: 2024-03-05 (wt) 13:40:00<br>Uwagi: sprawdzić szczelność "
        "po pierwszej zmianie.<br>');"
        "  n = n + 1; end"
        " n = 0;"
        " while (n < %3) do begin"
        "  insert into czesci_r (typ, id_c, id_m, id_ev, ile, cena, data) values (mod(:n, 3), mod(:n, 300) + 1,"
        "   mod(:n, 700) + 1, 0, mod(:n, 5) + 1, mod(:n, 89) * 2.5,"
        "   dateadd(cast(:n * 6311 as bigint) second to timestamp '2015-01-01 00:00:00'));"
        "  n = n + 1; end"
        " end").arg(nEvents).arg(step, 0, 'f', 3).arg(kIssues));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

long long floorLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    const QByteArray events = QByteArray(
        "select cast(count(*) as integer), sum(H.godzinp), sum(H.downtime), sum(H.kosztc), sum(H.koszt), "
        "max(H.godzinp), max(H.koszt) from EV H  where H.id>0 ") + kWindow
        + " group by H.mode, H.ok, H.a_waga, H.p_status";
    const long long n = bare.sumFirstColumn(tra, events.constData());
    for (int typ : {1, 2, 0}) {
        const QByteArray parts = "select cast(count(*) as integer), sum(ile) as ile, sum(cena) as wartosc from czesci_r "
                                 "where typ=" + QByteArray::number(typ) + " " + kIssueWindow;
        bare.sumFirstColumn(tra, parts.constData());
    }
    tra->commit(&bare.st);
    bare.check();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QCoreApplication> start(argc, argv, &nEvents);
    if (!start.ok())
        return 2;
    std::printf("events %d over ten years, labels of about 300 characters; %d parts issues\n", nEvents, kIssues);
    return bench::compare("stats_calc", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        auto hd = std::make_shared<tdb::DataSet>(db);
        const auto layer = [hd] {
            R_HD->DataSet_HD = hd.get();
            R_HD->target = 2;
            R_HD->rok_mc(2020, 12);
            const double stop = R_HD->time_stop;
            R_HD->rok_mc(2020, 1);
            R_HD->time_stop = stop;
            R_HD->sumuj();
            return (long long)R_HD->HOut->records;
        };
        return bench::Loops{[&bare] { return floorLoop(bare); }, layer, &db};
    }, "bare aggregate SELECTs", "sumuj");
}
