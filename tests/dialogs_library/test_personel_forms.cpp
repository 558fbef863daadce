// Personnel list, person editor, rights form and person picker, driven
// through the real library's exports on fresh embedded databases.
#include "form_probe.h"
#include "framework/util/passhash.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

QTableView* grid(QWidget* w) { return child<QTableView>(w, "XDBGrid1"); }
// Surnames in the grid's displayed order, so comparing lists also checks the sort.
QStringList surnames(QWidget* w) { return column(grid(w), QStringLiteral("Nazwisko")); }

// Clicks the surname cell of the named row through the viewport, as a user would. If the name is
// not shown, the ASSERT fails and the helper returns without clicking.
void selectRow(QWidget* w, const QString& surname)
{
    QTableView* g = grid(w);
    const int r = surnames(w).indexOf(surname);
    ASSERT_GE(r, 0) << surname.toStdString();
    const QModelIndex i = g->model()->index(r, columnTitled(g, QStringLiteral("Nazwisko")));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

// Wraps messageText so the message text goes to texts and the given button answers it, "OK" by
// default.
ModalAnswer message(QStringList* texts, const char* button = "OK")
{
    return messageText(texts, QString::fromUtf8(button));
}

QListWidget* rightsList(QWidget* w) { return child<QListWidget>(w, "CheckListBox1"); }

// Returns 1-based numbers of checked rows, matching the numbering that check() takes.
QStringList checkedRows(QWidget* w)
{
    QStringList out;
    QListWidget* l = rightsList(w);
    for (int r = 0; r < l->count(); ++r)
        if (l->item(r)->checkState() == Qt::Checked)
            out << QString::number(r + 1);
    return out;
}

void check(QWidget* w, int right, bool on)
{
    // right is 1-based, so right 1 is the list's row 0.
    rightsList(w)->item(right - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void tool(QWidget* w, int item)
{
    // Triggers a tools-menu action by position; the tests use 0 to copy and 1 to paste.
    child<QMenu>(w, "PopupMenu_tools")->actions().at(item)->trigger();
}

// One personel row to insert. A nonzero zablokowany marks the person blocked, and pass is stored
// exactly as given, hash or clear text.
struct Person {
    const char* nazwisko;
    const char* imie;
    const char* funkcja;
    const char* wydzial;
    int zablokowany = 0;
    QString pass{};   // stored value
};

// The id and three strings of a TDLL_UserResult after QDLLUSER_F1 or QDLLUSER_LIST.
struct Picked {
    int id;
    QString s0, s1, s2;
};

// The record of QDLLUSER_F1 with its texts.
struct F1Params {
    TDLL_ParamsEx p{};
    // Owns the bytes behind p.s. Each text call appends, so a slot set twice points at the newest
    // buffer while the older ones stay alive.
    std::vector<QByteArray> texts;
    // Holds UTF-16 text whose address is placed in slot 35, so that slot carries wide text rather
    // than UTF-8 bytes.
    std::u16string info;
    F1Params()
    {
        texts.reserve(64);
        DLLClearTexts(p);
    }
    void text(int k, const QString& v)
    {
        texts.push_back(v.toUtf8());
        p.s[k] = texts.back().constData();
    }
    void wide(const QString& v)
    {
        info = v.toStdU16String();
        p.s[35] = reinterpret_cast<const char*>(info.c_str());
    }
};

class PersonelForms : public EmbeddedDb {
protected:
    // DLL_Start runs once for the whole suite, before any test.
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // Each fresh database has its own salt, which h() needs to build expected stored hashes.
        salt = passhash::databaseSalt(db);
        ASSERT_FALSE(salt.isEmpty());
        // Slot 0 is the list's title, and slots 1 to 3 are the first three right names the rights
        // form lists.
        params.text(0, QStringLiteral("Personel"));
        params.text(1, QStringLiteral("Przeglądy"));
        params.text(2, QStringLiteral("Naprawy"));
        params.text(3, QStringLiteral("Magazyn"));
        params.text(31, QStringLiteral("Mechanik,Kierownik"));
        params.text(33, QStringLiteral("A,B,C"));
        params.wide(QStringLiteral("<b>Uprawnienia</b> – opis"));
        params.p.i[0] = 3;
        params.p.i[1] = 7;
        // b[0] shows the command bar (Panel_edit). With it false, the list acts as a picker.
        params.p.b[0] = true;
    }

    void TearDown() override
    {
        // Every queued answer must have been used. Clearing stops leftovers from answering the
        // next test's modals.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // The value expected in a pass or pass2 column for this password under this database's salt.
    QString h(const QString& password) { return passhash::storedHash(password, salt); }

    // Inserts in its own transaction and returns the id from the returning clause. Contacts and
    // remarks are derived from the surname so the list's memos can be checked.
    int person(const Person& p)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into personel (nazwisko, imie, funkcja, wydzial, zablokowany, pass, kontakty, "
                                "opis) values (:n, :i, :f, :w, :z, :p, :k, :o) returning id"));
        q.setParam(QStringLiteral("n"), QString::fromUtf8(p.nazwisko));
        q.setParam(QStringLiteral("i"), QString::fromUtf8(p.imie));
        q.setParam(QStringLiteral("f"), QString::fromUtf8(p.funkcja));
        q.setParam(QStringLiteral("w"), QString::fromUtf8(p.wydzial));
        q.setParam(QStringLiteral("z"), p.zablokowany);
        q.setParam(QStringLiteral("p"), p.pass);
        q.setParam(QStringLiteral("k"), QStringLiteral("tel. ") + QString::fromUtf8(p.nazwisko));
        q.setParam(QStringLiteral("o"), QStringLiteral("uwagi ") + QString::fromUtf8(p.nazwisko));
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }

    void rights(int id, const QString& dkey, const QString& pass2 = QString())
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into uprawnienia (idusera, dkey, pass2) values (:i, :d, :p)"));
        q.setParam(QStringLiteral("i"), id);
        q.setParam(QStringLiteral("d"), dkey);
        // An empty pass2 is stored as NULL, not as an empty string.
        q.setParam(QStringLiteral("p"), pass2.isEmpty() ? QVariant() : QVariant(pass2));
        q.exec();
        q.transaction().commit();
    }

    // Runs sql with :id bound and returns the first column of the first row, or nullopt when no
    // row exists.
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
    std::optional<QString> personCol(int id, const char* col)
    {
        return cell(QStringLiteral("select ") + QString::fromLatin1(col) + QStringLiteral(" from personel where id = :id"), id);
    }
    std::optional<QString> rightsCol(int id, const char* col)
    {
        return cell(QStringLiteral("select ") + QString::fromLatin1(col)
                        + QStringLiteral(" from uprawnienia where idusera = :id"), id);
    }

    // Runs the personnel list; inside runs on the shown form (which is then cancelled, unless closed).
    Picked list(const std::function<void(QWidget*)>& inside)
    {
        // After inside returns, a form still visible is rejected so QDLLUSER_F1 returns.
        answerNextModal([inside](QWidget* w) {
            inside(w);
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        TDLL_UserResult r{};
        // id is preset to -1, so a 0 after cancelling must have been written by the call.
        r.id = -1;
        QDLLUSER_F1(&r, db.attachment(), params.p);
        return {r.id, QString::fromUtf8(DLLValue(r.s0)),
                QString::fromUtf8(DLLValue(r.s1)), QString::fromUtf8(DLLValue(r.s2))};
    }

    // Opens a form by button and runs inside on it (it must close it).
    static void opened(QWidget* listForm, const char* button, const std::function<void(QWidget*)>& inside)
    {
        // The answer is queued before the press because the button opens its form modally inside
        // press. inside must close the form for press to return.
        answerNextModal(inside);
        press(listForm, QString::fromUtf8(button));
    }

    QByteArray salt;
    F1Params params;
};

} // namespace

// --- The list ---------------------------------------------------------------------------------

TEST_F(PersonelForms, ListsWorkingOrAllPersonsInItsOrdersAndReturnsTheRow)
{
    const int nowak = person({"Nowak", "Ewa", "Spawacz", "Narzędziownia"});
    person({"Ćwik", "Adam", "Automatyk", "Utrzymanie ruchu"});
    // Zając is blocked, so it is absent until the blocked box is ticked.
    person({"Zając", "Ola", "Ślusarz", "Narzędziownia", 1});
    person({"Adamski", "Jan", "Brygadzista", "Utrzymanie ruchu"});
    QStringList working, all, byDept, contacts;
    QStringList titles;
    const Picked picked = list([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Personel"));
        EXPECT_TRUE(child<QWidget>(w, "Panel_edit")->isVisibleTo(w));
        QTableView* g = grid(w);
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                titles << g->model()->headerData(c, Qt::Horizontal).toString();
        working = surnames(w);
        child<QCheckBox>(w, "CheckBox_zablokowani")->click();
        all = surnames(w);
        // Sort index 1 orders by department and then surname: Narzędziownia (Nowak, Zając) before
        // Utrzymanie ruchu (Adamski, Ćwik).
        child<QComboBox>(w, "ComboBox_sort")->setCurrentIndex(1);
        byDept = surnames(w);
        selectRow(w, QStringLiteral("Nowak"));
        contacts << child<QPlainTextEdit>(w, "Memo_kontakty")->toPlainText()
                 << child<QPlainTextEdit>(w, "Memo_uwagi")->toPlainText();
        press(w, QStringLiteral("OK"));
    });
    EXPECT_EQ(titles, (QStringList{"ID", "Nazwisko", "Imie", "Funkcja", "Dział / Wydział"}));
    EXPECT_EQ(working, (QStringList{"Adamski", "Ćwik", "Nowak"}));
    EXPECT_EQ(all, (QStringList{"Adamski", "Ćwik", "Nowak", "Zając"}));
    EXPECT_EQ(byDept, (QStringList{"Nowak", "Zając", "Adamski", "Ćwik"}));
    EXPECT_EQ(contacts, (QStringList{"tel. Nowak", "uwagi Nowak"}));
    EXPECT_EQ(picked.id, nowak);
    EXPECT_EQ(picked.s0, QStringLiteral("Nowak"));
    EXPECT_EQ(picked.s1, QStringLiteral("Ewa"));
    // s2 joins surname, first name, function and department with two spaces between each.
    EXPECT_EQ(picked.s2, QStringLiteral("Nowak  Ewa  Spawacz  Narzędziownia"));

    // Without the command bar it is a picker; cancelled, nothing is returned.
    params.p.b[0] = false;
    const Picked cancelled = list([&](QWidget* w) {
        EXPECT_FALSE(child<QWidget>(w, "Panel_edit")->isVisibleTo(w));
        press(w, QStringLiteral("Anuluj"));
    });
    // Cancelling writes 0 over the preset -1, and all three strings come back empty.
    EXPECT_EQ(cancelled.id, 0);
    EXPECT_TRUE(cancelled.s0.isEmpty() && cancelled.s1.isEmpty() && cancelled.s2.isEmpty());
}

TEST_F(PersonelForms, DeleteNamesThePersonAndKeepsTheRightsRow)
{
    const int nowak = person({"Nowak", "Ewa", "", ""});
    person({"Adamski", "Jan", "", ""});
    // A rights row that must survive the person's deletion.
    rights(nowak, QStringLiteral("..x0000"));
    QStringList texts, after;
    list([&](QWidget* w) {
        selectRow(w, QStringLiteral("Nowak"));
        // The first "Usuń" is answered "Nie" and keeps the row. The second is answered "Tak" and
        // deletes it. Both confirmation texts are collected.
        answerNextModal(message(&texts, "Nie"));
        press(w, QStringLiteral("Usuń"));
        answerNextModal(message(&texts, "Tak"));
        press(w, QStringLiteral("Usuń"));
        after = surnames(w);
    });
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("usunąć Nowak Ewa"))) << texts[0].toStdString();
    EXPECT_EQ(after, QStringList{"Adamski"});
    EXPECT_FALSE(personCol(nowak, "id").has_value());
    EXPECT_EQ(rightsCol(nowak, "dkey"), QStringLiteral("..x0000"));
}

// --- The editor -------------------------------------------------------------------------------

TEST_F(PersonelForms, AddChecksItsBoxesStoresTheHashAndOpensTheRightsOfTheNewPerson)
{
    // Another workstation's person with a higher id: the new row is not the highest.
    {
        // A second connection to the same file inserts the person with id 1000. The checks below
        // then show that the editor opens the rights of the row it inserted, not of the highest
        // id.
        tdb::Database other;
        tdb::ConnectParams p;
        p.database = fresh.mainPath();
        p.user = "SYSDBA";
        other.connect(p);
        tdb::Query q(other);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into personel (id, nazwisko, imie, zablokowany) values (1000, 'Obcy', '', 0)"));
        q.exec();
        q.transaction().commit();
    }
    QStringList texts;
    QString title, heading, passLabel;
    list([&](QWidget* w) {
        opened(w, "Dodaj", [&](QWidget* e) {
            title = e->windowTitle();
            // The first OK with an empty surname raises one message and the second, without a
            // password, raises another. Each answer is queued just before its press.
            answerNextModal(message(&texts));
            press(e, QStringLiteral("OK"));
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Nowy"));
            child<QLineEdit>(e, "Edit_imie")->setText(QStringLiteral("Jan"));
            answerNextModal(message(&texts));
            press(e, QStringLiteral("OK"));
            // Leading spaces and capitals are typed, and the stored hash is that of "tajne hasło",
            // so the editor trims and lower-cases the password before hashing.
            answerNextModal(newPasswordTwice(QStringLiteral("  Tajne Hasło")));
            press(e, QStringLiteral("XiButton_pass"));
            // Read back as eight '#', however long the password.
            passLabel = child<QLabel>(e, "Label_pass")->text();
            // The rights form follows the editor's "OK".
            answerNextModal([&](QWidget* r) {
                heading = child<QLabel>(r, "Label_header")->text();
                check(r, 2, true);
                press(r, QStringLiteral("OK"));
            });
            press(e, QStringLiteral("OK"));
        });
    });
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(title, QStringLiteral("Dodaj  użytkownika"));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Pole nazwisko nie może być puste")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Nie podano hasła !")));
    EXPECT_EQ(passLabel, QStringLiteral("########"));
    EXPECT_EQ(heading, QStringLiteral("Uprawnienia dla : Nowy Jan"));
    const int id = firstInt(db, QStringLiteral("select id from personel where nazwisko = 'Nowy'"));
    ASSERT_GT(id, 0);
    EXPECT_NE(id, 1000);
    EXPECT_EQ(personCol(id, "pass"), h(QStringLiteral("tajne hasło")));
    // One character per right, 30 in all: '.' for the checked right 2 and ',' for the others, then
    // "x" and four digits, all zero here.
    EXPECT_EQ(rightsCol(id, "dkey"), QStringLiteral(",.") + QString(28, QLatin1Char(',')) + QStringLiteral("x0000"));
    // The other workstation's row got no rights.
    EXPECT_FALSE(rightsCol(1000, "dkey").has_value());

    // Editing keeps the password, shows a fixed mask and writes the boxes.
    QString editTitle;
    list([&](QWidget* w) {
        selectRow(w, QStringLiteral("Nowy"));
        opened(w, "Edytuj", [&](QWidget* e) {
            editTitle = e->windowTitle();
            EXPECT_EQ(child<QLineEdit>(e, "Edit_imie")->text(), QStringLiteral("Jan"));
            EXPECT_EQ(child<QLabel>(e, "Label_pass")->text(), QStringLiteral("########"));
            child<QLineEdit>(e, "Edit_funkcja")->setText(QStringLiteral("Mechanik"));
            // Status index 1 is stored as zablokowany 1.
            child<QComboBox>(e, "ComboBox_status")->setCurrentIndex(1);
            press(e, QStringLiteral("OK"));
        });
    });
    EXPECT_EQ(editTitle, QStringLiteral("Edytuj użytkownika"));
    EXPECT_EQ(personCol(id, "funkcja"), QStringLiteral("Mechanik"));
    EXPECT_EQ(personCol(id, "zablokowany"), QStringLiteral("1"));
    // Editing without the password button leaves the stored hash as it was.
    EXPECT_EQ(personCol(id, "pass"), h(QStringLiteral("tajne hasło")));
}

TEST_F(PersonelForms, APasswordAnyPersonHoldsIsRefused)
{
    // The edited person holds "moje". The others hold a blocked person's hashed password, a hashed
    // bar code, and clear legacy values.
    const int self = person({"Ja", "", "", "", 0, h(QStringLiteral("moje"))});
    const int other = person({"Inny", "", "", "", 1, h(QStringLiteral("biezace"))});
    rights(other, QString(), h(QStringLiteral("kod-innego")));
    const int legacy = person({"Jawny", "", "", "", 0, QStringLiteral("Legacy9")});
    rights(legacy, QString(), QStringLiteral("Bar-77"));
    struct Case {
        const char* what;
        const char* typed;
        bool barCode;   // typed into the rights form's bar-code box
    };
    // Each typed value equals a value already stored, hashed or clear, in either column and in any
    // letter case, including the person's own password.
    const Case cases[] = {
        {"a blocked person's password", "BIEZACE", false},
        {"another's bar code", "kod-innego", false},
        {"a legacy clear password in another case", "legacy9", false},
        {"a legacy clear bar code in another case", "BAR-77", false},
        {"one's own password", "moje", false},
        {"another's password as a bar code", "biezace", true},
        {"a legacy clear password as a bar code", "LEGACY9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        list([&](QWidget* w) {
            selectRow(w, QStringLiteral("Ja"));
            if (c.barCode) {
                opened(w, "Uprawnienia", [&](QWidget* r) {
                    answerNextModal(message(&texts));
                    child<QLineEdit>(r, "Edit_pass2")->setText(QString::fromUtf8(c.typed));
                    press(r, QStringLiteral("OK"));
                    // Refused: the form stays open, the box emptied.
                    EXPECT_TRUE(r->isVisible());
                    EXPECT_TRUE(child<QLineEdit>(r, "Edit_pass2")->text().isEmpty());
                    press(r, QStringLiteral("Anuluj"));
                });
            } else {
                opened(w, "Edytuj", [&](QWidget* e) {
                    // Both answers are queued in the order the modals appear: the new-password
                    // form first, then the refusal raised by the editor's OK.
                    answerNextModal(newPasswordTwice(QString::fromUtf8(c.typed)));
                    answerNextModal(message(&texts));
                    press(e, QStringLiteral("XiButton_pass"));
                    press(e, QStringLiteral("OK"));
                });
            }
        });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QStringLiteral("Podane hasło jest już w bazie !"))) << texts[0].toStdString();
        // After every refusal the person's hash is unchanged and no bar code has been written.
        EXPECT_EQ(personCol(self, "pass"), h(QStringLiteral("moje")));
        EXPECT_FALSE(rightsCol(self, "pass2").has_value());
    }
}

TEST_F(PersonelForms, AFailedWriteIsShownAndTheEditorKeepsWhatWasTyped)
{
    const int id = person({"Nowak", "Ewa", "", "", 0, h(QStringLiteral("x"))});
    // A trigger raising an exception on every update of personel, so the editor's save fails with
    // its text.
    run({"create exception personel_zakaz 'Zmiana zabroniona'",
         "create trigger personel_bu for personel before update as begin exception personel_zakaz; end"});
    QStringList texts;
    bool open = false;
    QString kept;
    list([&](QWidget* w) {
        opened(w, "Edytuj", [&](QWidget* e) {
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Nowakowska"));
            answerNextModal(message(&texts));
            press(e, QStringLiteral("OK"));
            open = e->isVisible();
            kept = child<QLineEdit>(e, "Edit_nazwisko")->text();
            press(e, QStringLiteral("Anuluj"));
        });
    });
    ASSERT_EQ(texts.size(), 1);
    // The message starts with the fixed failure line and carries the database's exception text.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Zmiana zabroniona")));
    EXPECT_TRUE(open);
    EXPECT_EQ(kept, QStringLiteral("Nowakowska"));
    EXPECT_EQ(personCol(id, "nazwisko"), QStringLiteral("Nowak"));
}

TEST_F(PersonelForms, AnEditWritesOnlyWhatItChangedAndIsRefusedWhenThatChangedMeanwhile)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // another workstation's statement, %1 the row, %2 a new password's H
        const char* refusal;     // "" when the save goes through
        const char* surname;     // stored afterwards
    };
    const Case cases[] = {
        {"a password set elsewhere", "update personel set pass = '%2' where id = %1", "", "Nowakowska"},
        {"the surname changed elsewhere", "update personel set nazwisko = 'Kowalska' where id = %1",
         "Rekord został zmieniony przez innego użytkownika", "Kowalska"},
        {"the row deleted elsewhere", "delete from personel where id = %1", "Rekord został usunięty przez innego użytkownika",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = person({"Nowak", "Ewa", "", "", 0, h(QStringLiteral("stare"))});
        // Derived from the id so each case writes a different hash.
        const QString otherPass = h(QStringLiteral("nowe") + QString::number(id));
        QStringList texts;
        bool open = false;
        QString kept;
        list([&](QWidget* w) {
            selectRow(w, QStringLiteral("Nowak"));
            opened(w, "Edytuj", [&](QWidget* e) {
                // The change runs on another connection while the editor is open, after it has
                // loaded the row.
                runElsewhere(fresh.mainPath(), {QString::fromUtf8(c.meanwhile).arg(id).arg(otherPass)});
                child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Nowakowska"));
                // A refusal message is expected, and its answer queued, only when the case names
                // one.
                if (*c.refusal)
                    answerNextModal(message(&texts));
                press(e, QStringLiteral("OK"));
                open = e->isVisible();
                kept = child<QLineEdit>(e, "Edit_nazwisko")->text();
                if (open)
                    press(e, QStringLiteral("Anuluj"));
            });
        });
        // When the row is deleted, value_or yields "", matching the empty expected surname.
        EXPECT_EQ(personCol(id, "nazwisko").value_or(QString()), QString::fromUtf8(c.surname));
        if (*c.refusal) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.refusal))) << texts[0].toStdString();
            EXPECT_TRUE(open);
            EXPECT_EQ(kept, QStringLiteral("Nowakowska"));
        } else {
            EXPECT_FALSE(open);
            // The password written elsewhere survives because the edit wrote only the surname.
            EXPECT_EQ(personCol(id, "pass"), otherPass);
        }
        // Clears every person so the next case's "Nowak" is the only one.
        run({"delete from personel"});
    }
}

// --- The rights form --------------------------------------------------------------------------

TEST_F(PersonelForms, RightsFormShowsTheDefinitionAndWritesWhatIsShown)
{
    const int a = person({"Adamski", "Jan", "", ""});
    const int b = person({"Nowak", "Ewa", "", ""});
    // Right 5 ("Rezerwa") is stored granted; list 1 on entry 1, list 3 on entry 2.
    rights(a, QStringLiteral(".,..") + QStringLiteral(".") + QString(25, QLatin1Char(',')) + QStringLiteral("x1025"));
    QStringList names, shownA;
    bool infoShown = false, list2Shown = true, profilShown = false;
    int list1 = -1, list3 = -1;
    list([&](QWidget* w) {
        selectRow(w, QStringLiteral("Adamski"));
        opened(w, "Uprawnienia", [&](QWidget* r) {
            QListWidget* l = rightsList(r);
            for (int i = 0; i < l->count(); ++i)
                names << l->item(i)->text();
            shownA = checkedRows(r);
            infoShown = child<QWidget>(r, "XiButton_info")->isVisibleTo(r);
            profilShown = child<QWidget>(r, "Panel_profil")->isVisibleTo(r);
            list2Shown = child<QWidget>(r, "ComboBox_lista2")->isVisibleTo(r);
            list1 = child<QComboBox>(r, "ComboBox_lista1")->currentIndex();
            list3 = child<QComboBox>(r, "ComboBox_lista3")->currentIndex();
            tool(r, 0);   // copy
            press(r, QStringLiteral("Anuluj"));
        });
        selectRow(w, QStringLiteral("Nowak"));
        opened(w, "Uprawnienia", [&](QWidget* r) {
            EXPECT_TRUE(checkedRows(r).isEmpty());
            tool(r, 1);   // paste
            // Pasting brings Adamski's checked rows 1 and 3.
            EXPECT_EQ(checkedRows(r), (QStringList{"1", "3"}));
            press(r, QStringLiteral("ustaw wszystkie"));
            EXPECT_EQ(checkedRows(r), (QStringList{"1", "2", "3"}));
            press(r, QStringLiteral("skasuj wszystkie"));
            EXPECT_TRUE(checkedRows(r).isEmpty());
            tool(r, 1);
            check(r, 30, true);
            child<QComboBox>(r, "ComboBox_lista1")->setCurrentIndex(1);
            press(r, QStringLiteral("OK"));
        });
    });
    // Thirty rows: the names from slots 1 to 3, then "Rezerwa" for the other 27.
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names.mid(0, 4), (QStringList{"Przeglądy", "Naprawy", "Magazyn", "Rezerwa"}));
    EXPECT_EQ(names.count(QStringLiteral("Rezerwa")), 27);
    EXPECT_EQ(shownA, (QStringList{"1", "3"}));
    EXPECT_TRUE(infoShown);
    EXPECT_TRUE(profilShown);
    EXPECT_FALSE(list2Shown);
    EXPECT_EQ(list1, 1);
    EXPECT_EQ(list3, 2);
    // Cancelled: A's string is unchanged; B's is written as shown, rows above max included.
    EXPECT_EQ(rightsCol(a, "dkey"), QStringLiteral(".,...") + QString(25, QLatin1Char(',')) + QStringLiteral("x1025"));
    // Paste (1 and 3), tick 30 and list 1 at index 1 give ".,.", 26 commas, "." for right 30, then
    // "x1000".
    EXPECT_EQ(rightsCol(b, "dkey"), QStringLiteral(".,.") + QString(26, QLatin1Char(',')) + QStringLiteral(".x1000"));
}

TEST_F(PersonelForms, TheRightsFormMeetsAnotherWorkstationsChangeOrDelete)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // %1 the person, %2 a bar code's H
        const char* refusal;     // "" when the save goes through
        bool dkeyOurs;           // the stored rights are this form's
        bool pass2Others;        // the stored bar code is the other's
    };
    const Case cases[] = {
        {"a bar code set elsewhere", "update uprawnienia set pass2 = '%2' where idusera = %1", "", true, true},
        {"the rights changed elsewhere", "update uprawnienia set dkey = '...' where idusera = %1",
         "Rekord został zmieniony przez innego użytkownika", false, false},
        {"the row deleted elsewhere", "delete from uprawnienia where idusera = %1",
         "Rekord został usunięty przez innego użytkownika", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = person({"Nowak", "Ewa", "", ""});
        // Starts with right 2 unchecked (",,x0000") and a hashed bar code.
        rights(id, QStringLiteral(",,x0000"), h(QStringLiteral("5901234123457")));
        const QString otherCode = h(QStringLiteral("2000000000039"));
        QStringList texts;
        bool open = false;
        list([&](QWidget* w) {
            opened(w, "Uprawnienia", [&](QWidget* r) {
                runElsewhere(fresh.mainPath(), {QString::fromUtf8(c.meanwhile).arg(id).arg(otherCode)});
                check(r, 2, true);
                if (*c.refusal)
                    answerNextModal(message(&texts));
                press(r, QStringLiteral("OK"));
                open = r->isVisible();
                if (open)
                    press(r, QStringLiteral("Anuluj"));
            });
        });
        // The form stays open only when the save is refused.
        EXPECT_EQ(open, *c.refusal != 0);
        const bool rowGone = QByteArray(c.meanwhile).startsWith("delete");
        ASSERT_EQ(texts.size(), *c.refusal ? 1 : 0);
        if (*c.refusal) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.refusal))) << texts[0].toStdString();
        }
        const std::optional<QString> dkey = rightsCol(id, "dkey");
        // When the bar code changed elsewhere, the dkey still differs from the initial one and
        // pass2 stays the other's: the save wrote only the rights.
        if (c.dkeyOurs)
            EXPECT_NE(dkey.value_or(QStringLiteral(",,x0000")), QStringLiteral(",,x0000"));
        else
            EXPECT_EQ(dkey.value_or(QStringLiteral("none")), rowGone ? QStringLiteral("none") : QStringLiteral("..."));
        EXPECT_EQ(rightsCol(id, "pass2") == otherCode, c.pass2Others);
        run({"delete from uprawnienia", "delete from personel"});
    }
}

TEST_F(PersonelForms, TheBarCodeIsSetOnlyAndStoredAsItsHash)
{
    const int id = person({"Nowak", "Ewa", "", "", 0, h(QStringLiteral("haslo"))});
    const auto rightsForm = [&](const std::function<void(QWidget*)>& inside) {
        list([&](QWidget* w) { opened(w, "Uprawnienia", inside); });
    };
    rightsForm([&](QWidget* r) {
        auto* box = child<QLineEdit>(r, "Edit_pass2");
        // The bar-code box hides its text.
        EXPECT_NE(box->echoMode(), QLineEdit::Normal);
        box->setText(QStringLiteral("5901234123457"));
        press(r, QStringLiteral("OK"));
    });
    EXPECT_EQ(rightsCol(id, "pass2"), h(QStringLiteral("5901234123457")));
    rightsForm([&](QWidget* r) {
        EXPECT_EQ(child<QLabel>(r, "Label_pass2")->text(), QStringLiteral("########"));
        // On reopening, the label shows a fixed mask and the box is empty. OK with the empty box
        // keeps the stored hash.
        EXPECT_TRUE(child<QLineEdit>(r, "Edit_pass2")->text().isEmpty());
        press(r, QStringLiteral("OK"));
    });
    EXPECT_EQ(rightsCol(id, "pass2"), h(QStringLiteral("5901234123457")));
    rightsForm([&](QWidget* r) {
        // The clear button empties the label. After OK, the row still exists and its pass2 reads
        // empty.
        press(r, QStringLiteral("XiButton_pass2_clear"));
        EXPECT_TRUE(child<QLabel>(r, "Label_pass2")->text().isEmpty());
        press(r, QStringLiteral("OK"));
    });
    EXPECT_EQ(rightsCol(id, "pass2").value_or(QStringLiteral("?")), QString());
}

TEST_F(PersonelForms, WithoutListsTheCheckListTakesTheirPlace)
{
    person({"Nowak", "Ewa", "", ""});
    // Empty list texts and a null slot 35 hide the lists, the profile panel and the info button,
    // and the check list grows to 484.
    params.text(31, QString());
    params.text(33, QString());
    params.p.s[35] = nullptr;
    int height = 0;
    bool infoShown = true;
    list([&](QWidget* w) {
        opened(w, "Uprawnienia", [&](QWidget* r) {
            height = rightsList(r)->height();
            infoShown = child<QWidget>(r, "XiButton_info")->isVisibleTo(r);
            for (const char* n : {"Panel_profil", "ComboBox_lista2", "ComboBox_lista3", "ComboBox_lista4"})
                EXPECT_FALSE(child<QWidget>(r, n)->isVisibleTo(r)) << n;
            press(r, QStringLiteral("Anuluj"));
        });
    });
    EXPECT_EQ(height, 484);
    EXPECT_FALSE(infoShown);
}

// --- The picker -------------------------------------------------------------------------------

TEST_F(PersonelForms, PickerListsWorkingPersonsBySurnameAndReturnsTheRow)
{
    person({"Nowak", "Ewa", "Spawacz", "Narzędziownia"});
    const int cwik = person({"Ćwik", "Adam", "Automatyk", "Utrzymanie"});
    person({"Zając", "Ola", "Ślusarz", "Narzędziownia", 1});
    person({"Adamski", "Jan", "Brygadzista", "Utrzymanie"});
    const auto pick = [&](const std::function<void(QWidget*)>& inside) {
        answerNextModal(inside);
        TDLL_UserResult r{};
        r.id = -1;
        QDLLUSER_LIST(&r, db.attachment(), "Wybierz osobę", 0);
        return Picked{r.id, QString::fromUtf8(DLLValue(r.s0)),
                      QString::fromUtf8(DLLValue(r.s1)), QString::fromUtf8(DLLValue(r.s2))};
    };
    QStringList shown;
    const Picked picked = pick([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybierz osobę"));
        shown = surnames(w);
        QTableView* g = grid(w);
        const QModelIndex i = g->model()->index(shown.indexOf(QStringLiteral("Ćwik")), columnTitled(g, QStringLiteral("Nazwisko")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        // The click selects Ćwik and the double click returns that row.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    });
    // The picker leaves out the blocked Zając and orders by surname.
    EXPECT_EQ(shown, (QStringList{"Adamski", "Ćwik", "Nowak"}));
    EXPECT_EQ(picked.id, cwik);
    EXPECT_EQ(picked.s0, QStringLiteral("Ćwik"));
    EXPECT_EQ(picked.s2, QStringLiteral("Ćwik  Adam  Automatyk  Utrzymanie"));
    const Picked cancelled = pick([](QWidget* w) { press(w, QStringLiteral("Anuluj")); });
    EXPECT_EQ(cancelled.id, 0);
    EXPECT_TRUE(cancelled.s0.isEmpty());
}
