#pragma once
// A library of the program's own that it loads when first needed (the web
// library, the files library): beside the program, else in the build tree's
// folder buildDir. Loaded once and kept for the process.
#include <QFunctionPointer>
#include <QString>

namespace shell {

// The address of the library's export symbol; null with *error set when
// neither folder holds a library that loads and has it.
QFunctionPointer programLibraryExport(const QString& name, const QString& buildDir, const char* symbol,
                                      QString* error);
// The same, the reason written as a warning when it is null.
QFunctionPointer programLibraryExport(const QString& name, const QString& buildDir, const char* symbol);

} // namespace shell
