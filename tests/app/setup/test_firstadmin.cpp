// The set-up command's first administrator: stored hashed, logs in with profile 1.
#include "app/setup/firstadmin.h"
#include "framework/core/lnconfig.h"
#include "framework/core/ln_usr.h"
#include "framework/util/passhash.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts the tool built as TANDREL_ADDUSER with the database path as its only argument, feeds
// `input` on standard input and returns only what it wrote on standard error; `*exitCode` is the
// tool's exit code, or -1 when it did not end normally, e.g. after a crash.
QString runTool(const QString& database, const QByteArray& input, int* exitCode, QProcess* process = nullptr)
{
    QProcess own;
    // A caller that needs its own environment, working folder or child-process modifier passes a
    // prepared process; otherwise a local one is used.
    QProcess& p = process ? *process : own;
    p.start(QStringLiteral(TANDREL_ADDUSER), {database});
    p.write(input);
    // Closing standard input lets the tool see end of input after the two lines, instead of
    // waiting for more.
    p.closeWriteChannel();
    // The wait is capped at 60 s so that a tool that hangs cannot stall the whole test run.
    p.waitForFinished(60000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardError());
}

// Runs a one-row SELECT on the database and hands the row to `read`.
template <class Read>
void readRow(tdb::Database& db, const QString& sql, Read read)
{
    // The transaction is only for reading and is rolled back at the end, so the check leaves
    // nothing behind in the database.
    tdb::Transaction tr(db);
    tr.start();
    tdb::Query q(db, tr);
    q.setSql(sql);
    q.exec();
    // On an empty result the ASSERT returns from this helper without calling `read`; the test
    // itself goes on.
    ASSERT_FALSE(q.eof());
    read(q);
    q.close();
    tr.rollbackQuietly();
}

void connectTo(tdb::Database& db, const QString& path)
{
    // Only the database path is set; every other connection parameter keeps its default.
    tdb::ConnectParams p;
    p.database = path;
    db.connect(p);
}

void run(tdb::Database& db, const QString& sql)
{
    // Runs one statement in its own transaction and commits it, so the change is visible to the
    // tool started afterwards.
    tdb::Transaction tr(db);
    tr.start();
    tdb::Query q(db, tr);
    q.setSql(sql);
    q.exec();
    tr.commit();
}

// The session logs in as the rights model of the application has it.
TLN_Usr& sessionOn(tdb::Database& db)
{
    // Points the global configuration at this connection, so the login reads the users from `db`;
    // the tests set it back to null before `db` goes out of scope.
    LorkanPlus->CFG->DB.BaseDataBase = &db;
    TLN_Usr& usr = *LorkanPlus->USR;
    // The settings are reset, so nothing from an earlier test carries over.
    usr.uset = TLN_USR_SET();
    usr.uset.p_max = 8;
    usr.uset.p_names[1] = QStringLiteral("Administrator");
    for (int n = 1; n <= 25; ++n)
        usr.AddU(n, QStringLiteral("prawo %1").arg(n), n == 2 || n == 4 || n == 16);
    return usr;
}

} // namespace

TEST(FirstAdmin, ToolStoresHashAndTheAdministratorLogsIn)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    int rc = 0;
    // The two input lines are the administrator's name and then the password, both with non-ASCII
    // letters.
    const QString out = runTool(fresh.mainPath(), QByteArray("Kierownik Łęcki\nTajne Hasło1\n"), &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();

    tdb::Database db;
    connectTo(db, fresh.mainPath());
    // Field indexes follow the select list: 0 NAZWISKO, 1 PROFIL, 2 STATUS, 3 PASS, 5 IMIE.
    readRow(db, QStringLiteral("select NAZWISKO, PROFIL, STATUS, PASS, PASSA, IMIE from LN_USERS"), [](tdb::Query& q) {
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("Kierownik Łęcki"));
        // An empty first name, so that surname || ' ' || first name is no NULL.
        EXPECT_FALSE(q.field(5).isNull());
        EXPECT_EQ(q.field(5).asString().trimmed(), QString());
        // The row stores profile 0, while the login below reports profile 1.
        EXPECT_EQ(q.field(1).asInt(), 0);
        EXPECT_EQ(q.field(2).asInt(), 0);
        EXPECT_TRUE(passhash::isStoredHash(q.field(3).asString()));
        EXPECT_FALSE(q.field(3).asString().contains(QStringLiteral("Hasło"), Qt::CaseInsensitive));
    });
    QFile file(fresh.mainPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw database file must not contain the upper-cased password text anywhere.
    EXPECT_FALSE(file.readAll().contains("TAJNE HAS"));

    // The login is case-insensitive and gives full rights.
    TLNConfig& cfg = *LorkanPlus->CFG;
    TLN_Usr& usr = sessionOn(db);
    // The account was created with a mixed-case password, yet the all-lower-case form logs in.
    ASSERT_TRUE(usr.logowanie_s(QStringLiteral("tajne hasło1")));
    EXPECT_EQ(cfg.CS.profil_c_id, 1);
    EXPECT_EQ(usr.CU.user2, QStringLiteral("Kierownik Łęcki"));
    EXPECT_TRUE(usr.TUNR(24));
    EXPECT_FALSE(usr.TUNR(2));
    // The session is logged out and detached again, because `db` is destroyed at the end of the
    // test.
    usr.wyloguj();
    cfg.DB.BaseDataBase = nullptr;
}

TEST(FirstAdmin, RefusesBadInputAndWritesNothing)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    // The cases run in order on one database, so Adam must be added first: Ewa's password differs
    // from Adam's only in case and must then be refused. An empty result from `addAdministrator`
    // means success.
    struct Case { QString name, password; bool ok; } cases[] = {
        {QStringLiteral("Adam"), QStringLiteral("pierwsze"), true},
        {QStringLiteral("Ewa"), QStringLiteral("PIERWSZE"), false},   // same password as Adam's
        {QStringLiteral("  "), QStringLiteral("inne"), false},
        {QStringLiteral("Olek"), QString(), false},
        {QStringLiteral("Olek"), QString(51, QLatin1Char('x')), false},
    };
    // The later cases have blanks as the name, an empty password and a 51-character password, each
    // expected to fail.
    for (const Case& c : cases)
        EXPECT_EQ(firstadmin::addAdministrator(fresh.mainPath(), c.name, c.password).isEmpty(), c.ok)
            << c.name.toStdString();

    int rc = 0;
    // A database file that does not exist makes the tool end with code 1.
    runTool(fresh.folder() + QStringLiteral("/brak.fdb"), QByteArray("X\nY\n"), &rc);
    EXPECT_EQ(rc, 1);

    tdb::Database db;
    connectTo(db, fresh.mainPath());
    // Only Adam's row exists afterwards.
    readRow(db, QStringLiteral("select count(*) from LN_USERS"),
            [](tdb::Query& q) { EXPECT_EQ(q.field(0).asInt(), 1); });
}

TEST(FirstAdmin, ToolRefusesNamesTheDatabaseWouldChange)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    struct Case {
        const char* name;
        QByteArray input;
        QString message;
    } cases[] = {
        {"outside CP1250", "Żuk 😀 日本\nHasło1\n", QStringLiteral("Znak „😀” (U+1F600) nie ma odpowiednika")},
        {"not UTF-8", "Kowal\xFF\nHasło1\n", QStringLiteral("Nazwa administratora nie jest poprawnym tekstem UTF-8")},
        {"NUL inside", QByteArray("Ab\0cd\nHasło1\n", 13), QStringLiteral("znaków sterujących (znak U+0000)")},
        {"tab inside", "Jan\tKowal\nHasło1\n", QStringLiteral("znaków sterujących (znak U+0009)")},
        {"password not UTF-8", "Jan Kowal\nHas\xB3o1\n", QStringLiteral("Hasło nie jest poprawnym tekstem UTF-8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rc = 0;
        const QString out = runTool(fresh.mainPath(), c.input, &rc);
        EXPECT_EQ(rc, 1);
        EXPECT_TRUE(out.contains(c.message)) << out.toStdString();
        // The test treats "Dodano" as part of the tool's success report, so it must be absent in
        // every refused case.
        EXPECT_FALSE(out.contains(QStringLiteral("Dodano"))) << out.toStdString();
    }
    tdb::Database db;
    connectTo(db, fresh.mainPath());
    readRow(db, QStringLiteral("select count(*) from LN_USERS"),
            [](tdb::Query& q) { EXPECT_EQ(q.field(0).asInt(), 0); });
}

// The tool and the login read a password one way: at the real iteration count,
// as a plant's tool writes it.
TEST(FirstAdmin, CreatedWithLeadingBlanksLogsInWithAndWithoutThem)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    int rc = 0;
    // The password is typed with two leading blanks.
    const QString out = runTool(fresh.mainPath(), QByteArray("Spacjusz\n  Spacja1\n"), &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    tdb::Database db;
    connectTo(db, fresh.mainPath());
    readRow(db, QStringLiteral("select PASS from LN_USERS"), [](tdb::Query& q) {
        EXPECT_TRUE(q.field(0).asString().startsWith(QLatin1String(passhash::kHashPrefix)));
    });
    TLN_Usr& usr = sessionOn(db);
    // The login ignores leading blanks and tabs and ignores case, as the three accepted spellings
    // show.
    for (const char* typed : {"Spacja1", "  Spacja1", "\tspacja1"}) {
        // Each attempt starts from a logged-out session.
        usr.wyloguj();
        EXPECT_TRUE(usr.logowanie_s(QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(usr.CU.user, QStringLiteral("Spacjusz")) << typed;
    }
    usr.wyloguj();
    EXPECT_FALSE(usr.logowanie_s(QStringLiteral("Spacja1 ")));   // trailing blanks count
    LorkanPlus->CFG->DB.BaseDataBase = nullptr;
}

TEST(FirstAdmin, ToolShowsTheDatabasesOwnReason)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    // A divisor of 1000 applies during these cases and is put back to 1 after them.
    passhash::setIterationDivisorForTests(1000);
    struct Case {
        const char* what;
        QString breakIt;        // SQL run on the database first
        bool holdOpen;          // this process keeps the database open while the tool runs
        QStringList shown;
    };
    const Case cases[] = {
        {"salt table gone", QStringLiteral("drop table ln_salt"), false,
         {QStringLiteral("Nie można odczytać soli haseł bazy danych:"), QStringLiteral("LN_SALT")}},
        {"held open by another program", QString(), true,
         {QStringLiteral("jest otwarta w innym programie"), QStringLiteral("serwer.ini")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on its own copy of the main database, named from its index: c0.fdb,
        // c1.fdb.
        const QString path = fresh.copyMain(QStringLiteral("c%1.fdb").arg(&c - cases));
        tdb::Database db;
        connectTo(db, path);
        if (!c.breakIt.isEmpty())
            run(db, c.breakIt);
        // In the held-open case this process stays connected while the tool runs, and disconnects
        // only once the tool has ended.
        if (!c.holdOpen)
            db.disconnect();
        int rc = 0;
        const QString out = runTool(path, QByteArray("Adam\nHasło1\n"), &rc);
        EXPECT_EQ(rc, 1);
        for (const QString& part : c.shown)
            EXPECT_TRUE(out.contains(part)) << out.toStdString();
        db.disconnect();
    }
    passhash::setIterationDivisorForTests(1);
}

// An ordinary account: Debian's packages keep the engine's default lock folder
// (/tmp/firebird, 0770 firebird:firebird) closed to it, and the schema grants
// the account's own name nothing. The tool then uses a private lock folder in
// the account's runtime folder and the program's database login.
TEST(FirstAdmin, ToolWorksFromAnOrdinaryAccount)
{
    const bool root = ::geteuid() == 0;
    // When run as root the tool runs as the account "nobody"; otherwise it runs as the current
    // user.
    const passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
    if (root && !nobody)
        GTEST_SKIP() << "no account nobody to run the tool as";
    const uid_t uid = root ? nobody->pw_uid : ::getuid();
    const gid_t gid = root ? nobody->pw_gid : ::getgid();
    // Whether the engine's folder is closed to that account (nobody has no other groups).
    struct stat st {};
    const bool exists = ::stat("/tmp/firebird", &st) == 0;
    // A missing folder counts as open. As root, the folder is closed only when "nobody" owns it
    // not, it is not world-writable and it is not group-writable for nobody's group. Without root,
    // the process asks `access` for its own rights directly.
    const bool open = !exists
        || (root ? st.st_uid == uid || (st.st_mode & S_IWOTH) || (st.st_gid == gid && (st.st_mode & S_IWGRP))
                 : ::access("/tmp/firebird", W_OK | X_OK) == 0);
    if (open)
        GTEST_SKIP() << "the engine's lock folder is open to the account";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    const QString path = home.filePath(QStringLiteral("formy_db.fdb"));
    ASSERT_TRUE(testsupport::copyFile(testsupport::templateDir() + QStringLiteral("/formy_db.fdb"), path));
    // The temporary home, its runtime folder and the database copy are handed to that account, so
    // that the tool can write them.
    for (const QString& f : {home.path(), runtime, path})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), uid, gid), 0);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without FIREBIRD_LOCK the tool has to pick the lock folder itself, here under the given
    // runtime folder.
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    if (root)
        p.setChildProcessModifier([uid, gid] {
            // The modifier runs in the child before exec. The supplementary groups go first, then
            // the group, then the user, because once the user is changed the group could no longer
            // be changed. Failure ends the child with code 126, which fails the assertion that
            // follows.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    int rc = 0;
    // Passing `p` makes the environment, the working folder and the account switch apply to the
    // tool.
    const QString out = runTool(path, QByteArray("Zwykły\nKonto1\n"), &rc, &p);
    ASSERT_EQ(rc, 0) << out.toStdString();

    const QString locks = runtime + QStringLiteral("/tandrel-firebird");
    ASSERT_EQ(::stat(QFile::encodeName(locks).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_FALSE(QDir(locks).isEmpty());   // the engine's lock files went there

    tdb::Database db;
    connectTo(db, path);
    // The row written from the ordinary account is read back through a normal connection.
    readRow(db, QStringLiteral("select NAZWISKO, PROFIL from LN_USERS"), [](tdb::Query& q) {
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("Zwykły"));
        EXPECT_EQ(q.field(1).asInt(), 0);
    });
}
