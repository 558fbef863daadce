// The parts register's open road on 20,000 parts in 40 categories with
// index phrases and mould links: TD_FO.MCzesci() until the grid, the count,
// the card and the summary show, closed by a zero-delay event. Floor: the
// register's SELECT of the parts in use fetched completely by a bare OO-API
// cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/parts/czesci.h"
#include "app/parts/parts.h"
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

int nParts = 20000;   // the first argument sets it
constexpr int kCategories = 40;
constexpr int kPhrases = 30;
constexpr int kMoulds = 200;
constexpr int kRuns = 7;

// The register's SELECT as the window opens: parts in use.
const char* const kSelect =
    "select C.* ,S.fraza as Kategoria , Z.nazwa as lplik, Z.id as lplikid from czesci C\n"
    " left join LN_dict S on s.id = C.id_k\n"
    " left join Zasoby Z on z.id = C.file_id\n"
    "where C.id >0\n"
    "and C.not_use=0";

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 1; begin"
        " while (n <= %1) do begin"
        "  insert into ln_dict (id, typ, fraza) values (:n, 13, 'Kategoria części ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %2) do begin"
        "  insert into ln_dict (id, typ, fraza) values (1000 + :n, 14, 'Grupa towarowa ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %3) do begin"
        "  insert into formy (id, nazwa, kod1) values (:n, 'Forma ' || :n, 'F-' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %4) do begin"
        "  insert into czesci (id, nazwa, symbol, opis, id_k, ile, jm, imin, iopt, cena, cena2, kodz,"
        "   barkod, barkod2, lokalizacja, dostawca, not_use, m) values (:n,"
        "   decode(mod(:n, 4), 0, 'Łożysko kulkowe', 1, 'Uszczelka źródła', 2, 'Śruba żaroodporna',"
        "    'Grzałka dyszy') || ' nr ' || :n, 'SYM-' || lpad(:n, 6, '0'), 'Opis części ' || :n,"
        "   mod(:n, %1) + 1, mod(:n, 17) - 2.5, 'szt.', mod(:n, 5), mod(:n, 9), :n * 0.75, :n * 0.2,"
        "   'KZ' || :n, '20' || lpad(:n, 11, '0'), 'B' || :n, 'Regał ' || mod(:n, 30), 'Dostawca ' || mod(:n, 50),"
        "   iif(mod(:n, 20) = 0, 1, 0), 0);"
        "  insert into czesci_l (idc, ids) values (:n, 1001 + mod(:n, %2));"
        "  insert into czesci_lf (idc, idf) values (:n, mod(:n, %3) + 1);"
        "  n = n + 1; end end")
                 .arg(kCategories)
                 .arg(kPhrases)
                 .arg(kMoulds)
                 .arg(nParts));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

// Opens the register; once its modal loop runs, the window is painted, the
// grid, count, card and summary are checked and the window closes. The rows shown.
long long layerLoop()
{
    long long rows = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&rows](QWidget* w) {
        auto* reg = bench::shownRegister<TCZESCI>(w);
        if (!reg)
            return;
        reg->repaint();
        const bool shown = reg->XDBGrid1->model() && reg->HTMLabel_count->text().size() > 0
            && reg->sgvg->rowCount() > 0 && reg->summary().rows > 0;
        rows = shown ? reg->DSA->A[1].DS->rowCount() : -1;
        reg->close();
    }));
    TD_FO->MCzesci();
    if (rows < 0)
        std::fprintf(stderr, "the register did not show its rows, count, card and summary\n");
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nParts);
    if (!start.ok())
        return 2;
    const bench::Program program{PartsModule};
    if (!program.ok())
        return 1;
    std::printf("parts %d, categories %d, index phrases %d, moulds %d\n", nParts, kCategories, kPhrases, kMoulds);
    return bench::compare("parts_register", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        return bench::Loops{[&bare] { return bare.fetchAll(kSelect); }, [] { return layerLoop(); }, &base};
    }, "bare SELECT", "parts register");
}
