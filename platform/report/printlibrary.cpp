/*
 * Loads the print library's export on the first call and keeps the function table it returns, or
 * null when the export cannot be found, for the rest of the process.
 */
#include "platform/report/printlibrary.h"

#include "platform/shell/programlibrary.h"

namespace report {

const PrintLibrary* printLibrary()
{
    static const auto get = reinterpret_cast<GetPrintLibrary>(shell::programLibraryExport(
        QLatin1String(kPrintLibrary), QStringLiteral(TANDREL_PRINT_BUILD_DIR), kGetPrintLibrary));
    static const PrintLibrary* const library = get ? get() : nullptr;
    return library;
}

} // namespace report
