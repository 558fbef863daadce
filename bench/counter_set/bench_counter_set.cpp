// The counter setting window over 10,000 hand-counted moulds:
// TD_FO.UstawianieLicznikow until the grid and the filter boxes show the
// rows, then one letter typed into the name box until the list read again
// shows, closed by a zero-delay event. Floor: the same two SELECTs fetched
// completely by a bare OO-API cursor loop.
#include "common/bench_support.h"

#include "app/moulds/counter_set.h"
#include "app/moulds/moulds.h"
#include "app/setup/firstadmin.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {

int nMoulds = 10000;   // the first argument sets it
constexpr int kRuns = 7;
const QString kPassword = QStringLiteral("admin");
const QString kLetter = QStringLiteral("p");

// The window's two SELECTs: at opening, and with the letter in the name box.
const char* const kSelectAll =
    "select F.ID, F.nazwa, F.kod1, F.kod2, F.counter, F.Countmode, F.counttch   from formy F\n"
    "where F.countmode =0   ";
const char* const kSelectLetter =
    "select F.ID, F.nazwa, F.kod1, F.kod2, F.counter, F.Countmode, F.counttch   from formy F\n"
    "where F.countmode =0   \n"
    "and upper (F.nazwa) containing upper('p')";

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 1; begin"
        " while (n <= %1) do begin"
        "  insert into formy (id, nazwa, kod1, kod2, fp, counter, counttch, countmode) values (:n,"
        "   decode(mod(:n, 5), 0, 'Pokrywa żółta', 1, 'Obudowa łącznika', 2, 'Zaślepka źródła',"
        "    3, 'Uchwyt gałki', 'Korpus pompy ciepła') || ' nr ' || :n,"
        "   decode(mod(:n, 3), 0, 'ŻÓŁ', 1, 'ŁĄC', 'ŹRÓ') || '-' || lpad(:n, 5, '0'),"
        "   'S' || :n, 1, :n * 100, dateadd(:n minute to timestamp '2025-01-01 00:00:00'), 0);"
        "  n = n + 1; end end")
                 .arg(nMoulds));
    q.exec();
    q.transaction().commit();
    bench::movePastIds(db);
}

// Opens the window; once its loop runs it is painted, the letter typed and
// painted again, then it closes. The rows of both lists.
long long layerLoop()
{
    long long rows = -1;
    testsupport::answerNextModal(testsupport::inItsOwnLoop([&rows](QWidget* w) {
        auto* s = dynamic_cast<TCOUNTER_SET*>(w);
        if (!s) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            std::fprintf(stderr, "unexpected window %s: %s\n", w->metaObject()->className(),
                         label ? qPrintable(label->text()) : "");
            w->close();
            return;
        }
        s->repaint();
        tdb::DataSet& ds = *s->DSA->A[1].DS;
        ds.fetchAll();
        const long long all = s->VXDBGrid1->model() ? ds.rowCount() : -1;
        s->Edit1->setText(kLetter);
        s->repaint();
        ds.fetchAll();
        rows = all < 0 ? -1 : all + ds.rowCount();
        s->close();
    }));
    TD_FO->UstawianieLicznikow();
    if (rows < 0)
        std::fprintf(stderr, "the window did not show its rows\n");
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nMoulds);
    if (!start.ok())
        return 2;
    testsupport::ProgramSandbox box{{.databases = false}};
    if (!box.ok() || !QDir().mkpath(box.userFolder())) {
        std::fprintf(stderr, "cannot prepare the program folder\n");
        return 1;
    }
    QWidget appWindow;
    box.startDataModule<TWFDM>(&appWindow);
    TD_FO->RegisterModules({MouldsModule});
    TD_FO->WindowRegister();
    std::printf("moulds %d (counted by hand)\n", nMoulds);
    return bench::compare("counter_set", kRuns, &fill, [](tdb::Database& db, bench::Bare& bare) {
        tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
        base.connect(db.params());
        const QString error = firstadmin::addAdministrator(db.params().database, QStringLiteral("Administrator"),
                                                           kPassword, QStringLiteral("SYSDBA"), QString());
        if (!error.isEmpty() || !LorkanPlus->USR->logowanie_s(kPassword))
            std::fprintf(stderr, "no administrator logged in %s\n", qPrintable(error));
        return bench::Loops{[&bare] { return bare.fetchAll(kSelectAll) + bare.fetchAll(kSelectLetter); },
                            [] { return layerLoop(); }, &base};
    }, "bare SELECTs", "counter window");
}
