#include "framework/util/userpass.h"

#include "framework/util/passhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace userpass {

Condition matching(const QString& h, const QString& oldH, const QString* clear)
{
    Condition c;
    c.where = QStringLiteral("pass = :h or passa = :h");
    c.params.append({QStringLiteral("h"), h});
    if (!oldH.isEmpty()) {
        c.where += QStringLiteral(" or pass = :h1 or passa = :h1");
        c.params.append({QStringLiteral("h1"), oldH});
    }
    if (clear) {
        // Only a value without a hash prefix is compared as clear text.
        c.where += QStringLiteral(
            " or ( upper(pass) = :haslo and pass not starting with :p1 and pass not starting with :p2 )"
            " or ( upper(passa) = :haslo and passa not starting with :p1 and passa not starting with :p2 )");
        c.params.append({QStringLiteral("haslo"), *clear});
        c.params.append({QStringLiteral("p1"), QString::fromLatin1(passhash::kHashPrefixV1)});
        c.params.append({QStringLiteral("p2"), QString::fromLatin1(passhash::kHashPrefix)});
    }
    c.where = QStringLiteral("( ") + c.where + QStringLiteral(" )");
    return c;
}

bool anyOldHashes(tdb::Database& db, bool statusZeroOnly)
{
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral("select first 1 id from LN_USERS where ( pass starting with :p1 or passa starting with :p1 )")
             + (statusZeroOnly ? QStringLiteral(" and status=0") : QString()));
    q.setParam(QStringLiteral("p1"), QString::fromLatin1(passhash::kHashPrefixV1));
    q.exec();
    const bool any = !q.eof();
    q.close();
    tra.commit();
    return any;
}

NewPassword checkNew(tdb::Database& db, const QString& typed, const QByteArray& salt)
{
    NewPassword out;
    QString p = passhash::normalizedPassword(typed);
    QByteArray key = passhash::derivedKey(p, salt);
    out.stored = passhash::storedHashOfKey(key);
    key.fill('\0');
    if (out.stored.isEmpty()) {
        p.fill(QLatin1Char('\0'));
        return out;
    }
    // The old scheme costs a second key, only while some row still has such a hash.
    const QString oldH = anyOldHashes(db, false) ? passhash::storedHash(p, salt, passhash::Scheme::V1) : QString();
    const Condition c = matching(out.stored, oldH, &p);
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral("select first 1 id from ln_users where ") + c.where);
    for (const auto& [name, value] : c.params)
        q.setParam(name, value);
    q.exec();
    out.taken = !q.eof();
    q.close();
    tra.commit();
    p.fill(QLatin1Char('\0'));
    return out;
}

} // namespace userpass
