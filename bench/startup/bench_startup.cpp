// Start-up of the shipped program on a plant-scale database (300 machines,
// 10,000 moulds, Polish names) with auto-login, its start page the occupancy
// grid: the program binary tandrel with its libraries copied into a program
// folder with its two databases, started as it is, from process start until
// the main window has painted its filled grid and the event loop is idle
// (told by the probe library preloaded into it). The floor is the separate
// program bench_startup_floor (Qt Widgets and the Firebird client only): the
// same query, the same rows, its table painted, timed to the same point.
// Both run as child processes, interleaved; wall and processor time
// (the children's, which a busy machine's waits do not inflate).
//
//   bench_startup [FOLDER]   FOLDER: another build's tandrel and libraries
//   BENCH_CALLGRIND=1        also the instructions of one run of each
#include "common/bench_support.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/program_sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMachines = 300;
constexpr int kMoulds = 10000;
constexpr int kPairs = 11;
constexpr int kOccupancyPage = 2;

bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(from).fileName();
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

double childrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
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
    const bench::Start<QCoreApplication> start(argc, argv);
    const QString floorProgram = QCoreApplication::applicationDirPath() + "/bench_startup_floor";
    const QString probe = QStringLiteral(BENCH_STARTUP_PROBE);
    // The program folder with the program, its libraries and databases and
    // an administrator whose stored password logs the program in; the
    // occupancy page comes first.
    testsupport::ProgramSandbox box;
    const QString folder = box.programFolder();
    if (!box.ok() || !QFile::exists(floorProgram) || !QFile::exists(probe)) {
        std::fprintf(stderr, "cannot prepare %s or find %s\n", qPrintable(folder), qPrintable(floorProgram));
        return 1;
    }
    // The built program, or the one of another build's folder (its first argument).
    QStringList files{QStringLiteral(TANDREL_PROGRAM), QStringLiteral(TANDREL_LIBRARY), QStringLiteral(TANDREL_WEB_LIBRARY)};
    if (argc > 1) {
        files.clear();
        for (const char* name : {"tandrel", "libLRV_Forms.so", "libtandrel_web.so"})
            if (QFile::exists(QString::fromLocal8Bit(argv[1]) + '/' + name))
                files << QString::fromLocal8Bit(argv[1]) + '/' + name;
    }
    for (const QString& file : files)
        if (!copyInto(file, folder)) {
            std::fprintf(stderr, "cannot copy %s into %s\n", qPrintable(file), qPrintable(folder));
            return 1;
        }
    fill(box.mainPath());
    if (!box.addAdministrator(QStringLiteral("BENCH"), QStringLiteral("Bench"))
        || !box.writeAutoLogin(QStringLiteral("BENCH"), QString(),
                               QStringLiteral("close_afl=1\n[pset]\npgc1=%1\n").arg(kOccupancyPage).toUtf8())) {
        std::fprintf(stderr, "cannot prepare the login in %s\n", qPrintable(folder));
        return 1;
    }
    const QProcessEnvironment floorEnv = box.childEnvironment();
    QProcessEnvironment programEnv = floorEnv;
    programEnv.insert(QStringLiteral("LD_PRELOAD"), probe);
    programEnv.insert(QStringLiteral("BENCH_STARTUP_ROWS"), QString::number(kMachines));
    struct Run {
        double wallMs = -1, cpuMs = 0;
    };
    // Milliseconds from the start of the child to its "idle" line (-1 when
    // it failed) and the processor time of the whole child.
    // Under callgrind (a file to write its counts to): ten times the patience.
    const auto timed = [&](const QString& program, const QStringList& args, const QString& callgrindOut = QString()) {
        QProcess p;
        p.setProcessEnvironment(program == floorProgram ? floorEnv : programEnv);
        const int patienceMs = callgrindOut.isEmpty() ? 120000 : 1200000;
        const double cpu = childrenCpuMs();
        QElapsedTimer t;
        t.start();
        if (callgrindOut.isEmpty())
            p.start(program, args);
        else
            p.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=callgrind"),
                                                            QStringLiteral("--callgrind-out-file=") + callgrindOut, program}
                                                    + args);
        QByteArray out;
        double ms = -1;
        while (ms < 0 && p.waitForReadyRead(patienceMs)) {
            out += p.readAllStandardOutput();
            if (out.contains("idle\n"))
                ms = double(t.nsecsElapsed()) / 1e6;
        }
        if (!p.waitForFinished(patienceMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(QFileInfo(program).fileName()),
                         p.readAllStandardError().constData());
            p.kill();
            p.waitForFinished();
            return Run{};
        }
        return Run{ms, childrenCpuMs() - cpu};
    };
    const QString program = folder + QStringLiteral("/tandrel");
    const QStringList floorArgs{box.mainPath()};
    // One warm-up of each (the first login also replaces the legacy auto-login secret).
    if (timed(program, {}).wallMs < 0 || timed(floorProgram, floorArgs).wallMs < 0)
        return 1;
    std::vector<double> programWall, floorWall, programCpu, floorCpu;
    for (int i = 0; i < kPairs; ++i) {
        const Run f = timed(floorProgram, floorArgs);
        const Run s = timed(program, {});
        if (f.wallMs < 0 || s.wallMs < 0)
            return 1;
        floorWall.push_back(f.wallMs);
        programWall.push_back(s.wallMs);
        floorCpu.push_back(f.cpuMs);
        programCpu.push_back(s.cpuMs);
    }
    const Spread mp = spread(programWall), mf = spread(floorWall);
    const double pc = spread(programCpu).median, fc = spread(floorCpu).median;
    std::printf("%d machines, %d moulds, %d pairs\n", kMachines, kMoulds, kPairs);
    std::printf("floor: median %.1f ms, min..max %.1f..%.1f ms\n", mf.median, mf.min, mf.max);
    std::printf("program tandrel: median %.1f ms, min..max %.1f..%.1f ms\n", mp.median, mp.min, mp.max);
    std::printf("processor time: floor median %.1f ms, program median %.1f ms, ratio %.2f\n", fc, pc,
                fc > 0 ? pc / fc : 0.0);
    // BENCH_CALLGRIND=1: one more run of each under callgrind, its
    // instructions counted from start to exit (a busy machine does not
    // change them).
    if (qEnvironmentVariableIntValue("BENCH_CALLGRIND") == 1) {
        // The counts stay in the temporary folder for callgrind_annotate.
        const auto instructions = [&](const QString& file, const QStringList& args) -> long long {
            const QString out = QDir::temp().filePath(QFileInfo(file).fileName() + QStringLiteral(".callgrind"));
            QFile::remove(out);
            std::printf("callgrind counts: %s\n", qPrintable(out));
            if (timed(file, args, out).wallMs < 0)
                return -1;
            QFile f(out);
            if (!f.open(QIODevice::ReadOnly))
                return -1;
            while (!f.atEnd()) {
                const QByteArray line = f.readLine().trimmed();
                if (line.startsWith("summary:") || line.startsWith("totals:"))
                    return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
            }
            return -1;
        };
        const long long fi = instructions(floorProgram, floorArgs), pi = instructions(program, {});
        std::printf("instructions (callgrind, start to exit): floor %lld, program %lld, ratio %.2f\n", fi, pi,
                    fi > 0 ? double(pi) / double(fi) : 0.0);
    }
    std::printf("ratio startup = %.2f\n", mp.median / mf.median);
    return 0;
}
