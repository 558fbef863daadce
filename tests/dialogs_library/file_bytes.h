#pragma once
// Whole-file bytes for the settings-dialog tests.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace filebytes {

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace filebytes
