// The history register's roads over the shared plant (10,000 moulds,
// 1,000,000 events of ten years, descriptions of about 500 characters):
// TD_FO.HistoriaView(0) on the month of the middle event until the grid, the count, the card and the
// first lower tab show; the year of that month (selector entry 0) with
// Ctrl+End and 50 page-ups painted; the busiest mould with the range off.
// Each state's rows are read to the end through the grid's model and must
// be the register's count of them. Closed in the window's own loop. Floor: the register's SELECT with every
// EV column (H.*) under each state's conditions and order, fetched
// completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/maintenance/historia.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "framework/core/dsarray.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>

#include <cstdio>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kRuns = 5;
// The month of the plant's middle event (its events run from 2015 on, 315 seconds apart).
QDate kMonth;
int busiestMould = 0;
QString busiestName;

// The register's own statement (every EV column), with the
// default kinds, the conditions and the order.
QByteArray floorSql(const QString& conditions)
{
    return (QStringLiteral(
                "select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, '')) as po, "
                "u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, trim(u3.nazwisko ||' '|| coalesce(u3.imie, '')) as fpo, u2.id as pw_id,\n"
                "SK.fraza as kategoria_n,SK.id as kategoria_id, TA.fraza as Tawarii,TA.id as Tawarii_id, TE.fraza as "
                "Teksploatacji,   H.* from ev H\n left join formy F on F.id = H.id_m\nleft join ln_users U1 on u1.id = "
                "h.id_po\nleft join ln_users U2 on u2.id = h.id_pw\nleft join ln_users U3 on u3.id = h.fp_idp\nleft join "
                "ln_dict SK on SK.id = h.kategoria\nleft join ln_dict TA on TA.id = h.a_typ\nleft join ln_dict TE on TE.id "
                "= h.e_typ\nwhere H.id >0 \nand( H.mode =100\nor H.mode = 0\nor H.mode = 1\nor H.mode = 2\nor ( H.mode = 8 "
                "and p_status=2) \n)\n")
            + conditions + QStringLiteral("\norder by H.timea"))
        .toUtf8();
}

QString rangeCondition(const QDate& from, const QDate& to)
{
    return QStringLiteral("and H.timea>= '%1 00:00:00'  and H.timea <= '%2 23:59:59' ")
        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

bool shown(THISTORIA& r)
{
    r.repaint();
    return r.XDBGrid1->model() && !r.HTMLabel_count->text().isEmpty() && r.sgvg->rowCount() > 0;
}

// Every row of the current query read through the grid's model, as scrolling
// to the end reads them; the rows, or -1 (told) when they are not the
// aggregate's count of the same conditions.
long long readAll(THISTORIA& r, const char* state)
{
    QAbstractItemModel* m = r.XDBGrid1->model();
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    const long long rows = r.DSA->A[1].DS->rowCount();
    if (rows != r.QueryCount) {
        std::fprintf(stderr, "the %s: %lld rows read, %lld counted\n", state, rows, (long long)r.QueryCount);
        return -1;
    }
    return rows;
}

// The month under the window's key, as the window keeps it, and no mould or
// index filter; each run starts from them, since closing the window keeps
// the range and the filters it shows.
void keepMonth()
{
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    ini.eraseSection(QStringLiteral("140"));
    const double start = Tmytime::FromQDateTime(QDateTime(kMonth, QTime(0, 0)));
    const double stop = Tmytime::FromQDateTime(QDateTime(kMonth.addMonths(1).addDays(-1), QTime(23, 59)));
    ini.writeString(QStringLiteral("140"), QStringLiteral("dts_dtstart0"), dtrange::code(start));
    ini.writeString(QStringLiteral("140"), QStringLiteral("dts_dtstop0"), dtrange::code(stop));
    ini.writeInteger(QStringLiteral("140"), QStringLiteral("dt_index0"), dtrange::kCustom);
}

long long layerLoop()
{
    long long result = -1;
    keepMonth();
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&result](QWidget* w) {
        auto* reg = bench::shownRegister<THISTORIA>(w);
        if (!reg)
            return;
        // The first lower tab as the debounce fills it.
        reg->zakladki();
        if (!shown(*reg) || reg->HTMLabel1->text().isEmpty()) {
            reg->close();
            return;
        }
        const long long month = readAll(*reg, "month");
        // The year of the month: entry 0 as the user picks it, read to its end.
        reg->DTSelect1.Clock = [] { return Tmytime::FromQDateTime(QDateTime(kMonth.addDays(14), QTime(12, 0))); };
        reg->HTMLComboBox_dt->setItemIndex(dtrange::kYear);
        reg->DTSelect1.ChangeHeader(reg->HTMLComboBox_dt);
        const long long year = readAll(*reg, "year");
        reg->XDBGrid1->setFocus();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(reg->XDBGrid1, &end);
        reg->XDBGrid1->repaint();
        for (int k = 0; k < 50; ++k) {
            QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
            QApplication::sendEvent(reg->XDBGrid1, &up);
            reg->XDBGrid1->repaint();
        }
        // The busiest mould, the range off.
        reg->DSA->flag = true;
        reg->DTSelect1.SetOff();
        reg->MultiFiltr3->set_filtr(busiestName, busiestMould);
        reg->DSA->flag = false;
        reg->GetData_1(false);
        const long long mould = shown(*reg) ? readAll(*reg, "mould") : -1;
        if (month > 0 && year > month && mould > 0)
            result = month + year + mould;
        reg->close();
    }));
    TD_FO->HistoriaView(0);
    if (result < 0)
        std::fprintf(stderr, "the history did not show and read its rows, count, card and tab\n");
    return result;
}

long long floorLoop(bench::Bare& bare)
{
    const QDate last = kMonth.addMonths(1).addDays(-1);
    long long n = bare.fetchAll(floorSql(rangeCondition(kMonth, last)).constData());
    n += bare.fetchAll(floorSql(rangeCondition(QDate(kMonth.year(), 1, 1), QDate(kMonth.year(), 12, 31))).constData());
    n += bare.fetchAll(floorSql(QStringLiteral("and H.id_m= %1").arg(busiestMould)).constData());
    return n;
}

void fill(tdb::Database& db)
{
    bench::fillPlant(db, plant);
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("update ev set txt1 = rpad('Opis zdarzenia: ', 500, 'wymiana uszczelek gniazda ') "
                            "where mode < 3"));
    q.exec();
    q.transaction().commit();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.events);
    if (!start.ok())
        return 2;
    const QDate middle = QDateTime(QDate(2015, 1, 1), QTime(0, 0)).addSecs(qint64(plant.events / 2) * 315).date();
    kMonth = QDate(middle.year(), middle.month(), 1);
    const bench::Program program{MaintenanceModule};
    if (!program.ok())
        return 1;
    std::printf("moulds %d, events %d over ten years, descriptions of about 500 characters\n", plant.moulds,
                plant.events);
    return bench::compare("history_register", kRuns, fill, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        {
            tdb::Query q(base);
            q.transaction().start();
            q.setSql(QStringLiteral("select first 1 H.id_m, F.nazwa from ev H join formy F on F.id = H.id_m "
                                    "where H.mode < 3 group by H.id_m, F.nazwa order by count(*) desc"));
            q.exec();
            busiestMould = q.field(0).asInt();
            busiestName = q.field(1).asString();
            q.close();
            q.transaction().commit();
        }
        return bench::Loops{[&bare] { return floorLoop(bare); }, [] { return layerLoop(); }, &base};
    }, "bare SELECTs of every column", "history");
}
