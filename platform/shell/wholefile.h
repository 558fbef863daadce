#pragma once
// Files read and written whole. A write goes to a new file beside the target,
// unbuffered with every write checked, is synced to the disk and then renamed
// over the target in one step; on any failure the new file is removed and the
// target keeps its old bytes. A target that exists keeps its permission bits,
// a new one gets 0666 less the umask; an owner-only file is 0600 in both cases.
// A symbolic link is followed: the file it points to is replaced.
#include <QByteArray>
#include <QString>

namespace shell {

enum class NewFileMode { Default, OwnerOnly };

// True when the file now holds exactly bytes. Otherwise false, the file is as
// it was, and *error (when given) holds the reason in Polish.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    NewFileMode mode = NewFileMode::Default);

// The whole file into *bytes. False with the reason in *error (and its errno
// value in *errnum, ENOENT for a file that does not exist) when it cannot be
// opened or read to its end; *bytes is then empty.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* error = nullptr, int* errnum = nullptr);

// The reason of a failed file operation (an errno value), in Polish.
QString fileErrorText(int errnum);

} // namespace shell
