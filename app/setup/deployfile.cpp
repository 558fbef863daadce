/*
 * Installs the shipped deployment settings at the plant's path: when nothing is there,
 * writePrivate writes them owner-only, and when a file is there, TMemIniFile merges into it only
 * the section/key pairs it lacks.
 */
#include "app/setup/deployfile.h"

#include "platform/ini/meminifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace {

// Written with mode 0600 from the first byte: the passwords are never open to others.
bool writePrivate(const QString& path, const QByteArray& bytes, QString* error)
{
    // umask(077) clears the group and other bits of the file QSaveFile creates; the old mask is
    // restored right after because umask is process-wide.
    const mode_t old = umask(077);
    QSaveFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    umask(old);
    if (!ok) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

DeployFileResult installDeployFile(const QString& shippedFile, const QString& plantFile)
{
    DeployFileResult r;
    QFile shipped(shippedFile);
    if (!shipped.open(QIODevice::ReadOnly)) {
        r.error = shippedFile + QStringLiteral(": ") + shipped.errorString();
        return r;
    }
    const QByteArray shippedBytes = shipped.readAll();
    const QFileInfo plantInfo(plantFile);
    // A broken symbolic link reports exists() false, so isSymLink is checked too: a path taken by
    // any link goes to the isFile check instead of being written.
    if (!plantInfo.exists() && !plantInfo.isSymLink()) {
        r.ok = writePrivate(plantFile, shippedBytes, &r.error);
        r.created = r.ok;
        return r;
    }
    if (!plantInfo.isFile()) {
        r.error = plantFile + QStringLiteral(": nie jest plikiem");
        return r;
    }

    const TMemIniFile news(shippedFile);
    TMemIniFile plant(plantFile);
    if (plant.readFailed()) {
        r.error = plantFile + QStringLiteral(": nie można odczytać pliku");
        return r;
    }
    for (const QString& section : news.sections())
        for (const QString& key : news.keys(section))
            if (!plant.valueExists(section, key)) {
                plant.writeString(section, key, news.readString(section, key));
                r.added << section + QLatin1Char('/') + key;
            }
    // The plant's file is rewritten only when a key was added, so a file already up to date is
    // left untouched.
    if (!r.added.isEmpty() && !plant.updateFile()) {
        r.error = plant.errorString();
        return r;
    }
    r.ok = true;
    return r;
}
