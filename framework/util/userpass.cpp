/*
 * Builds and runs the password checks of the login tables as SQL over fixed table and column
 * names. matching turns a current-scheme H, an optional old-scheme H and an optional clear value
 * into one parenthesised OR condition with named parameters, and checkNew runs it against each
 * store in its own read-only transaction. anyOldHashes decides whether the old-scheme H is worth
 * deriving at all. upgradedValue maps a stored value to what it becomes after a login. checkNew
 * overwrites its normalized password and derived key with zeros before returning.
 */
#include "framework/util/userpass.h"

#include "framework/util/passhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace userpass {

Store userStore()
{
    return {QStringLiteral("LN_USERS"), QStringLiteral("ID"), {QStringLiteral("PASS"), QStringLiteral("PASSA")}};
}

QVector<Store> personnelStores()
{
    return {{QStringLiteral("PERSONEL"), QStringLiteral("ID"), {QStringLiteral("PASS")}},
            {QStringLiteral("UPRAWNIENIA"), QStringLiteral("IDUSERA"), {QStringLiteral("PASS2")}}};
}

// Each column adds its own terms, so two columns with oldH and clear both given yield six OR-ed
// terms sharing the parameters h, h1, haslo, p1 and p2.
Condition matching(const QStringList& columns, const QString& h, const QString& oldH, const QString* clear)
{
    Condition c;
    QStringList parts;
    for (const QString& col : columns)
        parts << col + QStringLiteral(" = :h");
    c.params.append({QStringLiteral("h"), h});
    // An empty oldH adds no term, so no row matches through an empty :h1.
    if (!oldH.isEmpty()) {
        for (const QString& col : columns)
            parts << col + QStringLiteral(" = :h1");
        c.params.append({QStringLiteral("h1"), oldH});
    }
    if (clear) {
        // Only a value without a hash prefix is compared as clear text.
        for (const QString& col : columns)
            parts << QStringLiteral("( upper(%1) = :haslo and %1 not starting with :p1 and %1 not starting with :p2 )")
                         .arg(col);
        c.params.append({QStringLiteral("haslo"), *clear});
        c.params.append({QStringLiteral("p1"), QString::fromLatin1(passhash::kHashPrefixV1)});
        c.params.append({QStringLiteral("p2"), QString::fromLatin1(passhash::kHashPrefix)});
    }
    c.where = QStringLiteral("( ") + parts.join(QStringLiteral(" or ")) + QStringLiteral(" )");
    return c;
}

Condition matching(const QString& h, const QString& oldH, const QString* clear)
{
    return matching(userStore().columns, h, oldH, clear);
}

// Only the old-scheme prefix is searched for, and "first 1" stops at the first hit; andCondition
// is appended verbatim after the closing parenthesis, so it must begin with " and ".
bool anyOldHashes(tdb::Database& db, const Store& store, const QString& andCondition)
{
    QStringList parts;
    for (const QString& col : store.columns)
        parts << col + QStringLiteral(" starting with :p1");
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral("select first 1 ") + store.idColumn + QStringLiteral(" from ") + store.table
             + QStringLiteral(" where ( ") + parts.join(QStringLiteral(" or ")) + QStringLiteral(" )") + andCondition);
    q.setParam(QStringLiteral("p1"), QString::fromLatin1(passhash::kHashPrefixV1));
    q.exec();
    const bool any = !q.eof();
    q.close();
    tra.commit();
    return any;
}

bool anyOldHashes(tdb::Database& db, bool statusZeroOnly)
{
    return anyOldHashes(db, userStore(), statusZeroOnly ? QStringLiteral(" and status=0") : QString());
}

NewPassword checkNew(tdb::Database& db, const QString& typed, const QByteArray& salt)
{
    return checkNew(db, typed, salt, {userStore()});
}

NewPassword checkNew(tdb::Database& db, const QString& typed, const QByteArray& salt, const QVector<Store>& stores)
{
    NewPassword out;
    QString p = passhash::normalizedPassword(typed);
    QByteArray key = passhash::derivedKey(p, salt);
    out.stored = passhash::storedHashOfKey(key);
    // The key is wiped as soon as the stored value has been made from it.
    key.fill('\0');
    // An empty stored value means no key could be made; it returns with taken false and no query
    // run.
    if (out.stored.isEmpty()) {
        p.fill(QLatin1Char('\0'));
        return out;
    }
    // The old scheme costs a second key, only while some row still has such a hash.
    bool old = false;
    // The || short-circuits, so once one store holds an old H the later stores are not queried.
    for (const Store& s : stores)
        old = old || anyOldHashes(db, s);
    const QString oldH = old ? passhash::storedHash(p, salt, passhash::Scheme::V1) : QString();
    // Stores are tried in order and the first match stops the loop, so taken is true when any
    // store matches.
    for (const Store& s : stores) {
        const Condition c = matching(s.columns, out.stored, oldH, &p);
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("select first 1 ") + s.idColumn + QStringLiteral(" from ") + s.table
                 + QStringLiteral(" where ") + c.where);
        for (const auto& [name, value] : c.params)
            q.setParam(name, value);
        q.exec();
        out.taken = !q.eof();
        q.close();
        tra.commit();
        if (out.taken)
            break;
    }
    p.fill(QLatin1Char('\0'));
    return out;
}

QString upgradedValue(const QString& stored, const QString& p, const QString& h, const QString& oldH,
                      const QByteArray& salt)
{
    // Cases: empty stays empty; a hash other than oldH (the current h included) stays; oldH, or a
    // clear value normalizing to p, becomes h; any other clear value becomes the H of its own
    // text.
    if (stored.isEmpty() || (passhash::isStoredHash(stored) && stored != oldH))
        return stored;
    if (stored == oldH || passhash::normalizedPassword(stored) == p)
        return h;
    return passhash::storedHash(stored, salt);
}

} // namespace userpass
