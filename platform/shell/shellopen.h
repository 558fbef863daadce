#pragma once
// Opening documents and links with the desktop's handlers. Every target
// goes through a checked QUrl handed to QDesktopServices; no text ever
// becomes a command line.
#include <QString>
#include <QUrl>

namespace shell {

// Opens a URL that is valid and has a scheme; false otherwise or when no handler took it.
bool openUrl(const QUrl& url);
// Opens a local file or folder as a file URL; "\" in the path is read as "/".
// False for an empty path or one that does not exist.
bool openLocalFile(const QString& path);

} // namespace shell
