#pragma once
// Folders of this computer and account. Paths are returned without a
// trailing "/".
#include <QString>

namespace shell {

// The executable and its folder ("beside the program"). Tests may put a
// program file elsewhere with setProgramFileOverride(); an empty text
// returns to the real executable.
QString programFilePath();
QString programFolder();
void setProgramFileOverride(const QString& filePath);

// The user's documents folder.
QString documentsFolder();
// The per-user application-data folder ($XDG_DATA_HOME, default ~/.local/share).
QString userDataFolder();
// A per-user temporary folder that no other account can read (created, mode 0700);
// empty when it cannot be made private.
QString privateTempFolder();

// Creates the folder with its missing parents and makes it readable by its
// owner only (0700). False when it cannot be created, is not a folder of
// this account, or is a symbolic link.
bool makePrivateFolder(const QString& path);

} // namespace shell
