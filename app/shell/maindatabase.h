#pragma once
// The configuration's main database, for dialogs that run their own
// statements on it; tdb::Error when it is not connected.
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QString>

#include <exception>
#include <functional>

inline tdb::Database& MainDatabase()
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return *db;
}

// Runs work on a query of the main database in a transaction of its own:
// committed when work gives true; rolled back when it gives false (error
// then is what work set) or throws (thrown runs, the error is the
// exception's text). "" or the error.
inline QString InMainTransaction(const std::function<bool(tdb::Query& q, QString& error)>& work,
                                 const std::function<void()>& thrown = {})
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        return QStringLiteral("Baza danych nie jest podłączona.");
    tdb::Query q(*db);
    QString error;
    try {
        q.transaction().start();
        if (work(q, error)) {
            q.transaction().commit();
            return QString();
        }
        q.transaction().rollbackQuietly();
        return error;
    } catch (const std::exception& e) {
        q.transaction().rollbackQuietly();
        if (thrown)
            thrown();
        return QString::fromUtf8(e.what());
    }
}
