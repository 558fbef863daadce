#pragma once
// Passwords of the login tables: which rows a password matches, the value a
// newly set password is stored as, and what a legacy value becomes after a
// typed login. One place for both login models and their user forms.
//
// Password columns (LN_USERS PASS and PASSA, PERSONEL PASS, UPRAWNIENIA
// PASS2) hold H values (passhash.h); a value without a hash prefix is a
// legacy clear password, matched ignoring letter case.
#include <QString>
#include <QStringList>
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

// A table that keeps passwords: its key column and its password columns
// (the program's constants, never outside text).
struct Store {
    QString table;
    QString idColumn;
    QStringList columns;
};
// LN_USERS: PASS and PASSA.
Store userStore();
// The older personnel model: PERSONEL.PASS and UPRAWNIENIA.PASS2 (by IDUSERA).
QVector<Store> personnelStores();

// Rows whose password columns hold h, or oldH when it is not empty, or, when
// clear is given, a legacy clear value equal to *clear (already normalized).
Condition matching(const QStringList& columns, const QString& h, const QString& oldH, const QString* clear);
// The same over LN_USERS' PASS and PASSA.
Condition matching(const QString& h, const QString& oldH, const QString* clear);

// Some row of the store (that also meets andCondition, e.g. " and status=0")
// holds an H of the old scheme. Throws tdb::Error.
bool anyOldHashes(tdb::Database& db, const Store& store, const QString& andCondition = QString());
// LN_USERS (status statusZeroOnly ? 0 : any).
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
// The same over every row of the stores given.
NewPassword checkNew(tdb::Database& db, const QString& typed, const QByteArray& salt, const QVector<Store>& stores);

// What a stored value becomes after a typed login with normalized password
// p, whose current-scheme H is h, matched the row (by h, by oldH or as a
// legacy clear value): the value p matched gets h, another legacy clear value
// its own H, and any other value stays.
QString upgradedValue(const QString& stored, const QString& p, const QString& h, const QString& oldH,
                      const QByteArray& salt);

} // namespace userpass
