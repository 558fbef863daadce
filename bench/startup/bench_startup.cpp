// Start-up of the program with auto-login on a database of 300 machines and
// 10,000 moulds, from process start until the main window shows its filled
// occupancy grid and the event loop is idle; against a floor program that
// attaches the same database, runs the occupancy query and shows the rows in
// a plain table. Both run as child processes of this benchmark.
#include "app/shell/mainblock.h"
#include "app/shell/unittd.h"
#include "framework/dataui/htmlgrid.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/shell/singleinstancelock.h"
#include "platform/shell/specialfolders.h"
#include "support/program_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kMachines = 300;
constexpr int kMoulds = 10000;
constexpr int kRuns = 5;

const char* const kOccupancy = "select M.*,  F.nazwa as jforma, F.kod1 as jkod, F.id as FID from maszyny M\n"
                               " left join formy F  on F.id = M.formaz\n"
                               "order by upper(M.symbol1)";

// Quits once check() holds, on a later turn of the event loop.
void quitWhen(std::function<bool()> check)
{
    QTimer::singleShot(0, qApp, [check] {
        if (check())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        else
            quitWhen(check);
    });
}

int programChild(int argc, char** argv, const QString& folder)
{
    shell::SingleInstanceLock instance(QStringLiteral("TANDREL Varlen 2012"));
    if (!instance.tryLock())
        return 0;
    QApplication app(argc, argv);
    shell::setProgramFileOverride(folder + "/tandrel");
    TFormTD* FormTD = CreateMainBlockForms();
    quitWhen([FormTD] {
        return FormTD->startupDone() && FormTD->statusPanelCount() == 6 && FormTD->sg1->rowCount() == kMachines;
    });
    const int rc = QApplication::exec();
    return FormTD->startFailed() ? 1 : rc;
}

int floorChild(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    tdb::Database db;
    db.connect({folder + "/formy_db.fdb", QStringLiteral("SYSDBA"), QString(), 3});
    auto* table = new QTableWidget;
    {
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QString::fromLatin1(kOccupancy));
        q.exec();
        table->setColumnCount(4);
        int r = 0;
        for (; !q.eof(); q.next(), ++r) {
            table->setRowCount(r + 1);
            for (int c = 0; c < 4; ++c) {
                static const char* cols[] = {"nazwa", "symbol1", "jforma", "jkod"};
                table->setItem(r, c, new QTableWidgetItem(q.field(QString::fromLatin1(cols[c])).asString()));
            }
        }
        tra.commit();
    }
    table->show();
    quitWhen([table] { return table->isVisible() && table->rowCount() == kMachines; });
    return QApplication::exec();
}

void fill(const QString& path)
{
    tdb::Database db;
    db.connect({path, QStringLiteral("SYSDBA"), QString(), 3});
    tdb::Transaction tra(db);
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral("execute block as declare n integer = 1; begin"
                            " while (n <= %1) do begin"
                            "  insert into formy (id, nazwa, kod1) values (:n, 'Forma ' || :n, 'F-' || :n);"
                            "  n = n + 1; end"
                            " n = 1;"
                            " while (n <= %2) do begin"
                            "  insert into maszyny (id, nazwa, symbol1, formaz, formazdt) values (:n, 'Maszyna ' || :n,"
                            "   'M-' || :n, iif(mod(:n, 3) = 0, 0, :n * 7), current_timestamp);"
                            "  n = n + 1; end end")
                 .arg(kMoulds)
                 .arg(kMachines));
    q.exec();
    tra.commit();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--program")
        return programChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--floor")
        return floorChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    // The program folder with its databases and an administrator whose
    // stored password logs the program in.
    testsupport::ProgramSandbox box;
    const QString folder = box.programFolder();
    if (!box.ok()) {
        std::fprintf(stderr, "cannot prepare %s\n", qPrintable(folder));
        return 1;
    }
    fill(box.mainPath());
    if (!box.addAdministrator(QStringLiteral("BENCH"), QStringLiteral("Bench"))
        || !box.writeAutoLogin(QStringLiteral("BENCH"), QString(), "close_afl=1\n")) {
        std::fprintf(stderr, "cannot prepare the login in %s\n", qPrintable(folder));
        return 1;
    }
    const QProcessEnvironment env = box.childEnvironment();
    const auto timed = [&](const char* mode) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), folder});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "%s run failed\n", mode);
            p.kill();
            p.waitForFinished();
            return -1.0;
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    // One warm-up of each (the first login also replaces the legacy auto-login secret).
    if (timed("--program") < 0 || timed("--floor") < 0)
        return 1;
    std::vector<double> program, floorRuns;
    for (int i = 0; i < kRuns; ++i) {
        const double f = timed("--floor");
        const double s = timed("--program");
        if (f < 0 || s < 0)
            return 1;
        floorRuns.push_back(f);
        program.push_back(s);
    }
    const double mp = median(program), mf = median(floorRuns);
    std::printf("startup median %.1f ms, floor median %.1f ms (%d machines, %d moulds, %d runs)\n", mp, mf,
                kMachines, kMoulds, kRuns);
    std::printf("ratio startup = %.2f\n", mp / mf);
    return 0;
}
