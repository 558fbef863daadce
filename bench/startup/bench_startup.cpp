// Start-up of the program with auto-login on a plant-scale database (300
// machines, 10,000 moulds, Polish names), its start page the occupancy grid:
// from process start until the main window has painted its filled grid and
// the event loop is idle. The floor is the separate program
// bench_startup_floor (Qt Widgets and the Firebird client only): the same
// query, the same rows, its table painted, timed to the same point. Both run
// as child processes, interleaved.
#include "app/shell/mainblock.h"
#include "app/shell/unittd.h"
#include "common/bench_support.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/shell/singleinstancelock.h"
#include "platform/shell/specialfolders.h"
#include "startup/idle_report.h"
#include "support/program_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMachines = 300;
constexpr int kMoulds = 10000;
constexpr int kPairs = 11;
constexpr int kOccupancyPage = 2;

// The program's main block, reporting when its grid has painted and it is idle.
int programChild(int argc, char** argv, const QString& folder)
{
    shell::SingleInstanceLock instance(QStringLiteral("TANDREL Varlen 2012"));
    if (!instance.tryLock())
        return 1;
    QApplication app(argc, argv);
    shell::setProgramFileOverride(folder + "/tandrel");
    TFormTD* FormTD = CreateMainBlockForms();
    new bench::IdleReport(FormTD->sg1->viewport(), [FormTD] {
        return FormTD->startupDone() && LorkanPlus->USR->CU.zalogowany && FormTD->statusPanelCount() == 6
            && FormTD->AdvPageControl1->currentIndex() == kOccupancyPage && FormTD->sg1->rowCount() == kMachines;
    });
    const int rc = QApplication::exec();
    return FormTD->startFailed() ? 1 : rc;
}

void fill(const QString& path)
{
    tdb::Database db;
    db.connect({path, QStringLiteral("SYSDBA"), QString(), 3});
    tdb::Transaction tra(db);
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral(
                 "execute block as declare n integer = 1; begin"
                 " while (n <= %1) do begin"
                 "  insert into formy (id, nazwa, kod1) values (:n,"
                 "   decode(mod(:n, 5), 0, 'Pokrywa żółta', 1, 'Obudowa łącznika', 2, 'Zaślepka źródła',"
                 "    3, 'Uchwyt gałki', 'Korpus pompy ciepła') || ' nr ' || :n,"
                 "   decode(mod(:n, 3), 0, 'ŻÓŁ', 1, 'ŁĄC', 'ŹRÓ') || '-' || lpad(:n, 5, '0'));"
                 "  n = n + 1; end"
                 " n = 1;"
                 " while (n <= %2) do begin"
                 "  insert into maszyny (id, nazwa, symbol1, formaz, formazdt) values (:n,"
                 "   decode(mod(:n, 4), 0, 'Wtryskarka hydrauliczna', 1, 'Wtryskarka elektryczna',"
                 "    2, 'Prasa dwupłytowa', 'Wtryskarka pionowa z obrotowym stołem') || ' ' || :n,"
                 "   decode(mod(:n, 3), 0, 'WH', 1, 'ŚE', 'PŁ') || '-' || lpad(:n, 3, '0'),"
                 "   iif(mod(:n, 3) = 0, 0, :n * 31), current_timestamp);"
                 "  n = n + 1; end end")
                 .arg(kMoulds)
                 .arg(kMachines));
    q.exec();
    tra.commit();    bench::movePastIds(db);
}

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--program")
        return programChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const QString floorProgram = QCoreApplication::applicationDirPath() + "/bench_startup_floor";
    // The program folder with its databases and an administrator whose
    // stored password logs the program in; the occupancy page comes first.
    testsupport::ProgramSandbox box;
    const QString folder = box.programFolder();
    if (!box.ok() || !QFile::exists(floorProgram)) {
        std::fprintf(stderr, "cannot prepare %s or find %s\n", qPrintable(folder), qPrintable(floorProgram));
        return 1;
    }
    fill(box.mainPath());
    if (!box.addAdministrator(QStringLiteral("BENCH"), QStringLiteral("Bench"))
        || !box.writeAutoLogin(QStringLiteral("BENCH"), QString(),
                               QStringLiteral("close_afl=1\n[pset]\npgc1=%1\n").arg(kOccupancyPage).toUtf8())) {
        std::fprintf(stderr, "cannot prepare the login in %s\n", qPrintable(folder));
        return 1;
    }
    const QProcessEnvironment env = box.childEnvironment();
    // Milliseconds from the start of the child to its "idle" line, or -1.
    const auto timed = [&](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        QByteArray out;
        double ms = -1;
        while (ms < 0 && p.waitForReadyRead(120000)) {
            out += p.readAllStandardOutput();
            if (out.contains("idle\n"))
                ms = double(t.nsecsElapsed()) / 1e6;
        }
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(QFileInfo(program).fileName()),
                         p.readAllStandardError().constData());
            p.kill();
            p.waitForFinished();
            return -1.0;
        }
        return ms;
    };
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList programArgs{QStringLiteral("--program"), folder};
    const QStringList floorArgs{box.mainPath()};
    // One warm-up of each (the first login also replaces the legacy auto-login secret).
    if (timed(self, programArgs) < 0 || timed(floorProgram, floorArgs) < 0)
        return 1;
    std::vector<double> program, floorRuns;
    for (int i = 0; i < kPairs; ++i) {
        const double f = timed(floorProgram, floorArgs);
        const double s = timed(self, programArgs);
        if (f < 0 || s < 0)
            return 1;
        floorRuns.push_back(f);
        program.push_back(s);
    }
    const Spread mp = spread(program), mf = spread(floorRuns);
    std::printf("%d machines, %d moulds, %d pairs\n", kMachines, kMoulds, kPairs);
    std::printf("floor: median %.1f ms, min..max %.1f..%.1f ms\n", mf.median, mf.min, mf.max);
    std::printf("program: median %.1f ms, min..max %.1f..%.1f ms\n", mp.median, mp.min, mp.max);
    std::printf("ratio startup = %.2f\n", mp.median / mf.median);
    return 0;
}
