#pragma once
// The first administrator of a new database: profile 1 (stored 0), active,
// password stored as its hash. Used by the set-up command.
#include <QString>

namespace firstadmin {

// Adds the user to LN_USERS of the database (embedded path or "host:path"),
// connecting with the program's parameters unless dbUser (with dbPassword)
// is given. Returns an empty text on success, otherwise the reason in Polish.
QString addAdministrator(const QString& database, const QString& name, const QString& password,
                         const QString& dbUser = QString(), const QString& dbPassword = QString());

} // namespace firstadmin
