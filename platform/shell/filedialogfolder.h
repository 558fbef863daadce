#pragma once
// The folder a file dialog of this program opens in when its caller names
// none: the folder of the last file or folder a dialog gave back, else the
// user's documents folder (the home folder when there is none); never the
// working folder (the program's own).
// The last folder is kept for the run of the process.
#include <QString>

class QFileDialog;

namespace shell {

QString fileDialogFolder();
// Records the folder of a file (or the folder itself) that a dialog gave back.
void rememberFileDialogFolder(const QString& path);
// Opens dlg in folder, or in fileDialogFolder() when folder is empty; the
// folder of what the user accepts is remembered.
void startFileDialogIn(QFileDialog& dlg, const QString& folder = QString());
// A relative file name (a quick export's default name) placed in fileDialogFolder().
QString inFileDialogFolder(const QString& fileName);

} // namespace shell
