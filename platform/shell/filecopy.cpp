/*
 * Copies a file into a folder under a checked plain name. copyFileInto streams the file through a
 * 1 MiB buffer into a hidden temporary file made exclusively beside the target, syncs it and
 * renames it over the target. streamInto and writeAll run the read and write loops, retrying on
 * EINTR, and fail turns an errno value into fileErrorText's Polish message. Once the temporary
 * file exists, any failure unlinks it, so the target is either untouched or wholly replaced.
 */
#include "platform/shell/filecopy.h"

#include "platform/shell/wholefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr size_t kBlock = 1 << 20;

bool fail(QString* error, int errnum)
{
    if (error)
        *error = fileErrorText(errnum);
    return false;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Reads source to its end into fd; errno is set when false.
bool streamInto(int in, int out)
{
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), kBlock);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!writeAll(out, block.constData(), size_t(n)))
            return false;
    }
}

} // namespace

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
        && name != QLatin1String("..");
}

bool copyFileInto(const QString& source, const QString& folder, const QString& name, QString* error)
{
    if (!isPlainFileName(name)) {
        if (error)
            *error = QStringLiteral("nieprawidłowa nazwa pliku");
        return false;
    }
    const QByteArray src = QFile::encodeName(source);
    // A trailing slash is dropped so the target has one separator: folder "/home/u/docs/" with
    // name "a.txt" gives "/home/u/docs/a.txt"; folder "/" becomes empty and gives "/a.txt".
    const QByteArray dir = QFile::encodeName(folder.endsWith(u'/') ? folder.chopped(1) : folder);
    const QByteArray target = (dir.isEmpty() ? QByteArray("/") : dir + '/') + QFile::encodeName(name);

    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(error, errno);
    struct stat from {};
    if (::fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
        // When fstat itself failed, from is still zeroed, so S_ISDIR is false and fstat's errno is
        // reported.
        const int e = S_ISDIR(from.st_mode) ? EISDIR : errno;
        ::close(in);
        return fail(error, e);
    }
    // The target itself, not what a link there points to, decides "the same file".
    struct stat to {};
    if (::lstat(target.constData(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        ::close(in);
        return true;
    }

    QByteArray temp;
    int out = -1;
    // Up to 100 random base-36 names are tried; only EEXIST tries again, and any other open error
    // stops the loop and is reported below.
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = (dir.isEmpty() ? QByteArray("/") : dir + '/') + '.' + QFile::encodeName(name) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return fail(error, e);
    }

    bool ok = streamInto(in, out);
    if (ok)
        ok = ::fsync(out) == 0;
    // errno is saved before the closes, which may overwrite it; a close failure counts only when
    // nothing failed before it.
    int errnum = ok ? 0 : errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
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
    // Syncing the folder makes the rename itself durable; a failure here is ignored because the
    // copy is already in place.
    const int d = ::open(dir.isEmpty() ? "/" : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

} // namespace shell
