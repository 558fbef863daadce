// The host's side of the user forms: the administration, picker, card and
// auto-login form through TLN_Usr, on a real main database, with the real
// login afterwards.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/passhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

// Goes through every button below w and clicks the first one whose object name or text matches and
// which is visible relative to w. If no button matches, a non-fatal failure is recorded and the
// test goes on.
void click(QWidget* w, const QString& nameOrText)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if ((b->objectName() == nameOrText || b->text() == nameOrText) && b->isVisibleTo(w)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << nameOrText.toStdString();
}

QLineEdit* edit(QWidget* w, const char* name)
{
    auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    // The failure names the missing field but still returns nullptr to the caller.
    EXPECT_NE(e, nullptr) << name;
    return e;
}

// Texts of a message window, then its button.
ModalAnswer message(QStringList* texts, const char* button = "OK")
{
    // Each window adds exactly one entry, made of all its label texts joined together, and then
    // the named button is pressed. The list pointed to by texts must outlive the answer.
    return [texts, button](QWidget* w) {
        QString all;
        for (QLabel* l : w->findChildren<QLabel*>())
            all += l->text();
        texts->append(all);
        click(w, QString::fromUtf8(button));
    };
}

// Every message of the program while it lives.
class MessageLog {
public:
    // The static list is cleared whenever a log is made, so it holds only messages written while
    // this log exists. The destructor puts the previous handler back.
    MessageLog() { previous_ = qInstallMessageHandler(&MessageLog::take); lines().clear(); }
    ~MessageLog() { qInstallMessageHandler(previous_); }
    // The list is a function-local static because the message handler is a plain function with no
    // object of its own.
    static QStringList& lines() { static QStringList l; return l; }

private:
    // Every message type is stored and none is passed on to the previous handler.
    static void take(QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; }
    QtMessageHandler previous_ = nullptr;
};

class UserAdmin : public ::testing::Test {
protected:
    // Connects to the sandbox main database, reads its password salt and the deployed emergency
    // and special passwords, and points the shared configuration at this database and at an ini
    // file beside the sandbox. It then defines 25 rights and three named profiles and logs out, so
    // every test starts with nobody logged in.
    void SetUp() override
    {
        ASSERT_TRUE(box.ok());
        tdb::ConnectParams p;
        p.database = box.mainPath();
        p.user = QStringLiteral("SYSDBA");
        db.connect(p);
        salt = passhash::databaseSalt(db);
        ASSERT_FALSE(salt.isEmpty());
        emergency = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("emergency_password"));
        special = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("special_password"));
        ASSERT_FALSE(emergency.isEmpty());
        ASSERT_FALSE(special.isEmpty());
        TLNConfig& cfg = *LorkanPlus->CFG;
        cfg.DB.BaseDataBase = &db;
        cfg.S.a_pass = emergency;
        cfg.CS = TLNConfigCSet();
        cfg.A.AppIniFile = std::make_unique<TMemIniFile>(box.beside(QStringLiteral("tandrelSets.ini")));
        ini = cfg.A.AppIniFile.get();
        cfg.A.SetIniFile = ini->fileName();
        usr().uset = TLN_USR_SET();
        for (int n = 1; n <= 25; ++n)
            usr().AddU(n, QStringLiteral("prawo %1").arg(n), n == 2);
        usr().uset.p_max = 3;
        usr().uset.p_names[1] = QStringLiteral("Administrator");
        usr().uset.p_names[2] = QStringLiteral("Kierownik");
        usr().uset.p_names[3] = QStringLiteral("Mechanik");
        usr().wyloguj();
    }

    // Every queued modal answer must have been used by the end of the test. The database pointer
    // and the ini file are cleared so that the shared configuration keeps no pointer to members of
    // this fixture, which are destroyed after the test.
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        usr().wyloguj();
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
        LorkanPlus->CFG->A.AppIniFile.reset();
    }

    static TLN_Usr& usr() { return *LorkanPlus->USR; }

    // Runs in its own committed transaction so the forms see the new row, and returns the id that
    // the insert's returning clause produces.
    int insertUser(const QString& nazwisko, const QString& pass, const QString& passa, int status, int profil)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_users (nazwisko, imie, funkcja, wydzial, pass, passa, status, profil)"
                                " values (:n, 'Jan', 'Mechanik', 'Narzędziownia', :p, :pa, :s, :pr) returning id"));
        q.setParam(QStringLiteral("n"), nazwisko);
        q.setParam(QStringLiteral("p"), pass);
        q.setParam(QStringLiteral("pa"), passa);
        q.setParam(QStringLiteral("s"), status);
        q.setParam(QStringLiteral("pr"), profil);
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }

    // Returns pass, passa and nazwisko in that order, or an empty list when no row has that id.
    QStringList row(int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select pass, passa, nazwisko from ln_users where id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        QStringList out;
        if (!q.eof())
            out << q.field(0).asString() << q.field(1).asString() << q.field(2).asString();
        q.transaction().commit();
        return out;
    }

    QString secretOnDisk()
    {
        // A separate ini object is opened on the same file, so this reads what reached the disk
        // and not the fixture's in-memory copy.
        TMemIniFile f(ini->fileName());
        return f.readString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk"));
    }

    void writeSecret(const QString& value)
    {
        // updateFile writes the value to the disk so that the code under test reads it from there.
        ini->writeString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk"), value);
        ASSERT_TRUE(ini->updateFile());
    }

    ProgramSandbox box;
    tdb::Database db;
    QByteArray salt;
    QString emergency, special;
    TMemIniFile* ini = nullptr;
};

} // namespace

TEST_F(UserAdmin, AUserMadeInTheFormLogsInWithPasswordOrBarCode)
{
    MessageLog log;
    ASSERT_TRUE(usr().logowanie_s(emergency));
    const QString password = QStringLiteral("Zielone Jabłko 7");
    const QString barCode = QStringLiteral("5907771234567");
    // Answers are nested in the order the windows open: the user list, then the card opened by
    // "Dodaj", then the password dialog opened by XiButton_pass. Each answer is queued before the
    // click that opens its window.
    answerNextModal([&](QWidget* list) {
        answerNextModal([&](QWidget* e) {
            edit(e, "Edit_nazwisko")->setText(QStringLiteral("Nowicki"));
            edit(e, "Edit_imie")->setText(QStringLiteral("Tomasz"));
            answerNextModal([&](QWidget* d) {
                edit(d, "xiEdit1")->setText(password);
                edit(d, "xiEdit2")->setText(password);
                click(d, QStringLiteral("OK"));
            });
            click(e, QStringLiteral("XiButton_pass"));
            edit(e, "Edit_passa")->setText(barCode);
            click(e, QStringLiteral("OK"));
        });
        click(list, QStringLiteral("Dodaj"));
        // The list is closed only after the card's answer has run, that is, after the new user has
        // been saved.
        static_cast<QDialog*>(list)->reject();
    });
    // 123456 is what UsersList returns when the list itself opened, as the administration test
    // also expects.
    EXPECT_EQ(usr().UsersList(QStringLiteral("Lista użytkownikow"), true), 123456);

    // The lowercased password still logs in, so the password comparison ignores case. The bar code
    // alone is enough as well.
    for (const QString& typed : {password.toLower(), barCode}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(usr().logowanie_s(typed));
        EXPECT_EQ(usr().CU.user, QStringLiteral("Nowicki"));
        EXPECT_FALSE(usr().CU.em_pass);
    }
    const QStringList stored = row(usr().CU.id);
    ASSERT_EQ(stored.size(), 3);
    // Both columns hold salted hashes and not the typed values.
    EXPECT_EQ(stored[0], passhash::storedHash(password, salt));
    EXPECT_EQ(stored[1], passhash::storedHash(barCode, salt));
    QFile f(ini->fileName());
    const QByteArray iniBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Neither secret may show up, in any case, in the stored columns, in the raw ini file or in
    // any message written during the test.
    for (const QString& secret : {password, barCode}) {
        for (const QString& where : stored)
            EXPECT_FALSE(where.contains(secret, Qt::CaseInsensitive));
        EXPECT_FALSE(QString::fromUtf8(iniBytes).contains(secret, Qt::CaseInsensitive));
        for (const QString& line : MessageLog::lines())
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive)) << line.toStdString();
    }
}

TEST_F(UserAdmin, OnlyAnAdministratorOpensTheAdministration)
{
    // The inserted user has profile 1, which SetUp names "Administrator", yet this login is still
    // refused below.
    insertUser(QStringLiteral("Kierownik"), passhash::storedHash(QStringLiteral("kier-1"), salt), QString(), 0, 1);
    struct Case {
        const char* who;   // empty: nobody logged in
        bool opens;
    };
    const Case cases[] = {{"", false}, {"kier-1", false}, {"emergency", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        usr().wyloguj();
        // The word "emergency" stands for the deployed emergency password read in SetUp.
        const QString who = QString::fromUtf8(c.who) == QLatin1String("emergency") ? emergency : QString::fromUtf8(c.who);
        if (!who.isEmpty()) {
            ASSERT_TRUE(usr().logowanie_s(who));
        }
        QStringList texts;
        bool listOpened = false;
        // One answer handles whichever window opens. The user list is recognised by its XDBGrid1
        // grid and is rejected; anything else is treated as the refusal message.
        answerNextModal([&](QWidget* w) {
            if (w->findChild<QTableView*>(QStringLiteral("XDBGrid1"))) {
                listOpened = true;
                static_cast<QDialog*>(w)->reject();
            } else {
                message(&texts)(w);
            }
        });
        const int result = usr().UsersList(QStringLiteral("Lista użytkownikow"), true);
        EXPECT_EQ(listOpened, c.opens);
        EXPECT_EQ(result, c.opens ? 123456 : 0);
        if (!c.opens) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts[0].contains(QStringLiteral("Nie masz uprawnień !!!")));
        }
    }
}

TEST_F(UserAdmin, AutoLoginSetStoresTheKeyOfTheLoginItStandsFor)
{
    const int worker = insertUser(QStringLiteral("Kowalski"), passhash::storedHash(QStringLiteral("Tajne1"), salt),
                                  passhash::storedHash(QStringLiteral("KOD77"), salt), 0, 2);
    const int legacy = insertUser(QStringLiteral("Stary"), QStringLiteral("Legacy9"), QString(), 0, 2);
    const int blocked = insertUser(QStringLiteral("Nowak"), passhash::storedHash(QStringLiteral("blokada"), salt),
                                   QString(), 1, 2);
    (void)worker;
    (void)blocked;
    const QString previous = QStringLiteral("poprzedni");
    struct Case {
        const char* what;
        QString typed;
        bool cancel;
        bool closeEmergency;
        bool refused;                 // "Hasło nieprawidłowe ! ", nothing written
        QString secretStart;          // of the stored value ("" = empty value)
        const char* nextLogin;        // CU.user after the next start's auto-login; null: it fails
    };
    // A refused or cancelled case keeps the previous value, an empty entry clears it, and every
    // accepted case stores a key whose prefix shows what kind of login it stands for: an ordinary
    // user, the special password or the emergency password.
    const Case cases[] = {
        {"user", QStringLiteral("tajne1"), false, false, false, QStringLiteral("$k1$u$"), "Kowalski"},
        {"bar code", QStringLiteral("kod77"), false, false, false, QStringLiteral("$k1$u$"), "Kowalski"},
        {"legacy user", QStringLiteral("legacy9"), false, false, false, QStringLiteral("$k1$u$"), "Stary"},
        {"special", special.toLower(), false, false, false, QStringLiteral("$k1$s$"), "Hasło SPEC"},
        {"emergency", emergency, false, false, false, QStringLiteral("$k1$e$"), "Hasło AWARYJNE"},
        {"emergency refused", emergency, false, true, true, previous, nullptr},
        {"blocked user", QStringLiteral("blokada"), false, false, true, previous, nullptr},
        {"wrong", QStringLiteral("nieznane"), false, false, true, previous, nullptr},
        {"empty", QString(), false, false, false, QString(), nullptr},
        {"cancel", QStringLiteral("tajne1"), true, false, false, previous, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usr().wyloguj();
        // Only the "emergency refused" case sets close_em_pass, and with it on the emergency
        // password is turned down by the form.
        usr().uset.close_em_pass = c.closeEmergency;
        usr().uset.autologowanie = false;
        // Each case starts with "poprzedni" on disk, so a kept value can be told apart from an
        // overwritten one.
        writeSecret(previous);
        // Someone is logged in while the form is used; that login stays.
        ASSERT_TRUE(usr().logowanie_s(special));
        // The current login is copied here so the checks below can show that AutoLoginSet leaves
        // it unchanged.
        const TLN_USR_c before = usr().CU;
        QStringList texts;
        answerNextModal([&](QWidget* w) {
            edit(w, "Edit_pass")->setText(c.typed);
            click(w, c.cancel ? QStringLiteral("Anuluj") : QStringLiteral("OK"));
        });
        // The refusal message opens after the form has closed, so its answer is queued second.
        if (c.refused)
            answerNextModal(message(&texts));
        usr().AutoLoginSet();
        EXPECT_EQ(texts.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_TRUE(texts.value(0).contains(QStringLiteral("Hasło nieprawidłowe !")));
        }
        EXPECT_EQ(usr().CU.user, before.user);
        EXPECT_EQ(usr().CU.id, before.id);
        // AutoLoginSet only stores the key; it does not switch automatic login on.
        EXPECT_FALSE(usr().uset.autologowanie);
        const QString secret = secretOnDisk();
        if (c.secretStart.isEmpty())
            EXPECT_TRUE(secret.isEmpty()) << secret.toStdString();
        else
            EXPECT_TRUE(secret.startsWith(c.secretStart)) << secret.toStdString();
        if (!c.typed.isEmpty()) {
            EXPECT_FALSE(secret.contains(c.typed, Qt::CaseInsensitive));
        }
        // Whenever a key is stored, the ini file must be readable and writable by its owner only.
        if (secret.startsWith(QLatin1String("$k1$"))) {
            EXPECT_EQ(QFile::permissions(ini->fileName()),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        }
        if (c.nextLogin) {
            // The next start logs in by the stored key alone.
            usr().wyloguj();
            usr().uset.autologowanie = true;
            // With autologowanie on, logowanie(true) logs in from the stored key without any typed
            // password.
            EXPECT_TRUE(usr().logowanie(true));
            EXPECT_EQ(usr().CU.user, QString::fromUtf8(c.nextLogin));
            usr().uset.autologowanie = false;
        }
    }
    // The legacy clear password was replaced by its hash on the way.
    EXPECT_EQ(row(legacy).value(0), passhash::storedHash(QStringLiteral("Legacy9"), salt));
}

TEST_F(UserAdmin, PickerFillsTheLastPickedUserAndTheCardOpens)
{
    const int id = insertUser(QStringLiteral("Wiśniewski"), QString(), QString(), 0, 2);
    // RU is reset first so the cancelled pick can be seen leaving it at id 0.
    usr().RU = TLN_usr_rtu();
    answerNextModal([](QWidget* w) { click(w, QStringLiteral("Anuluj")); });
    EXPECT_EQ(usr().UserGet(QStringLiteral("Pracownik odpowiedzialny"), QString()), 0);
    EXPECT_EQ(usr().RU.id, 0);
    answerNextModal([](QWidget* w) { click(w, QStringLiteral("OK")); });
    // OK takes the row the picker has selected and copies its details into RU.
    EXPECT_EQ(usr().UserGet(QStringLiteral("Pracownik odpowiedzialny"), QString()), id);
    EXPECT_EQ(usr().RU.id, id);
    EXPECT_EQ(usr().RU.user, QStringLiteral("Wiśniewski"));
    EXPECT_EQ(usr().RU.user2, QStringLiteral("Wiśniewski Jan"));
    // The full name joins surname, first name, function and department, each separated by two
    // spaces.
    EXPECT_EQ(usr().RU.usser_full, QStringLiteral("Wiśniewski  Jan  Mechanik  Narzędziownia"));

    QString title;
    answerNextModal([&](QWidget* w) {
        title = w->windowTitle();
        click(w, QStringLiteral("OK"));
    });
    usr().UserInfo(id);
    EXPECT_EQ(title, QStringLiteral("Info"));

    // Without the main database nothing opens.
    LorkanPlus->CFG->DB.BaseDataBase = nullptr;
    EXPECT_EQ(usr().UserGet(QStringLiteral("x"), QString()), 0);
    usr().UserInfo(id);
    usr().AutoLoginSet();
    EXPECT_EQ(usr().UsersList(QStringLiteral("x"), true), 0);
}
