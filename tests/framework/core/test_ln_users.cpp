// The older personnel login model against a real embedded main database.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_users.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/passhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One test person: the personel row, the optional uprawnienia row, and whether both passwords are
// written in clear or hashed.
struct Person {
    const char* nazwisko;
    const char* imie;
    const char* pass;    // clear; stored as H unless legacy
    const char* pass2;   // bar code (null: no rights row)
    int zablokowany;
    bool legacy;         // passwords stored in clear
    // Rights string for uprawnienia.dkey. It is only written when pass2 is non-null, and a null
    // here is inserted as an empty string.
    const char* dkey;
};

// Rights string: rights 1 and 3, levels 2, 0, 9, 0.
const char* const kRights13 = ".,.,,,,,,,,,,,,,,,,,,,,,,,,,,,x2090";

// Insertion order fixes the ids: ids[i] belongs to kPersons[i], and the tests pick people by that
// index. The second entry is blocked. The fourth gets no rights row because its pass2 is null. The
// fifth gets a rights row whose pass2 stored() turns into a null string.
const Person kPersons[] = {
    {"Kowalski", "Jan", "Tajne1", "KOD77", 0, false, kRights13},
    {"Nowak", "Ewa", "blokada", "KOD88", 1, false, kRights13},
    {"Stary", "Piotr", "Legacy9", "Bar123", 0, true, ".............................."},
    {"Bezpraw", "Ola", "nic", nullptr, 0, false, nullptr},
    {"Adamski", "Adam", "adam", "", 0, false, ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,."},
};

// Fills the first line edit found in the dialog and presses OK. An empty text is still confirmed,
// which is how the tests submit a blank password.
testsupport::ModalAnswer typePassword(const QString& text)
{
    return [text](QWidget* w) {
        if (auto* e = w->findChild<QLineEdit*>())
            e->setText(text);
        testsupport::clickButton(QStringLiteral("OK"))(w);
    };
}

class Personnel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lowers the hash work so each storedHash and login in these tests stays short. TearDown
        // puts the divisor back to 1 so other suites hash normally.
        passhash::setIterationDivisorForTests(1000);
        ASSERT_TRUE(box.ok());
        tdb::ConnectParams p;
        p.database = box.mainPath();
        p.user = QStringLiteral("SYSDBA");
        db.connect(p);
        // The salt comes from the connected database, so it must be read after connect(). Every
        // stored hash and every expected hash in the tests uses it.
        salt = passhash::databaseSalt(db);
        ASSERT_FALSE(salt.isEmpty());
        emergency = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("emergency_password"));
        ASSERT_FALSE(emergency.isEmpty());
        // The user model reaches the main database only through this global pointer, and TearDown
        // clears it again.
        LorkanPlus->CFG->DB.BaseDataBase = &db;
        LorkanPlus->CFG->S.a_pass = emergency;
        // Users is a global shared by all tests, so its settings and login are reset. Otherwise
        // flags such as close_em_pass or autologowanie set by one test would leak into the next.
        users().Uset = TLN_Users_set();
        users().wyloguj();
        for (const Person& u : kPersons)
            ids.push_back(insert(u));
    }

    void TearDown() override
    {
        // Every queued dialog answer must have been used. Leftovers are cleared so they cannot
        // answer a dialog of a later test.
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        testsupport::clearModalAnswers();
        users().wyloguj();
        LorkanPlus->USR->wyloguj();
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
        passhash::setIterationDivisorForTests(1);
    }

    static TLN_Users& users() { return *LorkanPlus->Users; }

    // The value written to a password column: a null string for null or empty clear text, the
    // clear text itself for legacy persons, otherwise its salted hash. For example, the last
    // person's empty pass2 becomes null.
    QString stored(const char* clear, bool legacy) const
    {
        return !clear || !*clear ? QString() : legacy ? QString::fromUtf8(clear) : passhash::storedHash(QString::fromUtf8(clear), salt);
    }

    // Runs in one transaction: the personel row with a fixed funkcja and wydzial, which the
    // full-name expectations repeat, then the rights row only when pass2 is set. Returns the id
    // given by RETURNING.
    int insert(const Person& u)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into personel (nazwisko, imie, funkcja, wydzial, pass, zablokowany) "
                                "values (:n, :i, 'Mechanik', 'Narzędziownia', :p, :z) returning id"));
        q.setParam(QStringLiteral("n"), QString::fromUtf8(u.nazwisko));
        q.setParam(QStringLiteral("i"), QString::fromUtf8(u.imie));
        q.setParam(QStringLiteral("p"), stored(u.pass, u.legacy));
        q.setParam(QStringLiteral("z"), u.zablokowany);
        q.exec();
        // Read before setSql reuses the query for the rights row, which would drop this result.
        const int id = q.field(0).asInt();
        if (u.pass2) {
            q.setSql(QStringLiteral("insert into uprawnienia (idusera, dkey, pass2) values (:i, :d, :p)"));
            q.setParam(QStringLiteral("i"), id);
            q.setParam(QStringLiteral("d"), QString::fromUtf8(u.dkey ? u.dkey : ""));
            q.setParam(QStringLiteral("p"), stored(u.pass2, u.legacy));
            q.exec();
        }
        q.transaction().commit();
        return id;
    }

    // The first column of the first row, or nullopt when the query finds no row. The SQL must bind
    // :id.
    std::optional<QString> cell(const QString& sql, int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        std::optional<QString> out;
        if (!q.eof())
            out = q.field(0).asString();
        q.transaction().commit();
        return out;
    }

    // Members are destroyed in reverse order, so the database connection goes before the sandbox
    // holding its files.
    testsupport::ProgramSandbox box;
    tdb::Database db;
    QByteArray salt;
    QString emergency;
    std::vector<int> ids;
};

// Flags indexed by right number. Index 0 is never set by the tests, whose rights run from 1 to 30.
std::array<bool, 31> rightsOf(std::initializer_list<int> granted)
{
    std::array<bool, 31> r{};
    for (int n : granted)
        r[size_t(n)] = true;
    return r;
}

} // namespace

TEST_F(Personnel, LoginTable)
{
    struct Case {
        const char* what;
        const char* typed;
        bool closeEmergency;
        const char* user2;   // null: refused
        std::array<bool, 31> rights;
        std::array<uint8_t, 4> levels;
    };
    // The emergency case types the lower-cased password, so a match here shows case is ignored. em
    // owns the bytes, which keeps constData valid for the whole table.
    const QByteArray em = emergency.toLower().toUtf8();
    const Case cases[] = {
        {"password, any case, leading blanks", "  tajne1", false, "Kowalski Jan", rightsOf({1, 3}), {2, 0, 9, 0}},
        {"bar code", "kod77", false, "Kowalski Jan", rightsOf({1, 3}), {2, 0, 9, 0}},
        {"a blocked person's password", "blokada", false, nullptr, {}, {}},
        {"a blocked person's bar code", "KOD88", false, nullptr, {}, {}},
        {"a person without a rights row", "nic", false, "Bezpraw Ola", {}, {0, 0, 0, 0}},
        {"right 30 of a short string", "adam", false, "Adamski Adam", rightsOf({30}), {0, 0, 0, 0}},
        {"a wrong password", "Tajne2", false, nullptr, {}, {}},
        {"the emergency password", em.constData(), false, "Hasło AWARYJNE",
         rightsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                   28, 29, 30}),
         {0, 0, 0, 0}},
        {"the emergency password closed", em.constData(), true, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case sets close_em_pass and expects the emergency password to be refused.
        users().Uset.close_em_pass = c.closeEmergency;
        // A previous login never survives a refused one.
        ASSERT_TRUE(users().logowanie_s(QStringLiteral("nic")));
        const bool ok = users().logowanie_s(QString::fromUtf8(c.typed));
        // A case succeeds exactly when it names a user2. Refused cases expect empty user2,
        // all-false rights and zero levels, so the earlier "nic" login must have been cleared.
        EXPECT_EQ(ok, c.user2 != nullptr);
        EXPECT_EQ(users().CU.zalogowany, ok);
        EXPECT_EQ(users().CU.user2, c.user2 ? QString::fromUtf8(c.user2) : QString());
        EXPECT_EQ(users().CU.uprawnienia, c.rights);
        EXPECT_EQ(users().CU.uprawnienia_cb, c.levels);
        // A refused password is a normal outcome: lastError stays empty in every case.
        EXPECT_TRUE(users().lastError().isEmpty());
    }
    users().Uset.close_em_pass = false;
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("tajne1")));
    EXPECT_EQ(users().CU.id, ids[0]);
    EXPECT_EQ(users().CU.user, QStringLiteral("Kowalski"));
    // Full name built from surname, first name, funkcja and wydzial, with two spaces after the
    // first name.
    EXPECT_EQ(users().CU.usser_full, QStringLiteral("Kowalski Jan  Mechanik Narzędziownia"));
}

TEST_F(Personnel, ALegacyClearPasswordLogsInOnceAndIsReplacedByItsHash)
{
    const int id = ids[2];
    // Typed in a different case from the stored clear text. Both upgraded hashes are of the
    // lower-cased text, which is why the later lower-case logins match.
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("LEGACY9")));
    EXPECT_EQ(users().CU.id, id);
    EXPECT_EQ(cell(QStringLiteral("select pass from personel where id = :id"), id),
              passhash::storedHash(QStringLiteral("legacy9"), salt));
    // The clear bar code beside it gets its own hash as well.
    EXPECT_EQ(cell(QStringLiteral("select pass2 from uprawnienia where idusera = :id"), id),
              passhash::storedHash(QStringLiteral("bar123"), salt));
    users().wyloguj();
    // After logging out, the hashed password and the hashed bar code each log the same person in.
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("legacy9")));
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("bar123")));
    EXPECT_EQ(users().CU.id, id);
}

// Another administrator sets the legacy person's password between the
// login's read and its hash upgrade: the change stays, nothing of the
// upgrade is written, and the next login upgrades the bar code still clear.
TEST_F(Personnel, AHashUpgradeKeepsAPasswordSetMeanwhile)
{
    const int id = ids[2];
    const QString meanwhile = passhash::storedHash(QStringLiteral("Nowe1"), salt);
    testsupport::installCommitAtNextWrite(db);
    // The queued update is committed when the login makes its next write, so the upgrade meets a
    // row whose pass no longer holds the clear text it read.
    testsupport::commitAtNextWrite(db, {QStringLiteral("update personel set pass = '%1' where id = %2").arg(meanwhile).arg(id)});
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("legacy9")));
    EXPECT_EQ(users().CU.id, id);
    EXPECT_EQ(cell(QStringLiteral("select pass from personel where id = :id"), id), meanwhile);
    // The bar code is still clear: the whole upgrade was dropped, not only its password part.
    EXPECT_EQ(cell(QStringLiteral("select pass2 from uprawnienia where idusera = :id"), id), QStringLiteral("Bar123"));
    users().wyloguj();
    // The old clear password no longer matches the row. The new one, typed lower-case, logs in and
    // this time upgrades the clear bar code.
    EXPECT_FALSE(users().logowanie_s(QStringLiteral("legacy9")));
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("nowe1")));
    EXPECT_EQ(cell(QStringLiteral("select pass2 from uprawnienia where idusera = :id"), id),
              passhash::storedHash(QStringLiteral("bar123"), salt));
}

TEST_F(Personnel, LogowanieAsksAndTellsOnlyAWrongPassword)
{
    QStringList seen;
    // A blank password fails without any message. Only one recordTexts answer is queued, for the
    // wrong password, and seen ends with exactly one text.
    testsupport::answerNextModal(typePassword(QString()));
    EXPECT_FALSE(users().logowanie());
    testsupport::answerNextModal(typePassword(QStringLiteral("zle")));
    testsupport::answerNextModal(testsupport::recordTexts(&seen));
    EXPECT_FALSE(users().logowanie());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Hasło nieprawidłowe !")));
    // An auto-login has no stored password here: it asks as well.
    users().Uset.autologowanie = true;
    testsupport::answerNextModal(typePassword(QStringLiteral("Tajne1")));
    // Typed in the stored case, unlike the lower-case logins elsewhere.
    EXPECT_TRUE(users().logowanie());
    EXPECT_EQ(users().CU.user, QStringLiteral("Kowalski"));
}

TEST_F(Personnel, RightsQueriesStayWithinTheThirtyRights)
{
    ASSERT_TRUE(users().logowanie_s(QStringLiteral("tajne1")));
    QStringList seen;
    EXPECT_TRUE(users().TU(1));
    // Right 2 is not granted, and 0, 31, -1 and 1000 lie outside 1..30. Each refusal shows a
    // dialog, so five answers are queued and five texts recorded.
    for (int nr : {2, 0, 31, -1, 1000}) {
        testsupport::answerNextModal(testsupport::recordTexts(&seen));
        EXPECT_FALSE(users().TU(nr)) << nr;
    }
    ASSERT_EQ(seen.size(), 5);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie masz uprawnień !!!")));

    // Another person's rights land in RetC. The short string of ids[4] grants right 30 only, and
    // ids[3] without a rights row gets none.
    users().TUUsera(ids[4]);
    EXPECT_EQ(users().RetC.uprawnienia, rightsOf({30}));
    users().TUUsera(ids[3]);
    EXPECT_EQ(users().RetC.uprawnienia, rightsOf({}));

    // Works for a blocked person too and fills RetC. An unknown id gives an empty name and an
    // empty RetC.user.
    EXPECT_EQ(users().GetUserWithId(ids[1]), QStringLiteral("Nowak Ewa"));
    EXPECT_EQ(users().RetC.id, ids[1]);
    EXPECT_EQ(users().RetC.user, QStringLiteral("Nowak"));
    EXPECT_TRUE(users().GetUserWithId(99999).isEmpty());
    EXPECT_TRUE(users().RetC.user.isEmpty());
}

TEST_F(Personnel, ThePersonArrayHoldsWorkingPersonsAndWhoHoldsARight)
{
    users().Get_UArray(3);
    // UArray_count is the last index, not a size: 3 means entries 0 to 3, hence the <= in the
    // loop. The blocked person is left out, and entries come sorted by surname.
    ASSERT_EQ(users().UArray_count, 3);
    QStringList names, holders;
    for (int i = 0; i <= users().UArray_count; ++i) {
        names << users().UArray[size_t(i)].user;
        if (users().UArray[size_t(i)].su)
            holders << users().UArray[size_t(i)].user;
    }
    EXPECT_EQ(names, (QStringList{"Adamski", "Bezpraw", "Kowalski", "Stary"}));
    EXPECT_EQ(holders, (QStringList{"Kowalski", "Stary"}));
    EXPECT_EQ(users().UArray[0].user2, QStringLiteral("Adamski Adam"));
    users().Get_UArray(0);
    EXPECT_EQ(users().UArray_count, 3);
    // Entry 2 is the first person, marked for right 3 above, but right numbers 0 and 31 mark
    // nobody.
    EXPECT_FALSE(users().UArray[2].su);
    users().Get_UArray(31);
    EXPECT_FALSE(users().UArray[2].su);

    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("update personel set zablokowany = 1"));
    q.exec();
    q.transaction().commit();
    users().Get_UArray(1);
    // With every person blocked the array is empty, and the last index is -1.
    EXPECT_EQ(users().UArray_count, -1);
}

TEST_F(Personnel, UsersListOpensTheLibraryListAndFillsRetC)
{
    // upmax and the right names are set before the list opens for its rights editing panel.
    users().Uset.upmax = 2;
    users().Uset.upname[1] = QStringLiteral("Przeglądy");
    users().Uset.upname[2] = QStringLiteral("Naprawy");
    TLN_Usr& usr = *LorkanPlus->USR;
    struct Case {
        bool editmode;
        bool administrator;
        bool barShown;
    };
    // Panel_edit shows only in edit mode for a logged-in profil 1 of USR; either alone hides it.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.editmode << c.administrator);
        usr.wyloguj();
        if (c.administrator) {
            usr.CU.zalogowany = true;
            usr.CU.profil = 1;
        }
        // Starts opposite to the expected value, so a dialog that never opened fails the check.
        bool bar = !c.barShown;
        testsupport::answerNextModal([&](QWidget* w) {
            bar = w->findChild<QWidget*>(QStringLiteral("Panel_edit"))->isVisibleTo(w);
            auto* g = w->findChild<QTableView*>(QStringLiteral("XDBGrid1"));
            // The first row by surname: Adamski.
            const QModelIndex first = g->model()->index(0, 1);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(first).center());
            testsupport::clickButton(QStringLiteral("OK"))(w);
        });
        EXPECT_EQ(users().UsersList(c.editmode), ids[4]);
        EXPECT_EQ(bar, c.barShown);
        EXPECT_EQ(users().RetC.user, QStringLiteral("Adamski"));
        EXPECT_EQ(users().RetC.user2, QStringLiteral("Adamski Adam"));
        // Here every field is separated by two spaces, unlike CU.usser_full after a login.
        EXPECT_EQ(users().RetC.usser_full, QStringLiteral("Adamski  Adam  Mechanik  Narzędziownia"));
    }
    // Anuluj makes UsersList return 0 and leave RetC empty. RetC is reset first so values from the
    // loop cannot pass the check.
    testsupport::answerNextModal(testsupport::clickButton(QStringLiteral("Anuluj")));
    users().RetC = TLN_users_r();
    EXPECT_EQ(users().UsersList(false), 0);
    EXPECT_TRUE(users().RetC.user.isEmpty());
    // No dialog answer is queued for this call, and it returns 0 for the filter "x".
    EXPECT_EQ(users().UserShortList(QStringLiteral("x"), true), 0);
}
