// The installation road of scripts/run.sh (scripts/install.sh) into a
// temporary prefix: the program, its library, the set-up tools, the schema
// with its upgrade tool, the desktop entry and the icon land there; the
// databases and the deployment settings are made beside the installed
// program; a second install keeps a row written and the plant's edited
// settings, and only adds the shipped keys the plant's file lacks.
#include "script_run.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ini/meminifile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace {

ScriptRun install(const QString& prefix)
{
    return runScript(QStringLiteral("install.sh"), {QStringLiteral(TANDREL_BUILD_DIR), prefix});
}

int usersOf(const QString& prefix)
{
    QProcess p;
    p.start(QStringLiteral("bash"), {prefix + "/share/tandrel/scripts/has_users.sh", prefix + "/bin/formy_db.fdb"});
    return p.waitForFinished(60000) ? p.exitCode() : -1;
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

QString textOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Install, LaysOutThePrefixAndASecondInstallKeepsThePlantsDataAndSettings)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("opt/tandrel"));
    const ScriptRun first = install(prefix);
    ASSERT_EQ(first.code, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("emergency_password"))) << first.output.toStdString();

    for (const char* file : {"bin/tandrel", "bin/libLRV_Forms.so", "bin/libtandrel_web.so", "bin/libtandrel_files.so", "bin/libtandrel_charts.so", "bin/tandrel_adduser", "bin/tandrel_deploy",
                             "bin/formy_db.fdb", "bin/fotobase.fdb", "bin/tandrel_deploy.ini",
                             "share/tandrel/tandrel_deploy.ini", "share/tandrel/db/upgrade_databases.sh",
                             "share/tandrel/db/embedded_env.sh", "share/tandrel/scripts/has_users.sh",
                             "share/applications/tandrel.desktop", "share/icons/hicolor/scalable/apps/tandrel.svg"})
        EXPECT_TRUE(QFile::exists(prefix + QLatin1Char('/') + QLatin1String(file))) << file;
    for (const char* schema : {"main", "foto"}) {
        const QString from = QStringLiteral(TANDREL_SOURCE_DIR "/db/") + QLatin1String(schema);
        const QString to = prefix + QStringLiteral("/share/tandrel/db/") + QLatin1String(schema);
        EXPECT_EQ(QDir(to).entryList({"*.sql"}), QDir(from).entryList({"*.sql"})) << schema;
    }
    EXPECT_EQ(modeOf(prefix + "/bin/tandrel_deploy.ini"), 0600u);
    const QString entry = textOf(prefix + "/share/applications/tandrel.desktop");
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"") + prefix + QStringLiteral("/bin/tandrel\"\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("Icon=tandrel\n")));

    // The installed program finds its library beside itself and links
    // nothing of Qt WebEngine: the web library beside it does.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {prefix + "/bin/tandrel"});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString linked = QString::fromUtf8(ldd.readAll());
    EXPECT_TRUE(linked.contains(prefix + "/bin/libLRV_Forms.so")) << linked.toStdString();
    for (const char* qt : {"libQt6WebEngine", "libQt6Quick", "libQt6Qml", "libQt6Positioning"})
        EXPECT_FALSE(linked.contains(QLatin1String(qt))) << qt;
    // Nor the archive, office-file, chart and print libraries: the files,
    // charts and print libraries beside it do; nor OpenSSL, which the
    // password hashing loads.
    for (const char* lib : {"libgcab", "libgio", "libxlsxwriter", "libzip", "libQt6Charts", "libQt6OpenGL",
                            "libQt6PrintSupport", "libcrypto"})
        EXPECT_FALSE(linked.contains(QLatin1String(lib))) << lib;
    // Each library loaded on first use carries what it wraps and resolves all of it.
    const struct {
        const char* library;
        std::vector<const char*> carries;
    } onDemand[] = {
        {"libtandrel_files.so", {"libgcab", "libxlsxwriter", "libzip"}},
        {"libtandrel_charts.so", {"libQt6Charts"}},
        {"libtandrel_print.so", {"libQt6PrintSupport"}},
        {"libtandrel_web.so", {"libQt6WebEngineWidgets"}},
    };
    for (const auto& od : onDemand) {
        ldd.start(QStringLiteral("ldd"), {prefix + "/bin/" + QLatin1String(od.library)});
        ASSERT_TRUE(ldd.waitForFinished(30000)) << od.library;
        const QString deps = QString::fromUtf8(ldd.readAll());
        for (const char* lib : od.carries)
            EXPECT_TRUE(deps.contains(QLatin1String(lib))) << od.library << ": " << deps.toStdString();
        EXPECT_FALSE(deps.contains(QStringLiteral("not found"))) << od.library << ": " << deps.toStdString();
    }

    // The plant writes a row and sets its own settings; a shipped key goes missing.
    EXPECT_EQ(usersOf(prefix), 1);
    {
        tdb::Database db;
        db.connect({prefix + "/bin/formy_db.fdb", QStringLiteral("SYSDBA"), QString(), 3});
        tdb::Transaction tra(db);
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("insert into ln_users (nazwisko, imie, profil, pass, status) "
                                "values ('Kowalski', null, 0, 'x', 0)"));
        q.exec();
        tra.commit();
    }
    {
        TMemIniFile ini(prefix + "/bin/tandrel_deploy.ini");
        ini.writeString(QStringLiteral("login"), QStringLiteral("emergency_password"), QString());
        ini.writeString(QStringLiteral("db"), QStringLiteral("password"), QStringLiteral("Zakład#2026"));
        ini.deleteKey(QStringLiteral("db"), QStringLiteral("lock_timeout"));
        ASSERT_TRUE(ini.updateFile());
    }

    const ScriptRun second = install(prefix);
    ASSERT_EQ(second.code, 0) << second.output.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("WARNING"))) << second.output.toStdString();
    EXPECT_EQ(usersOf(prefix), 0);
    const TMemIniFile ini(prefix + "/bin/tandrel_deploy.ini");
    EXPECT_EQ(ini.readString(QStringLiteral("login"), QStringLiteral("emergency_password"), QStringLiteral("?")),
              QString());
    EXPECT_EQ(ini.readString(QStringLiteral("db"), QStringLiteral("password")), QStringLiteral("Zakład#2026"));
    EXPECT_EQ(ini.readString(QStringLiteral("db"), QStringLiteral("lock_timeout")), QStringLiteral("10"));
    EXPECT_EQ(modeOf(prefix + "/bin/tandrel_deploy.ini"), 0600u);
}
