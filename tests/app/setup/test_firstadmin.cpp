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

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString runTool(const QString& database, const QByteArray& input, int* exitCode)
{
    QProcess p;
    p.start(QStringLiteral(TANDREL_ADDUSER), {database});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardError());
}

// Runs a one-row SELECT on the database and hands the row to `read`.
template <class Read>
void readRow(tdb::Database& db, const QString& sql, Read read)
{
    tdb::Transaction tr(db);
    tr.start();
    tdb::Query q(db, tr);
    q.setSql(sql);
    q.exec();
    ASSERT_FALSE(q.eof());
    read(q);
    q.close();
    tr.rollbackQuietly();
}

void connectTo(tdb::Database& db, const QString& path)
{
    tdb::ConnectParams p;
    p.database = path;
    db.connect(p);
}

} // namespace

TEST(FirstAdmin, ToolStoresHashAndTheAdministratorLogsIn)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    int rc = 0;
    const QString out = runTool(fresh.mainPath(), QByteArray("Kierownik Łęcki\nTajne Hasło1\n"), &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();

    tdb::Database db;
    connectTo(db, fresh.mainPath());
    readRow(db, QStringLiteral("select NAZWISKO, PROFIL, STATUS, PASS, PASSA from LN_USERS"), [](tdb::Query& q) {
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("Kierownik Łęcki"));
        EXPECT_EQ(q.field(1).asInt(), 0);
        EXPECT_EQ(q.field(2).asInt(), 0);
        EXPECT_TRUE(passhash::isStoredHash(q.field(3).asString()));
        EXPECT_FALSE(q.field(3).asString().contains(QStringLiteral("Hasło"), Qt::CaseInsensitive));
    });
    QFile file(fresh.mainPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("TAJNE HAS"));

    // The login is case-insensitive and gives full rights.
    TLNConfig& cfg = *LorkanPlus->CFG;
    cfg.DB.BaseDataBase = &db;
    TLN_Usr& usr = *LorkanPlus->USR;
    usr.uset = TLN_USR_SET();
    usr.uset.p_max = 8;
    usr.uset.p_names[1] = QStringLiteral("Administrator");
    for (int n = 1; n <= 25; ++n)
        usr.AddU(n, QStringLiteral("prawo %1").arg(n), n == 2 || n == 4 || n == 16);
    ASSERT_TRUE(usr.logowanie_s(QStringLiteral("tajne hasło1")));
    EXPECT_EQ(cfg.CS.profil_c_id, 1);
    EXPECT_TRUE(usr.TUNR(24));
    EXPECT_FALSE(usr.TUNR(2));
    usr.wyloguj();
    cfg.DB.BaseDataBase = nullptr;
}

TEST(FirstAdmin, RefusesBadInputAndWritesNothing)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    struct Case { QString name, password; bool ok; } cases[] = {
        {QStringLiteral("Adam"), QStringLiteral("pierwsze"), true},
        {QStringLiteral("Ewa"), QStringLiteral("PIERWSZE"), false},   // same password as Adam's
        {QStringLiteral("  "), QStringLiteral("inne"), false},
        {QStringLiteral("Olek"), QString(), false},
        {QStringLiteral("Olek"), QString(51, QLatin1Char('x')), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstadmin::addAdministrator(fresh.mainPath(), c.name, c.password).isEmpty(), c.ok)
            << c.name.toStdString();

    int rc = 0;
    runTool(fresh.folder() + QStringLiteral("/brak.fdb"), QByteArray("X\nY\n"), &rc);
    EXPECT_EQ(rc, 1);

    tdb::Database db;
    connectTo(db, fresh.mainPath());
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
        EXPECT_FALSE(out.contains(QStringLiteral("Dodano"))) << out.toStdString();
    }
    tdb::Database db;
    connectTo(db, fresh.mainPath());
    readRow(db, QStringLiteral("select count(*) from LN_USERS"),
            [](tdb::Query& q) { EXPECT_EQ(q.field(0).asInt(), 0); });
}
