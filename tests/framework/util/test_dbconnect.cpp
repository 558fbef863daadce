// The embedded engine's lock folder of an account that cannot use the default one.
#include "framework/util/dbconnect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Sets or removes an environment variable for the scope, then restores it.
class EnvVar {
public:
    EnvVar(const char* name, const QString* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST(LockFolder, PrivateFolderOnlyWhenTheEnginesOneIsClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath("run");
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(home));
    // A folder that cannot be made: its parent is a file (closed to root as well).
    QFile blocker(dir.filePath("plik"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString closed = dir.filePath("plik/firebird");
    const QString usable = dir.filePath("firebird");   // missing, its parent open: the engine makes it

    struct Case {
        const char* what;
        QString engineFolder;
        QString lockSet;        // FIREBIRD_LOCK before; empty: not set
        bool withRuntime;
        QString expected;       // the folder set; empty: nothing changed
    };
    const Case cases[] = {
        {"the engine's folder is usable", usable, {}, true, {}},
        {"the account has chosen one", closed, dir.filePath("own"), true, {}},
        {"closed, with a runtime folder", closed, {}, true, runtime + "/tandrel-firebird"},
        {"closed, without a runtime folder", closed, {}, false, home + "/.cache/tandrel-firebird"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvVar lock("FIREBIRD_LOCK", c.lockSet.isEmpty() ? nullptr : &c.lockSet);
        const EnvVar run("XDG_RUNTIME_DIR", c.withRuntime ? &runtime : nullptr);
        const EnvVar homeVar("HOME", &home);
        EXPECT_EQ(dbconnect::usePrivateLockFolderWhenNeeded(c.engineFolder), c.expected);
        EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), c.expected.isEmpty() ? c.lockSet : c.expected);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(modeOf(c.expected), 0700);
            // Set once, it stays: every later attach of the process shares it.
            EXPECT_EQ(dbconnect::usePrivateLockFolderWhenNeeded(c.engineFolder), QString());
        }
    }
}

} // namespace
