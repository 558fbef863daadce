// The plant's deployment settings beside an installed program: copied once,
// private from the first byte; later shipped files add only missing keys,
// the plant's values, comments and mode untouched; the tool says on the
// terminal, when it writes the file, that its passwords are the shipped ones.
#include "app/setup/deployfile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray kShipped = "; Deployment settings\n"
                            "[db]\n"
                            "; Password of the database connection.\n"
                            "password=quindlast\n"
                            "lock_timeout=10\n"
                            "[login]\n"
                            "emergency_password=pelmo4217\n"
                            "special_password=QZVALMIP\n"
                            "[about]\n"
                            "www=https://www.example.com/\n";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

} // namespace

TEST(DeployFile, CopiedOnceWithModeSixHundred)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped.ini"), plant = dir.filePath("tandrel_deploy.ini");
    write(shipped, kShipped);
    ASSERT_EQ(::chmod(QFile::encodeName(shipped).constData(), 0644), 0);
    const DeployFileResult r = installDeployFile(shipped, plant);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(readAll(plant), kShipped);
    EXPECT_EQ(modeOf(plant), 0600u);
}

TEST(DeployFile, ANewerShippedFileAddsOnlyWhatThePlantLacks)
{
    // The plant set its own passwords (one of them off), wrote a comment of
    // its own, keeps a key the shipped file no longer has, and its file
    // predates lock_timeout and the [about] section.
    const QByteArray plantBytes = "; Deployment settings\n"
                                  "[db]\n"
                                  "; our server's password, set 2026-03-02\n"
                                  "Password=Zakład#2026\n"
                                  "[LOGIN]\n"
                                  "emergency_password=\n"
                                  "special_password=Łąka-77\n"
                                  "old_key=kept\n";
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped.ini"), plant = dir.filePath("tandrel_deploy.ini");
    write(shipped, kShipped);
    write(plant, plantBytes);
    ASSERT_EQ(::chmod(QFile::encodeName(plant).constData(), 0600), 0);

    const DeployFileResult r = installDeployFile(shipped, plant);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.created);
    EXPECT_EQ(r.added, (QStringList{"db/lock_timeout", "about/www"}));
    const QString text = QString::fromUtf8(readAll(plant));
    // The plant's lines stay first and as they were, comment included.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(plantBytes.left(plantBytes.indexOf("[LOGIN]")))))
        << text.toStdString();
    for (const char* line : {"Password=Zakład#2026\n", "emergency_password=\n", "special_password=Łąka-77\n",
                             "old_key=kept\n", "lock_timeout=10\n", "[about]\n", "www=https://www.example.com/\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("quindlast")));
    EXPECT_FALSE(text.contains(QStringLiteral("pelmo4217")));
    EXPECT_FALSE(text.contains(QStringLiteral("QZVALMIP")));
    EXPECT_EQ(modeOf(plant), 0600u);

    // Nothing more to add: the file is left byte for byte.
    const QByteArray after = readAll(plant);
    const DeployFileResult again = installDeployFile(shipped, plant);
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(readAll(plant), after);
}

TEST(DeployFile, ToolWarnsOfTheShippedPasswordsOnlyWhenItWritesTheFile)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped.ini"), plant = dir.filePath("tandrel_deploy.ini");
    write(shipped, kShipped);
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TANDREL_DEPLOY), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAll())};
    };
    const auto [firstCode, first] = run({shipped, plant});
    EXPECT_EQ(firstCode, 0) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("emergency_password"))) << first.toStdString();
    EXPECT_TRUE(first.contains(plant)) << first.toStdString();
    const auto [secondCode, second] = run({shipped, plant});
    EXPECT_EQ(secondCode, 0);
    EXPECT_TRUE(second.isEmpty()) << second.toStdString();
    // A shipped file that cannot be read changes nothing and fails.
    const auto [missingCode, missing] = run({dir.filePath("none.ini"), plant});
    EXPECT_EQ(missingCode, 1);
    EXPECT_EQ(readAll(plant), kShipped);
}
