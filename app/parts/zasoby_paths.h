#pragma once
// Paths of disk resources. A resource's path is stored relative to the base
// folder (zpath); its full path is the base folder, a "/" when the base
// lacks a delimiter, then the stored path. "\" in either is read as "/".
// Opening goes through the desktop's handler for a file URL only: nothing
// stored or typed ever becomes a command line or an address.
#include "platform/richtext/richtext.h"

#include <QString>

namespace resources {

QString fullPath(const QString& zpath, const QString& path);
// The folder holding the file of full: everything before its last "/".
QString folderPart(const QString& full);
// The last component after "/" or "\" ("" for a path ending in a delimiter).
QString fileName(const QString& path);
// The icon of a file kind by its upper-cased extension: ".PDF" 2, ".XLS" 3,
// ".DOC"/".DOCX" 4, ".ZIP"/".RAR"/".7ZIP" 5, ".BMP"/".JPG"/".JPEG"/".GIF" 6, else 0.
int iconIndex(const QString& fileName);
// The chosen file's path relative to zpath, with "/" (parent steps for a
// file outside it); the absolute path when zpath is empty.
QString relativePath(const QString& zpath, const QString& chosen);
// A stored path names a file only with a base folder, or when it is absolute.
bool resolvable(const QString& zpath, const QString& path);

// The message for a missing base folder.
QString emptyBaseText();

// The icons of the file kinds, by iconIndex.
const richtext::IconList& extensionIcons();

// Opens a local file or folder with the desktop's program for it. A path
// that does not exist shows "Nie znaleziono pliku<br>" + the path, one no
// program opened "Brak programu, który otworzy plik<br>" + the path. True
// when it opened.
bool openLocal(const QString& path);

} // namespace resources
