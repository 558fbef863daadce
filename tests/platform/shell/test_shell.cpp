/*
 * Checks the desktop-shell helpers inside a real process: opening URLs and local files, with URL
 * handlers registered for http, file and mailto catching the calls so that no outside program
 * starts. It also covers clipboard text, a named single-instance lock file under XDG_RUNTIME_DIR,
 * owner-only private folders under the XDG cache and data folders, the program-path override, and
 * whole-file writes that keep the mode and symbolic links and leave the old bytes on failure.
 * EnvOverride swaps environment variables for the length of a test, and the files live in
 * QTemporaryDir folders that are removed at the end.
 */
#include "platform/shell/clipboard.h"
#include "platform/shell/shellopen.h"
#include "platform/shell/singleinstancelock.h"
#include "platform/shell/specialfolders.h"
#include "platform/shell/wholefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Takes the URLs that QDesktopServices hands to the handlers of a scheme.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers take for each scheme, so QDesktopServices::openUrl calls it instead of starting a
    // program.
    explicit UrlCatcher(const QStringList& schemes)
        : m_schemes(schemes)
    {
        for (const QString& s : m_schemes)
            QDesktopServices::setUrlHandler(s, this, "take");
    }
    // Unsets the handlers, so later code never reaches a destroyed catcher.
    ~UrlCatcher() override
    {
        for (const QString& s : m_schemes)
            QDesktopServices::unsetUrlHandler(s);
    }
    // URLs in the order they were opened.
    QList<QUrl> urls;
public slots:
    // Must be a slot: setUrlHandler names it as a string, and it is invoked through the
    // meta-object system.
    void take(const QUrl& url) { urls.append(url); }

private:
    QStringList m_schemes;
};

// Permission bits including setuid, setgid and sticky (mask 07777), or -1 if stat fails.
int modeOf(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Unlike a plain restore, it unsets on destruction a variable that was unset before, so a test's
// value does not stay behind.
class EnvOverride {
public:
    EnvOverride(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(ShellOpen, OpensOnlyCheckedUrls)
{
    UrlCatcher catcher({"http", "file", "mailto"});
    QTemporaryDir dir;
    // Creates an empty file with a space in its name; the temporary QFile closes at the end of the
    // statement.
    QFile(dir.filePath("doc x.pdf")).open(QIODevice::WriteOnly);

    EXPECT_TRUE(shell::openUrl(QUrl("http://example.org/a?b=1")));
    EXPECT_TRUE(shell::openUrl(QUrl("mailto:jan@example.org")));
    EXPECT_FALSE(shell::openUrl(QUrl()));
    EXPECT_FALSE(shell::openUrl(QUrl("relative/path")));
    // StrictMode rejects the space in the host, which leaves an invalid URL.
    EXPECT_FALSE(shell::openUrl(QUrl("http://exa mple.org", QUrl::StrictMode)));

    // Backslashes in place of slashes must still find the file.
    QString backslashed = dir.filePath("doc x.pdf");
    backslashed.replace('/', '\\');
    EXPECT_TRUE(shell::openLocalFile(backslashed));
    EXPECT_FALSE(shell::openLocalFile(dir.filePath("missing.pdf")));
    EXPECT_FALSE(shell::openLocalFile("  "));

    // Exactly three URLs reach the handlers: http, mailto and the file one, in that order; every
    // refused call stops before any handler, and the file URL is made from the real path with
    // forward slashes.
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0], QUrl("http://example.org/a?b=1"));
    EXPECT_EQ(catcher.urls[2], QUrl::fromLocalFile(dir.filePath("doc x.pdf")));
}

TEST(ShellClipboard, TextRoundTrip)
{
    shell::setClipboardText(QStringLiteral("Forma\tŁódź\n2"));
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("Forma\tŁódź\n2"));
}

TEST(ShellSingleInstance, SecondLockOfTheSameNameFails)
{
    QTemporaryDir runtime;
    EnvOverride env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The runtime folder is made owner-only, as the XDG rules require of it.
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);

    // Spaces in the name become underscores in the lock file's name, as checked below.
    shell::SingleInstanceLock first("TANDREL Varlen 2012");
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // already held by this object
    EXPECT_EQ(QFileInfo(first.lockFilePath()).fileName(), "TANDREL_Varlen_2012.lock");
    EXPECT_EQ(QFileInfo(first.lockFilePath()).absolutePath(), runtime.path());

    shell::SingleInstanceLock second("TANDREL Varlen 2012");
    // A second object of the same name fails while first holds the lock; a different name gets a
    // lock of its own.
    EXPECT_FALSE(second.tryLock());
    shell::SingleInstanceLock other("Another program");
    EXPECT_TRUE(other.tryLock());
}

TEST(ShellFolders, PrivateFoldersAreOwnerOnly)
{
    QTemporaryDir home;
    EnvOverride cache("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
    EnvOverride data("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));

    const QString tmp = shell::privateTempFolder();
    // The private temp folder is created under XDG_CACHE_HOME with mode 0700.
    EXPECT_EQ(tmp, home.filePath("cache/varlensoft/tmp"));
    EXPECT_EQ(modeOf(tmp), 0700);
    // userDataFolder is XDG_DATA_HOME itself, with no subfolder added.
    EXPECT_EQ(shell::userDataFolder(), home.filePath("data"));

    // An existing open folder is closed to others; a link or a file is refused.
    const QString open = home.filePath("open");
    ASSERT_TRUE(QDir().mkpath(open));
    // chmod is not subject to the umask, so the folder really is 0777 before the call.
    chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_TRUE(shell::makePrivateFolder(open));
    EXPECT_EQ(modeOf(open), 0700);
    ASSERT_TRUE(QFile::link(open, home.filePath("link")));
    // The link is refused even though it points at a real folder.
    EXPECT_FALSE(shell::makePrivateFolder(home.filePath("link")));
    QFile(home.filePath("plain")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(shell::makePrivateFolder(home.filePath("plain")));
}

TEST(ShellFolders, ProgramFileOverride)
{
    const QString real = shell::programFilePath();
    EXPECT_TRUE(QFileInfo(real).isExecutable());
    // The override replaces the path as a whole and programFolder follows it; an empty string
    // brings back the real executable.
    shell::setProgramFileOverride("/opt/x/bin/X");
    EXPECT_EQ(shell::programFilePath(), "/opt/x/bin/X");
    EXPECT_EQ(shell::programFolder(), "/opt/x/bin");
    shell::setProgramFileOverride(QString());
    EXPECT_EQ(shell::programFilePath(), real);
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ShellWholeFile, ReplacesTheFileKeepingModeAndLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("dane.ini");
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(shell::writeWholeFile(file, "stare"));
    // The umask can only be read by setting it, so it is set to 0 and put back at once; e.g. with
    // umask 022 a new file gets 0644.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    EXPECT_EQ(modeOf(file), int(0666 & ~umaskNow));

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(file, link));
    // Writing through the link replaces the content of the file it points to, while the link stays
    // a link and the file keeps 0640.
    ASSERT_TRUE(shell::writeWholeFile(link, "nowe"));
    EXPECT_EQ(fileBytes(file), "nowe");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(modeOf(file), 0640);

    // OwnerOnly gives 0600 even to an existing file that had 0640.
    ASSERT_TRUE(shell::writeWholeFile(file, "tajne", nullptr, shell::NewFileMode::OwnerOnly));
    EXPECT_EQ(modeOf(file), 0600);
    // Only the two names remain, so no temporary or backup file is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList({"dane.ini", "link.ini"}));

    QByteArray back;
    ASSERT_TRUE(shell::readWholeFile(link, &back));
    EXPECT_EQ(back, "tajne");
}

TEST(ShellWholeFile, FailureKeepsTheOldBytesAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath("kept.txt");
    ASSERT_TRUE(shell::writeWholeFile(kept, "stare"));
    // Each case's error text must contain its reason phrase.
    struct Case {
        const char* name;
        QString path;
        const char* reason;
    } cases[] = {
        {"no folder", dir.filePath("brak/plik.txt"), "nie istnieje"},
        {"a folder", dir.path(), "to jest folder"},
        {"no name", QString(), "brak nazwy pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(shell::writeWholeFile(c.path, "nowe", &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    QString error;
    QByteArray bytes = "x";
    int errnum = 0;
    // Reading a missing file fails, reports ENOENT through errnum and empties the buffer that held
    // "x".
    EXPECT_FALSE(shell::readWholeFile(dir.filePath("brak.txt"), &bytes, &error, &errnum));
    EXPECT_EQ(errnum, ENOENT);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(fileBytes(kept), "stare");
    // kept.txt keeps its bytes, and no other file appears beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"kept.txt"});
}

#include "test_shell.moc"
#include "support/qstring_print.h"
