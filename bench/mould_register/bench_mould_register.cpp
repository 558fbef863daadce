// The mould register's open road on the shared plant's 10,000 production
// moulds with their companies and index phrases: TD_FO.BazaForm(0) until the grid, the count
// and the card show (the local sort included), closed by a zero-delay event.
// Floor: the register's SELECT with its production condition fetched
// completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

namespace {

bench::Plant plant;   // the first argument sets the number of moulds
constexpr int kRuns = 7;

// The register's SELECT with the production box ticked, as the window opens.
const char* const kSelect =
    "select F.*, FM1.nazwa as jFirmaw,  FM2.nazwa as jFirmap,  FM3.nazwa as jFirmaprod from formy F\n"
    " left join firmy FM1 on FM1.id = F.FIRMAW_ID\n"
    " left join firmy FM2 on FM2.id = F.FIRMAP_ID\n"
    " left join firmy FM3 on FM3.id = F.FIRMAPROD_ID\n"
    "where F.id >0\n"
    "and F.FP=1";

// Opens the register; once its modal loop runs, the window is painted, the
// grid, count and card are checked and the window closes. The rows shown.
long long layerLoop()
{
    long long rows = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&rows](QWidget* w) {
        auto* reg = bench::shownRegister<TFORMY>(w);
        if (!reg)
            return;
        reg->repaint();
        const bool shown = reg->XDBGrid1->model() && reg->HTMLabel_count->text().size() > 0
            && reg->sgvg->rowCount() > 0;
        rows = shown ? reg->DSA->A[1].DS->rowCount() : -1;
        reg->close();
    }));
    TD_FO->BazaForm(0);
    if (rows < 0)
        std::fprintf(stderr, "the register did not show its rows, count and card\n");
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &plant.moulds);
    if (!start.ok())
        return 2;
    const bench::Program program{MouldsModule};
    if (!program.ok())
        return 1;
    std::printf("moulds %d (production), companies %d, index phrases %d, events %d\n", plant.moulds, plant.companies,
                plant.phrases, plant.events);
    return bench::compare("mould_register", kRuns, [](tdb::Database& db) { bench::fillPlant(db, plant); }, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        return bench::Loops{[&bare] { return bare.fetchAll(kSelect); }, [] { return layerLoop(); }, &base};
    }, "bare SELECT", "mould register");
}
