// A program that crashes leaves the framework's crash log with its custom data.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the helper program named by CRASH_EUREKA_CHILD with the temporary folder as its user folder
// and a mode, expects a crash exit, and returns the crash log from that folder. EXPECT rather than
// ASSERT is used, so a missing log yields an empty string and the callers' checks report it
// together with the log text.
QString crashAndRead(const QTemporaryDir& dir, const char* mode)
{
    QProcess p;
    p.start(QStringLiteral(CRASH_EUREKA_CHILD), { dir.path(), QString::fromLatin1(mode) });
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    QFile f(dir.filePath(QStringLiteral("tandrel_Log_Error.elf")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "the log lies in the user folder";
    return QString::fromUtf8(f.readAll());
}

TEST(CrashEureka, CrashLeavesBothCustomDataLinesAndTheInfoLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // In "start" mode, the custom data is set before the crash happens.
    const QString log = crashAndRead(dir, "start");
    EXPECT_TRUE(log.contains(QStringLiteral("Error     : SIGSEGV (11)"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Program   : tandrel (pid ")));
    // The custom-data block lists ESQL, then ECMT, then a separator and the numbered info lines,
    // in that order.
    EXPECT_TRUE(log.contains(QStringLiteral("Custom data:\n"
                                            "ESQL=UPDATE formy set nazwa= :ss  WHERE id = :id\n"
                                            "ECMT=Podłaczenie bazy formy_db.fdb\n"
                                            "[=-----------------------\n"
                                            "[00]=Tandrel  \n"
                                            "[01]=Użytkownik: Łucja\n")))
        << qPrintable(log);
}

TEST(CrashEureka, TextsSetInTheCrashingHandlerReachTheLog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // In "handler" mode, the texts are set inside the handler that crashes, and they still reach
    // the log.
    const QString log = crashAndRead(dir, "handler");
    EXPECT_TRUE(log.contains(QStringLiteral("Custom data:\n"
                                            "ESQL=delete from czesci where id = :id\n"
                                            "ECMT=Filtr: nazwa like 'Ż%'\n"
                                            "[=-----------------------\n")))
        << qPrintable(log);
}

} // namespace
