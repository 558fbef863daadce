/*
 * Keeps a process-wide last-used folder and picks a file dialog's start folder from it, else from
 * the documents folder, else from home. Each candidate is checked to still be a folder at the
 * moment of asking.
 */
#include "platform/shell/filedialogfolder.h"

#include "platform/shell/specialfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace shell {

namespace {
QString& lastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString fileDialogFolder()
{
    const QString& last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = documentsFolder();
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFileDialogFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A file records the folder that holds it, and a folder records itself, both as absolute
    // paths.
    lastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void startFileDialogIn(QFileDialog& dlg, const QString& folder)
{
    dlg.setDirectory(folder.isEmpty() ? fileDialogFolder() : folder);
    // The dialog is the connection's context, so the lambda, which refers to it, is disconnected
    // when the dialog is destroyed; only the first selected file decides the folder.
    QObject::connect(&dlg, &QFileDialog::accepted, &dlg, [&dlg] {
        const QStringList chosen = dlg.selectedFiles();
        if (!chosen.isEmpty())
            rememberFileDialogFolder(chosen.first());
    });
}

QString inFileDialogFolder(const QString& fileName)
{
    if (fileName.isEmpty() || QFileInfo(fileName).isAbsolute())
        return fileName;
    return QDir(fileDialogFolder()).filePath(fileName);
}

} // namespace shell
