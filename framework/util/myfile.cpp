/*
 * Implements the folder and path helpers on top of the shell folder service. GetSpecialFolderPath
 * maps the callers' folder numbers to shell folders. Every folder it or f_FolderTemp returns
 * passes through ForceBackslash, so a non-empty result ends in a separator and an empty one stays
 * empty. RozmiarKatalogu walks a folder tree recursively and sums the sizes of the files in it.
 */
#include "framework/util/myfile.h"

#include "platform/shell/specialfolders.h"

#include <QDir>
#include <QFileInfo>

QString Tmyfile::GetSpecialFolderPath(int FolderIndex) const
{
    QString path;
    switch (FolderIndex) {
    case 5: path = shell::documentsFolder(); break;
    case 26: case 28: case 35: path = shell::userDataFolder(); break;
    default: break;
    }
    return path.isEmpty() ? QString() : ForceBackslash(path);
}

QString Tmyfile::f_MojeDokumenty() const
{
    return GetSpecialFolderPath(5);
}

QString Tmyfile::f_DaneAplikacji() const
{
    return GetSpecialFolderPath(35);
}

QString Tmyfile::f_FolderTemp() const
{
    const QString path = shell::privateTempFolder();
    return path.isEmpty() ? QString() : ForceBackslash(path);
}

QString Tmyfile::ForceBackslash(const QString& PathName) const
{
    // Despite the name, the separator added is "/", and a path already ending in "\" is left
    // alone. Example: "C:/x" gives "C:/x/", while "C:\x\" stays as it is.
    if (PathName.isEmpty() || PathName.endsWith(QLatin1Char('/')) || PathName.endsWith(QLatin1Char('\\')))
        return PathName;
    return PathName + QLatin1Char('/');
}

QString Tmyfile::WymienPlikWSciezce(const QString& path, const QString& newfile) const
{
    // Takes the last separator of either kind. With none, at is -1, so the result is newfile
    // alone. Example: "a/b\c.txt" with "d.ini" gives "a/b\d.ini".
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(at + 1) + newfile;
}

qint64 Tmyfile::RozmiarKatalogu(const QString& dir, bool subdir) const
{
    QString d = dir;
    // Backslashes become "/" so that stored Windows-style paths still resolve for QDir.
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir folder(d);
    if (d.isEmpty() || !folder.exists())
        return 0;
    qint64 sum = 0;
    const auto files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : files)
        sum += fi.size();
    if (subdir) {
        // NoSymLinks keeps linked folders from being walked, so no tree is counted twice through a
        // link.
        const auto dirs = folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : dirs)
            if (!fi.fileName().startsWith(QLatin1Char('.')))
                sum += RozmiarKatalogu(fi.absoluteFilePath(), true);
    }
    return sum;
}
