#pragma once
// The contract between the program and the files library that carries the
// archive and office-file libraries (libtandrel_files.so: libgcab with GLib's
// GIO, libxlsxwriter, libzip), loaded when the first such file is written or
// read, so that the program's start maps none of them. Its one export gives
// the table of its functions; each writes or reads a file by its name only.
#include "platform/archive/cabinet.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace archive {

// A member of a ZIP container: stored as it is, or deflated at the fastest level.
struct ZipPart {
    const char* name;
    QByteArray bytes;
    bool store;
};

struct FilesLibrary {
    bool (*writeCabinet)(const QString& target, const QList<CabEntry>& entries,
                         const std::function<void(int done)>& onFile, QString* error);
    bool (*cabinetNames)(const QString& path, QStringList* names, QString* error);
    // One sheet into file (an encoded path), tmpdir for the library's own
    // temporary files: integers as numbers, doubles as numbers "0.00", other
    // values as their texts, NULL as empty cells.
    bool (*writeXlsx)(const QByteArray& file, const QByteArray& tmpdir, const QList<report::TableRow>& rows,
                      QString* error);
    // The parts in order into file (an encoded path).
    bool (*writeZip)(const QByteArray& file, const QList<ZipPart>& parts, QString* error);
};

// The export.
using GetFilesLibrary = const FilesLibrary* (*)();
inline constexpr char kGetFilesLibrary[] = "tandrel_files_library";
inline constexpr char kFilesLibrary[] = "tandrel_files";

// The library's functions, loaded once and kept for the process (beside the
// program, else in the build tree); null with *error set when it cannot be loaded.
const FilesLibrary* filesLibrary(QString* error);

} // namespace archive
