// How the program binary ends: a termination signal closes it through its
// main window, on the embedded and on the server route; a fatal signal
// leaves the crash log with the start-up's information lines.
#include "support/child_program.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <unistd.h>

using testsupport::ChildProgram;

namespace {

// Skips the test when the server is missing, and fails it fatally for any other unready state,
// with the reason. The do/while(0) lets it stand as one statement ending in a semicolon.
#define PREPARE_OR_SKIP(program)                                    \
    do {                                                            \
        if ((program).serverMissing())                              \
            GTEST_SKIP() << (program).whyNot().toStdString();       \
        ASSERT_TRUE((program).ok()) << (program).whyNot().toStdString(); \
    } while (0)

struct EndCase {
    const char* name;
    ChildProgram::Route route;
    int signal;
};

// Makes gtest print the case's name instead of its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class OrderlyEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(OrderlyEnd, SignalClosesTheWindowWritesSettingsAndReleasesEverything)
{
    const EndCase& c = GetParam();
    ChildProgram program(c.route);
    PREPARE_OR_SKIP(program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoggedIn()) << c.name;
    // The lock file exists while the program runs, and pgc1 is absent from the settings before it
    // ends.
    EXPECT_TRUE(QFile::exists(program.lockFile()));
    ASSERT_FALSE(program.localSettings().contains("pgc1"));

    // Exit code 0 with a normal exit status shows that the signal was handled, not fatal.
    ASSERT_TRUE(program.sendSignal(c.signal));
    ASSERT_TRUE(program.waitFinished(30000)) << c.name << ": the program is still running";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(program.process().exitCode(), 0) << c.name;
    // The window's close wrote its settings; the lock is gone and nothing crashed.
    EXPECT_TRUE(program.localSettings().contains("pgc1=")) << c.name << "\n" << program.localSettings().toStdString();
    EXPECT_FALSE(QFile::exists(program.lockFile())) << c.name;
    EXPECT_TRUE(program.crashLog().isEmpty()) << c.name << "\n" << program.crashLog().toStdString();
    EXPECT_FALSE(program.process().readAllStandardError().contains("fb_shutdown")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Routes, OrderlyEnd, ::testing::Values(
    EndCase { "embedded, SIGTERM", ChildProgram::Route::Embedded, SIGTERM },
    EndCase { "embedded, SIGINT", ChildProgram::Route::Embedded, SIGINT },
    EndCase { "server, SIGTERM", ChildProgram::Route::Server, SIGTERM },
    EndCase { "server, SIGINT", ChildProgram::Route::Server, SIGINT }),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        // Builds the test name from route and signal, e.g. Server with SIGTERM gives "ServerTerm".
        return std::string(info.param.route == ChildProgram::Route::Server ? "Server" : "Embedded")
            + (info.param.signal == SIGTERM ? "Term" : "Int");
    });

TEST(ProgramCrash, FatalSignalWritesTheCrashLogWithTheStartUpLines)
{
    ChildProgram program;
    PREPARE_OR_SKIP(program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoggedIn());
    // Read before the signal, since the crash log must name this pid.
    const qint64 child = program.pid();

    ASSERT_TRUE(program.sendSignal(SIGSEGV));
    ASSERT_TRUE(program.waitFinished());
    EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);
    const QString log = QString::fromUtf8(program.crashLog());
    ASSERT_FALSE(log.isEmpty()) << "no crash log in the user folder";
    EXPECT_TRUE(log.contains(QStringLiteral("Program   : tandrel (pid %1, ").arg(child))) << qPrintable(log);
    // The signal comes from this test process, so the log names its own pid as the sender.
    EXPECT_TRUE(log.contains(QStringLiteral("Error     : SIGSEGV (11), sent by pid %1\n").arg(getpid()))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("\nCall stack:\n")));
    // The last database link is the comment; the start-up's information lines follow.
    const QString mainDb = program.sandbox().mainPath();
    EXPECT_TRUE(log.contains(QStringLiteral("Custom data:\nESQL=\nECMT=Podłaczenie bazy fotobase.fdb\n"
                                            "[=-----------------------\n"
                                            "[00]=Wersja sieciowa\n"
                                            "[01]=Program ID: 2.6\n"
                                            "[02]=DB:%1\n"
                                            "[03]=db_ini:?\n").arg(mainDb)))
        << qPrintable(log);
}

} // namespace
