#pragma once
// User session and rights of the root object (LorkanPlus->USR): the rights
// model the application registers, the logged-in user and the last user
// picked. Passwords are checked as hashes (framework/util/passhash.h); a
// typed login derives one key for the database, an auto-login of a user none.
#include "framework/core/calltexts.h"
#include "framework/util/passhash.h"
#include "lrv_api/dll_records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace tdb { class Database; class Query; }

// Rights model, set by the application before the first login.
struct TLN_USR_SET {
    QString htmlInfo;
    bool close_em_pass = false;   // the emergency password is refused
    bool lcd = false;             // touch keypad instead of the password dialog
    bool autologowanie = false;   // log in with the stored auto-login secret
    int lu_max = 0;
    std::array<QString, 31> lu_names;   // right names 1..30
    std::array<bool, 31> lu_mode{};     // the right is a restriction
    int p_max = 0;
    std::array<QString, 21> p_names;    // profile names 1..20
    int w_sl = 0;                       // dictionary of the departments
    bool profil_pomocniczo = false;
    bool wiecej_uprawnien = false;
};

// The current user.
struct TLN_USR_c {
    bool zalogowany = false;
    QString user;
    QString user2;
    QString usser_full;
    int id = 0;
    int profil = 0;
    std::array<bool, 31> uprawnienia{};
    std::array<uint8_t, 4> uprawnienia_cb{};
    bool em_pass = false;   // special or emergency login
};

// The last user picked or looked up.
struct TLN_usr_rtu {
    int id = 0;
    QString user;
    QString user2;
    QString usser_full;
    QString funkcja;
    QString wydzial;
    bool su = false;
};

class TLN_Usr {
public:
    static constexpr int RightCount = 30;
    // A user's display name: surname and first name, one blank between, none
    // after a surname without a first name.
    static QString DisplayName(const QString& nazwisko, const QString& imie);

    TLN_Usr();

    TLN_USR_SET uset;
    TLN_USR_c CU;
    TLN_usr_rtu RU;
    std::function<void(int)> OnLoginEvent;

    // Registers right nr (1..30).
    void AddU(int nr, const QString& aName, bool UO);
    // Asks for the password (stored secret, keypad or dialog) and logs in.
    bool logowanie(bool aLogowanie);
    // Logs in with one password.
    bool logowanie_s(const QString& pass);
    void wyloguj();
    // Right nr, logging in first when nobody is; a refusal is shown.
    bool TU(int nr, bool profil1_full);
    // Right flag nr of the current state.
    bool TUNR(int nr) const;

    // Name of user id ("surname first-name"); fills RU.
    QString GetUserNameOnID(int id);

    // Library user forms: the records they are called with.
    void FillUserGetParams(CallTexts& t, TDLL_Params& p, const QString& w_name, const QString& sql0,
                           const QString& sql1, const QString& aCheckName, bool useCheck) const;
    // RU from a picker result; the id.
    int ApplyUserResult(const TDLL_UserResult& r);
    // The first record's s1-s3 are the name, phrase and code captions of the
    // department dictionary (slot uset.w_sl of the dictionary service).
    void FillUsersListParams(CallTexts& t, TDLL_ParamsEx& p1, TDLL_ParamsEx& p2, const QString& wname) const;
    // The user administration may be opened: profile 1 or an emergency login.
    bool MayAdministerUsers() const;

    // The library's user forms on the main database; without it nothing opens.
    // A working user picked by the picker (0 = cancelled); RU holds the pick.
    int UserGet(const QString& w_name, const QString& sql);
    // As UserGet with a check box aCheckName switching from sql0 to sql1.
    int UserGetDSQLS(const QString& w_name, const QString& sql0, const QString& sql1, const QString& aCheckName);
    void UserInfo(int id);
    // The user administration, for those who may administer users (checked
    // here); the logged-in user's own row keeps its rights there.
    int UsersList(const QString& wname, bool editmode);
    // The auto-login form: a confirmed password that stands for a login
    // becomes the stored key of that login; an empty one clears the secret; a
    // wrong one is refused and nothing is written. The current login stays.
    void AutoLoginSet();

    // The database's error that stopped the last login attempt (a failed
    // user query or salt read); empty when the attempt reached a verdict.
    const QString& lastError() const { return lastError_; }

    // The auto-login secret of the settings file, or its legacy Base64 password.
    struct StoredLogin {
        QByteArray key;     // K, when the secret holds one
        passhash::SecretKind kind = passhash::SecretKind::Unknown;
        QString password;   // legacy Base64 password ("" when it does not decode)
    };
    StoredLogin ReadStoredLogin() const;

    // The main database (its tool query's when no base database is set); null without one.
    tdb::Database* mainDatabase() const;

private:
    // The row of LN_USERS a password picked.
    struct UserRow {
        int id = 0;
        QString nazwisko, imie, funkcja, wydzial, pass, passa;
    };

    // Who a normalized password stands for, found without logging in.
    struct Identity {
        passhash::SecretKind kind = passhash::SecretKind::Unknown;
        UserRow row;          // a user's row
        QByteArray key;       // a user's current-scheme K
        QString oldH;         // the old-scheme H the user matched, if any
        QByteArray salt;
    };
    // False with nobody; lastError_ tells when the database stopped it.
    bool identify(const QString& p, Identity& who);
    // The value of the auto-login secret, with the file's owner-only mode.
    void writeSecretValue(const QString& value);
    bool loginWithStoredSecret();
    bool loginWithSecretKey(const StoredLogin& stored);
    // A user's K: its H of either scheme picks the user; no key is derived.
    bool loginWithUserKey(const QByteArray& key);
    // The first working user whose stored value equals h or oldH (when given)
    // or, when clear is given, whose legacy clear password matches it. Throws tdb::Error.
    bool findUser(tdb::Database& db, const QString& h, const QString& oldH, const QString* clear, UserRow* row);
    void acceptUser(const UserRow& row);
    void specialLogin(const QString& label, passhash::SecretKind kind);
    // A login stopped by the database: the reason kept, logged, nobody logged in.
    bool databaseFailure(const QString& message);
    // The reason kept and logged; false.
    bool noteFailure(const QString& message);
    // The main database and its salt; false, with the reason noted, without them.
    bool mainSalt(tdb::Database*& db, QByteArray& salt);
    void loadRights(int id);
    // Legacy clear passwords and the old-scheme hash that p matched become
    // current hashes; an auto-login secret of that old hash follows.
    void upgradeStoredPasswords(const UserRow& row, const QString& p, const QByteArray& key, const QString& oldH,
                                const QByteArray& salt);
    void writeSecret(const QByteArray& key, passhash::SecretKind kind);
    void tellDeployProblemOnce();
    void setRestrictionState();
    void stopMessage(const QString& text);

    QString lastError_;
    // Kind and current-scheme K of the last successful login (K only for a typed user login).
    passhash::SecretKind lastKind_ = passhash::SecretKind::Unknown;
    QByteArray lastUserKey_;
    bool deployNoticeGiven_ = false;
};
