// The statistics summary pages over the shared plant (10,000 moulds,
// 1,000,000 events from 2015 on) with 50,000 parts issues and one mould index
// entry linked to every mould. Layer: TD_FO.Statystyki() offscreen, "Indeksu
// Form" with that entry, the range the plant's first full year (2015):
// "Zestawienie ogólne", "Zestawienie roczne", then "Zestawienie miesięczne"
// for that year's busiest month, each until its charts and preview are
// painted. Floor: the figures the pages show by bare statements through the
// OO API: the year's event counts, sums and maxima, the names of its maxima
// and its issue sums; the same grouped by month, and by day of the month.
// Both count the failures of every window.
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
    const auto held = [](double v) { return v > 0 ? QByteArray::number(v, 'e', 16) : QByteArray("null"); };   // a DOUBLE literal
    const QByteArray names = "select cast(H.mode as double precision), H.godzinp, H.koszt, cast(H.id as double precision)"
        + from("EV", "H", "id_m") + " where H.id > 0" + window("H.timea", y0, y1)
        + " and ((H.mode = 0 and (H.godzinp = " + held(y[13]) + " or H.koszt = " + held(y[14]) + ")) or (H.mode = 1 and"
        " (H.godzinp = " + held(y[20]) + " or H.koszt = " + held(y[21]) + "))) order by H.timea, H.id";
    bare.doubleRows(tra, names.constData());
    bare.doubleRows(tra, issueSql("0", y0, y1).constData());
    n += failures(bare.doubleRows(tra, eventSql("extract(month from H.timea)", y0, y1, true).constData()));
    bare.doubleRows(tra, issueSql("extract(month from R.data)", y0, y1).constData());
    const QDate first(kYear, busiestMonth, 1);
    const double m0 = tdb::daysFromDate(first), m1 = tdb::daysFromDate(first.addMonths(1)) - 1.0 / 86400;
    n += failures(bare.doubleRows(tra, eventSql("extract(day from H.timea)", m0, m1, true).constData()));
    bare.doubleRows(tra, issueSql("extract(day from R.data)", m0, m1).constData());
    tra->commit(&bare.st);
    bare.check();
    return n;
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
        host->ComboBox1->setCurrentIndex(1);
        host->MultiEdit1->Tag = kEntry;
        host->MultiEdit1->setVString(QStringLiteral("Wszystkie formy"));
        host->DTSelect1.SetZ(tdb::daysFromDate(QDate(kYear, 1, 1)), tdb::daysFromDate(QDate(kYear + 1, 1, 1)) - 1.0 / 86400);
        host->SetKryteria();
        painted(zo);
        const qint64 msZO = t.restart();
        zr->SpinEdit_rok->blockSignals(true);
        zr->SpinEdit_rok->setValue(kYear);
        zr->SpinEdit_rok->blockSignals(false);
        host->PC1->setCurrentIndex(2);
        painted(zr);
        const qint64 msZR = t.restart();
        // The month page computes once, for the busiest month.
        stat_odswiez[1] = false;
        host->PC1->setCurrentIndex(1);
        stat_kryteria.time_start = tdb::daysFromDate(QDate(kYear, busiestMonth, 1));
        zmc->Button_selektorClick();
        painted(zmc);
        std::printf("pages: Zestawienie ogólne %lld ms, Zestawienie roczne %lld ms, Zestawienie miesięczne %lld ms\n",
                    (long long)msZO, (long long)msZR, (long long)t.elapsed());

        long long n = zo->frxReport1->variable(QStringLiteral("count_a")).toLongLong();
        for (int r = 0; r < 12; ++r)
            n += zr->vds.value(r, QStringLiteral("a")).toLongLong();
        for (int r = 0; r < zmc->vds.rowCount(); ++r)
            n += zmc->vds.value(r, QStringLiteral("a")).toLongLong();
        result = n;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int asked = bench::sizeArgument(plant.events);
    if (asked == 0)
        return 2;
    plant.events = asked;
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
