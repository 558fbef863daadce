#include "framework/core/ln_usr.h"

#include "framework/core/dll_params.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/util/passhash.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ini/meminifile.h"

#include <QFile>

namespace {

const QString kSpecialLabel = QStringLiteral("Hasło SPEC");
const QString kEmergencyLabel = QStringLiteral("Hasło AWARYJNE");
const QString kNoRights = QStringLiteral("Nie masz uprawnień !!! ");
const QString kWrongPassword = QStringLiteral("Hasło nieprawidłowe ! ");
const QString kWrongAutoLogin = QStringLiteral(
    "<b>Nieprawidłowe Hasło AutoLogowania</b><br><br>Załączyłeś opcję automatycznego logowania za pomocą hasła "
    "zapamiętanego w ustawieniach programu<br>To hasło jest <b>nieprawidłowe</b> Zaloguj się swoim hasłem<br>potem "
    "wprowadź poprawne hasło albo wyłącz autologowanie");
const QString kSecretSection = QStringLiteral("spec_sys_set");
const QString kSecretKey = QStringLiteral("dxsk");

QString specialPassword()
{
    return TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("special_password"));
}

// Leading blanks (and control characters) removed, as the login reads a password.
QString withoutLeadingBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] <= QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

// One statement in a fresh read-only transaction.
struct FreshRead {
    FreshRead(tdb::Database& db, const QString& sql)
        : tra(db, tdb::TransactionOptions::readOnlyCommitted()), q(db, tra)
    {
        tra.start();
        q.setSql(sql);
    }
    tdb::Transaction tra;
    tdb::Query q;
};

bool samePassword(const QString& typed, const QString& setting)
{
    return !setting.isEmpty() && typed.compare(setting, Qt::CaseInsensitive) == 0;
}

} // namespace

TLN_UsrCallTexts::~TLN_UsrCallTexts()
{
    for (QByteArray& b : texts_)
        b.fill('\0');
}

const char* TLN_UsrCallTexts::operator()(const QString& s)
{
    texts_.push_back(s.toUtf8());
    return texts_.back().constData();
}

TLN_Usr::TLN_Usr()
{
    setRestrictionState();
}

void TLN_Usr::AddU(int nr, const QString& aName, bool UO)
{
    if (nr < 0 || nr > RightCount)
        return;
    uset.lu_names[nr] = aName;
    uset.lu_mode[nr] = UO;
    // Logged out, every flag equals its restriction flag.
    if (!CU.zalogowany)
        CU.uprawnienia[nr] = UO;
}

void TLN_Usr::setRestrictionState()
{
    for (int n = 1; n <= RightCount; ++n)
        CU.uprawnienia[n] = uset.lu_mode[n];
}

tdb::Database* TLN_Usr::mainDatabase() const
{
    const TLNConfigDB& db = LorkanPlus->CFG->DB;
    if (db.BaseDataBase)
        return db.BaseDataBase;
    return db.TOOLIBQ ? &db.TOOLIBQ->database() : nullptr;
}

void TLN_Usr::stopMessage(const QString& text)
{
    LorkanPlus->D->OK_Stop(text);
}

void TLN_Usr::wyloguj()
{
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

void TLN_Usr::specialLogin(const QString& label)
{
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
}

bool TLN_Usr::logowanie_s(const QString& pass)
{
    const QString p = withoutLeadingBlanks(pass);
    if (p.isEmpty())
        return false;
    if (samePassword(p, specialPassword())) {
        specialLogin(kSpecialLabel);
        return true;
    }
    if (!uset.close_em_pass && samePassword(p, LorkanPlus->CFG->S.a_pass)) {
        specialLogin(kEmergencyLabel);
        return true;
    }
    tdb::Database* db = mainDatabase();
    const QByteArray salt = db ? passhash::databaseSalt(*db) : QByteArray();
    const QString h = passhash::storedHash(p, salt);
    if (h.isEmpty()) {
        wyloguj();
        return false;
    }
    return loginFromDatabase(h, &p, salt);
}

bool TLN_Usr::loginWithKey(const QByteArray& key)
{
    tdb::Database* db = mainDatabase();
    const QByteArray salt = db ? passhash::databaseSalt(*db) : QByteArray();
    if (salt.isEmpty()) {
        wyloguj();
        return false;
    }
    if (passhash::sameKey(key, passhash::derivedKey(specialPassword(), salt))) {
        specialLogin(kSpecialLabel);
        return true;
    }
    if (!uset.close_em_pass && passhash::sameKey(key, passhash::derivedKey(LorkanPlus->CFG->S.a_pass, salt))) {
        specialLogin(kEmergencyLabel);
        return true;
    }
    return loginFromDatabase(passhash::storedHashOfKey(key), nullptr, salt);
}

bool TLN_Usr::loginFromDatabase(const QString& h, const QString* clear, const QByteArray& salt)
{
    tdb::Database* db = mainDatabase();
    if (!db) {
        wyloguj();
        return false;
    }
    int id = 0;
    QString pass, passa;
    try {
        tdb::Transaction tra(*db, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(*db, tra);
        // A stored H is compared whole; only values without the prefix are
        // legacy clear passwords, compared without regard to letter case.
        if (clear) {
            q.setSql(QStringLiteral(
                "select * from LN_USERS where ( pass = :h or passa = :h"
                " or ( upper(pass) = :haslo and pass not starting with :pfx )"
                " or ( upper(passa) = :haslo and passa not starting with :pfx ) ) and status=0"));
            q.setParam(QStringLiteral("haslo"), clear->toUpper());
            q.setParam(QStringLiteral("pfx"), QString::fromLatin1(passhash::kHashPrefix));
        } else {
            q.setSql(QStringLiteral("select * from LN_USERS where ( pass = :h or passa = :h ) and status=0"));
        }
        q.setParam(QStringLiteral("h"), h);
        q.exec();
        if (q.eof()) {
            tra.commit();
            wyloguj();
            return false;
        }
        id = q.field(0).asInt();
        const QString nazwisko = q.field(QStringLiteral("nazwisko")).asString();
        CU.zalogowany = true;
        CU.id = id;
        CU.user = nazwisko;
        CU.user2 = nazwisko + QLatin1Char(' ') + q.field(QStringLiteral("imie")).asString();
        CU.usser_full = CU.user2 + QStringLiteral("  ") + q.field(QStringLiteral("funkcja")).asString()
                        + QLatin1Char(' ') + q.field(QStringLiteral("wydzial")).asString();
        pass = q.field(QStringLiteral("pass")).asString();
        passa = q.field(QStringLiteral("passa")).asString();
        q.close();
        tra.commit();
    } catch (const tdb::Error&) {
        wyloguj();
        return false;
    }
    loadRights(id);
    CU.em_pass = false;
    upgradeLegacyPasswords(id, pass, passa, salt);
    pass.fill(QLatin1Char('\0'));
    passa.fill(QLatin1Char('\0'));
    if (OnLoginEvent)
        OnLoginEvent(id);
    return true;
}

void TLN_Usr::upgradeLegacyPasswords(int id, const QString& pass, const QString& passa, const QByteArray& salt)
{
    const auto legacy = [](const QString& v) { return !v.isEmpty() && !passhash::isStoredHash(v); };
    if (!legacy(pass) && !legacy(passa))
        return;
    tdb::Database* db = mainDatabase();
    // A failed upgrade changes nothing; the next login tries again.
    try {
        tdb::Transaction tra(*db);
        tra.start();
        tdb::Query q(*db, tra);
        q.setSql(QStringLiteral("update LN_USERS set pass = :p, passa = :pa where id = :id"));
        q.setParam(QStringLiteral("p"), legacy(pass) ? passhash::storedHash(pass, salt) : pass);
        q.setParam(QStringLiteral("pa"), legacy(passa) ? passhash::storedHash(passa, salt) : passa);
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        tra.commit();
    } catch (const tdb::Error&) {
    }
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
        const int profil = q.field(QStringLiteral("profil")).asInt() + 1;
        q.close();
        r.tra.commit();
        CU.profil = profil;
        CU.uprawnienia = flags;
        cs.profil_c_id = profil;
        cs.profil_c_name = (profil >= 1 && profil <= 20) ? uset.p_names[profil] : QString();
        if (profil == 1)
            for (int n = 1; n <= RightCount; ++n)
                CU.uprawnienia[n] = !uset.lu_mode[n];
    } catch (const tdb::Error&) {
        // Restrictions stay in force, ordinary rights off.
        CU.profil = 0;
        cs.profil_c_id = 0;
        cs.profil_c_name.clear();
        setRestrictionState();
    }
}

TLN_Usr::StoredLogin TLN_Usr::ReadStoredLogin() const
{
    StoredLogin out;
    const TMemIniFile* ini = LorkanPlus->CFG->A.AppIniFile.get();
    if (!ini)
        return out;
    QString value = ini->readString(kSecretSection, kSecretKey);
    while (!value.isEmpty() && value.back() <= QLatin1Char(' '))
        value.chop(1);
    if (passhash::isAutoLoginKey(value)) {
        out.key = passhash::keyFromAutoLoginSecret(value);
        return out;
    }
    QByteArray bytes;
    if (passhash::decodeBase64Strict(value.toLatin1(), &bytes))
        out.password = tdb::fromCp1250(bytes);
    bytes.fill('\0');
    return out;
}

void TLN_Usr::replaceLegacySecret(const QByteArray& key)
{
    TLNConfig& cfg = *LorkanPlus->CFG;
    TMemIniFile* ini = cfg.A.AppIniFile.get();
    if (!ini || key.isEmpty())
        return;
    ini->writeString(kSecretSection, kSecretKey, passhash::autoLoginSecret(key));
    if (ini->updateFile())
        QFile::setPermissions(ini->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        qWarning("Nie zapisano %s: %s", qPrintable(ini->fileName()), qPrintable(ini->errorString()));
}

bool TLN_Usr::loginWithStoredSecret()
{
    StoredLogin stored = ReadStoredLogin();
    if (!stored.key.isEmpty())
        return loginWithKey(stored.key);
    if (stored.password.isEmpty())
        return false;
    const bool ok = logowanie_s(stored.password);
    if (ok) {
        // The legacy secret is the password itself: keep only its K from now on.
        tdb::Database* db = mainDatabase();
        const QByteArray salt = db ? passhash::databaseSalt(*db) : QByteArray();
        replaceLegacySecret(passhash::derivedKey(withoutLeadingBlanks(stored.password), salt));
    }
    stored.password.fill(QLatin1Char('\0'));
    return ok;
}

bool TLN_Usr::logowanie(bool aLogowanie)
{
    const bool fromSecret = aLogowanie && uset.autologowanie;
    bool ok;
    if (fromSecret) {
        ok = loginWithStoredSecret();
    } else {
        QString typed = uset.lcd ? LorkanPlus->D->LCDKey(QStringLiteral("Podaj Hasło"), true)
                                 : LorkanPlus->D->GetPassword(QString(), QString());
        ok = logowanie_s(typed);
        typed.fill(QLatin1Char('\0'));
    }
    if (ok)
        return true;
    stopMessage(kWrongPassword);
    if (fromSecret) {
        stopMessage(kWrongAutoLogin);
        return logowanie(false);
    }
    wyloguj();
    LorkanPlus->CFG->CS.profil_c_id = 0;
    LorkanPlus->CFG->CS.profil_c_name.clear();
    return false;
}

bool TLN_Usr::TUNR(int nr) const
{
    return nr >= 0 && nr <= RightCount && CU.uprawnienia[nr];
}

bool TLN_Usr::TU(int nr, bool profil1_full)
{
    if (!CU.zalogowany && !logowanie(false))
        return false;
    if ((profil1_full && CU.profil == 1) || TUNR(nr))
        return true;
    stopMessage(kNoRights);
    return false;
}

bool TLN_Usr::MayAdministerUsers() const
{
    return CU.zalogowany && (CU.profil == 1 || CU.em_pass);
}

QString TLN_Usr::GetUserNameOnID(int id)
{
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
            RU.user2 = RU.user + QLatin1Char(' ') + q.field(1).asString();
            RU.funkcja = q.field(2).asString();
            RU.wydzial = q.field(3).asString();
        }
        q.close();
        r.tra.commit();
    } catch (const tdb::Error&) {
    }
    return RU.user2;
}

void TLN_Usr::FillUserGetParams(TLN_UsrCallTexts& t, TDLL_Params& p, const QString& w_name, const QString& sql0,
                                const QString& sql1, const QString& aCheckName, bool useCheck) const
{
    p = TDLL_Params{};
    p.s[0] = t(w_name);
    p.s[1] = t(sql0);
    p.s[2] = t(sql1);
    p.s[3] = t(aCheckName);
    p.b[0] = useCheck;
}

int TLN_Usr::ApplyUserResult(const TDLL_UserResult& r)
{
    if (r.id > 0) {
        const QString s0 = DLLText(r.s0);
        const QString s1 = DLLText(r.s1);
        RU.user = s0;
        RU.user2 = s0 + QLatin1Char(' ') + s1;
        RU.usser_full = DLLText(r.s2);
        RU.id = r.id;
    }
    return r.id;
}

void TLN_Usr::FillUsersListParams(TLN_UsrCallTexts& t, TDLL_ParamsEx& p1, TDLL_ParamsEx& p2, const QString& wname,
                                  const QString& dicName, const QString& dicPhrase, const QString& dicCode) const
{
    InitDLLParamsEx(p1);
    InitDLLParamsEx(p2);
    p1.s[0] = t(wname);
    p1.s[1] = t(dicName);
    p1.s[2] = t(dicPhrase);
    p1.s[3] = t(dicCode);
    p1.i[2] = uset.w_sl;
    p1.b[1] = uset.profil_pomocniczo;
    for (int n = 1; n <= RightCount; ++n) {
        p2.s[n] = t(uset.lu_names[n]);
        p2.b[n] = uset.lu_mode[n];
    }
    for (int k = 1; k <= 20; ++k)
        p2.s[30 + k] = t(uset.p_names[k]);
    p2.i[1] = uset.lu_max;
    p2.i[2] = uset.p_max;
}
