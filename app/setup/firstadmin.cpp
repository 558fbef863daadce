/*
 * Validates a first administrator's name and password, connects, hashes the password with the
 * database's salt and, in one transaction, refuses a hash another user already holds before
 * inserting the LN_USERS row. Every failure returns a Polish message and success an empty string,
 * so callers test isEmpty().
 */
#include "app/setup/firstadmin.h"

#include "framework/util/dbconnect.h"
#include "framework/util/passhash.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace firstadmin {

QString addAdministrator(const QString& database, const QString& name, const QString& password,
                         const QString& dbUser, const QString& dbPassword)
{
    // Length is checked on the trimmed name, which is also what gets stored; a name of only blanks
    // becomes empty and is refused.
    const QString who = name.trimmed();
    if (who.isEmpty() || who.size() > 100)
        return QStringLiteral("Nazwa użytkownika musi mieć od 1 do 100 znaków.");
    // The name is stored as it is typed, or refused.
    for (const QChar c : who)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Nazwa użytkownika nie może zawierać znaków sterujących (znak U+%1).")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    QByteArray stored;
    char32_t bad = 0;
    // The name column takes CP1250 text; when a character has no CP1250 form the conversion
    // returns false and bad holds the character that cp1250Refusal describes.
    if (!tdb::toCp1250Checked(who, &stored, &bad))
        return QStringLiteral("Nazwy użytkownika nie można zapisać w bazie danych: %1").arg(tdb::cp1250Refusal(bad));
    // The password is hashed as the login reads it (leading blanks dropped).
    if (passhash::normalizedPassword(password).isEmpty() || password.size() > 50)
        return QStringLiteral("Hasło musi mieć od 1 do 50 znaków.");

    tdb::Database db;
    tdb::ConnectParams p = dbconnect::programParams(database);
    // A given dbUser replaces both the user and the password of the program's parameters; a
    // dbPassword without dbUser is ignored.
    if (!dbUser.isEmpty()) {
        p.user = dbUser;
        p.password = dbPassword;
    }
    try {
        dbconnect::usePrivateLockFolderWhenNeeded();
        db.connect(p);
    } catch (const tdb::Error& e) {
        return QStringLiteral("Brak połączenia z bazą danych: %1").arg(dbconnect::connectErrorText(e, database));
    }

    QString saltError;
    const QByteArray salt = passhash::databaseSalt(db, &saltError);
    const QString hash = passhash::storedHash(password, salt);
    // An empty hash is taken to mean the salt was not read, and saltError holds the reason
    // databaseSalt gave.
    if (hash.isEmpty())
        return QStringLiteral("Nie można odczytać soli haseł bazy danych: %1").arg(saltError);

    tdb::Transaction tr(db);
    try {
        tr.start();
        tdb::Query q(db, tr);
        // The password alone picks the user at login, so it must be unique.
        q.setSql(QStringLiteral("select count(*) from LN_USERS where PASS = :h or PASSA = :h"));
        q.setParam(QStringLiteral("h"), hash);
        q.exec();
        // The check and the insert share one transaction; both PASS and PASSA are compared, so a
        // hash equal to either stored password of any user is refused.
        const bool taken = !q.eof() && q.field(0).asInt() > 0;
        q.close();
        if (taken) {
            tr.rollbackQuietly();
            return QStringLiteral("To hasło ma już inny użytkownik.");
        }
        // An empty first name, not NULL: statements join surname and first name.
        q.setSql(QStringLiteral("insert into LN_USERS (NAZWISKO, IMIE, PROFIL, PROFILN, STATUS, PASS) "
                                "values (:n, '', 0, :pn, 0, :h)"));
        q.setParam(QStringLiteral("n"), who);
        q.setParam(QStringLiteral("pn"), QStringLiteral("Administrator"));
        q.setParam(QStringLiteral("h"), hash);
        q.exec();
        tr.commit();
    } catch (const tdb::Error& e) {
        tr.rollbackQuietly();
        return QStringLiteral("Nie zapisano użytkownika: %1").arg(e.message());
    }
    return QString();
}

} // namespace firstadmin
