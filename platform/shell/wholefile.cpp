/*
 * Writes whole files through an exclusively created hidden file beside the real target: write, fix
 * the mode, sync, close, rename over the target, then sync the folder. Reads whole files with a
 * plain read loop. The write and read loops retry on EINTR. createBeside and syncFolderOf derive
 * the temporary name and the folder from the target path, and fail with fileErrorText turns errno
 * values into the Polish messages that both public functions report.
 */
#include "platform/shell/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

bool fail(QString* error, int errnum)
{
    if (error)
        *error = fileErrorText(errnum);
    return false;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A new file of our own beside the target: O_EXCL, so nothing else's file is reused.
int createBeside(const QByteArray& target, mode_t mode, QByteArray* name)
{
    const qsizetype slash = target.lastIndexOf('/');
    // For "/x/y/f.txt", dir is "/x/y/" and base is "f.txt", giving "/x/y/.f.txt.<random base
    // 36>.new" in the same folder, so the later rename stays on one filesystem.
    const QByteArray dir = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray base = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = dir + '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a name collision tries again; after 100 collisions -1 is returned with errno still
        // EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    // "/x/f" syncs "/x", "/f" syncs "/", and a bare "f" syncs the working folder ".".
    const QByteArray dir = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString fileErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC: return QStringLiteral("brak miejsca na dysku");
    case EDQUOT: return QStringLiteral("przekroczony przydział miejsca na dysku");
    case EFBIG: return QStringLiteral("plik przekroczyłby dozwolony rozmiar");
    case EACCES:
    case EPERM: return QStringLiteral("brak uprawnień");
    case EROFS: return QStringLiteral("system plików jest tylko do odczytu");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("folder lub plik nie istnieje");
    case EISDIR: return QStringLiteral("to jest folder, nie plik");
    case EIO: return QStringLiteral("błąd wejścia/wyjścia dysku");
    // Any other code falls back to the C library's message, decoded in the local 8-bit encoding.
    default: return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, NewFileMode mode)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("brak nazwy pliku");
        return false;
    }
    QFileInfo info(path);
    // Renaming onto a symbolic link would replace the link itself, so the link's target is
    // resolved first and that file is replaced.
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());

    struct stat old {};
    // Only an existing regular file may be replaced; a folder reports EISDIR, and any other kind
    // of file reports EPERM.
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(error, S_ISDIR(old.st_mode) ? EISDIR : EPERM);
    QByteArray temp;
    const int fd = createBeside(target, mode == NewFileMode::OwnerOnly ? 0600 : 0666, &temp);
    if (fd < 0)
        return fail(error, errno);

    bool ok = writeAll(fd, bytes.constData(), bytes.size());
    // The new file was created with the default mode, so an existing target's permission bits are
    // copied onto it; an OwnerOnly file is left as it was created.
    if (ok && exists && mode == NewFileMode::Default)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    // errno is taken before close, which could change it; a close failure counts only when nothing
    // failed earlier.
    int errnum = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        errnum = errno;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        errnum = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(error, errnum);
    }
    syncFolderOf(target);
    return true;
}

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error, int* errnum)
{
    bytes->clear();
    const auto refuse = [&](int e) {
        if (errnum)
            *errnum = e;
        return shell::fail(error, e);
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return refuse(EISDIR);
    }
    // If fstat failed, st is zero and nothing is reserved; the loop still reads to the end.
    bytes->reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            // Bytes already read are discarded, so *bytes is empty on every failure.
            bytes->clear();
            return refuse(e);
        }
        bytes->append(buf, n);
    }
    ::close(fd);
    return true;
}

} // namespace shell
