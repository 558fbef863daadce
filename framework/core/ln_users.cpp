/*
 * Logs a user in against the PERSONEL and uprawnienia tables and keeps the result in CU, while the
 * other lookups put their results in RetC or UArray. logowanie asks for the password and hands it
 * to logowanie_s. That tries the emergency password first, then the salted key hash, and the V1
 * hash while old hashes remain. A match is read through findPerson and readPerson, acceptPerson
 * fills CU from the person and the rights string, and upgradeStoredPasswords then rewrites stored
 * values to the current form. The lookups open their own read-only committed transactions.
 * Database errors in logowanie_s, TUUsera, GetUserWithId and Get_UArray end in lastError_ or a
 * warning and do not leave those methods.
 */
#include "framework/core/ln_users.h"

#include "framework/core/calltexts.h"
#include "framework/core/dll_params.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/passhash.h"
#include "framework/util/rightsstring.h"
#include "framework/util/rowguard.h"
#include "framework/util/userpass.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QHash>

#include <string>

namespace {

const QString kEmergencyLabel = QStringLiteral("Hasło AWARYJNE");
const QString kNoRights = QStringLiteral("Nie masz uprawnień !!! ");
const QString kWrongPassword = QStringLiteral("Hasło nieprawidłowe ! ");
const QString kDatabaseError = QStringLiteral("<b>Nie można sprawdzić hasła: błąd bazy danych</b><br><br>");
// Appended to PERSONEL conditions so that a person whose zablokowany is not 0 never matches.
const QString kWorking = QStringLiteral(" and zablokowany=0");

tdb::Database* mainDatabase() { return LorkanPlus->USR->mainDatabase(); }

QString fullName(const QString& user2, const QString& funkcja, const QString& wydzial)
{
    return user2 + QStringLiteral("  ") + funkcja + QLatin1Char(' ') + wydzial;
}

// The bytes are zeroed before the buffer is released, so the derived key does not stay in released
// memory.
void wipe(QByteArray& b)
{
    b.fill('\0');
    b.clear();
}

} // namespace

void TLN_Users::wyloguj()
{
    // Every right becomes false and every level 0, so TU refuses everything until the next login.
    CU.zalogowany = false;
    CU.id = 0;
    CU.user.clear();
    CU.user2.clear();
    CU.usser_full.clear();
    CU.uprawnienia = {};
    CU.uprawnienia_cb = {};
}

bool TLN_Users::logowanie()
{
    // No password is stored for this model, so an auto-login asks as well.
    QString typed = Uset.lcd ? LorkanPlus->D->LCDKey(QStringLiteral("Podaj Hasło"), true)
                             : LorkanPlus->D->GetPassword(QString(), QString());
    // A password that is empty after normalization ends the login without a message; the typed
    // text is still overwritten.
    if (passhash::normalizedPassword(typed).isEmpty()) {
        typed.fill(QLatin1Char('\0'));
        return false;
    }
    const bool ok = logowanie_s(typed);
    typed.fill(QLatin1Char('\0'));
    if (ok)
        return true;
    // An empty lastError_ means that nothing matched. A database error is escaped because it is
    // shown as HTML after the bold heading.
    LorkanPlus->D->OK_Stop(lastError_.isEmpty() ? kWrongPassword : kDatabaseError + richtext::escape(lastError_));
    return false;
}

bool TLN_Users::logowanie_s(const QString& pass)
{
    lastError_.clear();
    QString p = passhash::normalizedPassword(pass);
    if (p.isEmpty())
        return false;
    // The emergency password is checked before any database access, so it works without a
    // connection unless close_em_pass is set. It grants rights 1 to RightCount and zeroes all
    // levels.
    if (!Uset.close_em_pass && passhash::samePassword(p, LorkanPlus->CFG->S.a_pass)) {
        p.fill(QLatin1Char('\0'));
        CU.zalogowany = true;
        CU.id = 0;
        CU.user = kEmergencyLabel;
        CU.user2 = kEmergencyLabel;
        CU.usser_full = kEmergencyLabel;
        for (int n = 1; n <= RightCount; ++n)
            CU.uprawnienia[size_t(n)] = true;
        CU.uprawnienia_cb = {};
        return true;
    }
    bool found = false;
    tdb::Database* db = mainDatabase();
    QByteArray salt, key;
    // Three outcomes stop the lookup: no database, no salt (with the salt routine's error when it
    // gave one) or no derived key. Each one sets lastError_, which the next step tests.
    if (!db) {
        lastError_ = QStringLiteral("Brak połączenia z bazą danych.");
    } else {
        QString error;
        salt = passhash::databaseSalt(*db, &error);
        key = passhash::derivedKey(p, salt);
        if (salt.isEmpty())
            lastError_ = error.isEmpty() ? QStringLiteral("Nie można odczytać soli hasła.") : error;
        else if (key.isEmpty())
            lastError_ = QStringLiteral("Nie można obliczyć klucza hasła.");
    }
    if (lastError_.isEmpty()) {
        try {
            Person person;
            const QString h = passhash::storedHashOfKey(key);
            // The first search uses the current hash and also passes the normalized password; the
            // V1 search below passes only the old hash.
            found = findPerson(*db, h, QString(), p, &person);
            QString oldH;
            // The old scheme costs a second key, only while some row still has such a hash.
            if (!found
                && (userpass::anyOldHashes(*db, userpass::personnelStores()[0], kWorking)
                    || userpass::anyOldHashes(*db, userpass::personnelStores()[1]))) {
                oldH = passhash::storedHash(p, salt, passhash::Scheme::V1);
                // An empty V1 hash counts as no match, with no query made.
                found = !oldH.isEmpty() && findPerson(*db, oldH, QString(), QString(), &person);
            }
            if (found) {
                acceptPerson(*db, person);
                // The upgrade runs only after CU has been filled; oldH stays empty when the
                // current hash matched.
                upgradeStoredPasswords(*db, person, p, key, oldH, salt);
            }
        } catch (const tdb::Error& e) {
            lastError_ = e.message().isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : e.message();
            found = false;
        }
    }
    if (!lastError_.isEmpty())
        qWarning("Logowanie przerwane przez błąd bazy danych: %s", qPrintable(lastError_));
    wipe(key);
    p.fill(QLatin1Char('\0'));
    // A failed login always clears CU, so a user who was logged in before is logged out.
    if (!found)
        wyloguj();
    return found;
}

bool TLN_Users::findPerson(tdb::Database& db, const QString& h, const QString& oldH, const QString& p,
                           Person* person)
{
    // An empty p gives userpass::matching no clear text at all.
    const QString* clear = p.isEmpty() ? nullptr : &p;
    int id = 0;
    {
        const userpass::Condition c = userpass::matching({QStringLiteral("pass")}, h, oldH, clear);
        // Each block commits its own transaction before the next lookup starts.
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("select id from PERSONEL where ") + c.where + kWorking);
        for (const auto& [name, value] : c.params)
            q.setParam(name, value);
        q.exec();
        // Only the first matching row is used.
        if (!q.eof())
            id = q.field(0).asInt();
        q.close();
        tra.commit();
    }
    if (id == 0) {
        // The bar code: its row names the person in its second column.
        const userpass::Condition c = userpass::matching({QStringLiteral("pass2")}, h, oldH, clear);
        tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db, tra);
        // The bar-code rows are not filtered by kWorking, but readPerson is, so a blocked person
        // found this way still fails.
        q.setSql(QStringLiteral("select * from uprawnienia where ") + c.where);
        for (const auto& [name, value] : c.params)
            q.setParam(name, value);
        q.exec();
        if (!q.eof())
            id = q.field(1).asInt();
        q.close();
        tra.commit();
    }
    return id != 0 && readPerson(db, id, person);
}

bool TLN_Users::readPerson(tdb::Database& db, int id, Person* person)
{
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    // The same kWorking filter, so a person blocked after the hash lookup is not accepted.
    q.setSql(QStringLiteral("select * from PERSONEL where id=:idu") + kWorking);
    q.setParam(QStringLiteral("idu"), id);
    q.exec();
    const bool found = !q.eof();
    if (found) {
        person->id = q.field(0).asInt();
        person->nazwisko = q.field(QStringLiteral("nazwisko")).asString();
        person->imie = q.field(QStringLiteral("imie")).asString();
        person->funkcja = q.field(QStringLiteral("funkcja")).asString();
        person->wydzial = q.field(QStringLiteral("wydzial")).asString();
        person->pass = q.field(QStringLiteral("pass")).asString();
    }
    q.close();
    tra.commit();
    return found;
}

QString TLN_Users::rightsString(tdb::Database& db, int id)
{
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(QStringLiteral("select dkey from uprawnienia where idusera=:id"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // No rights row gives an empty string, which acceptPerson and TUUsera treat as having no
    // rights.
    const QString dkey = q.eof() ? QString() : q.field(0).asString();
    q.close();
    tra.commit();
    return dkey;
}

void TLN_Users::acceptPerson(tdb::Database& db, const Person& person)
{
    // The rights are read before CU is touched, so an error here leaves CU unchanged, and
    // logowanie_s then clears it.
    const QString dkey = rightsString(db, person.id);
    CU.zalogowany = true;
    CU.id = person.id;
    CU.user = person.nazwisko;
    CU.user2 = TLN_Usr::DisplayName(person.nazwisko, person.imie);
    CU.usser_full = fullName(CU.user2, person.funkcja, person.wydzial);
    // Without a rights string: no right, every level 0.
    CU.uprawnienia = dkey.isEmpty() ? std::array<bool, 31>{} : rightsstring::rights(dkey);
    // Levels are taken from dkey even when it is empty.
    CU.uprawnienia_cb = rightsstring::levels(dkey);
}

void TLN_Users::upgradeStoredPasswords(tdb::Database& db, const Person& person, const QString& p,
                                       const QByteArray& key, const QString& oldH, const QByteArray& salt)
{
    const QString h = passhash::storedHashOfKey(key);
    // A failed upgrade changes nothing; the next login tries again. A value
    // another workstation changed since the login read it is not replaced.
    try {
        tdb::Transaction tra(db);
        tra.start();
        tdb::Query q(db, tra);
        // Any outcome other than Written rolls back and stops, so the PERSONEL and uprawnienia
        // values are changed together or not at all.
        const auto refused = [&](const rowguard::Result& r) {
            if (r.outcome == rowguard::Outcome::Written)
                return false;
            tra.rollbackQuietly();
            qWarning("Nie zapisano nowego skrótu hasła osoby %d: %s", person.id,
                     qPrintable(rowguard::refusalText(r.outcome, r.collided)));
            return true;
        };
        const QString pass = userpass::upgradedValue(person.pass, p, h, oldH, salt);
        // When upgradedValue returns the stored value unchanged, nothing is written.
        if (pass != person.pass
            && refused(rowguard::writeChanged(q, QStringLiteral("PERSONEL"), person.id,
                                              {{QStringLiteral("pass"), person.pass, pass, rowguard::Change::Guarded, true}})))
            return;
        // The rights row is read in the same write transaction that holds the PERSONEL change.
        q.setSql(QStringLiteral("select id, pass2 from uprawnienia where idusera = :id"));
        q.setParam(QStringLiteral("id"), person.id);
        q.exec();
        const int rightsRow = q.eof() ? 0 : q.field(0).asInt();
        const QString pass2 = q.eof() ? QString() : q.field(1).asString();
        q.close();
        const QString pass2New = userpass::upgradedValue(pass2, p, h, oldH, salt);
        // With no rights row there is nothing to upgrade.
        if (rightsRow != 0 && pass2New != pass2
            && refused(rowguard::writeChanged(q, QStringLiteral("uprawnienia"), rightsRow,
                                              {{QStringLiteral("pass2"), pass2, pass2New, rowguard::Change::Guarded, true}})))
            return;
        // The commit comes only after both rows are either written or left unchanged.
        tra.commit();
    } catch (const tdb::Error& e) {
        qWarning("Nie zapisano nowego skrótu hasła osoby %d: %s", person.id, qPrintable(e.message()));
    }
}

bool TLN_Users::TU(int nr)
{
    // A number outside 1 to RightCount, such as 0, is refused with the same message as a missing
    // right.
    if (nr >= 1 && nr <= RightCount && CU.uprawnienia[size_t(nr)])
        return true;
    LorkanPlus->D->OK_Stop(kNoRights);
    return false;
}

void TLN_Users::TUUsera(int idd)
{
    // The rights are cleared first, so a missing database, a missing row or an error leaves RetC
    // with no rights.
    RetC.uprawnienia = {};
    RetC.uprawnienia_cb = {};
    tdb::Database* db = mainDatabase();
    if (!db)
        return;
    try {
        const QString dkey = rightsString(*db, idd);
        if (dkey.isEmpty())
            return;
        RetC.uprawnienia = rightsstring::rights(dkey);
        RetC.uprawnienia_cb = rightsstring::levels(dkey);
    } catch (const tdb::Error& e) {
        qWarning("Nie odczytano uprawnień osoby %d: %s", idd, qPrintable(e.message()));
    }
}

QString TLN_Users::GetUserWithId(int id)
{
    // The person is looked up without kWorking, so a blocked person is found too; when none is
    // found the empty user2 is returned.
    RetC.id = 0;
    RetC.user.clear();
    RetC.user2.clear();
    RetC.usser_full.clear();
    tdb::Database* db = mainDatabase();
    if (!db)
        return QString();
    try {
        tdb::Transaction tra(*db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(*db, tra);
        q.setSql(QStringLiteral("select id,nazwisko,imie,funkcja,wydzial from personel where id=:id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        if (!q.eof()) {
            RetC.id = q.field(0).asInt();
            RetC.user = q.field(1).asString();
            RetC.user2 = TLN_Usr::DisplayName(RetC.user, q.field(2).asString());
            RetC.usser_full = fullName(RetC.user2, q.field(3).asString(), q.field(4).asString());
        }
        q.close();
        tra.commit();
    } catch (const tdb::Error& e) {
        qWarning("Nie odczytano osoby %d: %s", id, qPrintable(e.message()));
    }
    return RetC.user2;
}

void TLN_Users::Get_UArray(int n_uprawnienia)
{
    // UArray_count is the index of the last filled entry, so -1 means the list is empty.
    UArray.fill(TLN_users_rtu());
    UArray_count = -1;
    tdb::Database* db = mainDatabase();
    if (!db)
        return;
    // Any other number, 0 included, lists everyone with su false.
    const bool byRight = n_uprawnienia >= 1 && n_uprawnienia <= RightCount;
    try {
        tdb::Transaction tra(*db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(*db, tra);
        QHash<int, bool> holds;
        if (byRight) {
            q.setSql(QStringLiteral("select idusera, dkey from uprawnienia"));
            q.exec();
            for (; !q.eof(); q.next())
                holds.insert(q.field(0).asInt(), rightsstring::rights(q.field(1).asString())[size_t(n_uprawnienia)]);
            q.close();
        }
        q.setSql(QStringLiteral("select * from personel where zablokowany=0 order by upper(nazwisko)"));
        q.exec();
        // The list stops at UArraySize entries; any further persons are left out.
        for (; !q.eof() && UArray_count + 1 < UArraySize; q.next()) {
            TLN_users_rtu& e = UArray[size_t(++UArray_count)];
            e.id = q.field(0).asInt();
            e.user = q.field(QStringLiteral("nazwisko")).asString();
            e.user2 = TLN_Usr::DisplayName(e.user, q.field(QStringLiteral("imie")).asString());
            e.usser_full = fullName(e.user2, q.field(QStringLiteral("funkcja")).asString(),
                                    q.field(QStringLiteral("wydzial")).asString());
            // A person without a rights row counts as not holding the right.
            e.su = byRight && holds.value(e.id, false);
        }
        q.close();
        tra.commit();
    } catch (const tdb::Error& e) {
        qWarning("Nie odczytano listy osób: %s", qPrintable(e.message()));
    }
}

int TLN_Users::UsersList(bool editmode)
{
    tdb::Database* db = mainDatabase();
    // Without a database attachment the list is not opened and 0 is returned.
    Firebird::IAttachment* att = db ? db->attachment() : nullptr;
    if (!att)
        return 0;
    CallTexts t;
    TDLL_ParamsEx p;
    InitDLLParamsEx(p);
    p.s[0] = t(QStringLiteral("Users"));
    for (int n = 1; n <= RightCount; ++n)
        p.s[n] = t(Uset.upname[size_t(n)]);
    // Slots 31 to 34 take ccoma 1 to 4, and slot 35 takes the information HTML.
    for (int k = 1; k <= 4; ++k)
        p.s[30 + k] = t(Uset.ccoma[size_t(k)]);
    const std::u16string info = Uset.htmlInfo.toStdU16String();
    // p holds a pointer into info's UTF-16 buffer, so info has to outlive the QDLLUSER_F1 call
    // below.
    p.s[35] = reinterpret_cast<const char*>(info.c_str());
    p.i[0] = Uset.upmax;
    p.i[1] = Uset.slownik;
    // Editing persons and rights is for those who may administer users.
    p.b[0] = editmode && LorkanPlus->USR->MayAdministerUsers();
    TDLL_UserResult r{};
    QDLLUSER_F1(&r, att, p);
    // An id of 1 or more means a person was chosen and RetC is filled; otherwise RetC keeps its
    // earlier values.
    if (r.id >= 1) {
        const QString s0 = DLLText(r.s0);
        RetC.id = r.id;
        RetC.user = s0;
        RetC.user2 = TLN_Usr::DisplayName(s0, DLLText(r.s1));
        RetC.usser_full = DLLText(r.s2);
    }
    return r.id;
}

int TLN_Users::UserShortList(const QString& /*wname*/, bool /*c_button*/)
{
    return 0;
}

void TLN_Users::AutoLoginSet()
{
}
