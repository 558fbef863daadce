// The standard-parts register's open road on 20,000 items of 500 producer
// companies with index phrases: TD_FO.BazaNormaliow() until the grid, the
// count and the card show, closed by a zero-delay event. Floor: the
// register's SELECT fetched completely by a bare OO-API cursor loop.
#include "common/bench_support.h"
#include "common/program_bench.h"

#include "app/parts/normalia.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"

#include <QApplication>

#include <cstdio>

namespace {

int nItems = 20000;   // the first argument sets it
constexpr int kCompanies = 500;
constexpr int kPhrases = 30;
constexpr int kRuns = 7;

// The register's SELECT as the window opens.
const char* const kSelect =
    "select N.* , Z.nazwa as zplik, Z.id as zplikid from normalia N\n"
    " left join Zasoby Z on z.id = N.file_id\n"
    "where N.id >0";

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 1; begin"
        " while (n <= %1) do begin"
        "  insert into firmy (id, nazwa) values (:n, 'Producent ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %2) do begin"
        "  insert into ln_dict (id, typ, fraza) values (1000 + :n, 12, 'Indeks normaliów ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %3) do begin"
        "  insert into normalia (id, m, nazwa, symbol, opis, nrreferencyjny, nrzamowieniowy, producent,"
        "   producent_id, www, cena, uwagi) values (:n, 0,"
        "   decode(mod(:n, 4), 0, 'Tuleja prowadząca', 1, 'Słup prowadzący', 2, 'Kołek ustalający',"
        "    'Wypychacz hartowany') || ' nr ' || :n, 'N-' || lpad(:n, 6, '0'), 'Opis normalii ' || :n,"
        "   'R' || :n, 'Z' || :n, 'Producent ' || (mod(:n, %1) + 1), iif(mod(:n, 10) = 0, 0, mod(:n, %1) + 1),"
        "   'www.producent' || mod(:n, %1) || '.pl/' || :n, :n * 0.75, 'Uwagi ' || :n);"
        "  insert into normalia_l (idn, ids) values (:n, 1001 + mod(:n, %2));"
        "  n = n + 1; end end")
                 .arg(kCompanies)
                 .arg(kPhrases)
                 .arg(nItems));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

// Opens the register with its card shown; once its modal loop runs, the
// window is painted, the grid, count and card are checked and the window
// closes. The rows shown.
long long layerLoop()
{
    LorkanPlus->CFG->A.AppLIniFile->writeBool(QStringLiteral("800"), QStringLiteral("sgvgvis"), true);
    long long rows = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&rows](QWidget* w) {
        auto* reg = bench::shownRegister<TNORMALIA>(w);
        if (!reg)
            return;
        reg->repaint();
        const bool shown =
            reg->XDBGrid1->model() && reg->HTMLabel_count->text().size() > 0 && reg->sgvg->rowCount() > 0;
        rows = shown ? reg->DSA->A[1].DS->rowCount() : -1;
        reg->close();
    }));
    TD_FO->BazaNormaliow();
    if (rows < 0)
        std::fprintf(stderr, "the register did not show its rows, count and card\n");
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nItems);
    if (!start.ok())
        return 2;
    const bench::Program program{PartsModule};
    if (!program.ok())
        return 1;
    std::printf("standard parts %d, companies %d, index phrases %d\n", nItems, kCompanies, kPhrases);
    return bench::compare("normalia_register", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        bench::Program::attach(db);
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        return bench::Loops{[&bare] { return bare.fetchAll(kSelect); }, [] { return layerLoop(); }, &base};
    }, "bare SELECT", "standard-parts register");
}
