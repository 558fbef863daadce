#pragma once
// Folder and path helpers (Vsys->myFile). Paths use "/"; stored paths with
// "\" are accepted. Folders are returned with a trailing "/".
#include <QString>

class Tmyfile {
public:
    // Shell folder numbers of the callers: 5 documents; 26, 28 and 35
    // application data, which here is the per-user folder. Empty for others.
    QString GetSpecialFolderPath(int FolderIndex) const;
    QString f_MojeDokumenty() const;
    QString f_DaneAplikacji() const;
    // The per-user private temporary folder; empty when it cannot be made.
    QString f_FolderTemp() const;
    // Adds "/" unless the path is empty or already ends with "/" or "\".
    QString ForceBackslash(const QString& PathName) const;
    // The folder part of path (with its separator) followed by newfile.
    QString WymienPlikWSciezce(const QString& path, const QString& newfile) const;
    // Bytes in the folder's files and, with subdir, in its subfolders whose
    // names do not begin with "." (linked folders are not followed).
    qint64 RozmiarKatalogu(const QString& dir, bool subdir) const;
};
