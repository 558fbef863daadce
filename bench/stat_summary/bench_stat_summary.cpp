// The statistics summary pages over the shared plant (10,000 moulds,
// 1,000,000 events from 2015 on) with 50,000 parts issues and one mould index
// entry linked to every mould. Layer: TD_FO.Statystyki() offscreen, "Indeksu
// Form" with that entry, the range the plant's first full year (2015):
// "Zestawienie ogólne", "Zestawienie roczne", then "Zestawienie miesięczne"
// for that year's busiest month, each until its charts and preview are
// painted. Floor: for the same windows (the year, its 12 months, each day of
// the month) one bare EV statement of CASE counts, sums and maxima and the
// three czesci_r sums, fetched through the bare OO API. Both count the
// failures of every window.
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

// The failures of one window [start, stop], with the window's issue sums read too.
long long floorWindow(bench::Bare& bare, Firebird::ITransaction* tra, double start, double stop)
{
    const QByteArray window =
        QStringLiteral(" and H.timea >= '%1' and H.timea <= '%2'").arg(stamp(start), stamp(stop)).toUtf8();
    const QByteArray target = QByteArray(" and H.id_m in (select idf from formy_l LI where LI.ids = ")
        + QByteArray::number(kEntry) + ")";
    const QByteArray ev = "select cast(sum(case when H.mode = 0 then 1 else 0 end) as integer),"
                          " sum(case when H.mode = 0 and H.ok = 0 then 1 else 0 end),"
                          " sum(case when H.mode = 0 then H.godzinp else 0 end), sum(H.downtime), sum(H.kosztc),"
                          " sum(H.koszt), max(H.godzinp), max(H.koszt),"
                          " sum(case when H.mode = 1 then 1 else 0 end), sum(case when H.mode = 2 then 1 else 0 end),"
                          " sum(case when H.mode = 7 then 1 else 0 end), count(*) from EV H where H.id > 0"
        + target + window;
    const long long failures = bare.sumFirstColumn(tra, ev.constData());
    const QByteArray issueWindow =
        QStringLiteral(" and data >= '%1' and data <= '%2'").arg(stamp(start), stamp(stop)).toUtf8();
    for (int typ : {1, 2, 0}) {
        QByteArray sql = "select cast(count(*) as integer), sum(ile), sum(cena) from czesci_r where typ="
            + QByteArray::number(typ);
        if (typ != 0)
            sql += " and id_m in (select idf from formy_l LI where LI.ids = " + QByteArray::number(kEntry) + ")";
        bare.sumFirstColumn(tra, (sql + issueWindow).constData());
    }
    return failures;
}

long long floorLoop(bench::Bare& bare)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    const double y0 = tdb::daysFromDate(QDate(kYear, 1, 1));
    const double y1 = tdb::daysFromDate(QDate(kYear + 1, 1, 1)) - 1.0 / 86400;
    long long n = floorWindow(bare, tra, y0, y1);
    for (int m = 1; m <= 12; ++m) {
        const QDate d(kYear, m, 1);
        n += floorWindow(bare, tra, tdb::daysFromDate(d), tdb::daysFromDate(d.addMonths(1)) - 1.0 / 86400);
    }
    const QDate first(kYear, busiestMonth, 1);
    for (int d = 0; d < first.daysInMonth(); ++d)
        n += floorWindow(bare, tra, tdb::daysFromDate(first.addDays(d)), tdb::daysFromDate(first.addDays(d + 1)) - 1.0 / 86400);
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
