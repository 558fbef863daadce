/*
 * Loads the files library once per process and hands out its table of functions, or null with the
 * reason it could not be loaded.
 */
#include "platform/archive/fileslibrary.h"

#include "platform/shell/programlibrary.h"

namespace archive {

const FilesLibrary* filesLibrary(QString* error)
{
    struct Loaded {
        const FilesLibrary* functions = nullptr;
        QString error;
    };
    // Success and failure are both kept: a library that failed to load is not tried again, and
    // later calls get the same error.
    static const Loaded loaded = [] {
        Loaded l;
        if (const auto get = reinterpret_cast<GetFilesLibrary>(shell::programLibraryExport(
                QLatin1String(kFilesLibrary), QStringLiteral(TANDREL_FILES_BUILD_DIR), kGetFilesLibrary, &l.error)))
            l.functions = get();
        return l;
    }();
    if (!loaded.functions && error)
        *error = loaded.error;
    return loaded.functions;
}

} // namespace archive
