/*
 * Loads a named library from the program's folder, then from buildDir, and returns the first
 * address that resolves for the symbol.
 */
#include "platform/shell/programlibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>

namespace shell {

QFunctionPointer programLibraryExport(const QString& name, const QString& buildDir, const char* symbol,
                                      QString* error)
{
    QString failure;
    for (const QString& folder : {QCoreApplication::applicationDirPath(), buildDir}) {
        // A library that resolves is never deleted, so it stays loaded; a failed one is deleted,
        // and only the first folder's error string is kept for *error.
        auto* lib = new QLibrary(QDir(folder).filePath(name));
        if (lib->load()) {
            if (const QFunctionPointer f = lib->resolve(symbol))
                return f;
        }
        if (failure.isEmpty())
            failure = lib->errorString();
        delete lib;
    }
    *error = failure;
    return nullptr;
}

QFunctionPointer programLibraryExport(const QString& name, const QString& buildDir, const char* symbol)
{
    QString error;
    const QFunctionPointer f = programLibraryExport(name, buildDir, symbol, &error);
    if (!f)
        qWarning().noquote() << error;
    return f;
}

} // namespace shell
