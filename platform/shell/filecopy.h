#pragma once
// Copying a file of any size into a folder. The bytes are streamed in blocks
// into a new file made exclusively in the folder, every write checked, synced
// to the disk and then renamed over folder/name in one step. A symbolic link
// standing at folder/name is replaced, never followed; on any failure the new
// file is removed and an old target keeps its bytes.
#include <QString>

namespace shell {

// True when folder/name now holds the bytes of source (a new file gets 0666
// less the umask). name must be a plain file name: not empty, no "/" or "\",
// not "." or "..", else nothing is written. Source and target one and the
// same file: nothing is written, true. Otherwise false with the reason in
// Polish in *error (when given).
bool copyFileInto(const QString& source, const QString& folder, const QString& name, QString* error = nullptr);

// True for a plain file name as copyFileInto takes it.
bool isPlainFileName(const QString& name);

} // namespace shell
