// The program binary itself: a program folder of its own with fresh
// databases, started through QProcess.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + "/" + QFileInfo(from).fileName();
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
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
        ASSERT_TRUE(dbs.ok());
        ASSERT_TRUE(home.isValid());
        folder = dbs.folder();
        ASSERT_TRUE(copyInto(QStringLiteral(TANDREL_PROGRAM), folder));
        ASSERT_TRUE(copyInto(QStringLiteral(TANDREL_LIBRARY), folder));
        ASSERT_TRUE(copyInto(testsupport::sourceDir() + "/config/tandrel_deploy.ini", folder));
        QDir(home.path()).mkpath("run");
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

    QProcessEnvironment environment(const QString& dataHome) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_DATA_HOME", dataHome);
        e.insert("XDG_CACHE_HOME", dataHome + "/cache");
        e.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        return e;
    }

    // A user whose legacy password is also the stored auto-login password:
    // the program starts up without a dialog.
    QString prepareAutoLogin()
    {
        tdb::Database db;
        db.connect({dbs.mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
        tdb::Transaction tra(db);
        tra.start();
        tdb::Query q(db, tra);
        q.setSql("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (1, 'Nowak', 'Ewa', 0, 'E2E', 0)");
        q.exec();
        tra.commit();
        db.disconnect();
        const QString user = home.filePath("data1/varlensoft/tandrel");
        QDir().mkpath(user);
        QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString sets = user + "/tandrelSets.ini";
        writeFile(sets, "[spec_sys_set]\ndxsk=" + QByteArray("E2E").toBase64() + "\n");
        writeFile(user + "/tandrelSetsLSets.ini", "[gs]\nal=1\n");
        return sets;
    }

    testsupport::FreshDatabases dbs;
    QTemporaryDir home;
    QString folder;
    QProcess first, second;
};

TEST_F(Program, ASecondInstanceEndsAtOnceWithStatusZeroAndWritesNothing)
{
    const QString sets = prepareAutoLogin();
    const QByteArray before = readFile(sets);
    first.setProcessEnvironment(environment(home.filePath("data1")));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(folder + "/tandrel", {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance has logged in once its auto-login secret has been
    // replaced by the derived key.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(sets) != before, 60000);
    EXPECT_TRUE(readFile(sets).contains("$k1$"));

    const QString secondHome = home.filePath("data2");
    QDir().mkpath(secondHome);
    second.setProcessEnvironment(environment(secondHome));
    second.start(folder + "/tandrel", {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QDir(secondHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
