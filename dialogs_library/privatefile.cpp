/*
 * Creates a settings file when it is missing and limits it to its owner with POSIX calls,
 * reporting the system's reason on failure.
 */
#include "dialogs_library/privatefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool dll_MakePrivate(const QString& path, QString* error)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The 0600 mode passed to open applies only to a new file, so fchmod is needed to narrow an
    // existing one; errno is kept before close can change it.
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok && error)
        *error = QString::fromLocal8Bit(std::strerror(why));
    return ok;
}
