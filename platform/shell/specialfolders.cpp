/*
 * Reports where the executable and the per-user folders are, using QStandardPaths, with an
 * override of the program path for tests. It also gives a private temporary folder under the cache
 * location, which makePrivateFolder creates on demand.
 */
#include "platform/shell/specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {
QString& programFileOverride()
{
    static QString path;
    return path;
}
} // namespace

QString programFilePath()
{
    if (!programFileOverride().isEmpty())
        return programFileOverride();
    // Before the application object exists (global objects are made at load)
    // the kernel still knows the executable.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programFolder()
{
    return QFileInfo(programFilePath()).absolutePath();
}

void setProgramFileOverride(const QString& filePath)
{
    programFileOverride() = filePath;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString privateTempFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    // The folder is created and checked on every call, so one removed since the last call is made
    // again, and one that fails the checks gives an empty result.
    const QString path = cache + QStringLiteral("/varlensoft/tmp");
    return makePrivateFolder(path) ? path : QString();
}

bool makePrivateFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the S_ISDIR test; a folder owned by
    // another account fails the uid test.
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // chmod runs only when the bits differ; the 07777 mask makes the setuid, setgid and sticky
    // bits count as well.
    if ((st.st_mode & 07777) != 0700 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace shell
