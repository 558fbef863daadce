// The urgent-work report over the shared plant with a busy plant's open
// work added (open failures, unconfirmed reports, overdue, due and running
// orders, outside orders for 500 tools and 500 cards): TD_FO->Alarmy() until
// the first page is painted in the embedded preview, closed in the window's
// own loop. Floor: the report's five SELECTs with the same present moment,
// each fetched completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/maintenance/maintenance.h"
#include "app/maintenance/zpilne.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/dsarray.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QDateTime>

#include <cstdio>

namespace {

bench::Plant plant;   // the first argument sets the number of events
constexpr int kRuns = 5;
constexpr int kFirstId = 50000000;

// Open work on top of the plant's history, ids from kFirstId.
void fillOpenWork(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; declare t timestamp; begin"
        " t = current_timestamp;"
        " while (n < 500) do begin"
        "  insert into tools (id, nazwa) values (:n + 1, 'Narzędzie ' || :n);"
        "  insert into pp_karta (id, nazwa) values (:n + 1, 'Karta pomiarowa ' || :n);"
        "  n = n + 1; end"
        " n = 0;"
        " while (n < 20000) do begin"
        "  insert into ev (id, mode, ok, p_status, p_podmiot, id_m, id_t, id_op, timea, name) values ("
        "   %1 + :n,"
        "   case mod(:n, 10) when 0 then 0 when 1 then 0 when 2 then 3 when 3 then 3 when 4 then 7 when 5 then 7"
        "    when 6 then 9 when 7 then 10 when 8 then 7 else 8 end,"
        "   0,"
        "   case mod(:n, 10) when 4 then 1 else 0 end,"
        "   case mod(:n, 10) when 6 then 4 when 7 then 5 else 0 end,"
        "   mod(:n, %2) + 1, mod(:n, 500) + 1, mod(:n, 500) + 1,"
        "   dateadd(minute, case mod(:n, 10) when 8 then mod(:n, 14000) when 9 then mod(:n, 14000)"
        "    else -mod(:n, 500000) end, :t),"
        "   'Otwarta sprawa numer ' || :n);"
        "  n = n + 1; end "
        "end").arg(kFirstId).arg(plant.moulds));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

// The plan the server chooses for each statement, before the timings.
void printPlans(bench::Bare& bare, const QByteArray* statements)
{
    Firebird::ITransaction* tra = bare.startReadOnly();
    for (int nr = TZPILNE::NA; nr <= TZPILNE::ZA; ++nr) {
        Firebird::IStatement* st = bare.att->prepare(&bare.st, tra, 0, statements[nr].constData(), 3,
                                                     Firebird::IStatement::PREPARE_PREFETCH_DETAILED_PLAN);
        bare.check();
        const char* plan = st->getPlan(&bare.st, true);
        bare.check();
        std::printf("plan of list %d:%s\n", nr, plan ? plan : " (none)");
        st->free(&bare.st);
    }
    tra->commit(&bare.st);
}

long long layerLoop()
{
    long long result = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&result](QWidget* w) {
        auto* z = dynamic_cast<TZPILNE*>(w);
        if (!z) {
            std::fprintf(stderr, "unexpected window %s\n", w->metaObject()->className());
            w->close();
            return;
        }
        z->frxPreview1->repaint();
        long long rows = 0;
        for (int nr = TZPILNE::NA; nr <= TZPILNE::ZA; ++nr)
            rows += z->DSA->A[nr].DS->rowCount();
        if (z->frxPreview1->pageCount() > 0)
            result = rows;
        z->reject();
    }));
    TD_FO->Alarmy();
    if (result < 0)
        std::fprintf(stderr, "the report did not show its first page\n");
    return result;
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
    std::printf("moulds %d, events %d over ten years, 20000 open rows\n", plant.moulds, plant.events);
    // One present moment for both sides: the floor has it as a literal.
    static QByteArray statements[6];
    return bench::compare("urgent_report", kRuns,
                          [](tdb::Database& db) {
                              bench::fillPlant(db, plant);
                              fillOpenWork(db);
                          },
                          [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        td_set.alarm_dni = 10;
        // The statements with their parameters as literals.
        const double now = Tmytime::Now();
        const auto literal = [](double days) {
            return QStringLiteral("'") + tdb::dateTimeFromDays(days).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                + QStringLiteral("'");
        };
        for (int nr = TZPILNE::NA; nr <= TZPILNE::ZA; ++nr) {
            tdb::DataSet ds(base);
            TZPILNE::SetStatement(ds, nr, now, td_set.alarm_dni);
            QString sql = ds.query().sql();
            sql.replace(QStringLiteral(":day2"), literal(now + td_set.alarm_dni + 1));
            sql.replace(QStringLiteral(":day"), literal(now));
            statements[nr] = sql.toUtf8();
        }
        printPlans(bare, statements);
        // Both sides read at the same moment.
        TD_FO->RegisterFormClass(QStringLiteral("TZPILNE"), [now](QWidget* parent) -> TFormBase* {
            auto* z = new TZPILNE(parent);
            z->clock = [now] { return now; };
            return z;
        });
        return bench::Loops{[&bare] {
                                long long rows = 0;
                                for (int nr = TZPILNE::NA; nr <= TZPILNE::ZA; ++nr)
                                    rows += bare.fetchAll(statements[nr].constData());
                                return rows;
                            },
                            [] { return layerLoop(); }, &base};
    }, "five bare SELECTs", "urgent report");
}
