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

#include <cstdio>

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

// The event figures the pages show, split by `key` ("0" none): counts,
// sums and maxima by kind, outcome, weight and status; column 1 the failures.
QByteArray eventSql(const char* key, double start, double stop, bool grouped)
{
    const char* const d = "cast(%1 as double precision)";
    QStringList cols{QString::fromLatin1(key), QStringLiteral("count(*)")};
    const auto count = [&cols](const char* cond) { cols << QStringLiteral("sum(iif(%1, 1, 0))").arg(QLatin1String(cond)); };
    const auto sum = [&cols](const char* cond, const char* v) {
        cols << QStringLiteral("sum(iif(%1, H.%2, null))").arg(QLatin1String(cond), QLatin1String(v));
    };
    const auto max = [&cols](const char* cond, const char* v) {
        cols << QStringLiteral("max(iif(%1, H.%2, null))").arg(QLatin1String(cond), QLatin1String(v));
    };
    count("H.mode = 0");
    count("H.mode = 0 and H.ok = 1");
    count("H.mode = 0 and H.ok = 0");
    for (const char* w : {"H.mode = 0 and H.a_waga = 0", "H.mode = 0 and H.a_waga = 1", "H.mode = 0 and H.a_waga = 2",
                          "H.mode = 0 and H.a_waga = 3"})
        count(w);
    for (const char* v : {"godzinp", "downtime", "kosztc", "koszt"})
        sum("H.mode = 0", v);
    max("H.mode = 0", "godzinp");
    max("H.mode = 0", "koszt");
    count("H.mode = 1");
    count("H.mode = 1 and H.ok = 1");
    count("H.mode = 1 and H.ok = 0");
    sum("H.mode = 1", "godzinp");
    sum("H.mode = 1", "koszt");
    max("H.mode = 1", "godzinp");
    max("H.mode = 1", "koszt");
    count("H.mode = 2");
    count("H.mode = 3");
    for (const char* m : {"7", "8", "9", "10"})
        for (const char* st : {"0", "1", "2"}) {
            const QByteArray c = QByteArray("H.mode = ") + m + " and H.p_status = " + st;
            count(c.constData());
        }
    sum("H.mode = 7 and H.p_status = 2", "godzinp");
    sum("H.mode = 7 and H.p_status = 2", "koszt");
    for (QString& c : cols)
        c = QString::fromLatin1(d).arg(c);
    return "select " + cols.join(QStringLiteral(", ")).toUtf8() + from("EV", "H", "id_m") + " where H.id > 0"
        + window("H.timea", start, stop) + (grouped ? " group by 1" : "");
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

// The failures of the rows.
long long failures(const std::vector<std::vector<double>>& rows)
{
    long long n = 0;
    for (const std::vector<double>& r : rows)
        n += (long long)r[2];
    return n;
}

// The pages' figures: the year with the names of its maxima, its months, the
// busiest month's days; each an events statement and an issues statement.
long long floorLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    const double y0 = tdb::daysFromDate(QDate(kYear, 1, 1));
    const double y1 = tdb::daysFromDate(QDate(kYear + 1, 1, 1)) - 1.0 / 86400;
    const std::vector<std::vector<double>> year = bare.doubleRows(tra, eventSql("0", y0, y1, false).constData());
    long long n = failures(year);
    const std::vector<double>& y = year.front();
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
    n += failures(bare.doubleRows(tra, eventSql("extract(month from H.timea)", y0, y1, true).constData()));
    bare.doubleRows(tra, issueSql("extract(month from R.data)", y0, y1).constData());
    const QDate first(kYear, busiestMonth, 1);
    const double m0 = tdb::daysFromDate(first), m1 = tdb::daysFromDate(first.addMonths(1)) - 1.0 / 86400;
    n += failures(bare.doubleRows(tra, eventSql("extract(day from H.timea)", m0, m1, true).constData()));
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
