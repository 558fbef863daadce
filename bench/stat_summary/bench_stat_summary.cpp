// The statistics summary pages over the shared plant (10,000 moulds,
// 1,000,000 events from 2015 on) with 50,000 parts issues and one mould index
// entry linked to every mould. Layer: TD_FO.Statystyki() offscreen, "Indeksu
// Form" with that entry, the range the plant's first full year (2015):
// "Zestawienie ogólne", "Zestawienie roczne", then "Zestawienie miesięczne"
// for that year's busiest month, each until its charts and preview are
// painted. Floor: the figures the pages show by bare statements through the
// OO API: the year's event counts, sums and maxima, the earliest holder of
// each maximum and its issue sums; the same grouped by month, and by day of
// the month. Both count the failures of every window and the maxima shown
// with a holder.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/shell/utd_fo.h"
#include "app/statistics/statistics.h"
#include "app/statistics/statystyki_d_zmc.h"
#include "app/statistics/statystyki_d_zo.h"
#include "app/statistics/statystyki_d_zr.h"
#include "app/statistics/statystyki_host.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kRuns = 5;
constexpr int kIssues = 50000;
constexpr int kEntry = 990001;
constexpr int kYear = 2015;
int busiestMonth = 1;

void fill(tdb::Database& db)
{
    bench::fillPlant(db, plant);
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < %1) do begin"
        "  insert into czesci_r (typ, id_c, id_m, id_ev, ile, cena, data) values (mod(:n, 3), mod(:n, 300) + 1,"
        "   mod(:n, %2) + 1, 0, mod(:n, 5) + 1, mod(:n, 89) * 2.5,"
        "   dateadd(cast(:n * 1893 as bigint) second to timestamp '2015-01-01 00:00:00'));"
        "  n = n + 1; end"
        " end").arg(kIssues).arg(plant.moulds));
    q.exec();
    q.setSql(QStringLiteral("insert into ln_dict (id, typ, fraza) values (%1, 1, 'Wszystkie formy')").arg(kEntry));
    q.exec();
    q.setSql(QStringLiteral("insert into formy_l (idf, ids) select id, %1 from formy").arg(kEntry));
    q.exec();
    q.setSql(QStringLiteral("select first 1 extract(month from timea) as m, count(*) as n from ev where mode = 0 "
                            "and timea >= '2015-01-01' and timea < '2016-01-01' group by 1 order by 2 desc, 1"));
    q.exec();
    if (!q.eof())
        busiestMonth = q.field(QStringLiteral("m")).asInt();
    q.close();
    q.transaction().commit();
    bench::movePastIds(db);
}

QString stamp(double days)
{
    return QDateTime(tdb::dateTimeFromDays(days)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The index entry's moulds as a hashed join, the window on the time.
QByteArray from(const char* table, const char* alias, const char* column)
{
    return QByteArray(" from ") + table + " " + alias + " join (select distinct idf from formy_l where ids = "
        + QByteArray::number(kEntry) + ") LI on LI.idf = " + alias + "." + column + " + 0";
}

QByteArray window(const char* column, double start, double stop)
{
    return QStringLiteral(" and %1 >= '%2' and %1 <= '%3'").arg(QLatin1String(column), stamp(start), stamp(stop)).toUtf8();
}

// The event figures the pages show, split by `key` ("0" none), in the
// columns of one row each: 1 all, 2 the failures, 3-4 by outcome, 5-8 by
// weight, 9-12 their sums, 13-14 their maxima, 15-21 the same of services,
// 22-23 reviews and states, 24-35 orders and activities by status, 36-37
// the finished orders' hours and costs. The engine groups the window's
// events by kind, outcome, weight and status; the loop adds the groups up.
using Figures = std::vector<double>;

std::map<double, Figures> eventFigures(bench::Bare& bare, Firebird::ITransaction* tra, const char* key, double start,
                                       double stop)
{
    const QByteArray sql = QByteArray("select cast(") + key + " as double precision),"
        " cast(coalesce(H.mode, -1) as double precision), cast(coalesce(H.ok, -1) as double precision),"
        " cast(coalesce(H.a_waga, -1) as double precision), cast(coalesce(H.p_status, -1) as double precision),"
        " cast(count(*) as double precision), cast(sum(H.godzinp) as double precision),"
        " cast(sum(H.downtime) as double precision), cast(sum(H.kosztc) as double precision),"
        " cast(sum(H.koszt) as double precision), cast(max(H.godzinp) as double precision),"
        " cast(max(H.koszt) as double precision)"
        + from("EV", "H", "id_m") + " where H.id + 0 > 0" + window("H.timea", start, stop) + " group by 1, 2, 3, 4, 5";
    std::map<double, Figures> out;
    for (const std::vector<double>& r : bare.doubleRows(tra, sql.constData())) {
        Figures& f = out.try_emplace(r[0], Figures(38, 0.0)).first->second;
        const int mode = int(r[1]), ok = int(r[2]), weight = int(r[3]), status = int(r[4]);
        const double n = r[5];
        f[0] = r[0];
        f[1] += n;
        if (mode == 0 || mode == 1) {
            const int b = mode == 0 ? 2 : 15;
            f[b] += n;
            if (ok == 1 || ok == 0)
                f[b + 2 - ok] += n;
        }
        if (mode == 0) {
            if (weight >= 0 && weight <= 3)
                f[5 + weight] += n;
            for (int k = 0; k < 4; ++k)
                f[9 + k] += r[6 + k];
            f[13] = std::max(f[13], r[10]);
            f[14] = std::max(f[14], r[11]);
        } else if (mode == 1) {
            f[18] += r[6];
            f[19] += r[9];
            f[20] = std::max(f[20], r[10]);
            f[21] = std::max(f[21], r[11]);
        } else if (mode == 2 || mode == 3) {
            f[22 + mode - 2] += n;
        } else if (mode >= 7 && mode <= 10 && status >= 0 && status <= 2) {
            f[24 + (mode - 7) * 3 + status] += n;
            if (mode == 7 && status == 2) {
                f[36] += r[6];
                f[37] += r[9];
            }
        }
    }
    return out;
}

// The issues of the three kinds (1, 2 of the entry's moulds, 0 of all), split by `key`.
QByteArray issueSql(const char* key, double start, double stop)
{
    const QByteArray w = window("R.data", start, stop);
    return QByteArray("select cast(k as double precision), cast(typ as double precision), sum(ile), sum(cena) from (select ")
        + key + " as k, R.typ, R.ile, R.cena" + from("czesci_r", "R", "id_m") + " where R.typ in (1, 2)" + w
        + " union all select " + key + " as k, R.typ, R.ile, R.cena from czesci_r R where R.typ = 0" + w
        + ") group by 1, 2";
}

// The failures of the split.
long long failures(const std::map<double, Figures>& split)
{
    long long n = 0;
    for (const auto& [key, f] : split)
        n += (long long)f[2];
    return n;
}

// The pages' figures: the year with the names of its maxima, its months, the
// busiest month's days; each an events statement and an issues statement.
long long floorLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    const double y0 = tdb::daysFromDate(QDate(kYear, 1, 1));
    const double y1 = tdb::daysFromDate(QDate(kYear + 1, 1, 1)) - 1.0 / 86400;
    const std::map<double, Figures> year = eventFigures(bare, tra, "0", y0, y1);
    long long n = failures(year);
    const Figures y = year.empty() ? Figures(38, 0.0) : year.begin()->second;
    const auto literal = [](double v) {   // a DOUBLE literal
        return v > 0 ? "cast(" + QByteArray::number(v, 'e', 16) + " as double precision)" : QByteArray("null");
    };
    // The earliest holder (time, then id) of each maximum, numbered by the engine.
    const QByteArray arg = literal(y[13]), ak = literal(y[14]), erg = literal(y[20]), ek = literal(y[21]);
    const QByteArray names = "select cast(m as double precision), cast(iif(hrg = 1 and nrg = 1, 1, 0) as double precision),"
        " cast(iif(hk = 1 and nk = 1, 1, 0) as double precision), cast(id as double precision) from (select m, hrg, hk, id,"
        " row_number() over (partition by m, hrg order by timea, id) as nrg,"
        " row_number() over (partition by m, hk order by timea, id) as nk"
        " from (select H.mode as m, H.timea, H.id,"
        " iif(H.godzinp = iif(H.mode = 0, " + arg + ", " + erg + "), 1, 0) as hrg,"
        " iif(H.koszt = iif(H.mode = 0, " + ak + ", " + ek + "), 1, 0) as hk"
        + from("EV", "H", "id_m") + " where H.id > 0" + window("H.timea", y0, y1)
        + " and ((H.mode = 0 and (H.godzinp = " + arg + " or H.koszt = " + ak + ")) or (H.mode = 1 and"
        " (H.godzinp = " + erg + " or H.koszt = " + ek + "))))) where (hrg = 1 and nrg = 1) or (hk = 1 and nk = 1)";
    int held = 0;   // the maxima whose holder came back; none asked for without a maximum above 0, as the pages do
    if (arg != "null" || ak != "null" || erg != "null" || ek != "null")
        for (const std::vector<double>& r : bare.doubleRows(tra, names.constData()))
            held += int(r[1]) + int(r[2]);
    bare.doubleRows(tra, issueSql("0", y0, y1).constData());
    n += failures(eventFigures(bare, tra, "extract(month from H.timea)", y0, y1));
    bare.doubleRows(tra, issueSql("extract(month from R.data)", y0, y1).constData());
    const QDate first(kYear, busiestMonth, 1);
    const double m0 = tdb::daysFromDate(first), m1 = tdb::daysFromDate(first.addMonths(1)) - 1.0 / 86400;
    n += failures(eventFigures(bare, tra, "extract(day from H.timea)", m0, m1));
    bare.doubleRows(tra, issueSql("extract(day from R.data)", m0, m1).constData());
    tra->commit(&bare.st);
    bare.check();
    return n * 10 + held;
}

template <class Page>
Page* page(int nr)
{
    return qobject_cast<Page*>(LorkanPlus->WF->L[nr].aF.data());
}

// The page's charts and preview painted.
void painted(StatisticsPage* p)
{
    p->repaint();
    p->frxPreview1->viewport()->repaint();
}

long long layerLoop()
{
    long long result = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&result](QWidget* w) {
        auto* host = qobject_cast<TSTATYSTYKI_HOST*>(w);
        if (!host) {
            std::fprintf(stderr, "unexpected window %s\n", w->metaObject()->className());
            w->close();
            return;
        }
        auto* zo = page<TSTATYSTYKI_D_ZO>(21);
        auto* zmc = page<TSTATYSTYKI_D_ZMC>(22);
        auto* zr = page<TSTATYSTYKI_D_ZR>(23);
        if (!zo || !zmc || !zr) {
            std::fprintf(stderr, "the pages are not docked\n");
            host->close();
            return;
        }
        QElapsedTimer t;
        t.start();
        const tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
        quint64 rows = db.statementCounts().rows;
        const auto fetched = [&db, &rows] {   // rows fetched since the last call
            const quint64 now = db.statementCounts().rows, n = now - rows;
            rows = now;
            return (unsigned long long)n;
        };
        host->ComboBox1->setCurrentIndex(1);
        host->MultiEdit1->Tag = kEntry;
        host->MultiEdit1->setVString(QStringLiteral("Wszystkie formy"));
        host->DTSelect1.SetZ(tdb::daysFromDate(QDate(kYear, 1, 1)), tdb::daysFromDate(QDate(kYear + 1, 1, 1)) - 1.0 / 86400);
        host->SetKryteria();
        painted(zo);
        const qint64 msZO = t.restart();
        const unsigned long long rowsZO = fetched();
        zr->SpinEdit_rok->blockSignals(true);
        zr->SpinEdit_rok->setValue(kYear);
        zr->SpinEdit_rok->blockSignals(false);
        host->PC1->setCurrentIndex(2);
        painted(zr);
        const qint64 msZR = t.restart();
        const unsigned long long rowsZR = fetched();
        // The month page computes once, for the busiest month.
        stat_odswiez[1] = false;
        host->PC1->setCurrentIndex(1);
        stat_kryteria.time_start = tdb::daysFromDate(QDate(kYear, busiestMonth, 1));
        zmc->Button_selektorClick();
        painted(zmc);
        const qint64 msZMC = t.elapsed();
        std::printf("pages: Zestawienie ogólne %lld ms (%llu rows), Zestawienie roczne %lld ms (%llu rows),"
                    " Zestawienie miesięczne %lld ms (%llu rows)\n",
                    (long long)msZO, rowsZO, (long long)msZR, rowsZR, (long long)msZMC, fetched());

        int held = 0;   // the maxima shown with their holder's name
        for (const char* v : {"noa", "nka", "noex", "nkex"})
            held += zo->frxReport1->variable(QString::fromLatin1(v)).toString().endsWith(QStringLiteral(", ")) ? 0 : 1;
        long long n = zo->frxReport1->variable(QStringLiteral("count_a")).toLongLong();
        for (int r = 0; r < 12; ++r)
            n += zr->vds.value(r, QStringLiteral("a")).toLongLong();
        for (int r = 0; r < zmc->vds.rowCount(); ++r)
            n += zmc->vds.value(r, QStringLiteral("a")).toLongLong();
        result = n * 10 + held;
        host->close();
    }));
    TD_FO->Statystyki();
    if (result < 0)
        std::fprintf(stderr, "the statistics did not show\n");
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.events);
    if (!start.ok())
        return 2;
    const bench::Program program{StatisticsModule};
    if (!program.ok())
        return 1;
    std::printf("moulds %d, events %d from 2015, %d parts issues; year %d\n", plant.moulds, plant.events, kIssues, kYear);
    return bench::compare("stat_summary", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        return bench::Loops{[&bare] { return floorLoop(bare); }, [] { return layerLoop(); },
                            LorkanPlus->CFG->DB.BaseDataBase};
    }, "bare aggregate SELECTs", "statistics pages");
}
