// The schedule's open road over the shared plant (10,000 moulds, 1,000,000
// events of ten years): TD_FO.HarmonogramView(0) with the range off until the
// grid, the count and the card show, Ctrl+End on the grid, then "Zaplanowane"
// alone until shown again and read to its end; each list's rows must be its
// count. Closed in the window's own loop. Floor: the
// register's two SELECTs (the default statuses, then planned alone) with the
// same parameters, each fetched completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/maintenance/harmonogram.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "framework/core/dsarray.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/util/dtrange.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>

#include <cstdio>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kRuns = 5;

// The register's SELECT as the window builds it with the range off.
#define SCHEDULE_SELECT(statuses)                                                                                    \
    "select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, '')) as "          \
    "pracowniko, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, u2.id as pw_id,trim(u3.nazwisko ||' '|| coalesce(u3.imie, '')) " \
    "as fpo, F.counter as f_counter,\n"                                                                              \
    "  H.*, S.fraza as gIndex , s2.fraza ||' [ '||  s2.kod ||' ]'as wydzial  from ev H\n"                            \
    " left join formy F  on F.id = H.id_m\n"                                                                         \
    "left join ln_users U1 on u1.id = h.id_po\n"                                                                     \
    "left join ln_users U2 on u2.id = h.id_pw\n"                                                                     \
    "left join ln_users U3 on u3.id = h.fp_idp\n"                                                                    \
    " Left Join ln_dict S on s.id= H.p_idi \n"                                                                       \
    "left join ln_dict S2 on s2.id = h.p_idw\n"                                                                      \
    "where H.mode >6\n"                                                                                              \
    "and( H.p_status =100\n" statuses ")\n"                                                                          \
    "order by H.timea"
const char* const kDefaultSelect = SCHEDULE_SELECT("or H.p_status = 0\nor H.p_status = 1\nor H.p_status = 2\n");
const char* const kPlannedSelect = SCHEDULE_SELECT("or H.p_status = 0\n");

bool shown(THARMONOGRAM& r)
{
    r.repaint();
    return r.XDBGrid1->model() && !r.HTMLabel_count->text().isEmpty() && r.sgvg->rowCount() > 0;
}

// The number the count label shows (the list itself is read as it is scrolled).
long long countShown(THARMONOGRAM& r)
{
    return QString(r.HTMLabel_count->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>|[^0-9]"))).toLongLong();
}

// Every row of the current list read through the grid's model, as scrolling
// to the end reads them; the rows, or -1 (told) when they are not the count
// the label shows.
long long readAll(THARMONOGRAM& r, const char* list)
{
    QAbstractItemModel* m = r.XDBGrid1->model();
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    const long long rows = r.DSA->A[1].DS->rowCount();
    if (rows != countShown(r)) {
        std::fprintf(stderr, "the %s list: %lld rows read, %lld counted\n", list, rows, countShown(r));
        return -1;
    }
    return rows;
}

// Opens the schedule; in its modal loop the first list is checked, the grid
// goes to its end (every row read), the list is narrowed to planned work,
// checked again and read to its end. Both row counts, as the floor reads
// the two lists whole.
long long layerLoop()
{
    long long result = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&result](QWidget* w) {
        auto* reg = bench::shownRegister<THARMONOGRAM>(w);
        if (!reg)
            return;
        if (!shown(*reg)) {
            reg->close();
            return;
        }
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(reg->XDBGrid1, &end);
        const long long all = readAll(*reg, "first");
        // Two boxes cleared as one change: one re-query, as a user's last click gives.
        reg->DSA->flag = true;
        reg->CheckBox_realizacja->setChecked(false);
        reg->DSA->flag = false;
        reg->CheckBox_zakonczone->setChecked(false);
        const long long planned = shown(*reg) ? readAll(*reg, "planned") : -1;
        if (all > 0 && planned > 0)
            result = all * 10000000LL + planned;
        reg->close();
    }));
    TD_FO->HarmonogramView(0);
    if (result < 0)
        std::fprintf(stderr, "the schedule did not show its rows, count and card\n");
    return result;
}

long long floorLoop(bench::Bare& bare)
{
    const long long all = bare.fetchAll(kDefaultSelect);
    const long long planned = bare.fetchAll(kPlannedSelect);
    return all * 10000000LL + planned;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.events);
    if (!start.ok())
        return 2;
    const bench::Program program{MaintenanceModule};
    if (!program.ok())
        return 1;
    std::printf("moulds %d, events %d over ten years\n", plant.moulds, plant.events);
    return bench::compare("schedule_register", kRuns, [](tdb::Database& db) { bench::fillPlant(db, plant); },
                          [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        // The range off, kept under the window's key as the window keeps it.
        TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
        ini.writeString(QStringLiteral("160"), QStringLiteral("dts_dtstart0"), dtrange::code(45000));
        ini.writeString(QStringLiteral("160"), QStringLiteral("dts_dtstop0"), dtrange::code(45030));
        ini.writeInteger(QStringLiteral("160"), QStringLiteral("dt_index0"), dtrange::kOff);
        return bench::Loops{[&bare] { return floorLoop(bare); }, [] { return layerLoop(); }, &base};
    }, "two bare SELECTs", "schedule");
}
