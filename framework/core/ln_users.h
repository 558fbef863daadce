#pragma once
// Older personnel logins of the root object (LorkanPlus->Users): persons of
// PERSONEL, each with a rights string in UPRAWNIENIA (rightsstring.h). The
// program logs in through TLN_Usr; this model is a service of its own.
//
// Passwords are checked as hashes: a typed login derives one key with the
// database's salt and compares its H with PERSONEL.PASS, then with
// UPRAWNIENIA.PASS2 (the bar code); a legacy clear value matches ignoring
// letter case once and is replaced by its H. Blocked persons log in by
// neither road.
#include <QString>

#include <array>
#include <cstdint>

namespace tdb { class Database; }

// The logged-in person.
struct TLN_users_c {
    bool zalogowany = false;
    QString user;         // surname
    QString user2;        // surname, blank, first name
    QString usser_full;   // user2, two blanks, function, blank, department
    int id = 0;
    std::array<bool, 31> uprawnienia{};         // rights 1..30
    std::array<uint8_t, 4> uprawnienia_cb{};    // levels of lists 1..4, 0..9
};

// The last person looked up.
struct TLN_users_r {
    QString user;
    QString user2;
    QString usser_full;
    int id = 0;
    std::array<bool, 31> uprawnienia{};
    std::array<uint8_t, 4> uprawnienia_cb{};
};

// The rights model handed to the personnel list.
struct TLN_Users_set {
    uint8_t upmax = 0;                  // number of rights named
    std::array<QString, 31> upname;     // names of rights 1..30
    uint8_t slownik = 0;                // dictionary number
    std::array<QString, 5> ccoma;       // lists 1..4 as comma texts
    int maxcc = 0;
    QString htmlInfo;
    bool use_log = false;
    bool close_em_pass = false;         // the emergency password is refused
    bool lcd = false;                   // touch keypad instead of the password dialog
    bool autologowanie = false;         // no password is stored for this model: it asks
};

// An entry of the person array.
struct TLN_users_rtu {
    int id = 0;
    QString user;
    QString user2;
    QString usser_full;
    bool su = false;   // holds the right asked for
};

class TLN_Users {
public:
    static constexpr int RightCount = 30;
    static constexpr int UArraySize = 501;

    TLN_users_c CU;
    TLN_users_r RetC;
    TLN_Users_set Uset;
    std::array<TLN_users_rtu, UArraySize> UArray;
    int UArray_count = -1;   // index of the last filled entry; -1 with nobody

    // Asks for the password (keypad or dialog) and logs in; an empty one is
    // false with no message, a wrong one shows "Hasło nieprawidłowe ! ".
    bool logowanie();
    // Logs in with one password: the emergency password unless
    // Uset.close_em_pass, then a working person by password or bar code.
    bool logowanie_s(const QString& pass);
    void wyloguj();
    // Right nr (1..30) of the logged-in person; otherwise the stop message
    // "Nie masz uprawnień !!! ". Never asks for a login.
    bool TU(int nr);
    // The rights of person idd into RetC; none without a rights string.
    void TUUsera(int idd);
    // The names of person id into RetC; user2, empty without a row.
    QString GetUserWithId(int id);
    // The working persons by surname into UArray (at most 501); with
    // n_uprawnienia 1..30 each entry's su tells whether it holds that right.
    void Get_UArray(int n_uprawnienia);
    // The library's personnel list on the main database; with editmode and a
    // user who may administer users, with its command bar. The id picked
    // (RetC holds its names), 0 when cancelled.
    int UsersList(bool editmode);
    // Opens nothing here.
    int UserShortList(const QString& wname, bool c_button);
    void AutoLoginSet();

    // The database error that stopped the last login attempt; empty when it
    // reached a verdict.
    const QString& lastError() const { return lastError_; }

private:
    struct Person {
        int id = 0;
        QString nazwisko, imie, funkcja, wydzial, pass;
    };
    // The first working person whose PASS, or whose UPRAWNIENIA.PASS2, matches h,
    // oldH (when given) or the legacy clear value p. Throws tdb::Error.
    bool findPerson(tdb::Database& db, const QString& h, const QString& oldH, const QString& p, Person* person);
    // A working person by id. Throws tdb::Error.
    bool readPerson(tdb::Database& db, int id, Person* person);
    void acceptPerson(tdb::Database& db, const Person& person);
    void upgradeStoredPasswords(tdb::Database& db, const Person& person, const QString& p, const QByteArray& key,
                                const QString& oldH, const QByteArray& salt);
    // The rights string of person id; empty without a row. Throws tdb::Error.
    static QString rightsString(tdb::Database& db, int id);

    QString lastError_;
};
