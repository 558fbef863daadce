// The program binary itself: a program folder of its own with fresh
// databases, started through QProcess.
#include "support/program_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + "/" + QFileInfo(from).fileName();
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.ok());
        ASSERT_TRUE(copyInto(QStringLiteral(TANDREL_PROGRAM), box.programFolder()));
        ASSERT_TRUE(copyInto(QStringLiteral(TANDREL_LIBRARY), box.programFolder()));
    }
    void TearDown() override
    {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }

    // An administrator whose password is also the stored auto-login
    // password: the program starts up without a dialog.
    QString prepareAutoLogin(const QString& dataHome)
    {
        EXPECT_TRUE(box.addAdministrator(QStringLiteral("E2E"), QStringLiteral("Nowak")));
        EXPECT_TRUE(box.writeAutoLogin(QStringLiteral("E2E"), dataHome));
        return dataHome + "/varlensoft/tandrel/tandrelSets.ini";
    }

    testsupport::ProgramSandbox box;
    QProcess first, second;
};

TEST_F(Program, ASecondInstanceEndsAtOnceWithStatusZeroAndWritesNothing)
{
    const QString firstHome = box.dataHome() + "/1";
    const QString sets = prepareAutoLogin(firstHome);
    const QByteArray before = readFile(sets);
    first.setProcessEnvironment(box.childEnvironment(firstHome));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(box.beside("tandrel"), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance has logged in once its auto-login secret has been
    // replaced by the derived key.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(sets) != before, 60000);
    EXPECT_TRUE(readFile(sets).contains("$k1$u$"));

    const QString secondHome = box.dataHome() + "/2";
    QDir().mkpath(secondHome);
    second.setProcessEnvironment(box.childEnvironment(secondHome));
    second.start(box.beside("tandrel"), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QDir(secondHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
