// The program's start-up into the crash log, in-process: the main block's
// windows on fresh databases with an administrator who logs in by himself.
// One second of the freeze watch lasts 20 ms here, so its 60-second time-out
// passes in 1.2 s.
#include "app/shell/mainblock.h"
#include "app/shell/unittd.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "platform/crash/crashlog.h"
#include "support/program_sandbox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>

namespace {

QString readLog(const QString& path, qint64 from)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST(CrashStartup, StartUpGivesTheInformationLinesAndArmsTheFreezeWatch)
{
    testsupport::ProgramSandbox box;
    ASSERT_TRUE(box.ok());
    ASSERT_TRUE(box.addAdministrator(QStringLiteral("E2E"), QStringLiteral("Nowak")));
    ASSERT_TRUE(box.writeAutoLogin(QStringLiteral("E2E")));
    crashlog::setFreezeSecond(std::chrono::milliseconds(20));

    TFormTD* window = CreateMainBlockForms();
    // The crash log is there before the first activation.
    const QString logFile = box.userFolder() + QStringLiteral("tandrel_Log_Error.elf");
    EXPECT_TRUE(crashlog::installed());
    EXPECT_TRUE(crashlog::active());
    EXPECT_EQ(crashlog::logPath(), logFile);
    EXPECT_FALSE(crashlog::freezeWatchOn());

    window->FormActivate();
    ASSERT_TRUE(window->startupDone());
    ASSERT_TRUE(LorkanPlus->USR->CU.zalogowany);
    // The information lines are handed over by the start-up itself, with the
    // last database link as the comment.
    EXPECT_EQ(crashlog::customData(),
              (QStringList { QStringLiteral("ESQL="), QStringLiteral("ECMT=Podłaczenie bazy fotobase.fdb"),
                             QStringLiteral("[=-----------------------"), QStringLiteral("[00]=Wersja sieciowa"),
                             QStringLiteral("[01]=Program ID: 2.6"), QStringLiteral("[02]=DB:") + box.mainPath(),
                             QStringLiteral("[03]=db_ini:?") }));
    EXPECT_TRUE(crashlog::freezeWatchOn());
    EXPECT_EQ(crashlog::freezeTimeout(), 60);

    // The main thread stops answering until the watch has written its report.
    const qint64 before = QFile(logFile).size();
    QElapsedTimer waited;
    waited.start();
    QString report;
    while (!report.contains(QStringLiteral("\n[03]=db_ini:?\n")) && waited.elapsed() < 30000) {
        QThread::yieldCurrentThread();
        report = readLog(logFile, before);
    }
    EXPECT_TRUE(report.contains(QStringLiteral("Error     : main thread frozen, no answer for 6"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral(" s (time-out 60 s)\nCall stack (main thread):\n"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Custom data:\nESQL=\nECMT=Podłaczenie bazy fotobase.fdb\n")));
    EXPECT_EQ(report.count(QStringLiteral("main thread frozen")), 1);

    window->close();
    crashlog::setFreezeWatch(false, 60);
}

} // namespace
