#pragma once
// Cabinet (.cab) archives: written with MSZIP compression, each file under
// the folder name given, through a temporary file in the target's folder
// that replaces the target only once the archive is complete; and read back
// as the list of names it holds.
#include <QString>
#include <QStringList>
#include <functional>

namespace archive {

struct CabEntry {
    QString source;   // the file on disk
    QString name;     // its name in the archive, e.g. "baza\formy_db.fdb"
};

// Writes target from entries; onFile is called as the packing of each file
// begins (1 .. entries.size()). False with *error set when a file cannot be read or
// the archive cannot be written; target is then left as it was.
bool writeCabinet(const QString& target, const QList<CabEntry>& entries,
                  const std::function<void(int done)>& onFile, QString* error);

// The names of the files in a cabinet, in archive order; false with *error
// when it cannot be read.
bool cabinetNames(const QString& path, QStringList* names, QString* error);

} // namespace archive
