#pragma once
// The configuration's main database, for dialogs that run their own
// statements on it; tdb::Error when it is not connected.
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

inline tdb::Database& MainDatabase()
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return *db;
}
