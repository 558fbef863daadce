/*
 * Logs a person in against the LN_USERS table of the main database and keeps the logged-in state
 * in CU. A password may be typed, come from the special or emergency setting, or come from this
 * workstation's stored auto-login secret. Typed passwords go from logowanie_s to identify, which
 * compares the two settings as text and then looks users up by the hash of a salted key, falling
 * back to the older scheme's hash. A matched user goes through acceptUser, which loads rights, and
 * then upgradeStoredPasswords. Rights flags follow lu_mode: logged out, each flag equals its
 * restriction flag, and a full login gets the opposite. The remaining methods fill parameter
 * blocks for the personnel library calls and copy their results into RU.
 */
#include "framework/core/ln_usr.h"

#include "framework/core/dll_params.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/lnconfig.h"
#include "framework/util/deploysettings.h"
#include "framework/util/passhash.h"
#include "framework/util/rowguard.h"
#include "framework/util/userpass.h"
#include "framework/core/xlorkanplus.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QFile>

namespace {

// These labels stand as user, user2 and usser_full of a special or emergency login, which has no
// LN_USERS row behind it.
const QString kSpecialLabel = QStringLiteral("Hasło SPEC");
const QString kEmergencyLabel = QStringLiteral("Hasło AWARYJNE");
const QString kNoRights = QStringLiteral("Nie masz uprawnień !!! ");
const QString kWrongPassword = QStringLiteral("Hasło nieprawidłowe ! ");
const QString kWrongAutoLogin = QStringLiteral(
    "<b>Nieprawidłowe Hasło AutoLogowania</b><br><br>Załączyłeś opcję automatycznego logowania za pomocą hasła "
    "zapamiętanego w ustawieniach programu<br>To hasło jest <b>nieprawidłowe</b> Zaloguj się swoim hasłem<br>potem "
    "wprowadź poprawne hasło albo wyłącz autologowanie");
const QString kDatabaseError = QStringLiteral("<b>Nie można sprawdzić hasła: błąd bazy danych</b><br><br>");
// Section and key in the program's settings file that hold this workstation's auto-login secret,
// read by ReadStoredLogin and written by writeSecretValue.
const QString kSecretSection = QStringLiteral("spec_sys_set");
const QString kSecretKey = QStringLiteral("dxsk");

// The special password from the deployment settings. identify compares it as text; auto-login
// compares only keys derived from it.
QString specialPassword()
{
    return TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("special_password"));
}

// The emergency password from the configuration. Every caller skips it when uset.close_em_pass is
// set.
QString emergencyPassword()
{
    return LorkanPlus->CFG->S.a_pass;
}

// Zeroes the bytes before emptying the array. Callers use it on derived keys once they have been
// used.
void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

// One statement in a fresh read-only transaction.
struct FreshRead {
    // tra is declared before q, so the transaction exists when the query is bound to it. The
    // caller closes q and commits r.tra itself.
    FreshRead(tdb::Database& db, const QString& sql)
        : tra(db, tdb::TransactionOptions::readOnlyCommitted()), q(db, tra)
    {
        tra.start();
        q.setSql(sql);
    }
    tdb::Transaction tra;
    tdb::Query q;
};

} // namespace

TLN_Usr::TLN_Usr()
{
    // Starts logged out: every right is put to its restriction flag.
    setRestrictionState();
}

void TLN_Usr::AddU(int nr, const QString& aName, bool UO)
{
    // Accepts nr 0..30. Logged in, the new flag waits for the next login or logout to reach CU.
    if (nr < 0 || nr > RightCount)
        return;
    uset.lu_names[nr] = aName;
    uset.lu_mode[nr] = UO;
    // Logged out, every flag equals its restriction flag.
    if (!CU.zalogowany)
        CU.uprawnienia[nr] = UO;
}

// Right n then holds lu_mode[n]: a right marked as a restriction is in force and an ordinary right
// is off.
void TLN_Usr::setRestrictionState()
{
    for (int n = 1; n <= RightCount; ++n)
        CU.uprawnienia[n] = uset.lu_mode[n];
}

tdb::Database* TLN_Usr::mainDatabase() const
{
    // Prefers BaseDataBase, then the database of TOOLIBQ. Every caller treats nullptr as no
    // connection.
    const TLNConfigDB& db = LorkanPlus->CFG->DB;
    if (db.BaseDataBase)
        return db.BaseDataBase;
    return db.TOOLIBQ ? &db.TOOLIBQ->database() : nullptr;
}

void TLN_Usr::stopMessage(const QString& text)
{
    LorkanPlus->D->OK_Stop(text);
}

QString TLN_Usr::DisplayName(const QString& nazwisko, const QString& imie)
{
    // Only a blank first name is left out, and the first name is appended untrimmed: ("X", "  ")
    // gives "X", ("X", "Y") gives "X Y".
    return imie.trimmed().isEmpty() ? nazwisko : nazwisko + QLatin1Char(' ') + imie;
}

void TLN_Usr::wyloguj()
{
    // CS.profil_c_id stays as it is here; logowanie clears it after a failed attempt.
    CU.id = 0;
    CU.profil = 0;
    CU.zalogowany = false;
    CU.user.clear();
    CU.user2.clear();
    CU.usser_full.clear();
    CU.em_pass = false;
    LorkanPlus->CFG->CS.profil_c_name.clear();
    setRestrictionState();
    CU.uprawnienia_cb = {};
}

void TLN_Usr::specialLogin(const QString& label, passhash::SecretKind kind)
{
    // Each right is set to the opposite of its restriction flag: ordinary rights on, restrictions
    // lifted. em_pass marks the login for MayAdministerUsers and UsersList.
    CU.zalogowany = true;
    CU.user = label;
    CU.user2 = label;
    CU.usser_full = label;
    for (int n = 1; n <= RightCount; ++n)
        CU.uprawnienia[n] = !uset.lu_mode[n];
    CU.uprawnienia_cb = {};
    CU.profil = 1;
    // No user row stands behind this login: id-based data must not be the previous user's.
    CU.id = 0;
    LorkanPlus->CFG->CS.profil_c_id = 1;
    CU.em_pass = true;
    lastKind_ = kind;
}

bool TLN_Usr::noteFailure(const QString& message)
{
    // A non-empty lastError_ is how logowanie and AutoLoginSet tell "not judged" from "wrong
    // password". Returning false lets callers write return noteFailure(...).
    lastError_ = message.isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : message;
    qWarning("Logowanie przerwane przez błąd bazy danych: %s", qPrintable(lastError_));
    return false;
}

bool TLN_Usr::databaseFailure(const QString& message)
{
    // Unlike noteFailure, this also logs out, so a database error never leaves the previous person
    // in CU.
    noteFailure(message);
    wyloguj();
    return false;
}

bool TLN_Usr::logowanie_s(const QString& pass)
{
    // Clears the previous attempt's error, key and kind, so that loginWithStoredSecret reads only
    // this attempt's lastKind_ and lastUserKey_.
    lastError_.clear();
    wipe(lastUserKey_);
    lastKind_ = passhash::SecretKind::Unknown;
    QString p = passhash::normalizedPassword(pass);
    // An empty password returns before anything changes, so a current login, if any, stays.
    if (p.isEmpty())
        return false;
    Identity who;
    const bool found = identify(p, who);
    if (!found) {
        // Logs out. lastError_ tells whether a database error stopped the search or no row
        // matched.
        wyloguj();
    } else if (who.kind == passhash::SecretKind::Special) {
        specialLogin(kSpecialLabel, passhash::SecretKind::Special);
    } else if (who.kind == passhash::SecretKind::Emergency) {
        specialLogin(kEmergencyLabel, passhash::SecretKind::Emergency);
    } else {
        // acceptUser runs before the upgrade, so the login holds even when the upgrade write
        // fails.
        acceptUser(who.row);
        upgradeStoredPasswords(who.row, p, who.key, who.oldH, who.salt);
        // Kept for loginWithStoredSecret to store as the new secret; logowanie wipes it
        // afterwards.
        lastUserKey_ = who.key;
        if (OnLoginEvent)
            OnLoginEvent(who.row.id);
    }
    wipe(who.key);
    p.fill(QLatin1Char('\0'));
    return found;
}

// On success db and salt are set. Otherwise the result is false with lastError_ telling why.
bool TLN_Usr::mainSalt(tdb::Database*& db, QByteArray& salt)
{
    db = mainDatabase();
    if (!db)
        return noteFailure(QStringLiteral("Brak połączenia z bazą danych."));
    QString error;
    salt = passhash::databaseSalt(*db, &error);
    // An empty salt counts as a failure carrying the error text that databaseSalt reported.
    return !salt.isEmpty() || noteFailure(error);
}

// The order matters: a password equal to the special setting logs in as special even if some user
// has the same password, and the emergency password goes before users too.
bool TLN_Usr::identify(const QString& p, Identity& who)
{
    // The settings are compared as text: no key is derived for them.
    if (passhash::samePassword(p, specialPassword())) {
        who.kind = passhash::SecretKind::Special;
        return true;
    }
    if (!uset.close_em_pass && passhash::samePassword(p, emergencyPassword())) {
        who.kind = passhash::SecretKind::Emergency;
        return true;
    }
    tdb::Database* db = nullptr;
    if (!mainSalt(db, who.salt))
        return false;
    who.key = passhash::derivedKey(p, who.salt);
    if (who.key.isEmpty())
        return noteFailure(QStringLiteral("Nie można obliczyć klucza hasła."));
    try {
        // Matches the current hash of the key, or the legacy clear value p, in one query.
        bool found = findUser(*db, passhash::storedHashOfKey(who.key), QString(), &p, &who.row);
        // The old scheme costs a second key, only while some user still has such a hash.
        if (!found && userpass::anyOldHashes(*db, true)) {
            who.oldH = passhash::storedHash(p, who.salt, passhash::Scheme::V1);
            // An empty V1 hash skips the second lookup. The clear value was already tried, so it
            // is not passed again.
            found = !who.oldH.isEmpty() && findUser(*db, who.oldH, QString(), nullptr, &who.row);
        }
        if (!found) {
            wipe(who.key);
            // Returns false with lastError_ empty, which means the password was judged wrong.
            return false;
        }
    } catch (const tdb::Error& e) {
        wipe(who.key);
        return noteFailure(e.message());
    }
    who.kind = passhash::SecretKind::User;
    return true;
}

// A stored key carries no password, so it is looked up by both hash schemes at once and no stored
// value is upgraded.
bool TLN_Usr::loginWithUserKey(const QByteArray& key)
{
    tdb::Database* db = mainDatabase();
    if (!db)
        return databaseFailure(QStringLiteral("Brak połączenia z bazą danych."));
    UserRow row;
    try {
        if (!findUser(*db, passhash::storedHashOfKey(key),
                      passhash::storedHashOfKey(key, passhash::Scheme::V1), nullptr, &row)) {
            wyloguj();
            return false;
        }
    } catch (const tdb::Error& e) {
        return databaseFailure(e.message());
    }
    acceptUser(row);
    if (OnLoginEvent)
        OnLoginEvent(row.id);
    return true;
}

bool TLN_Usr::loginWithSecretKey(const StoredLogin& stored)
{
    using passhash::SecretKind;
    lastError_.clear();
    wipe(lastUserKey_);
    lastKind_ = SecretKind::Unknown;
    // A user key goes straight to the table lookup and needs no salt.
    if (stored.kind == SecretKind::User)
        return loginWithUserKey(stored.key);

    // A special or emergency secret is checked against the key of its setting;
    // an empty or missing setting has no key and matches nothing.
    tdb::Database* db = nullptr;
    QByteArray salt;
    if (!mainSalt(db, salt)) {
        wyloguj();
        return false;
    }
    const QString special = specialPassword();
    // An emergency key is not accepted while the emergency password is closed.
    const QString emergency = uset.close_em_pass ? QString() : emergencyPassword();
    const auto matches = [&](const QString& setting, passhash::Scheme scheme) {
        return passhash::sameKey(stored.key, passhash::derivedKey(setting, salt, scheme));
    };
    switch (stored.kind) {
    case SecretKind::Special:
        if (matches(special, passhash::Scheme::Current)) {
            specialLogin(kSpecialLabel, SecretKind::Special);
            return true;
        }
        break;
    case SecretKind::Emergency:
        if (matches(emergency, passhash::Scheme::Current)) {
            specialLogin(kEmergencyLabel, SecretKind::Emergency);
            return true;
        }
        break;
    case SecretKind::Unknown:
        // A secret without a kind: keys of the old scheme, then a user's
        // K; it is rewritten with its kind.
        if (matches(special, passhash::Scheme::V1)) {
            specialLogin(kSpecialLabel, SecretKind::Special);
            writeSecret(passhash::derivedKey(special, salt), SecretKind::Special);
            return true;
        }
        if (matches(emergency, passhash::Scheme::V1)) {
            specialLogin(kEmergencyLabel, SecretKind::Emergency);
            writeSecret(passhash::derivedKey(emergency, salt), SecretKind::Emergency);
            return true;
        }
        if (loginWithUserKey(stored.key)) {
            writeSecret(stored.key, SecretKind::User);
            return true;
        }
        // On failure loginWithUserKey has already logged out or recorded the error, so the shared
        // logout below is skipped.
        return false;
    case SecretKind::User:
        break;
    }
    // Reached by a special or emergency key that no longer matches its setting, for example after
    // the setting changed.
    wyloguj();
    return false;
}

// The first status 0 row found is taken; the WHERE clause and its parameters come from
// userpass::matching. The id is read as column 0.
bool TLN_Usr::findUser(tdb::Database& db, const QString& h, const QString& oldH, const QString* clear, UserRow* row)
{
    tdb::Transaction tra(db, tdb::TransactionOptions::readOnlyCommitted());
    tra.start();
    tdb::Query q(db, tra);
    const userpass::Condition c = userpass::matching(h, oldH, clear);
    // Only rows with status 0 can log in.
    q.setSql(QStringLiteral("select * from LN_USERS where ") + c.where + QStringLiteral(" and status=0"));
    for (const auto& [name, value] : c.params)
        q.setParam(name, value);
    q.exec();
    if (q.eof()) {
        q.close();
        tra.commit();
        return false;
    }
    // The stored pass and passa are kept so that upgradeStoredPasswords can compare against them
    // and guard its write.
    row->id = q.field(0).asInt();
    row->nazwisko = q.field(QStringLiteral("nazwisko")).asString();
    row->imie = q.field(QStringLiteral("imie")).asString();
    row->funkcja = q.field(QStringLiteral("funkcja")).asString();
    row->wydzial = q.field(QStringLiteral("wydzial")).asString();
    row->pass = q.field(QStringLiteral("pass")).asString();
    row->passa = q.field(QStringLiteral("passa")).asString();
    q.close();
    tra.commit();
    return true;
}

void TLN_Usr::acceptUser(const UserRow& row)
{
    CU.zalogowany = true;
    CU.id = row.id;
    CU.user = row.nazwisko;
    CU.user2 = DisplayName(row.nazwisko, row.imie);
    // For user2 "X Y", function "F" and department "W" this gives "X Y  F W".
    CU.usser_full = CU.user2 + QStringLiteral("  ") + row.funkcja + QLatin1Char(' ') + row.wydzial;
    // loadRights may fall back to the restriction state, yet the person still counts as logged in.
    loadRights(row.id);
    CU.em_pass = false;
    lastKind_ = passhash::SecretKind::User;
}

void TLN_Usr::upgradeStoredPasswords(const UserRow& row, const QString& p, const QByteArray& key,
                                     const QString& oldH, const QByteArray& salt)
{
    const QString h = passhash::storedHashOfKey(key);
    // The value p matched gets the key already derived; another legacy value its own.
    const QString pass = userpass::upgradedValue(row.pass, p, h, oldH, salt);
    const QString passa = userpass::upgradedValue(row.passa, p, h, oldH, salt);
    // Nothing to write when neither stored value needs an upgrade.
    if (pass == row.pass && passa == row.passa)
        return;
    tdb::Database* db = mainDatabase();
    // A failed upgrade changes nothing; the next login tries again. A value
    // another workstation changed since the login read it is not replaced.
    std::vector<rowguard::Change> changes;
    if (pass != row.pass)
        changes.push_back({QStringLiteral("pass"), row.pass, pass, rowguard::Change::Guarded, true});
    if (passa != row.passa)
        changes.push_back({QStringLiteral("passa"), row.passa, passa, rowguard::Change::Guarded, true});
    const QString failure = rowguard::writeAlone(*db, QStringLiteral("LN_USERS"), row.id, changes);
    if (!failure.isEmpty()) {
        qWarning("Nie zapisano nowego skrótu hasła użytkownika %d: %s", row.id, qPrintable(failure));
        return;
    }
    // This workstation's auto-login secret of the replaced hash follows it.
    if (oldH.isEmpty())
        return;
    StoredLogin stored = ReadStoredLogin();
    // Only a secret not marked special or emergency, and whose V1 hash equals the replaced one, is
    // rewritten with the current key.
    if (!stored.key.isEmpty() && stored.kind != passhash::SecretKind::Special
        && stored.kind != passhash::SecretKind::Emergency
        && passhash::storedHashOfKey(stored.key, passhash::Scheme::V1) == oldH)
        writeSecret(key, passhash::SecretKind::User);
    wipe(stored.key);
}

void TLN_Usr::loadRights(int id)
{
    TLNConfigCSet& cs = LorkanPlus->CFG->CS;
    // Nothing of a previous session survives a failed load.
    CU.profil = 0;
    cs.profil_c_id = 0;
    cs.profil_c_name.clear();
    tdb::Database* db = mainDatabase();
    try {
        if (!db)
            throw tdb::Error(QStringLiteral("Brak bazy danych"));
        FreshRead r(*db, QStringLiteral("select *  from ln_users where id = :id "));
        tdb::Query& q = r.q;
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        if (q.eof())
            throw tdb::Error(QStringLiteral("Brak użytkownika"));
        std::array<bool, 31> flags{};
        for (int n = 1; n <= RightCount; ++n)
            flags[n] = q.field(QStringLiteral("u") + QString::number(n)).asInt() != 0;
        // Stored profiles count from 0. A stored 0 becomes profile 1, which gets full rights
        // below; a stored 4 becomes 5 and takes p_names[5].
        const int profil = q.field(QStringLiteral("profil")).asInt() + 1;
        q.close();
        r.tra.commit();
        // Results reach CU only after the commit, so a failure while reading leaves them
        // untouched.
        CU.profil = profil;
        CU.uprawnienia = flags;
        cs.profil_c_id = profil;
        // Profile names exist for 1..20; any other profile gets an empty name.
        cs.profil_c_name = (profil >= 1 && profil <= 20) ? uset.p_names[profil] : QString();
        if (profil == 1)
            for (int n = 1; n <= RightCount; ++n)
                CU.uprawnienia[n] = !uset.lu_mode[n];
    } catch (const tdb::Error& e) {
        // Restrictions stay in force, ordinary rights off.
        qWarning("Nie odczytano uprawnień użytkownika %d: %s", id, qPrintable(e.message()));
        CU.profil = 0;
        cs.profil_c_id = 0;
        cs.profil_c_name.clear();
        setRestrictionState();
    }
}

// The result holds a key with its kind, a legacy password, or neither when the value is missing or
// cannot be read.
TLN_Usr::StoredLogin TLN_Usr::ReadStoredLogin() const
{
    StoredLogin out;
    const TMemIniFile* ini = LorkanPlus->CFG->A.AppIniFile.get();
    if (!ini)
        return out;
    QString value = ini->readString(kSecretSection, kSecretKey);
    // Trailing characters up to space are dropped, control characters such as a line end included.
    while (!value.isEmpty() && value.back() <= QLatin1Char(' '))
        value.chop(1);
    if (passhash::isAutoLoginKey(value)) {
        out.key = passhash::keyFromAutoLoginSecret(value, &out.kind);
        return out;
    }
    QByteArray bytes;
    // A value that is no auto-login key is read as strict Base64 of the password in code page
    // 1250.
    if (passhash::decodeBase64Strict(value.toLatin1(), &bytes))
        out.password = tdb::fromCp1250(bytes);
    bytes.fill('\0');
    return out;
}

void TLN_Usr::writeSecret(const QByteArray& key, passhash::SecretKind kind)
{
    const QString secret = passhash::autoLoginSecret(key, kind);
    // An empty secret is not written, so the stored value stays as it was.
    if (!secret.isEmpty())
        writeSecretValue(secret);
}

void TLN_Usr::writeSecretValue(const QString& value)
{
    // Through the program's settings object, so its copy in memory cannot
    // later write an older value over the file.
    TMemIniFile* ini = LorkanPlus->CFG->A.AppIniFile.get();
    if (!ini)
        return;
    ini->writeString(kSecretSection, kSecretKey, value);
    // After a successful write only the owner may read or write the file.
    if (ini->updateFile())
        QFile::setPermissions(ini->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        qWarning("Nie zapisano %s: %s", qPrintable(ini->fileName()), qPrintable(ini->errorString()));
}

bool TLN_Usr::loginWithStoredSecret()
{
    StoredLogin stored = ReadStoredLogin();
    // A key is tried first; a stored password is used only when there is no key.
    if (!stored.key.isEmpty()) {
        const bool ok = loginWithSecretKey(stored);
        wipe(stored.key);
        return ok;
    }
    if (stored.password.isEmpty())
        return false;
    const bool ok = logowanie_s(stored.password);
    stored.password.fill(QLatin1Char('\0'));
    if (!ok)
        return false;
    // The legacy secret is the password itself: keep only a key from now on.
    if (lastKind_ == passhash::SecretKind::User) {
        writeSecret(lastUserKey_, passhash::SecretKind::User);
    } else if (tdb::Database* db = mainDatabase()) {
        const QString setting = lastKind_ == passhash::SecretKind::Special ? specialPassword() : emergencyPassword();
        // The special or emergency password is stored as a key derived from its setting with the
        // database's salt, never as text.
        QByteArray key = passhash::derivedKey(setting, passhash::databaseSalt(*db));
        writeSecret(key, lastKind_);
        wipe(key);
    }
    return true;
}

void TLN_Usr::tellDeployProblemOnce()
{
    // The notice is given at most once for each object, even when logowanie runs again.
    if (deployNoticeGiven_)
        return;
    deployNoticeGiven_ = true;
    const QString problem = deploy::problem();
    if (problem.isEmpty())
        return;
    const QString text = QStringLiteral("Nie można odczytać ustawień wdrożenia z pliku „%1”: %2.")
                             .arg(deploy::fileName(), problem);
    const QString off = QStringLiteral("Hasło awaryjne i hasło specjalne są wyłączone.");
    qWarning("%s %s", qPrintable(text), qPrintable(off));
    LorkanPlus->D->OK_Info(richtext::escape(text) + QStringLiteral("<br><br><b>") + off + QStringLiteral("</b>"));
}

bool TLN_Usr::logowanie(bool aLogowanie)
{
    tellDeployProblemOnce();
    // The stored secret is used only when the caller allows it and auto-login is on.
    const bool fromSecret = aLogowanie && uset.autologowanie;
    bool ok;
    if (fromSecret) {
        lastError_.clear();
        ok = loginWithStoredSecret();
    } else {
        QString typed = uset.lcd ? LorkanPlus->D->LCDKey(QStringLiteral("Podaj Hasło"), true)
                                 : LorkanPlus->D->GetPassword(QString(), QString());
        ok = logowanie_s(typed);
        typed.fill(QLatin1Char('\0'));
    }
    // loginWithStoredSecret may have used the key; no key outlives this call.
    wipe(lastUserKey_);
    if (ok)
        return true;
    if (!lastError_.isEmpty()) {
        // The password was not judged: no "wrong password", no second attempt.
        stopMessage(kDatabaseError + richtext::escape(lastError_));
    } else {
        stopMessage(kWrongPassword);
        if (fromSecret) {
            stopMessage(kWrongAutoLogin);
            // The retry passes false, so it asks for a typed password and can recurse only once.
            return logowanie(false);
        }
    }
    wyloguj();
    // wyloguj leaves profil_c_id, so it is cleared here after a failed attempt.
    LorkanPlus->CFG->CS.profil_c_id = 0;
    LorkanPlus->CFG->CS.profil_c_name.clear();
    return false;
}

bool TLN_Usr::TUNR(int nr) const
{
    // Out of range nr is false. Right 0 is set only through AddU.
    return nr >= 0 && nr <= RightCount && CU.uprawnienia[nr];
}

bool TLN_Usr::TU(int nr, bool profil1_full)
{
    // Not logged in, it asks once for a typed password; a stored secret is never used here.
    if (!CU.zalogowany && !logowanie(false))
        return false;
    // With profil1_full a profile 1 login passes any nr, even a right whose flag is off.
    if ((profil1_full && CU.profil == 1) || TUNR(nr))
        return true;
    stopMessage(kNoRights);
    return false;
}

bool TLN_Usr::MayAdministerUsers() const
{
    // A profile 1 person, or any special or emergency login, since em_pass marks those.
    return CU.zalogowany && (CU.profil == 1 || CU.em_pass);
}

QString TLN_Usr::GetUserNameOnID(int id)
{
    // RU is cleared first, so a missing row or a database error gives an empty user2 while RU.id
    // keeps id. Database errors are swallowed.
    RU.id = id;
    RU.user.clear();
    RU.user2.clear();
    RU.usser_full.clear();
    RU.funkcja.clear();
    RU.wydzial.clear();
    tdb::Database* db = mainDatabase();
    if (!db)
        return QString();
    try {
        FreshRead r(*db, QStringLiteral("select nazwisko,imie,funkcja,wydzial from ln_users where id=:id"));
        tdb::Query& q = r.q;
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        if (!q.eof()) {
            RU.user = q.field(0).asString();
            RU.user2 = DisplayName(RU.user, q.field(1).asString());
            RU.funkcja = q.field(2).asString();
            RU.wydzial = q.field(3).asString();
        }
        q.close();
        r.tra.commit();
    } catch (const tdb::Error&) {
    }
    return RU.user2;
}

void TLN_Usr::FillUserGetParams(CallTexts& t, TDLL_Params& p, const QString& w_name, const QString& sql0,
                                const QString& sql1, const QString& aCheckName, bool useCheck) const
{
    // p is reset; then s[0..3] get the texts converted by t and b[0] the check flag. Callers keep
    // t in scope until the library call returns.
    p = TDLL_Params{};
    p.s[0] = t(w_name);
    p.s[1] = t(sql0);
    p.s[2] = t(sql1);
    p.s[3] = t(aCheckName);
    p.b[0] = useCheck;
}

int TLN_Usr::ApplyUserResult(const TDLL_UserResult& r)
{
    // Only a positive id fills RU; zero or a negative result is returned with RU unchanged.
    if (r.id > 0) {
        const QString s0 = DLLText(r.s0);
        const QString s1 = DLLText(r.s1);
        RU.user = s0;
        RU.user2 = DisplayName(s0, s1);
        RU.usser_full = DLLText(r.s2);
        RU.id = r.id;
    }
    return r.id;
}

void TLN_Usr::FillUsersListParams(CallTexts& t, TDLL_ParamsEx& p1, TDLL_ParamsEx& p2, const QString& wname) const
{
    InitDLLParamsEx(p1);
    InitDLLParamsEx(p2);
    p1.s[0] = t(wname);
    // The dictionary names are sent only for a valid slot, but the slot number goes in i[2] either
    // way.
    if (TLN_DICTIONARY::ValidSlot(uset.w_sl)) {
        const TNL_DICT_SET_D& d = LorkanPlus->DIC->S.D[size_t(uset.w_sl)];
        p1.s[1] = t(d.name);
        p1.s[2] = t(d.c_name);
        p1.s[3] = t(d.c_k_name);
    }
    p1.i[2] = uset.w_sl;
    p1.b[1] = uset.profil_pomocniczo;
    // p2 carries right names with their restriction flags in slots 1..30, profile names in slots
    // 31..50, and both counts in i[1] and i[2].
    for (int n = 1; n <= RightCount; ++n) {
        p2.s[n] = t(uset.lu_names[n]);
        p2.b[n] = uset.lu_mode[n];
    }
    for (int k = 1; k <= 20; ++k)
        p2.s[30 + k] = t(uset.p_names[k]);
    p2.i[1] = uset.lu_max;
    p2.i[2] = uset.p_max;
}

namespace {

// nullptr when there is no database; each library call below then returns without opening
// anything.
Firebird::IAttachment* attachmentOf(tdb::Database* db) { return db ? db->attachment() : nullptr; }

} // namespace

// Like UserGet but with the check column aCheckName switched on. The result is 0 without a
// connection.
int TLN_Usr::UserGetDSQLS(const QString& w_name, const QString& sql0, const QString& sql1, const QString& aCheckName)
{
    Firebird::IAttachment* att = attachmentOf(mainDatabase());
    if (!att)
        return 0;
    CallTexts t;
    TDLL_Params p;
    FillUserGetParams(t, p, w_name, sql0, sql1, aCheckName, true);
    TDLL_UserResult r{};
    QDLLUSR_GET(&r, att, p);
    return ApplyUserResult(r);
}

int TLN_Usr::UserGet(const QString& w_name, const QString& sql)
{
    Firebird::IAttachment* att = attachmentOf(mainDatabase());
    if (!att)
        return 0;
    CallTexts t;
    TDLL_Params p;
    FillUserGetParams(t, p, w_name, sql, QString(), QString(), false);
    TDLL_UserResult r{};
    QDLLUSR_GET(&r, att, p);
    return ApplyUserResult(r);
}

void TLN_Usr::UserInfo(int id)
{
    if (Firebird::IAttachment* att = attachmentOf(mainDatabase()))
        QDLLUSR_UINFO(att, id);
}

int TLN_Usr::UsersList(const QString& wname, bool /*editmode*/)
{
    Firebird::IAttachment* att = attachmentOf(mainDatabase());
    if (!att)
        return 0;
    // Without a connection this returns 0 silently; without the administer right it shows the stop
    // message.
    if (!MayAdministerUsers()) {
        stopMessage(kNoRights);
        return 0;
    }
    CallTexts t;
    TDLL_ParamsEx p1, p2;
    FillUsersListParams(t, p1, p2, wname);
    // The form keeps this row's own rights as they are; a special login has none.
    p1.i[1] = CU.em_pass ? 0 : CU.id;
    int32_t result = 0;
    QDLLUSR_FL(&result, att, p1, p2);
    return result;
}

// Checks the typed password and stores a key for auto-login. CU is left unchanged, since nobody is
// logged in here.
void TLN_Usr::AutoLoginSet()
{
    tdb::Database* db = mainDatabase();
    if (!attachmentOf(db))
        return;
    bool confirmed = false;
    QString typed;
    {
        CallTexts t;
        // The inner block ends the lifetime of t's texts as soon as the dialog returns.
        typed = TakeDLLSecret(QDLLUSER_AUTOLSET(uset.autologowanie, t(LorkanPlus->CFG->A.SetIniFile), &confirmed));
    }
    QString p = passhash::normalizedPassword(typed);
    typed.fill(QLatin1Char('\0'));
    if (!confirmed)
        return;
    if (p.isEmpty()) {
        // An empty confirmed entry erases the stored secret, so loginWithStoredSecret then finds
        // neither key nor password.
        writeSecretValue(QString());
        return;
    }
    lastError_.clear();
    Identity who;
    const bool found = identify(p, who);
    if (!found) {
        p.fill(QLatin1Char('\0'));
        if (!lastError_.isEmpty())
            stopMessage(kDatabaseError + richtext::escape(lastError_));
        else
            stopMessage(kWrongPassword);
        return;
    }
    if (who.kind == passhash::SecretKind::User) {
        // The user's old values are replaced as a typed login replaces them.
        upgradeStoredPasswords(who.row, p, who.key, who.oldH, who.salt);
        writeSecret(who.key, passhash::SecretKind::User);
    } else {
        tdb::Database* base = nullptr;
        QByteArray salt;
        if (mainSalt(base, salt)) {
            const QString setting =
                who.kind == passhash::SecretKind::Special ? specialPassword() : emergencyPassword();
            QByteArray key = passhash::derivedKey(setting, salt);
            writeSecret(key, who.kind);
            wipe(key);
        } else {
            // mainSalt has set lastError_, so the message names the database error.
            stopMessage(kDatabaseError + richtext::escape(lastError_));
        }
    }
    wipe(who.key);
    p.fill(QLatin1Char('\0'));
}
