/*
 * Forwards cabinet writing and listing to the files library, returning false with error when that
 * library cannot be obtained.
 */
#include "platform/archive/cabinet.h"

#include "platform/archive/fileslibrary.h"

namespace archive {

bool writeCabinet(const QString& target, const QList<CabEntry>& entries,
                  const std::function<void(int done)>& onFile, QString* error)
{
    const FilesLibrary* files = filesLibrary(error);
    return files && files->writeCabinet(target, entries, onFile, error);
}

bool cabinetNames(const QString& path, QStringList* names, QString* error)
{
    // Cleared first, so a failed library load leaves names empty, not stale.
    names->clear();
    const FilesLibrary* files = filesLibrary(error);
    return files && files->cabinetNames(path, names, error);
}

} // namespace archive
