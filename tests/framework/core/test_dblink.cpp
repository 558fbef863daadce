// Server login, database link and the server clock.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_dbtools.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>

#include <iberror.h>
#include <gtest/gtest.h>

namespace {

// Encodes text as CP1250 bytes and then Base64, the form change_login_key holds; in CP1250,
// letters such as "ł" take a single byte.
QString keyOf(const QString& text) { return QString::fromLatin1(tdb::toCp1250(text).toBase64()); }

TEST(ChangeServerLogin, StoredLoginTable)
{
    struct Case { QString key; bool ok; const char* login; const char* password; };
    // On success, the text is split at the first "$" into user and password after every blank is
    // removed. An empty key yields an empty user and password. On invalid Base64, the previous
    // login is kept and change_login_error is set.
    const Case cases[] = {
        {keyOf("u$p"), true, "user_name=u", "password=p"},
        {keyOf("SYSDBA"), true, "user_name=SYSDBA", "password="},             // no "$": all is the user
        {keyOf("a$b$c"), true, "user_name=a", "password=b$c"},                // the first "$" splits
        {keyOf(" j a n $ h a s ł o "), true, "user_name=jan", "password=hasło"},   // every blank removed
        {QString(), true, "user_name=", "password="},
        {QStringLiteral("dSRwX"), false, "user_name=old", "password=old"},    // length not a multiple of 4
        {QStringLiteral("dS*w"), false, "user_name=old", "password=old"},     // outside the alphabet
    };
    for (const Case& c : cases) {
        TLN_DBTools t;
        t.dbc_login = QStringLiteral("user_name=old");
        t.dbc_password = QStringLiteral("password=old");
        t.change_login_key = c.key;
        EXPECT_EQ(t.ChangeServerLogin(), c.ok) << c.key.toStdString();
        EXPECT_EQ(t.dbc_login, QString::fromUtf8(c.login)) << c.key.toStdString();
        EXPECT_EQ(t.dbc_password, QString::fromUtf8(c.password)) << c.key.toStdString();
        EXPECT_EQ(t.change_login_error.isEmpty(), c.ok);
    }
}

// What the connection-error dialog showed.
struct Shown {
    // Filled from the dialog's Edit1 (database), Label6 (reason) and Edit2 (INI file); a field
    // stays empty if its widget is absent.
    QString title, base, error, ini;
};

// The returned answer copies the dialog's texts before pressing OK, so the test can inspect what
// the user would have seen.
testsupport::ModalAnswer readAndClose(Shown* s)
{
    return [s](QWidget* w) {
        s->title = w->windowTitle();
        if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("Edit1"))) s->base = e->text();
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("Label6"))) s->error = l->text();
        if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("Edit2"))) s->ini = e->text();
        testsupport::clickButton(QStringLiteral("OK"))(w);
    };
}

class DbLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok());
        // Copies the global DBTools so that TearDown can undo login changes made by a test.
        saved = *LorkanPlus->DBTools;
        cfg().A.path_SerwerDataBase = fresh.folder() + QLatin1Char('/');
        cfg().A.SerwerIniFileName = fresh.folder() + QStringLiteral("/serwer.ini");
        // LastComment is global, so it is cleared to see only what DB_Link sets.
        LastComment.clear();
    }
    void TearDown() override
    {
        testsupport::clearModalAnswers();
        *LorkanPlus->DBTools = saved;
        // TOOLIBQ may point at a query local to the test, so it is cleared before that query is
        // gone.
        cfg().DB.TOOLIBQ = nullptr;
        cfg().A.path_SerwerDataBase.clear();
    }
    static TLNConfig& cfg() { return *LorkanPlus->CFG; }
    static TLN_DBTools& tools() { return *LorkanPlus->DBTools; }

    testsupport::FreshDatabases fresh;
    TLN_DBTools saved;
};

TEST_F(DbLink, MissingFileShowsTheErrorAndFails)
{
    tdb::Database db;
    Shown s;
    testsupport::answerNextModal(readAndClose(&s));
    EXPECT_FALSE(tools().DB_Link(db, QStringLiteral("brak.fdb"), QString()));
    // Exactly one dialog was shown, and it consumed the queued answer.
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
    EXPECT_FALSE(db.isConnected());
    EXPECT_EQ(LastComment, QStringLiteral("Podłaczenie bazy brak.fdb"));
    EXPECT_EQ(s.title, QStringLiteral("Brak połączenia z bazą danych"));
    // The dialog shows the server prefix joined to the file name.
    EXPECT_EQ(s.base, fresh.folder() + QStringLiteral("/brak.fdb"));
    EXPECT_FALSE(s.error.isEmpty());
    EXPECT_TRUE(s.ini.contains(cfg().A.SerwerIniFileName));   // empty inifile: the server INI file
}

TEST_F(DbLink, BadStoredLoginIsAFailedLink)
{
    tdb::Database db;
    // Three characters is not a multiple of four, so the key is invalid Base64.
    tools().change_login_key = QStringLiteral("abc");
    EXPECT_FALSE(tools().ChangeServerLogin());
    Shown s;
    testsupport::answerNextModal(readAndClose(&s));
    EXPECT_FALSE(tools().DB_Link(db, QStringLiteral("formy_db.fdb"), QStringLiteral("/tmp/inny.ini")));
    EXPECT_FALSE(db.isConnected());
    // DB_Link then fails without connecting and shows the stored Base64 error as the reason, with
    // the INI name it was given.
    EXPECT_EQ(s.error, QStringLiteral("Base64: Incorrect string format"));
    EXPECT_TRUE(s.ini.contains(QStringLiteral("/tmp/inny.ini")));
}

TEST_F(DbLink, LinksAndReadsTheServerClock)
{
    tdb::Database db;
    ASSERT_TRUE(tools().DB_Link(db, QStringLiteral("formy_db.fdb"), QString()));
    EXPECT_TRUE(db.isConnected());
    tdb::Query tool(db);
    // Reads a version number from the fresh database, proving the link works.
    EXPECT_EQ(Vsys->myFib.GetInteger(tool, 1, QStringLiteral("Qver"), QStringLiteral("nrv")), 2);

    // Without TOOLIBQ there is no query to ask, so the result is 0.
    EXPECT_EQ(tools().GetServerDateTime(), 0.0);   // no tool query
    cfg().DB.TOOLIBQ = &tool;
    const double now = tdb::daysFromDateTime(QDateTime::currentDateTime());
    // The server time is a day count, so the tolerance of 1/24/60 is one minute.
    EXPECT_NEAR(tools().GetServerDateTime(), now, 1.0 / 24 / 60);

    // Clearing the SQL releases the tool query's hold on the view so it can be dropped.
    tool.clearSql();   // lets the view go
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("drop view czas_serwera"));
        q.exec();
        q.transaction().commit();
    }
    // With the view gone, the result is 0, and no transaction is left open on the tool query.
    EXPECT_EQ(tools().GetServerDateTime(), 0.0);
    EXPECT_FALSE(tool.transaction().isActive());
}

TEST_F(DbLink, FailuresAreTitledAfterTheirDatabase)
{
    tdb::Database photo, files, other;
    cfg().DB.FOTODataBase = &photo;
    cfg().DB.FileDataBase = &files;
    struct Case { tdb::Database* db; const char* title; };
    // The title depends on which configured database object is being linked; any other object gets
    // the general title.
    const Case cases[] = {
        {&photo, "Brak połączenia z bazą grafik"},
        {&files, "Brak połączenia z bazą plików"},
        {&other, "Brak połączenia z bazą danych"},
    };
    for (const Case& c : cases) {
        Shown s;
        testsupport::answerNextModal(readAndClose(&s));
        EXPECT_FALSE(tools().DB_Link(*c.db, QStringLiteral("brak.fdb"), QString()));
        EXPECT_EQ(s.title, QString::fromUtf8(c.title));
    }
    // Clears the pointers to these local objects before they are destroyed.
    cfg().DB.FOTODataBase = nullptr;
    cfg().DB.FileDataBase = nullptr;
}

// An embedded database opens in one process at a time: another program
// (here isql) holding it gives a Polish reason that names the server route.
TEST_F(DbLink, ADatabaseOpenInAnotherProgramNamesTheServerRoute)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is part of the set-up";
    QProcess holder;
    holder.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), fresh.mainPath()});
    ASSERT_TRUE(holder.waitForStarted(10000));
    // Its answer to a first statement says it holds the attachment.
    holder.write("select 'ok' || 'held' from rdb$database;\n");
    QByteArray said;
    while (!said.contains("okheld") && holder.waitForReadyRead(20000))
        said += holder.readAllStandardOutput();
    ASSERT_TRUE(said.contains("okheld")) << said.constData() << holder.readAllStandardError().constData();

    tdb::Database db;
    Shown s;
    testsupport::answerNextModal(readAndClose(&s));
    EXPECT_FALSE(tools().DB_Link(db, QStringLiteral("formy_db.fdb"), QString()));
    EXPECT_EQ(s.title, QStringLiteral("Brak połączenia z bazą danych"));
    for (const char* part : {"jest otwarta w innym programie", "serwer.ini"})
        EXPECT_TRUE(s.error.contains(QString::fromUtf8(part))) << s.error.toStdString();
    // The engine's English is not the user's message.
    EXPECT_FALSE(s.error.contains(QStringLiteral("already opened"), Qt::CaseInsensitive)) << s.error.toStdString();

    // Closing isql's input ends the program and releases the attachment.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    // Once the other program has let it go, the link works.
    ASSERT_TRUE(tools().DB_Link(db, QStringLiteral("formy_db.fdb"), QString()));
}

TEST(DatabaseName, EmbeddedNamesResolveBesideTheProgram)
{
    // A bare file name becomes an absolute path beside the program; absolute paths and
    // "host/port:" names pass through unchanged.
    EXPECT_TRUE(TLN_DBTools::resolveDatabaseName(QStringLiteral("formy_db.fdb")).endsWith(QStringLiteral("/formy_db.fdb")));
    EXPECT_FALSE(QFileInfo(TLN_DBTools::resolveDatabaseName(QStringLiteral("formy_db.fdb"))).isRelative());
    EXPECT_EQ(TLN_DBTools::resolveDatabaseName(QStringLiteral("/data/formy_db.fdb")), QStringLiteral("/data/formy_db.fdb"));
    EXPECT_EQ(TLN_DBTools::resolveDatabaseName(QStringLiteral("srv/3051:/data/formy_db.fdb")),
              QStringLiteral("srv/3051:/data/formy_db.fdb"));
}

TEST_F(DbLink, ServerWithTheStoredLogin)
{
    if (testsupport::FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "TANDREL_TEST_SERVER is not set";
    const QString remote = fresh.copyMainToServer(QStringLiteral("dblink.fdb"));
    ASSERT_FALSE(remote.isEmpty());
    {
        // A server whose character-set module is not loaded cannot serve WIN1250: its set-up's fault.
        tdb::Database probe;
        tdb::ConnectParams p;
        p.database = remote;
        p.user = testsupport::FreshDatabases::serverUser();
        p.password = testsupport::FreshDatabases::serverPassword();
        // A probe connection with the server's own credentials skips the test only on a missing
        // character set; any other error is rethrown.
        try {
            probe.connect(p);
        } catch (const tdb::Error& e) {
            if (e.hasCode(isc_charset_not_found))
                GTEST_SKIP() << "the test server has no WIN1250: " << e.message().toStdString();
            throw;
        }
    }
    // "host/port:" + folder as the server prefix, the file name as the database.
    const int slash = int(remote.lastIndexOf(QLatin1Char('/')));
    // For example, "srv/3051:/d/dblink.fdb" splits into the prefix "srv/3051:/d/" and the file
    // "dblink.fdb".
    cfg().A.path_SerwerDataBase = remote.left(slash + 1);
    const QString file = remote.mid(slash + 1);

    tools().change_login = true;
    // The key is user, "$", password, in the stored form that ChangeServerLogin decodes.
    tools().change_login_key = keyOf(testsupport::FreshDatabases::serverUser() + QLatin1Char('$')
                                     + testsupport::FreshDatabases::serverPassword());
    ASSERT_TRUE(tools().ChangeServerLogin());
    tdb::Database db;
    Shown failure;   // only shown when the link fails
    testsupport::answerNextModal(readAndClose(&failure));
    ASSERT_TRUE(tools().DB_Link(db, file, QString())) << failure.error.toStdString();
    // On success, the queued answer was never used, so it is dropped.
    testsupport::clearModalAnswers();
    EXPECT_EQ(db.params().database, remote);
    tdb::Query q(db);
    EXPECT_EQ(Vsys->myFib.GetInteger(q, 1, QStringLiteral("Qver"), QStringLiteral("nrv")), 2);

    // A wrong stored password is a failed link.
    tools().change_login_key = keyOf(testsupport::FreshDatabases::serverUser() + QStringLiteral("$zle"));
    ASSERT_TRUE(tools().ChangeServerLogin());
    tdb::Database other;
    Shown s;
    testsupport::answerNextModal(readAndClose(&s));
    EXPECT_FALSE(tools().DB_Link(other, file, QString()));
    // The dialog names the full server route of the database, and the reason does not contain the
    // wrong password.
    EXPECT_EQ(s.base, remote);
    EXPECT_FALSE(s.error.contains(QStringLiteral("zle")));
}

} // namespace
