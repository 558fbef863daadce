/*
 * Builds the program's connection parameters, prepares the embedded engine's lock folder and turns
 * a failed attach into text for the user. programParams combines the fixed user and character set
 * with the password read through the deployment settings. usePrivateLockFolderWhenNeeded checks
 * the engine folder with usableLockFolder and changes FIREBIRD_LOCK only when neither that
 * variable nor the folder can be used. connectErrorText uses isOpenedElsewhere to choose between
 * the engine's message and a fixed explanation.
 */
#include "framework/util/dbconnect.h"

#include "framework/util/deploysettings.h"
#include "platform/db/dberror.h"
#include "platform/shell/specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ibase.h>
#include <iberror.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbconnect {
namespace {

// This account may create and remove files in folder, or the engine may create it.
bool usableLockFolder(const QString& folder)
{
    // An existing path counts only if it is a directory with write and search rights. A missing
    // path counts if its parent grants those rights, because the folder can then be created there.
    // Any other stat failure gives false.
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) && ::access(native.constData(), W_OK | X_OK) == 0;
    if (errno != ENOENT)
        return false;
    const QByteArray parent = QFile::encodeName(QFileInfo(folder).absolutePath());
    return ::access(parent.constData(), W_OK | X_OK) == 0;
}

} // namespace

QString programPassword()
{
    return deploy::setting(QStringLiteral("db"), QStringLiteral("password"));
}

tdb::ConnectParams programParams(const QString& database)
{
    tdb::ConnectParams p;
    p.database = database;
    p.user = QString::fromLatin1(kProgramUser);
    p.password = programPassword();
    p.charset = QString::fromLatin1(kProgramCharset);
    return p;
}

QString usePrivateLockFolderWhenNeeded(const QString& engineFolder)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") || usableLockFolder(engineFolder))
        return QString();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir()
        ? runtime + QStringLiteral("/tandrel-firebird")
        : QDir::homePath() + QStringLiteral("/.cache/tandrel-firebird");
    // If the private folder cannot be created, FIREBIRD_LOCK stays unset and the caller gets the
    // same empty result as for no change.
    if (!shell::makePrivateFolder(folder)) {
        qWarning("Nie można utworzyć prywatnego folderu blokad bazy danych %s", qPrintable(folder));
        return QString();
    }
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}

bool isOpenedElsewhere(const tdb::Error& e)
{
    // A match on the status code or on the engine's text counts, whatever its letter case.
    return e.hasCode(isc_already_opened)
        || e.message().contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive);
}

QString connectErrorText(const tdb::Error& e, const QString& database)
{
    if (!isOpenedElsewhere(e))
        return e.message();
    return QStringLiteral(
               "Baza danych „%1” jest otwarta w innym programie na tym komputerze: baza wbudowana może być "
               "otwarta naraz tylko w jednym programie. Gdy z baz korzysta kilka stanowisk lub kont "
               "użytkowników, łączą się one przez serwer Firebird, którego adres podaje się w pliku serwer.ini "
               "(sekcja [sql], klucz baza, np. baza=serwer:/dane/).")
        .arg(database);
}

} // namespace dbconnect
