// Login, rights and auto-login against a real embedded main database.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_usr.h"
#include "framework/util/passhash.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/db_fixture.h"
#include "support/program_sandbox.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtGlobal>

#include <openssl/evp.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Rights of the application's model: 2, 4 and 16 are restrictions.
bool isRestriction(int n) { return n == 2 || n == 4 || n == 16; }

// One row of ln_users as insertUser writes it. u1, u2 and u3 go to the right columns of the same
// names. For Kowalski, u1 = 1 turns right 1 on.
struct User {
    const char* nazwisko;
    const char* imie;
    const char* pass;    // clear; stored as H unless legacy
    // passa is the alternative password. A typed password matches either column, and passa is
    // stored the same way as pass.
    const char* passa;
    int status;
    // Kowalski's stored 2 appears as profile 3 ("Mechanik") after login, and Zieliński's 0 appears
    // as profile 1 ("Administrator").
    int profil;          // stored 0-based
    bool legacy;         // store the passwords in clear
    int u1, u2, u3;
};

// Row order matters: storedPasswords reads rows by id, so Stary (the fifth row) owns entries 8 and
// 9. Nowak has status 1 and is refused. Duplikat's password equals the emergency password, to test
// which of the two wins.
const User kUsers[] = {
    {"Kowalski", "Jan", "Tajne1", "KOD77", 0, 2, false, 1, 0, 0},
    {"Nowak", "Ewa", "blokada", "", 1, 2, false, 1, 1, 1},
    {"Zieliński", "Adam", "szef", "", 0, 0, false, 0, 1, 0},
    {"Duplikat", "Ola", "emergency", "", 0, 3, false, 1, 0, 0},   // pass := the emergency password
    {"Stary", "Piotr", "Legacy9", "BAR123", 0, 4, true, 0, 0, 1},
};

// Collects the texts of a modal window's labels, then closes it with its "OK" button.
testsupport::ModalAnswer noteAndConfirm(QStringList* seen)
{
    // Every label's text in the window is joined into one entry of seen, so one window always adds
    // exactly one entry.
    return [seen](QWidget* w) {
        QString all;
        for (QLabel* l : w->findChildren<QLabel*>())
            all += l->text();
        seen->append(all);
        testsupport::clickButton(QStringLiteral("OK"))(w);
    };
}

testsupport::ModalAnswer typePassword(const QString& text)
{
    // With an empty text, the prompt is confirmed with no password. The login treats that as a
    // refused attempt.
    return [text](QWidget* w) {
        if (auto* e = w->findChild<QLineEdit*>())
            e->setText(text);
        testsupport::clickButton(QStringLiteral("OK"))(w);
    };
}

// Warnings of the program while it lives.
class WarningLog {
public:
    // The list is static, so all instances share it, and creating one clears what an earlier one
    // kept. The destructor puts back whatever handler was installed before.
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::take); lines().clear(); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines() { static QStringList l; return l; }
    bool has(const QString& part) const
    {
        for (const QString& l : lines())
            if (l.contains(part))
                return true;
        return false;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Only warnings are kept; debug, info and critical messages are dropped.
        if (type == QtWarningMsg)
            lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// PBKDF2 of a text as given (no normalization, no refusal of an empty text):
// what a forged secret holds.
QByteArray rawKey(const QString& text, const QByteArray& salt, passhash::Scheme scheme)
{
    // The text is upper-cased before UTF-8 encoding, with no trimming. An empty text still yields
    // a full 32-byte key.
    const QByteArray t = text.toUpper().toUtf8();
    QByteArray key(32, '\0');
    // PBKDF2-HMAC-SHA256 with the salt and the iteration count of the chosen scheme, writing
    // exactly 32 bytes into key.
    PKCS5_PBKDF2_HMAC(t.constData(), int(t.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), passhash::iterationCount(scheme), EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

// A kind-less secret: K alone, as secrets were written before they recorded their kind.
QString kindlessSecret(const QByteArray& key)
{
    // The key prefix followed by the Base64 of the key, with no kind marker between them.
    return QLatin1String(passhash::kKeyPrefix) + QString::fromLatin1(key.toBase64());
}

// The program folder holds the deployment settings and a fresh main database.
class Login : public ::testing::Test {
protected:
    // The divisor is set before any key is derived, so every derivation in the test, including the
    // fixture's own, uses the reduced count. TearDown puts it back to 1.
    void SetUp() override
    {
        // Keys at a thousandth of the real count: the table logs in dozens of times.
        passhash::setIterationDivisorForTests(1000);
        ASSERT_TRUE(box.ok());
        tdb::ConnectParams p;
        p.database = box.mainPath();
        p.user = QStringLiteral("SYSDBA");
        db.connect(p);
        // The salt is read from the database. The fixture's hashes and keys are derived with this
        // same salt, so they must match what the login computes.
        salt = passhash::databaseSalt(db);
        ASSERT_FALSE(salt.isEmpty());
        // Both deployment passwords must be present. The special-password and emergency-password
        // cases compare against these exact values.
        emergency = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("emergency_password"));
        special = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("special_password"));
        ASSERT_FALSE(emergency.isEmpty());
        ASSERT_FALSE(special.isEmpty());

        // The global configuration is pointed at this test's database and the sandbox settings
        // file. TearDown detaches both, so no later test uses a closed database.
        TLNConfig& cfg = *LorkanPlus->CFG;
        cfg.DB.BaseDataBase = &db;
        cfg.S.a_pass = emergency;
        cfg.CS = TLNConfigCSet();
        cfg.A.AppIniFile = std::make_unique<TMemIniFile>(box.beside(QStringLiteral("tandrelSets.ini")));
        ini = cfg.A.AppIniFile.get();
        cfg.A.SetIniFile = ini->fileName();

        // Rights 1 to 25 are registered, with 2, 4 and 16 flagged as restrictions. Profile names
        // fill slots 1 and 3, the profiles that Zieliński and Kowalski end up with.
        usr().uset = TLN_USR_SET();
        for (int n = 1; n <= 25; ++n)
            usr().AddU(n, QStringLiteral("prawo %1").arg(n), isRestriction(n));
        usr().uset.p_max = 8;
        usr().uset.p_names[1] = QStringLiteral("Administrator");
        usr().uset.p_names[3] = QStringLiteral("Mechanik");
        // Each test starts logged out, whatever an earlier test left behind.
        usr().wyloguj();

        for (const User& u : kUsers)
            insertUser(u);
    }

    // Modal answers still queued are dropped, so a case that failed early cannot feed a later
    // test.
    void TearDown() override
    {
        testsupport::clearModalAnswers();
        usr().wyloguj();
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
        LorkanPlus->CFG->A.AppIniFile.reset();
        passhash::setIterationDivisorForTests(1);
    }

    static TLN_Usr& usr() { return *LorkanPlus->USR; }

    // An empty clear password stores an empty column. The word "emergency" is replaced by the
    // deployment's emergency password. Legacy rows keep the clear text; all others store a salted
    // hash.
    QString stored(const char* clear, bool legacy) const
    {
        if (!*clear)
            return QString();
        const QString text = QString::fromUtf8(clear) == QLatin1String("emergency") ? emergency : QString::fromUtf8(clear);
        return legacy ? text : passhash::storedHash(text, salt);
    }

    void insertUser(const User& u)
    {
        // Each insert commits in its own transaction, so the login's own queries see the row.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_users (nazwisko, imie, funkcja, wydzial, pass, passa, status, profil, u1, u2, u3)"
                                " values (:n, :i, 'Funkcja', 'Wydział', :p, :pa, :s, :pr, :u1, :u2, :u3)"));
        q.setParam(QStringLiteral("n"), QString::fromUtf8(u.nazwisko));
        q.setParam(QStringLiteral("i"), QString::fromUtf8(u.imie));
        q.setParam(QStringLiteral("p"), stored(u.pass, u.legacy));
        q.setParam(QStringLiteral("pa"), stored(u.passa, u.legacy));
        q.setParam(QStringLiteral("s"), u.status);
        q.setParam(QStringLiteral("pr"), u.profil);
        q.setParam(QStringLiteral("u1"), u.u1);
        q.setParam(QStringLiteral("u2"), u.u2);
        q.setParam(QStringLiteral("u3"), u.u3);
        q.exec();
        q.transaction().commit();
    }

    // Used for updates and for schema changes that break later logins. Each one is committed
    // before the next step.
    void run(const QString& sql)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        q.transaction().commit();
    }

    // pass and passa of every user.
    QStringList storedPasswords()
    {
        QStringList out;
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select pass, passa from ln_users order by id"));
        for (q.exec(); !q.eof(); q.next())
            out << q.field(0).asString() << q.field(1).asString();
        q.transaction().commit();
        return out;
    }

    void writeSecret(const QString& value)
    {
        // The secret goes to key dxsk of section spec_sys_set and is flushed to disk. The ASSERT
        // stops only this helper, not the calling test.
        ini->writeString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk"), value);
        ASSERT_TRUE(ini->updateFile());
    }

    QString secretOnDisk()
    {
        // The file is reloaded first, so the value returned is what the login wrote to disk, not
        // the copy in memory.
        ini->reload();
        return ini->readString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk"));
    }

    // A refused auto-login: both stop messages, then the typed attempt, cancelled empty.
    void answerRefusedAutoLogin(QStringList* seen)
    {
        // The answers are queued in the order the windows appear: two stop messages, an empty
        // password at the prompt, then the final refusal. That leaves three entries in seen.
        testsupport::answerNextModal(noteAndConfirm(seen));
        testsupport::answerNextModal(noteAndConfirm(seen));
        testsupport::answerNextModal(typePassword(QString()));
        testsupport::answerNextModal(noteAndConfirm(seen));
    }

    // The program folder moves to a subfolder holding deploy (no file when null).
    void useDeployment(const QString& folder, const QByteArray* deploy)
    {
        // Each call uses a new subfolder, so each case has its own deployment file. The emergency
        // password in the configuration is then reread from it.
        QDir().mkpath(box.beside(folder));
        box.setProgramName(folder + QStringLiteral("/tandrel"));
        if (deploy) {
            QFile f(box.beside(folder + QStringLiteral("/tandrel_deploy.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*deploy);
        }
        LorkanPlus->CFG->S.a_pass = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("emergency_password"));
    }

    QByteArray deployText() const
    {
        // An empty array means the file could not be opened.
        QFile f(box.beside(QStringLiteral("tandrel_deploy.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::ProgramSandbox box;
    tdb::Database db;
    QByteArray salt;
    QString emergency;
    QString special;
    TMemIniFile* ini = nullptr;   // the configuration's settings file
};

TEST_F(Login, PasswordTable)
{
    struct Case {
        const char* typed;   // "@E" the emergency password, "@S" the special one, "@H" Kowalski's stored H
        bool closeEmergency;
        bool ok;
        const char* user;
        bool em;
    };
    // "@s" becomes the special password in lower case, "@E" the emergency password, and "@H"
    // Kowalski's stored hash typed as if it were a password.
    const Case cases[] = {
        {"@s", false, true, "Hasło SPEC", true},            // special typed in lower case
        {"@s", true, true, "Hasło SPEC", true},             // ... also with the emergency password refused
        {"@E", false, true, "Hasło AWARYJNE", true},        // beats the row with the same password
        {"@E", true, true, "Duplikat", false},              // refused as emergency: the row logs in
        {"  tajne1", false, true, "Kowalski", false},       // leading blanks ignored, case ignored
        {"Tajne1 ", false, false, "", false},               // trailing blanks count
        {"kod77", false, true, "Kowalski", false},          // alternative password alone
        {"blokada", false, false, "", false},               // status 1
        {"", false, false, "", false},
        {"   ", false, false, "", false},
        {"@H", false, false, "", false},                    // the stored H is no password
    };
    const QString kowalskiH = passhash::storedHash(QStringLiteral("Tajne1"), salt);
    for (const Case& c : cases) {
        QString typed = QString::fromUtf8(c.typed);
        if (typed == QLatin1String("@E")) typed = emergency;
        else if (typed == QLatin1String("@s")) typed = special.toLower();
        else if (typed == QLatin1String("@H")) typed = kowalskiH;
        // close_em_pass refuses the emergency password. The duplicate row, whose password is the
        // same, then logs in as an ordinary user.
        usr().uset.close_em_pass = c.closeEmergency;
        // A previous user is logged in, as after "Zmień użytkownika".
        ASSERT_TRUE(usr().logowanie_s(QStringLiteral("tajne1")));
        ASSERT_NE(usr().CU.id, 0);
        EXPECT_EQ(usr().logowanie_s(typed), c.ok) << c.typed;
        // A refused password ends the previous session (an empty one is refused before any check).
        if (!typed.trimmed().isEmpty()) {
            EXPECT_EQ(usr().CU.zalogowany, c.ok) << c.typed;
        }
        if (c.ok) {
            // A special or emergency login names its session "Hasło SPEC" or "Hasło AWARYJNE",
            // sets em_pass, and has id 0 because no row exists for it.
            EXPECT_EQ(usr().CU.user, QString::fromUtf8(c.user)) << c.typed;
            EXPECT_EQ(usr().CU.em_pass, c.em) << c.typed;
            // A special login belongs to no user row.
            EXPECT_EQ(usr().CU.id == 0, c.em) << c.typed;
        }
    }
}

TEST_F(Login, UserFieldsAndRights)
{
    // Upper case is accepted: "TAJNE1" matches the stored "Tajne1".
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("TAJNE1")));
    const TLN_USR_c& cu = usr().CU;
    // user2 is surname, one space, first name. usser_full adds two spaces, then the function and
    // the department.
    EXPECT_EQ(cu.user2, QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(cu.usser_full, QStringLiteral("Kowalski Jan  Funkcja Wydział"));
    EXPECT_EQ(cu.profil, 3);
    EXPECT_EQ(LorkanPlus->CFG->CS.profil_c_id, 3);
    EXPECT_EQ(LorkanPlus->CFG->CS.profil_c_name, QStringLiteral("Mechanik"));
    // Right 1 comes from u1 = 1. Restrictions 2 and 4 are off because their columns hold 0.
    EXPECT_TRUE(usr().TUNR(1));
    EXPECT_FALSE(usr().TUNR(2));
    EXPECT_FALSE(usr().TUNR(4));   // the row holds 0: no restriction
    EXPECT_EQ(usr().GetUserNameOnID(cu.id), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(usr().RU.wydzial, QStringLiteral("Wydział"));

    // A right the user lacks is refused with a message; profile 1 need not be asked.
    QStringList seen;
    // The failed check with its message flag on shows exactly one message window, answered here.
    testsupport::answerNextModal(noteAndConfirm(&seen));
    EXPECT_FALSE(usr().TU(3, true));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie masz uprawnień !!!")));
    EXPECT_TRUE(usr().TU(1, false));
    EXPECT_FALSE(usr().MayAdministerUsers());

    // Administrator: ordinary rights on and restrictions off, whatever the row holds.
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("szef")));
    EXPECT_EQ(usr().CU.profil, 1);
    EXPECT_EQ(LorkanPlus->CFG->CS.profil_c_name, QStringLiteral("Administrator"));
    // For profile 1, rights up to 30 are checked, beyond the 25 registered: every non-restriction
    // is on and 2, 4 and 16 are off.
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(usr().TUNR(n), !isRestriction(n)) << n;
    EXPECT_TRUE(usr().TU(3, true));
    EXPECT_TRUE(usr().MayAdministerUsers());

    // Logged out: restrictions in force, rights off.
    usr().wyloguj();
    EXPECT_TRUE(usr().TUNR(2));
    EXPECT_FALSE(usr().TUNR(1));
    EXPECT_FALSE(usr().MayAdministerUsers());
}

TEST_F(Login, RightsLoadErrorKeepsRestrictions)
{
    // An administrator session comes first, to show that its rights do not carry over to the next
    // user.
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("szef")));   // a profile-1 session before
    // Dropping u30 makes the rights read fail. The login still succeeds, with profile 0 and the
    // rights of a logged-out state.
    run(QStringLiteral("alter table ln_users drop u30"));
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("tajne1")));
    EXPECT_TRUE(usr().CU.zalogowany);
    EXPECT_EQ(usr().CU.profil, 0);
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(usr().TUNR(n), isRestriction(n)) << n;
}

TEST_F(Login, LegacyClearPasswordsBecomeHashes)
{
    // One login of Stary hashes both his clear columns, not only the one that matched.
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("legacy9")));
    EXPECT_EQ(usr().CU.user, QStringLiteral("Stary"));
    for (const QString& v : storedPasswords())
        EXPECT_TRUE(v.isEmpty() || passhash::isStoredHash(v)) << v.toStdString();
    // Both passwords still log in, now through their hashes.
    for (const char* typed : {"LEGACY9", "bar123"}) {
        usr().wyloguj();
        EXPECT_TRUE(usr().logowanie_s(QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(usr().CU.user, QStringLiteral("Stary"));
    }
}

// Another administrator sets a password of the legacy user between the
// login's read and its hash upgrade: the committed change stays, the upgrade
// writes nothing and is tried again at the next login.
TEST_F(Login, AHashUpgradeKeepsAPasswordSetMeanwhile)
{
    // The hook is installed once. Each case below arms it with the statement that commits just
    // before the upgrade's write.
    testsupport::installCommitAtNextWrite(db);
    struct Case {
        const char* column;     // set meanwhile
        const char* password;   // its new password
        const char* stale;      // the old password of that column, refused afterwards
        const char* other;      // the other column's old password, upgraded at the next login
    };
    const Case cases[] = {
        {"pass", "Nowe1", "legacy9", "bar123"},
        {"passa", "NOWYKOD", "bar123", "legacy9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Stary's columns are reset to clear text, so each case starts from a legacy row.
        run(QStringLiteral("update ln_users set pass = 'Legacy9', passa = 'BAR123' where nazwisko = 'Stary'"));
        // meanwhile is the hash the other administrator commits. It must survive the login's
        // upgrade.
        const QString meanwhile = passhash::storedHash(QString::fromUtf8(c.password), salt);
        // The login's reads are read-only: the first write it starts is the upgrade's.
        testsupport::commitAtNextWrite(db, {QStringLiteral("update ln_users set %1 = '%2' where nazwisko = 'Stary'")
                                                .arg(QLatin1String(c.column), meanwhile)});
        // Captures the warning the login logs when its upgrade finds the row changed and writes
        // nothing.
        WarningLog warnings;
        usr().wyloguj();
        // Stary logs in with the other column's old password, so the login reads clear text in
        // both columns before the other commit lands.
        ASSERT_TRUE(usr().logowanie_s(QString::fromUtf8(c.other)));
        EXPECT_EQ(usr().CU.user, QStringLiteral("Stary"));
        EXPECT_TRUE(warnings.has(QStringLiteral("Nie zapisano nowego skrótu hasła")));
        // Stary is the fifth row, so his pass and passa are entries 8 and 9.
        const QStringList stored = storedPasswords().mid(2 * 4, 2);
        const bool passSet = QLatin1String(c.column) == QLatin1String("pass");
        // The changed column holds the other administrator's hash. The untouched column is still
        // its original clear text.
        EXPECT_EQ(stored.value(passSet ? 0 : 1), meanwhile);
        EXPECT_EQ(stored.value(passSet ? 1 : 0), passSet ? QStringLiteral("BAR123") : QStringLiteral("Legacy9"));
        // The new password logs in, the replaced one no longer.
        usr().wyloguj();
        EXPECT_TRUE(usr().logowanie_s(QString::fromUtf8(c.password)));
        usr().wyloguj();
        EXPECT_FALSE(usr().logowanie_s(QString::fromUtf8(c.stale)));
        // The next login upgrades what is still clear.
        EXPECT_TRUE(usr().logowanie_s(QString::fromUtf8(c.other)));
        for (const QString& v : storedPasswords())
            EXPECT_TRUE(v.isEmpty() || passhash::isStoredHash(v)) << v.toStdString();
    }
}

TEST_F(Login, AutoLoginSecrets)
{
    usr().uset.autologowanie = true;
    struct Case { const char* what; QString secret; const char* user; };
    const Case cases[] = {
        {"K of a user", passhash::autoLoginSecret(passhash::derivedKey(QStringLiteral("tajne1"), salt), passhash::SecretKind::User), "Kowalski"},
        {"K of the special password", passhash::autoLoginSecret(passhash::derivedKey(special, salt), passhash::SecretKind::Special), "Hasło SPEC"},
        {"K of the emergency password", passhash::autoLoginSecret(passhash::derivedKey(emergency, salt), passhash::SecretKind::Emergency), "Hasło AWARYJNE"},
        {"legacy Base64 with trailing blanks", QString::fromLatin1(tdb::toCp1250(QStringLiteral("Tajne1")).toBase64()) + "  ", "Kowalski"},
    };
    for (const Case& c : cases) {
        writeSecret(c.secret);
        usr().wyloguj();
        // An accepted secret logs in with no window at all: no modal answer is queued or used.
        EXPECT_TRUE(usr().logowanie(true)) << c.what;
        EXPECT_EQ(usr().CU.user, QString::fromUtf8(c.user)) << c.what;
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
    }
    // The legacy secret was replaced by the user's K, readable by its owner only.
    EXPECT_EQ(secretOnDisk(), passhash::autoLoginSecret(passhash::derivedKey(QStringLiteral("tajne1"), salt),
                                                        passhash::SecretKind::User));
    // Group and other permission bits must all be clear on the settings file.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(ini->fileName()) & others);

    // The stored H of the database is no auto-login secret.
    // (Its digest put where K belongs.)
    const QString h = passhash::storedHash(QStringLiteral("Tajne1"), salt);
    // The hash prefix is swapped for the key prefix. The secret therefore decodes to a 32-byte
    // key, and the login refuses it for its value, not for its form.
    writeSecret(QLatin1String(passhash::kKeyPrefix) + h.mid(int(qstrlen(passhash::kHashPrefix))) + QLatin1Char('='));
    ASSERT_EQ(usr().ReadStoredLogin().key.size(), 32);
    QStringList seen;
    answerRefusedAutoLogin(&seen);
    EXPECT_FALSE(usr().logowanie(true));
    EXPECT_FALSE(usr().CU.zalogowany);
}

TEST_F(Login, UndecodableSecretAsksForThePassword)
{
    usr().uset.autologowanie = true;
    // An undecodable secret counts as an empty password. Two stop messages follow, then the typed
    // password "kod77" logs Kowalski in.
    writeSecret(QStringLiteral("abc"));   // not Base64: an empty password
    QStringList seen;
    testsupport::answerNextModal(noteAndConfirm(&seen));
    testsupport::answerNextModal(noteAndConfirm(&seen));
    testsupport::answerNextModal(typePassword(QStringLiteral("kod77")));
    EXPECT_TRUE(usr().logowanie(true));
    EXPECT_EQ(usr().CU.user, QStringLiteral("Kowalski"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Hasło nieprawidłowe !")));
    EXPECT_TRUE(seen[1].contains(QStringLiteral("Nieprawidłowe Hasło AutoLogowania")));
}

TEST_F(Login, NoClearPasswordLeftAfterLogins)
{
    usr().uset.autologowanie = true;
    // Stary is logged in through a legacy clear secret. The typed alternative password that
    // follows upgrades passa too.
    writeSecret(QString::fromLatin1(tdb::toCp1250(QStringLiteral("Legacy9")).toBase64()));
    ASSERT_TRUE(usr().logowanie(true));
    ASSERT_TRUE(usr().logowanie_s(QStringLiteral("bar123")));
    for (const QString& v : storedPasswords())
        EXPECT_TRUE(v.isEmpty() || passhash::isStoredHash(v)) << v.toStdString();

    // Each clear form that could leak: the password as typed, in upper case, the alternative in
    // upper case, and the Base64 of the legacy secret.
    const QList<QByteArray> secrets = {"Legacy9", "LEGACY9", "BAR123", QByteArray("Legacy9").toBase64()};
    // Every file but the database files themselves (their pages may keep old record versions).
    QDirIterator it(box.programFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.fileName().endsWith(QLatin1String(".fdb")))
            continue;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const QByteArray& s : secrets)
            EXPECT_FALSE(bytes.contains(s)) << f.fileName().toStdString() << " holds " << s.constData();
    }
}

TEST_F(Login, LoginTableCountsDerivationsAndRewrites)
{
    using passhash::Scheme;
    using passhash::SecretKind;
    // Who logs in, by which road (typed, or a secret with or without its kind), and which scheme
    // the row's hash uses. derivations counts the key derivations one login costs.
    enum Who { AUser, Special, Emergency };
    enum Road { Typed, KeyWithKind, KeyWithoutKind };
    // The auto-login secret after the login.
    enum Secret { Unchanged, UserNewKey, UserSameKeyWithKind, SpecialWithKind, EmergencyWithKind };
    struct Case {
        Who who;
        Road road;
        Scheme stored;        // the user's stored hash
        int derivations;
        Scheme storedAfter;
        Secret secret;
    };
    // For example, a typed user password against a V1 hash costs two derivations, leaves a V2 hash
    // and rewrites the secret to the V2 key. A kind-less emergency secret costs three and is
    // rewritten with its kind.
    const Case cases[] = {
        {AUser, Typed, Scheme::V2, 1, Scheme::V2, Unchanged},
        {AUser, Typed, Scheme::V1, 2, Scheme::V2, UserNewKey},   // upgraded, the workstation's secret follows
        {AUser, KeyWithKind, Scheme::V2, 0, Scheme::V2, Unchanged},
        {AUser, KeyWithKind, Scheme::V1, 0, Scheme::V1, Unchanged},
        {AUser, KeyWithoutKind, Scheme::V2, 2, Scheme::V2, UserSameKeyWithKind},
        {AUser, KeyWithoutKind, Scheme::V1, 2, Scheme::V1, UserSameKeyWithKind},
        {Special, Typed, Scheme::V2, 0, Scheme::V2, Unchanged},
        {Special, Typed, Scheme::V1, 0, Scheme::V1, Unchanged},
        {Special, KeyWithKind, Scheme::V2, 1, Scheme::V2, Unchanged},
        {Special, KeyWithKind, Scheme::V1, 1, Scheme::V1, Unchanged},
        {Special, KeyWithoutKind, Scheme::V2, 2, Scheme::V2, SpecialWithKind},
        {Special, KeyWithoutKind, Scheme::V1, 2, Scheme::V1, SpecialWithKind},
        {Emergency, Typed, Scheme::V2, 0, Scheme::V2, Unchanged},
        {Emergency, Typed, Scheme::V1, 0, Scheme::V1, Unchanged},
        {Emergency, KeyWithKind, Scheme::V2, 1, Scheme::V2, Unchanged},
        {Emergency, KeyWithKind, Scheme::V1, 1, Scheme::V1, Unchanged},
        {Emergency, KeyWithoutKind, Scheme::V2, 3, Scheme::V2, EmergencyWithKind},
        {Emergency, KeyWithoutKind, Scheme::V1, 3, Scheme::V1, EmergencyWithKind},
    };
    const QString password = QStringLiteral("Tabelka7");
    // Tabela's passwords start empty. Each case writes the hash of password under the scheme it
    // names before logging in.
    insertUser({"Tabela", "Iza", "", "", 0, 2, false, 1, 0, 0});
    const QByteArray k2 = passhash::derivedKey(password, salt, Scheme::V2);
    const QByteArray k1 = passhash::derivedKey(password, salt, Scheme::V1);
    const QByteArray special2 = passhash::derivedKey(special, salt);
    const QByteArray emergency2 = passhash::derivedKey(emergency, salt);
    const auto storedPass = [&] {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select pass from ln_users where nazwisko = 'Tabela'"));
        q.exec();
        const QString v = q.field(0).asString();
        q.transaction().commit();
        return v;
    };
    usr().uset.autologowanie = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "who " << c.who << ", road " << c.road << ", stored V" << (c.stored == Scheme::V1 ? 1 : 2));
        run(QStringLiteral("update ln_users set pass = '%1' where nazwisko = 'Tabela'")
                .arg(passhash::storedHash(password, salt, c.stored)));
        const QByteArray userKey = c.stored == Scheme::V1 ? k1 : k2;
        // The user's password is typed in lower case, which the login ignores. Special and
        // emergency passwords are typed as the deployment holds them.
        const QString typed = c.who == AUser ? password.toLower() : c.who == Special ? special : emergency;
        QString secret;
        // The typed road and every user case store the user's key. A kind-less secret takes the V1
        // key of the special or emergency password. Unchanged cases then expect this same value
        // back on disk.
        if (c.road == Typed || c.who == AUser)
            secret = c.road == KeyWithoutKind ? kindlessSecret(userKey) : passhash::autoLoginSecret(userKey, SecretKind::User);
        else if (c.road == KeyWithKind)
            secret = passhash::autoLoginSecret(c.who == Special ? special2 : emergency2,
                                               c.who == Special ? SecretKind::Special : SecretKind::Emergency);
        else
            secret = kindlessSecret(passhash::derivedKey(typed, salt, Scheme::V1));
        writeSecret(secret);
        QString expected = secret;
        switch (c.secret) {
        case Unchanged: break;
        case UserNewKey: expected = passhash::autoLoginSecret(k2, SecretKind::User); break;
        case UserSameKeyWithKind: expected = passhash::autoLoginSecret(userKey, SecretKind::User); break;
        case SpecialWithKind: expected = passhash::autoLoginSecret(special2, SecretKind::Special); break;
        case EmergencyWithKind: expected = passhash::autoLoginSecret(emergency2, SecretKind::Emergency); break;
        }
        usr().wyloguj();

        // Only the derivations made by this one login are counted, not those made while building
        // the case.
        const int before = passhash::derivationCount();
        EXPECT_TRUE(c.road == Typed ? usr().logowanie_s(typed) : usr().logowanie(true));
        EXPECT_EQ(passhash::derivationCount() - before, c.derivations);
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);

        EXPECT_EQ(usr().CU.user, c.who == AUser ? QStringLiteral("Tabela")
                                 : c.who == Special ? QStringLiteral("Hasło SPEC") : QStringLiteral("Hasło AWARYJNE"));
        // The stored hash changes scheme only where the table says so; the typed V1 user case is
        // upgraded to V2.
        EXPECT_EQ(storedPass(), passhash::storedHash(password, salt, c.storedAfter));
        EXPECT_EQ(secretOnDisk(), expected);
    }
}

TEST_F(Login, ForgedOrForeignSecretsLogNobodyIn)
{
    using passhash::SecretKind;
    usr().uset.autologowanie = true;
    // Every case below holds a well-formed secret whose kind, scheme or owner does not match. Each
    // must be refused with the full refusal sequence and left on disk as written.
    const QByteArray user = passhash::derivedKey(QStringLiteral("tajne1"), salt);
    struct Case { const char* what; QString secret; bool closeEmergency; };
    const Case cases[] = {
        {"a user's K marked special", passhash::autoLoginSecret(user, SecretKind::Special), false},
        {"a user's K marked emergency", passhash::autoLoginSecret(user, SecretKind::Emergency), false},
        {"the special K marked as a user's", passhash::autoLoginSecret(passhash::derivedKey(special, salt), SecretKind::User), false},
        {"an old-scheme special K with its kind",
         passhash::autoLoginSecret(passhash::derivedKey(special, salt, passhash::Scheme::V1), SecretKind::Special), false},
        {"the emergency K while the emergency password is refused",
         passhash::autoLoginSecret(passhash::derivedKey(emergency, salt), SecretKind::Emergency), true},
        {"an old emergency K while the emergency password is refused",
         kindlessSecret(passhash::derivedKey(emergency, salt, passhash::Scheme::V1)), true},
    };
    for (const Case& c : cases) {
        writeSecret(c.secret);
        // close_em_pass is set per case; the last two cases refuse even the correct emergency key.
        usr().uset.close_em_pass = c.closeEmergency;
        QStringList seen;
        answerRefusedAutoLogin(&seen);
        EXPECT_FALSE(usr().logowanie(true)) << c.what;
        EXPECT_FALSE(usr().CU.zalogowany) << c.what;
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0) << c.what;
        EXPECT_EQ(secretOnDisk(), c.secret) << c.what;
    }
}

TEST_F(Login, EmptyOrMissingSpecialAndEmergencySettingsNeverMatch)
{
    enum Setting { Set, Empty, MissingFile };
    // The original deployment text is the source. Each case writes its variant to a folder of its
    // own.
    const QByteArray source = deployText();
    ASSERT_FALSE(source.isEmpty());
    usr().uset.autologowanie = true;
    int folder = 0;
    for (const bool isSpecial : {true, false}) {
        const QString key = isSpecial ? QStringLiteral("special_password") : QStringLiteral("emergency_password");
        const QString label = isSpecial ? QStringLiteral("Hasło SPEC") : QStringLiteral("Hasło AWARYJNE");
        const QString usual = isSpecial ? special : emergency;
        for (const Setting setting : {Set, Empty, MissingFile}) {
            SCOPED_TRACE(testing::Message() << key.toStdString() << ", setting " << setting);
            QByteArray text = source;
            // Removes the value after "key=", keeping the key. The ASSERT for Empty confirms the
            // exact line was found.
            text.replace((key + QLatin1Char('=') + usual).toUtf8(), (key + QLatin1Char('=')).toUtf8());
            if (setting == Empty) {
                ASSERT_NE(text, source);
            }
            const QByteArray& deploy = setting == Set ? source : text;
            // The folders d1 to d6 keep each case's file apart. MissingFile writes no file at all.
            useDeployment(QStringLiteral("d%1").arg(++folder), setting == MissingFile ? nullptr : &deploy);
            const QString value = setting == Set ? usual : QString();
            const bool matches = setting == Set;

            // Typed: the password the deployment normally holds.
            usr().wyloguj();
            // The result is judged through CU below. Outside Set, the typed password must match
            // neither label nor em_pass.
            usr().logowanie_s(usual);
            EXPECT_EQ(usr().CU.user == label, matches) << "typed";
            EXPECT_EQ(usr().CU.em_pass, matches) << "typed";

            // Key: the K of the setting as it stands ("" when empty or missing),
            // with its kind and as a kind-less secret.
            const QString secrets[] = {
                passhash::autoLoginSecret(rawKey(value, salt, passhash::Scheme::Current),
                                          isSpecial ? passhash::SecretKind::Special : passhash::SecretKind::Emergency),
                kindlessSecret(rawKey(value, salt, passhash::Scheme::V1)),
            };
            for (const QString& secret : secrets) {
                writeSecret(secret);
                usr().wyloguj();
                QStringList seen;
                if (!matches)
                    answerRefusedAutoLogin(&seen);
                EXPECT_EQ(usr().logowanie(true), matches) << secret.left(6).toStdString();
                EXPECT_EQ(usr().CU.user == label, matches) << secret.left(6).toStdString();
                EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
                // Answers left over from a refused login are dropped, so they do not reach the
                // next secret.
                testsupport::clearModalAnswers();
            }
        }
    }
}

TEST_F(Login, ADatabaseErrorIsShownAndNoPasswordIsJudged)
{
    struct Case {
        const char* what;
        // The breaks build up: passa is dropped from the second row onward, and ln_salt from the
        // fourth onward.
        const char* breakIt;   // run before the row; breaks stay for the rows after it
        bool autoLogin;
        QString secret;
        const char* shown;     // in the one stop message
        bool databaseError;
    };
    const Case cases[] = {
        {"wrong password", nullptr, false, {}, "Hasło nieprawidłowe !", false},
        {"user query fails, typed", "alter table ln_users drop passa", false, {}, "PASSA", true},
        {"user query fails, auto-login", nullptr, true,
         passhash::autoLoginSecret(passhash::derivedKey(QStringLiteral("tajne1"), salt), passhash::SecretKind::User), "PASSA", true},
        {"salt unreadable, typed", "drop table ln_salt", false, {}, "LN_SALT", true},
        {"salt unreadable, auto-login of the special password", nullptr, true,
         passhash::autoLoginSecret(passhash::derivedKey(special, salt), passhash::SecretKind::Special), "LN_SALT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.breakIt)
            run(QString::fromUtf8(c.breakIt));
        // A session before, as after "Zmień użytkownika".
        ASSERT_TRUE(usr().logowanie_s(special));
        usr().uset.autologowanie = c.autoLogin;
        if (c.autoLogin)
            writeSecret(c.secret);
        else
            testsupport::answerNextModal(typePassword(c.databaseError ? QStringLiteral("tajne1") : QStringLiteral("zle")));
        QStringList seen;
        testsupport::answerNextModal(noteAndConfirm(&seen));
        const WarningLog log;
        EXPECT_FALSE(usr().logowanie(c.autoLogin));
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.shown), Qt::CaseInsensitive)) << seen[0].toStdString();
        // A database error message never claims the password was wrong.
        EXPECT_EQ(seen[0].contains(QStringLiteral("Hasło nieprawidłowe")), !c.databaseError);
        EXPECT_FALSE(usr().CU.zalogowany);
        // lastError holds the database text only for database errors, and that same text is logged
        // as a warning.
        EXPECT_EQ(usr().lastError().contains(QString::fromUtf8(c.shown), Qt::CaseInsensitive), c.databaseError);
        if (c.databaseError) {
            EXPECT_TRUE(log.has(usr().lastError()));
        }
        testsupport::clearModalAnswers();
    }
}

TEST_F(Login, AnUnusableDeploymentFileIsToldOnceAtTheFirstLogin)
{
    struct Case {
        const char* what;
        // "unreadable" puts a folder where the file should be, and its reason is empty, so only
        // the common text is checked.
        const char* content;   // nullptr: no file
        bool folder;           // a folder stands in its place
        const char* reason;    // nullptr: nothing to tell
    };
    const Case cases[] = {
        {"missing", nullptr, false, "brak pliku"},
        {"empty", " \n", false, "plik jest pusty"},
        {"broken", "\x01\x02garbage\xff\xfe\n[inne]\nx=1\n", false, "brak haseł w sekcji [login]"},
        {"unreadable", nullptr, true, ""},
        {"usable", "[login]\nspecial_password=ABC\n", false, nullptr},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("n%1").arg(++folder);
        const QByteArray content = c.content ? QByteArray(c.content) : QByteArray();
        useDeployment(name, c.content ? &content : nullptr);
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(box.beside(name + QStringLiteral("/tandrel_deploy.ini"))));
        }

        // A fresh session object stands for the program's start. The notice is shown at its first
        // login only.
        TLN_Usr fresh;   // a new session object: the program's start
        QStringList seen;
        const WarningLog log;
        // One notice answer is queued at most. If the second login showed the notice again, it
        // would take the password answer and fail.
        if (c.reason)
            testsupport::answerNextModal(noteAndConfirm(&seen));
        testsupport::answerNextModal(typePassword(QStringLiteral("tajne1")));
        EXPECT_TRUE(fresh.logowanie(false));
        testsupport::answerNextModal(typePassword(QStringLiteral("tajne1")));
        EXPECT_TRUE(fresh.logowanie(false));
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        // A usable file that holds only special_password still raises no notice.
        ASSERT_EQ(seen.size(), c.reason ? 1 : 0);
        if (c.reason) {
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Hasło awaryjne i hasło specjalne są wyłączone")));
            EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.reason))) << seen[0].toStdString();
            EXPECT_TRUE(seen[0].contains(TLNConfig::DeployFileName()));
            EXPECT_TRUE(log.has(QStringLiteral("są wyłączone")));
        }
        fresh.wyloguj();
        testsupport::clearModalAnswers();
    }
}

TEST(LoginRecords, UserPickerAndAdministrationSlots)
{
    TLN_Usr u;
    u.AddU(2, QStringLiteral("Ograniczenie"), true);
    u.uset.p_names[1] = QStringLiteral("Administrator");
    u.uset.lu_max = 25;
    u.uset.p_max = 8;
    u.uset.w_sl = 19;
    u.uset.profil_pomocniczo = true;

    CallTexts t;
    TDLL_Params p;
    // The texts fill s[0] to s[3] in the order given, and the final flag fills b[0].
    u.FillUserGetParams(t, p, QStringLiteral("Wybierz"), QStringLiteral("and a=1"), QStringLiteral("and b=1"),
                        QStringLiteral("Wszyscy"), true);
    EXPECT_STREQ(p.s[0], "Wybierz");
    EXPECT_STREQ(p.s[1], "and a=1");
    EXPECT_STREQ(p.s[2], "and b=1");
    EXPECT_STREQ(p.s[3], "Wszyscy");
    EXPECT_TRUE(p.b[0]);

    // ApplyUserResult returns the picked id. user2 is rebuilt as surname and first name with one
    // space, while usser_full is copied as given.
    const TDLL_UserResult r{7, "Kowalski", "Jan", "Kowalski  Jan  F  W"};
    EXPECT_EQ(u.ApplyUserResult(r), 7);
    EXPECT_EQ(u.RU.user2, QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(u.RU.usser_full, QStringLiteral("Kowalski  Jan  F  W"));
    const TDLL_UserResult cancelled{0, "", "", ""};
    EXPECT_EQ(u.ApplyUserResult(cancelled), 0);
    EXPECT_EQ(u.RU.id, 7);   // a cancelled pick keeps the last user

    // The department dictionary's captions come from its slot, as the
    // application defines it.
    TNL_DICT_SET_D& slot = LorkanPlus->DIC->S.D[19];
    // The global slot 19 is saved and put back right after the call, so later tests see the
    // dictionary unchanged.
    const TNL_DICT_SET_D saved = slot;
    LorkanPlus->DIC->SetDict(19, QStringLiteral("Wydział "));
    TDLL_ParamsEx p1, p2;
    u.FillUsersListParams(t, p1, p2, QStringLiteral("Użytkownicy"));
    slot = saved;
    EXPECT_STREQ(p1.s[0], "Użytkownicy");
    EXPECT_STREQ(p1.s[1], "Wydział ");
    EXPECT_STREQ(p1.s[2], "Wydział ");
    EXPECT_STREQ(p1.s[3], "");
    EXPECT_STREQ(p1.s[4], "");
    // i[2] carries w_sl, the slot whose captions fill s[1] and s[2].
    EXPECT_EQ(int32_t(p1.i[2]), 19);
    EXPECT_TRUE(p1.b[1]);
    // In p2, s[2] and b[2] hold right 2's name and restriction flag. Right 3 was never added, so
    // b[3] is false.
    EXPECT_STREQ(p2.s[2], "Ograniczenie");
    EXPECT_TRUE(p2.b[2]);
    EXPECT_FALSE(p2.b[3]);
    EXPECT_STREQ(p2.s[31], "Administrator");
    // i[1] and i[2] carry lu_max and p_max.
    EXPECT_EQ(int32_t(p2.i[1]), 25);
    EXPECT_EQ(int32_t(p2.i[2]), 8);
    EXPECT_EQ(int32_t(p2.c[5]), 0xFFFFFF);
}

} // namespace
