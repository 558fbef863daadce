// The crash log written by a real child process that fails on purpose.
#include "platform/crash/crashlog.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

struct ChildRun {
    QProcess::ExitStatus status;
    int code;       // exit code, or the signal for a crash
    QString log;    // empty when no file was written
    bool logExists;
};

ChildRun runChild(const QString& logFile, const char* mode)
{
    QProcess p;
    p.start(QStringLiteral(CRASHLOG_CHILD), { logFile, QString::fromLatin1(mode) });
    EXPECT_TRUE(p.waitForFinished(30000)) << mode;
    QFile f(logFile);
    bool exists = f.exists();
    QString log;
    if (f.open(QIODevice::ReadOnly))
        log = QString::fromUtf8(f.readAll());
    return { p.exitStatus(), p.exitCode(), log, exists };
}

// A run with a log file of its own.
ChildRun runFresh(const char* mode)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    return runChild(dir.filePath(QStringLiteral("child_Log_Error.elf")), mode);
}

void expectCustomData(const QString& log)
{
    // Lines in the order given; a line break inside a value becomes a blank.
    qsizetype esql = log.indexOf(QStringLiteral("\nESQL=select * from formy where nazwa = 'Łódź'\n"));
    qsizetype ecmt = log.indexOf(QStringLiteral("\nECMT=Podłaczenie bazy formy_db.fdb\n"));
    qsizetype info = log.indexOf(QStringLiteral("\n[00]=pierwsza linia\n"));
    EXPECT_GE(esql, 0) << qPrintable(log);
    EXPECT_GT(ecmt, esql);
    EXPECT_GT(info, ecmt);
}

struct FatalCase {
    const char* mode;
    const char* signalLine;
    const char* frame;   // a frame of the child that the backtrace names
};

class FatalSignal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalSignal, LeavesReportWithBacktraceAndCustomData)
{
    const FatalCase& c = GetParam();
    ChildRun run = runFresh(c.mode);

    EXPECT_EQ(run.status, QProcess::CrashExit) << "the default action still ends the process";
    ASSERT_TRUE(run.logExists);
    EXPECT_TRUE(run.log.contains(QLatin1String(c.signalLine))) << qPrintable(run.log);
    EXPECT_TRUE(run.log.contains(QStringLiteral("Program   : crashlog_child (pid ")));
    EXPECT_TRUE(run.log.contains(QStringLiteral("Call stack:\n")));
    EXPECT_TRUE(run.log.contains(QLatin1String(c.frame))) << qPrintable(run.log);
    expectCustomData(run.log);
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal, ::testing::Values(
    FatalCase { "segv", "Error     : SIGSEGV (11), address 0x0\n", "(crash_null_write+" },
    // A call that does not return ends main, so its frame has no symbol.
    FatalCase { "abort", "Error     : SIGABRT (6), sent by pid ", "crashlog_child(+0x" },
    FatalCase { "trap", "Error     : SIGILL (4)", "crashlog_child(+0x" },
    // Runs on the alternate stack: the thread's own stack is used up.
    FatalCase { "overflow", "Error     : SIGSEGV (11)", "(crash_overflow+" }));

TEST(CrashLog, ReportsAreAppendedAndInactiveLogWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("x_Log_Error.elf"));
    runChild(file, "segv");
    ChildRun second = runChild(file, "abort");
    EXPECT_EQ(second.log.count(QStringLiteral("\nDate      : ")), 2);
    EXPECT_LT(second.log.indexOf(QStringLiteral("SIGSEGV")), second.log.indexOf(QStringLiteral("SIGABRT")));

    const QString off = dir.filePath(QStringLiteral("off_Log_Error.elf"));
    ChildRun inactive = runChild(off, "inactive");
    EXPECT_EQ(inactive.status, QProcess::CrashExit);
    EXPECT_FALSE(inactive.logExists);
}

TEST(CrashLog, ReportFromCodeKeepsTheProcessRunning)
{
    ChildRun run = runFresh("report");
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("Error     : Błąd zgłoszony przez program\n")));
    expectCustomData(run.log);
}

TEST(CrashLog, FrozenMainThreadIsRecordedWithItsBacktrace)
{
    ChildRun run = runFresh("freeze");
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    // One report for the one freeze, however long it lasted.
    EXPECT_EQ(run.log.count(QStringLiteral("main thread frozen")), 1) << qPrintable(run.log);
    EXPECT_TRUE(run.log.contains(QStringLiteral("(time-out 1 s)")));
    // The main thread's own stack: it sleeps inside QThread::sleep.
    qsizetype stack = run.log.indexOf(QStringLiteral("Call stack (main thread):\n"));
    ASSERT_GE(stack, 0);
    EXPECT_GT(run.log.indexOf(QStringLiteral("QThread5sleep"), stack), stack) << qPrintable(run.log);
    expectCustomData(run.log);
}

TEST(CrashLog, SignalSentByAnotherProcessNamesTheSender)
{
    for (int sig : { SIGSEGV, SIGBUS }) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sent_Log_Error.elf"));
        QProcess p;
        p.start(QStringLiteral(CRASHLOG_CHILD), { file, QStringLiteral("wait") });
        ASSERT_TRUE(p.waitForReadyRead(30000));
        ASSERT_EQ(p.readLine(), "ready\n");
        ASSERT_EQ(::kill(pid_t(p.processId()), sig), 0);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        // Not the pid shown as an address.
        EXPECT_TRUE(log.contains(QStringLiteral(" (%1), sent by pid %2\n").arg(sig).arg(::getpid()))) << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("address"))) << qPrintable(log);
        expectCustomData(log);
    }
}

TEST(CrashLog, StoppedProcessIsNoFreeze)
{
    // The whole process stands still for three times the time-out, then runs on.
    ChildRun run = runFresh("stopped");
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(run.log.contains(QStringLiteral("main thread frozen"))) << qPrintable(run.log);
}

TEST(CrashLog, SettersKeepTheirValuesForTheHandler)
{
    crashlog::setCustomData({ QStringLiteral("ESQL="), QStringLiteral("ECMT=") });
    EXPECT_EQ(crashlog::customData(), (QStringList { QStringLiteral("ESQL="), QStringLiteral("ECMT=") }));
    EXPECT_FALSE(crashlog::installed());
    EXPECT_FALSE(crashlog::active());
    crashlog::setActive(true);
    EXPECT_FALSE(crashlog::active()) << "nothing to activate before install";
    EXPECT_FALSE(crashlog::writeReport(QStringLiteral("x"))) << "no file set";
}

} // namespace
