// The documents register's open road on 20,000 documents over 5,000 moulds:
// TD_FO.ViewDokumenty() until the grid, the count and the card show, then
// every row read (as Ctrl+End), closed by a zero-delay event. Floor: the register's SELECT with its mould join
// fetched completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/parts/dokumenty.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"

#include <QApplication>

#include <cstdio>

namespace {

int nDocuments = 20000;   // the first argument sets it
constexpr int kMoulds = 5000;
constexpr int kRuns = 7;

// The register's SELECT as the window opens, no filter on.
const char* const kSelect =
    "select D.* , F.id as forma_id, F.nazwa ||' [ '||  f.kod1 ||' ]'as forma  from Dokumenty D\n"
    " left join formy F on F.id = D.id_m\n"
    "where D.id >0";

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 1; begin"
        " while (n <= %1) do begin"
        "  insert into formy (id, nazwa, kod1) values (:n, 'Forma wtryskowa ' || :n, 'F-' || lpad(:n, 5, '0'));"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %2) do begin"
        "  insert into dokumenty (id, m, nazwa, jest, id_m, lokalizacja, lokalizacja2, uwagi) values (:n, 0,"
        "   decode(mod(:n, 4), 0, 'Dokumentacja techniczna', 1, 'Instrukcja obsługi', 2, 'Świadectwo odbioru',"
        "    'Karta przeglądów') || ' nr ' || :n, iif(mod(:n, 7) = 0, 0, 1), mod(:n, %1) + 1,"
        "   'Szafa ' || mod(:n, 40) || ', półka ' || mod(:n, 6), 'Archiwum zakładowe, segregator ' || mod(:n, 300),"
        "   'Grupa ' || mod(:n, 12));"
        "  n = n + 1; end end")
                 .arg(kMoulds)
                 .arg(nDocuments));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

// Opens the register; once its modal loop runs, the window is painted, the
// grid, count and card are checked and the window closes. The rows shown.
long long layerLoop()
{
    long long rows = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&rows](QWidget* w) {
        auto* reg = bench::shownRegister<TDOKUMENTY>(w);
        if (!reg)
            return;
        reg->repaint();
        const bool shown = reg->XDBGrid1->model() && reg->HTMLabel_count->text().size() > 0 && reg->sgvg->rowCount() > 0;
        if (shown) {
            // The grid holds its first rows; every row is read, as Ctrl+End does, as the floor reads them.
            reg->DSA->A[1].DS->fetchAll();
            rows = reg->DSA->A[1].DS->rowCount();
        }
        reg->close();
    }));
    TD_FO->ViewDokumenty();
    if (rows < 0)
        std::fprintf(stderr, "the register did not show its rows, count and card\n");
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nDocuments);
    if (!start.ok())
        return 2;
    const bench::Program program{PartsModule};
    if (!program.ok())
        return 1;
    std::printf("documents %d, moulds %d\n", nDocuments, kMoulds);
    return bench::compare("documents_register", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        return bench::Loops{[&bare] { return bare.fetchAll(kSelect); }, [] { return layerLoop(); }, &base};
    }, "bare SELECT", "documents register");
}
