#pragma once
// Passwords of LN_USERS rows: which rows a password matches, and the value a
// newly set password is stored as. One place for the login, the user forms
// and the person editor.
//
// Both columns (PASS and PASSA) hold H values (passhash.h); a value without a
// hash prefix is a legacy clear password, matched ignoring letter case.
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace tdb { class Database; }

namespace userpass {

// A condition over both password columns with the values it binds by name.
struct Condition {
    QString where;   // in parentheses
    QVector<std::pair<QString, QVariant>> params;
};

// Rows whose PASS or PASSA holds h, or oldH when it is not empty, or, when
// clear is given, a legacy clear value equal to *clear (already normalized).
Condition matching(const QString& h, const QString& oldH, const QString* clear);

// Some row (status statusZeroOnly ? 0 : any) holds an H of the old scheme.
// Throws tdb::Error.
bool anyOldHashes(tdb::Database& db, bool statusZeroOnly);

// A password being set on a row: the value to store, and whether some row
// (any status, the row itself included) already matches it by its current
// H, its old-scheme H (only while such values exist) or as a legacy clear
// value. The value is empty when no key could be made. Throws tdb::Error.
struct NewPassword {
    QString stored;
    bool taken = false;
};
NewPassword checkNew(tdb::Database& db, const QString& typed, const QByteArray& salt);

} // namespace userpass
