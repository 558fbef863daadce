// User administration, picker, card and auto-login form, driven through the
// real library's exports on fresh embedded databases.
#include "framework/util/passhash.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace testsupport;

namespace {

// Looks a descendant up by object name. A missing one adds a non-fatal failure naming it and
// returns nullptr, so the test goes on to its next check.
template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Matches a button by object name or by caption, whichever the caller passes, and clicks the first
// one visible relative to w. Hidden buttons are passed over, so a form that also has a hidden
// button with the same caption still gets the shown one. No match records a failure instead of
// stopping the test.
void click(QWidget* w, const QString& nameOrText)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if ((b->objectName() == nameOrText || b->text() == nameOrText) && b->isVisibleTo(w)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << nameOrText.toStdString();
}

// The list form, the picker and the department picker all show their rows in a view with this
// object name.
QTableView* grid(QWidget* w) { return child<QTableView>(w, "XDBGrid1"); }

// Compares the horizontal header text, not a field name, and returns -1 when no header has the
// title.
int columnTitled(QTableView* g, const QString& title)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

QStringList column(QWidget* w, const QString& title)
{
    QTableView* g = grid(w);
    QAbstractItemModel* m = g->model();
    // Rows that a model fetches in batches would otherwise be missing from rowCount, so every row
    // is pulled in before reading.
    while (m->canFetchMore({}))
        m->fetchMore({});
    const int c = columnTitled(g, title);
    QStringList out;
    // A missing column (c is -1) gives an empty list instead of reading column -1.
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

void selectRow(QWidget* w, const QString& surname)
{
    QTableView* g = grid(w);
    // The row is found by its text in the Nazwisko column, so surnames must be unique among the
    // shown rows; the first match wins.
    const int r = column(w, QStringLiteral("Nazwisko")).indexOf(surname);
    // A failed ASSERT here returns only from selectRow, and the caller's lambda goes on.
    ASSERT_GE(r, 0) << surname.toStdString();
    const QModelIndex i = g->model()->index(r, columnTitled(g, QStringLiteral("Nazwisko")));
    g->scrollTo(i);
    // The cell is scrolled into view so that its rect lies inside the viewport. A real mouse click
    // on its centre then lets the view's own selection handling run, as it would for a user.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

// A message window: its text kept, then its button clicked.
ModalAnswer message(QStringList* texts, const char* button = "OK")
{
    // Texts are appended in the order the windows appear. A window without the label still adds an
    // empty entry, so counts of shown messages stay right.
    return [texts, button](QWidget* w) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        texts->append(l ? l->text() : QString());
        click(w, QString::fromUtf8(button));
    };
}

// The new-password dialog answered with text typed twice.
ModalAnswer newPassword(const QString& text)
{
    return [text](QWidget* w) {
        // Both boxes get the same text, so the dialog's repeat check passes and OK accepts.
        child<QLineEdit>(w, "xiEdit1")->setText(text);
        child<QLineEdit>(w, "xiEdit2")->setText(text);
        click(w, QStringLiteral("OK"));
    };
}

// The department picker answered with the row whose phrase is fraza (empty: cancelled).
ModalAnswer department(const QString& fraza)
{
    return [fraza](QWidget* w) {
        // An empty phrase is the cancelled case: the picker closes without a choice.
        if (fraza.isEmpty()) {
            click(w, QStringLiteral("Anuluj"));
            return;
        }
        QTableView* g = grid(w);
        QAbstractItemModel* m = g->model();
        // Every cell is compared, so the phrase may sit in any column. Each match is made current
        // and clicked before OK.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == fraza) {
                    g->setCurrentIndex(m->index(r, c));
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(r, c)).center());
                }
        click(w, QStringLiteral("OK"));
    };
}

// The records of QDLLUSR_FL with their texts.
struct ListParams {
    // p1 and p2 are the two parameter records QDLLUSR_FL takes. Their s entries point into texts,
    // which owns the bytes for as long as the ListParams lives.
    TDLL_ParamsEx p1{}, p2{};
    std::vector<QByteArray> texts;
    ListParams()
    {
        // Both records start from DLLClearTexts before any text is set.
        DLLClearTexts(p1);
        DLLClearTexts(p2);
    }
    void text(TDLL_ParamsEx& p, int k, const QString& v)
    {
        // The UTF-8 copy is kept in texts, and p.s[k] gets its data pointer. SetUp reserves 80
        // entries, more than the 12 texts it sets.
        texts.push_back(v.toUtf8());
        p.s[k] = texts.back().constData();
    }
};

// Holds the values of one row for user(). status and profil are written as given, and pass and
// passa verbatim, so a test can seed a current hash, an old-scheme hash or a clear value.
struct UserRow {
    QString nazwisko, imie, funkcja, wydzial;
    int status = 0;
    int profil = 0;
    QString pass{}, passa{};   // stored values
};

// Each test seeds rows through user() and dept() and opens forms through list() and editor(), with
// the answer for each modal window queued first. It reads the outcome back with value(), text(),
// number(), bytes() and count().
class UserForms : public EmbeddedDb {
protected:
    // The library is started once for the whole suite, before any test opens a form.
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // Hashes in these tests are built with the database's own salt, the same one h() uses; an
        // empty salt stops the test.
        salt = passhash::databaseSalt(db);
        ASSERT_FALSE(salt.isEmpty());
        params.texts.reserve(80);
        // Texts 0 to 3 of p1 and p1.i[2], the department dictionary type, are handed to the list
        // form. p1.i[1] is set on each run by list().
        params.text(params.p1, 0, QStringLiteral("Lista użytkowników"));
        params.text(params.p1, 1, QStringLiteral("Wydziały"));
        params.text(params.p1, 2, QStringLiteral("Nazwa"));
        params.text(params.p1, 3, QStringLiteral("Kod"));
        params.p1.i[2] = kDeptDictionary;
        params.p1.b[1] = true;
        // Five rights texts go into s[1] to s[5], and b[n] is true only for n = 2.
        // FullRightsNoteFollowsTheProfileBox expects the second right, item 1, to be drawn in red.
        for (int n = 1; n <= 5; ++n) {
            params.text(params.p2, n, QStringLiteral("Prawo %1").arg(n));
            params.p2.b[n] = n == 2;
        }
        // The three profile names go into s[31] to s[33]. The editor is expected to show three
        // profiles and to save index 1 as profiln "Kierownik".
        const char* profiles[] = {"Administrator", "Kierownik", "Pracownik"};
        for (int k = 0; k < 3; ++k)
            params.text(params.p2, 31 + k, QString::fromUtf8(profiles[k]));
        // The values 5 and 3 equal the numbers of rights texts and profile names just written.
        params.p2.i[1] = 5;
        params.p2.i[2] = 3;
    }

    void TearDown() override
    {
        // Every answer a test queued must have been used by a window. Clearing them afterwards
        // keeps a leftover from answering a window in the next test.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // Gives the stored form of a password under the database salt. Scheme::V1 gives the older
    // form, for rows a test seeds as old.
    QString h(const QString& password, passhash::Scheme s = passhash::Scheme::Current)
    {
        return passhash::storedHash(password, salt, s);
    }

    // Inserts one committed row and returns its id from the returning clause. profiln is seeded as
    // "Profil " plus profil + 1 (profil 2 gives "Profil 3"), which differs from the profile names
    // in p2, so a test can tell when the editor rewrote it. k1 becomes "tel. " plus the surname,
    // and bl gets the photo, empty by default.
    int user(const UserRow& u, const QByteArray& photo = {})
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_users (nazwisko, imie, funkcja, wydzial, status, profil, profiln, "
                                "pass, passa, k1, bl) values (:n, :i, :f, :w, :s, :p, :pn, :ps, :pa, :k1, :bl) "
                                "returning id"));
        q.setParam(QStringLiteral("n"), u.nazwisko);
        q.setParam(QStringLiteral("i"), u.imie);
        q.setParam(QStringLiteral("f"), u.funkcja);
        q.setParam(QStringLiteral("w"), u.wydzial);
        q.setParam(QStringLiteral("s"), u.status);
        q.setParam(QStringLiteral("p"), u.profil);
        q.setParam(QStringLiteral("pn"), QStringLiteral("Profil %1").arg(u.profil + 1));
        q.setParam(QStringLiteral("ps"), u.pass);
        q.setParam(QStringLiteral("pa"), u.passa);
        q.setParam(QStringLiteral("k1"), QStringLiteral("tel. ") + u.nazwisko);
        q.setParam(QStringLiteral("bl"), photo);
        q.exec();
        // The id is read before the commit.
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }

    // Adds a department phrase under kDeptDictionary, with empty kod and uwagi, for the department
    // picker to list.
    void dept(const QString& fraza)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_dict (typ, kod, fraza, uwagi, id_o) values (:t, '', :f, '', 0)"));
        q.setParam(QStringLiteral("t"), kDeptDictionary);
        q.setParam(QStringLiteral("f"), fraza);
        q.exec();
        q.transaction().commit();
    }

    // One column of a user row (null: no such row).
    std::optional<QVariant> value(int id, const QString& col)
    {
        tdb::Query q(db);
        q.transaction().start();
        // col is spliced into the statement text, so callers pass only column names.
        q.setSql(QStringLiteral("select ") + col + QStringLiteral(" from ln_users where id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        std::optional<QVariant> out;
        // A missing row leaves the optional empty. A NULL column gives a present optional that
        // holds an invalid QVariant, which is how the concurrent-edit test tells an untouched NULL
        // apart.
        if (!q.eof())
            out = q.field(0).asVariant();
        q.transaction().commit();
        return out;
    }
    // text() and number() fold a missing row and a NULL alike into an empty string or 0.
    QString text(int id, const char* col) { return value(id, QString::fromLatin1(col)).value_or(QVariant()).toString(); }
    int number(int id, const char* col) { return value(id, QString::fromLatin1(col)).value_or(QVariant()).toInt(); }
    // Binary columns such as bl are read with asBytes; no row gives an empty array.
    QByteArray bytes(int id, const char* col)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select ") + QString::fromLatin1(col) + QStringLiteral(" from ln_users where id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        const QByteArray b = q.eof() ? QByteArray() : q.field(0).asBytes();
        q.transaction().commit();
        return b;
    }
    int count(const QString& where = QStringLiteral("1=1"))
    {
        tdb::Query q(db);
        q.transaction().start();
        // where is spliced in as SQL; the default 1=1 counts every row.
        q.setSql(QStringLiteral("select count(*) from ln_users where ") + where);
        q.exec();
        const int n = q.field(0).asInt();
        q.transaction().commit();
        return n;
    }

    // Runs the administration; inside runs on the shown list form.
    int32_t list(const std::function<void(QWidget*)>& inside, int ownId = 0)
    {
        // p1.i[1] carries the id of the user who runs the form, and is 0 when a test passes none.
        params.p1.i[1] = ownId;
        // The answer is queued before QDLLUSR_FL because the call shows the form modally and
        // returns only once it closes. If the form is still visible after inside, it is rejected
        // so that the call can return.
        answerNextModal([inside](QWidget* w) {
            inside(w);
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        int32_t result = 0;
        // result is the out parameter. The list tests expect 123456 both after a normal run and
        // when there is no database.
        QDLLUSR_FL(&result, db.attachment(), params.p1, params.p2);
        return result;
    }

    // Opens the editor by button and runs inside on it (it must close it).
    static void editor(QWidget* listForm, const char* button, const std::function<void(QWidget*)>& inside)
    {
        // As in list(), the click opens the editor modally and does not return until the editor
        // closes, so the answer must already be waiting.
        answerNextModal(inside);
        click(listForm, QString::fromUtf8(button));
    }

    // The same value types the seeded department rows and is passed to the list form in p1.i[2].
    static constexpr int kDeptDictionary = 19;
    QByteArray salt;
    ListParams params;
};

// A JPEG of exactly n bytes: a small picture padded after its end marker.
QByteArray jpegOfSize(qsizetype n)
{
    // A 40 by 50 solid picture is saved as JPEG, and zero bytes are appended after the encoded
    // data until the array reaches n. This lets a size just under or exactly at the 500 kB photo
    // limit be hit to the byte.
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    if (out.size() < n)
        out.append(QByteArray(n - out.size(), '\0'));
    return out;
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    // The file lives in dir and goes with it. The QFile closes when f leaves scope, so the bytes
    // are on disk before the path is used.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

ModalAnswer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        // The answer expects a QFileDialog widget; anything else ends the lambda with a failure
        // before accepting.
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg);
        // The path is selected and the dialog accepted directly, as choosing the file and
        // confirming would do.
        dlg->selectFile(path);
        static_cast<QDialog*>(dlg)->accept();
    };
}

} // namespace

// --- The list --------------------------------------------------------------------------------

TEST_F(UserForms, ListByStatusDepartmentAndOrder)
{
    // The statuses are 0, 0, 1, 2 and 0, so only Nowak, Adamski and Ćwik have status 0. The list
    // shows only these while CheckBox_pracujacy is in its starting state.
    user({"Nowak", "Ewa", "Spawacz", "Narzędziownia", 0, 2});
    user({"Adamski", "Jan", "Brygadzista", "Utrzymanie ruchu", 0, 1});
    user({"Zając", "Ola", "Ślusarz", "NARZĘDZIOWNIA", 1, 2});
    user({"Łukasz", "Piotr", "Ślusarz", "Narzędziownia", 2, 2});
    user({"Ćwik", "Adam", "Automatyk", "Utrzymanie ruchu", 0, 2});
    // The dictionary phrase is lower case, while the rows spell the department "Narzędziownia" and
    // "NARZĘDZIOWNIA".
    dept(QStringLiteral("narzędziownia"));

    QStringList working, all, byDept, byFunction, byId, filtered, afterCancel;
    const int32_t result = list([&](QWidget* w) {
        working = column(w, QStringLiteral("Nazwisko"));
        // One click on the box switches the list to showing all five users.
        child<QCheckBox>(w, "CheckBox_pracujacy")->click();
        all = column(w, QStringLiteral("Nazwisko"));
        auto* sort = child<QComboBox>(w, "ComboBox_sort");
        // Sort indexes 1 to 3 order by department, by function and by ID. Index 0 returns to
        // surname order before the filter is tried.
        sort->setCurrentIndex(1);
        byDept = column(w, QStringLiteral("Nazwisko"));
        sort->setCurrentIndex(2);
        byFunction = column(w, QStringLiteral("Nazwisko"));
        sort->setCurrentIndex(3);
        // IDs are read instead of surnames because the seeded ids are known only at run time. They
        // are checked below against a numerically sorted copy.
        byId = column(w, QStringLiteral("ID"));
        sort->setCurrentIndex(0);
        // The department picked in a differently written case still filters.
        answerNextModal(department(QStringLiteral("narzędziownia")));
        click(w, QStringLiteral("Wydział"));
        filtered = column(w, QStringLiteral("Nazwisko"));
        answerNextModal(department(QString()));
        // Cancelling the picker is expected to drop the filter again.
        click(w, QStringLiteral("Wydział"));
        afterCancel = column(w, QStringLiteral("Nazwisko"));
    });
    EXPECT_EQ(result, 123456);
    // Surname order follows Polish letters: Ć comes after A and before N, so Ćwik sits between
    // Adamski and Nowak.
    EXPECT_EQ(working, (QStringList{"Adamski", "Ćwik", "Nowak"}));
    // With all users shown, Łukasz falls between Ćwik and Nowak, since Ł comes after L.
    EXPECT_EQ(all, (QStringList{"Adamski", "Ćwik", "Łukasz", "Nowak", "Zając"}));
    // Departments in the letters' order, whatever their case.
    EXPECT_EQ(byDept, (QStringList{"Łukasz", "Nowak", "Zając", "Adamski", "Ćwik"}));
    // Narzędziownia comes before Utrzymanie ruchu, and within each department surnames stay in
    // letter order: Łukasz, Nowak, Zając, then Adamski, Ćwik. By function, Automatyk, Brygadzista,
    // Spawacz and Ślusarz give Ćwik, Adamski, Nowak, then the two Ślusarz rows by surname.
    EXPECT_EQ(byFunction, (QStringList{"Ćwik", "Adamski", "Nowak", "Łukasz", "Zając"}));
    QStringList sortedIds = byId;
    // The ids are compared as numbers, so 9 sorts before 10 and text order does not apply.
    std::sort(sortedIds.begin(), sortedIds.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(byId, sortedIds);
    // The filter keeps all three spellings of the department, including the status 1 and status 2
    // users, since all users are still shown.
    EXPECT_EQ(filtered, (QStringList{"Łukasz", "Nowak", "Zając"}));
    EXPECT_EQ(afterCancel, all);
}

TEST_F(UserForms, ResultIsTheSameWhateverHappens)
{
    // A run that does nothing still returns 123456.
    EXPECT_EQ(list([](QWidget*) {}), 123456);
    int32_t result = 0;
    QStringList texts;
    // With a null attachment, one message window is expected before the call returns the same
    // result.
    answerNextModal(message(&texts));   // no database: the error is shown
    QDLLUSR_FL(&result, nullptr, params.p1, params.p2);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(result, 123456);
}

TEST_F(UserForms, DeleteThroughTheProcedureButNeverOnesOwnRow)
{
    // self is passed to list() as the own id, which makes its row the one that cannot be deleted.
    const int self = user({"Szef", "Adam", "", "", 0, 0});
    const int other = user({"Nowak", "Ewa", "", "", 0, 2});
    QStringList texts;
    QStringList after;
    list([&](QWidget* w) {
        selectRow(w, QStringLiteral("Szef"));
        // The first delete attempt is answered by a message with OK. The second gets the
        // confirmation, answered "Tak".
        answerNextModal(message(&texts));
        click(w, QStringLiteral("Usuń"));
        selectRow(w, QStringLiteral("Nowak"));
        answerNextModal(message(&texts, "Tak"));
        click(w, QStringLiteral("Usuń"));
        after = column(w, QStringLiteral("Nazwisko"));
    }, self);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Nie można usunąć własnego konta")));
    // The confirmation text begins with "usunąć " and the surname.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("usunąć Nowak")));
    // value() has a result only while the row exists.
    EXPECT_TRUE(value(self, QStringLiteral("id")).has_value());
    EXPECT_FALSE(value(other, QStringLiteral("id")).has_value());
    EXPECT_EQ(after, QStringList{"Szef"});
}

// --- The editor ------------------------------------------------------------------------------

TEST_F(UserForms, WrittenColumnsByMode)
{
    // At 2000 bytes the photo is under the limit, so the source row can carry it into a clone.
    const QByteArray photo = jpegOfSize(2000);
    // The source has status 1, so the working-only box is unticked to make it selectable. It holds
    // both a password hash and a bar-code hash.
    const int source = user({"Wzór", "Anna", "Technolog", "Jakość", 1, 2, h("zrodlo1"), h("KOD-Z")}, photo);
    struct Case {
        const char* button;
        int mode;
    };
    // Modes 0, 1 and 2 stand for Dodaj, Edytuj and Klonuj. Each pass starts from the same source
    // row, which the Edytuj pass rewrites.
    for (const Case& c : {Case{"Dodaj", 0}, Case{"Edytuj", 1}, Case{"Klonuj", 2}}) {
        SCOPED_TRACE(c.button);
        // Each pass compares the row count before and after: Dodaj and Klonuj add one row, Edytuj
        // none.
        const int before = count();
        QString header, passLabel;
        list([&](QWidget* w) {
            child<QCheckBox>(w, "CheckBox_pracujacy")->setChecked(false);
            selectRow(w, QStringLiteral("Wzór"));
            editor(w, c.button, [&](QWidget* e) {
                header = child<QLabel>(e, "Label_header")->text();
                passLabel = child<QLabel>(e, "Label_pass")->text();
                child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Wzór"));
                // The button caption goes into the first name, so afterwards the row written by
                // each pass can be found by imie.
                child<QLineEdit>(e, "Edit_imie")->setText(QString::fromUtf8(c.button));
                // Profile index 1 and status 0 are chosen, and rights item 2 is ticked. Item k is
                // stored in column u(k+1), so item 2 lands in u3.
                child<QComboBox>(e, "ComboBox_profil")->setCurrentIndex(1);
                child<QComboBox>(e, "ComboBox_status")->setCurrentIndex(0);
                auto* rights = child<QListWidget>(e, "CheckList_rights");
                rights->item(2)->setCheckState(Qt::Checked);
                // An added or cloned user needs its own password before OK, since
                // OkChecksSurnameAndPassword shows OK refused without one; an edit keeps the
                // stored hash.
                if (c.mode != 1) {
                    answerNextModal(newPassword(QStringLiteral("nowe-") + QString::fromUtf8(c.button)));
                    click(e, QStringLiteral("XiButton_pass"));
                }
                click(e, QStringLiteral("OK"));
            });
        });
        EXPECT_EQ(count(), before + (c.mode == 1 ? 0 : 1));
        int row = source;
        if (c.mode != 1) {
            tdb::Query q(db);
            q.transaction().start();
            // Only the new row has this caption as its first name, so the query finds it; the
            // Edytuj pass keeps checking the source row.
            q.setSql(QStringLiteral("select id from ln_users where imie = :i"));
            q.setParam(QStringLiteral("i"), QString::fromUtf8(c.button));
            q.exec();
            ASSERT_FALSE(q.eof());
            row = q.field(0).asInt();
            q.transaction().commit();
        }
        EXPECT_EQ(text(row, "imie"), QString::fromUtf8(c.button));
        EXPECT_EQ(number(row, "profil"), 1);
        // profiln comes from the profile names in p2: index 1 gives "Kierownik" in place of the
        // seeded "Profil 3".
        EXPECT_EQ(text(row, "profiln"), QStringLiteral("Kierownik"));
        EXPECT_EQ(number(row, "status"), 0);
        // The item ticked in the form lands in u3 as 1, and uc1 stays 0.
        EXPECT_EQ(number(row, "u3"), 1);
        EXPECT_EQ(number(row, "uc1"), 0);
        const QString pass = text(row, "pass");
        if (c.mode == 1) {
            // An edited user with a stored password shows the mask, and the hash itself is written
            // back unchanged.
            EXPECT_EQ(passLabel, QStringLiteral("########"));
            EXPECT_EQ(pass, h(QStringLiteral("zrodlo1")));   // kept as stored
            EXPECT_EQ(text(row, "passa"), h(QStringLiteral("KOD-Z")));
        } else {
            // An added or cloned user shows this label until a new password is set.
            EXPECT_EQ(passLabel, QStringLiteral("hasło niezdefiniowane !!"));
            EXPECT_EQ(pass, h(QStringLiteral("nowe-") + QString::fromUtf8(c.button)));
            EXPECT_TRUE(text(row, "passa").isEmpty());   // a clone gets no bar code of its source
        }
        // A clone keeps the photo; a new user has none.
        EXPECT_EQ(bytes(row, "bl"), c.mode == 0 ? QByteArray() : photo);
        // The header names the mode; the text is looked for inside it because the header may carry
        // more.
        EXPECT_TRUE(header.contains(QString::fromUtf8(c.mode == 0   ? "Dodaj nowego użytkownika"
                                                      : c.mode == 1 ? "Edytuj użytkownika"
                                                                    : "Klonuj użytkownika")))
            << header.toStdString();
    }
}

TEST_F(UserForms, PasswordAndBarCodeAreStoredAsHashesOnly)
{
    int id = 0;
    list([&](QWidget* w) {
        editor(w, "Dodaj", [&](QWidget* e) {
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Nowy"));
            answerNextModal(newPassword(QStringLiteral("  Tajne Hasło")));
            click(e, QStringLiteral("XiButton_pass"));
            EXPECT_EQ(child<QLabel>(e, "Label_pass")->text(), QStringLiteral("########"));
            auto* passa = child<QLineEdit>(e, "Edit_passa");
            // The bar-code box hides what is typed.
            EXPECT_NE(passa->echoMode(), QLineEdit::Normal);
            passa->setText(QStringLiteral("5901234123457"));
            click(e, QStringLiteral("OK"));
        });
        // The new row is the only one, so the first ID in the list is its id.
        id = column(w, QStringLiteral("ID")).value(0).toInt();
    });
    ASSERT_GT(id, 0);
    // Bar codes are hashed as typed, with the digits unchanged.
    EXPECT_EQ(text(id, "pass"), h(QStringLiteral("tajne hasło")));
    EXPECT_EQ(text(id, "passa"), h(QStringLiteral("5901234123457")));
    // The stored password begins with the hash prefix, so the clear text is not what is stored.
    EXPECT_TRUE(text(id, "pass").startsWith(QLatin1String(passhash::kHashPrefix)));

    // Editing keeps an untouched bar code; the clear button removes it.
    list([&](QWidget* w) {
        editor(w, "Edytuj", [&](QWidget* e) {
            // On reopening, the stored bar code shows only as a mask and the box is empty. OK with
            // an empty box leaves the hash in place.
            EXPECT_EQ(child<QLabel>(e, "Label_passa")->text(), QStringLiteral("########"));
            EXPECT_TRUE(child<QLineEdit>(e, "Edit_passa")->text().isEmpty());
            click(e, QStringLiteral("OK"));
        });
    });
    EXPECT_EQ(text(id, "passa"), h(QStringLiteral("5901234123457")));
    list([&](QWidget* w) {
        editor(w, "Edytuj", [&](QWidget* e) {
            // The clear button empties the label. OK then writes an empty bar code, while the
            // password hash stays.
            click(e, QStringLiteral("XiButton_passa_clear"));
            EXPECT_TRUE(child<QLabel>(e, "Label_passa")->text().isEmpty());
            click(e, QStringLiteral("OK"));
        });
    });
    EXPECT_TRUE(text(id, "passa").isEmpty());
    EXPECT_EQ(text(id, "pass"), h(QStringLiteral("tajne hasło")));
}

TEST_F(UserForms, AnEditWritesOnlyWhatItChangedAndIsRefusedWhenThatChangedMeanwhile)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // another workstation's statement, %1 the row, %2 a new password's H
        const char* refusal;     // "" when the save goes through
    };
    // Only the first statement touches columns the editor leaves alone. The second changes imie,
    // which the editor also changes, and the third removes the row.
    const Case cases[] = {
        {"a new password and function elsewhere", "update ln_users set pass = '%2', funkcja = 'Mistrz' where id = %1", ""},
        {"the same name elsewhere", "update ln_users set imie = 'Inny' where id = %1",
         "Rekord został zmieniony przez innego użytkownika"},
        {"the row deleted elsewhere", "delete from ln_users where id = %1", "Rekord został usunięty przez innego użytkownika"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As the older user tool made it: no first name, a legacy clear password.
        const int id = user({"Kowal", QString(), "Ślusarz", "Narzędziownia", 0, 2, QStringLiteral("stare1")});
        runCommitted(db, {QStringLiteral("update ln_users set imie = null, passa = null where id = %1").arg(id)});
        // The hash includes the row's id, so each case's other-workstation password differs.
        const QString otherPass = h(QStringLiteral("nowe-") + QString::number(id));
        QStringList texts;
        bool stayedOpen = false;
        QString typed;
        list([&](QWidget* w) {
            selectRow(w, QStringLiteral("Kowal"));
            editor(w, "Edytuj", [&](QWidget* e) {
                // A second connection changes the row after the editor has loaded it and before
                // OK, so the save meets a row that no longer matches what was read. arg fills %1
                // with the id and %2 with otherPass; the delete statement has only %1.
                runElsewhere(fresh.mainPath(),
                             {QString::fromUtf8(c.meanwhile).arg(id).arg(otherPass)});
                child<QLineEdit>(e, "Edit_imie")->setText(QStringLiteral("Jan"));
                // Only a refusal case queues a message answer; in the save-through case no answer
                // is queued.
                if (*c.refusal)
                    answerNextModal(message(&texts));
                click(e, QStringLiteral("OK"));
                // Visibility right after OK tells whether the save closed the editor. The typed
                // name is read back to show that a refusal keeps it.
                stayedOpen = e->isVisible();
                typed = child<QLineEdit>(e, "Edit_imie")->text();
                if (stayedOpen)
                    click(e, QStringLiteral("Anuluj"));
            });
        });
        if (!*c.refusal) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(texts.isEmpty());
            // The other workstation's password and function survive the save, so only the first
            // name was written.
            EXPECT_EQ(text(id, "pass"), otherPass);
            EXPECT_EQ(text(id, "funkcja"), QStringLiteral("Mistrz"));
            EXPECT_EQ(text(id, "imie"), QStringLiteral("Jan"));
            // passa was NULL and untouched, so it stays NULL instead of becoming an empty string.
            EXPECT_FALSE(value(id, QStringLiteral("passa"))->isValid());   // an untouched NULL stays NULL
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(typed, QStringLiteral("Jan"));
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts[0].contains(QStringLiteral("Nie udało się zapisać rekordu"))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.refusal))) << texts[0].toStdString();
            // In the refused cases the first name is not Jan: it is Inny after the other change,
            // or empty for the deleted row.
            EXPECT_NE(text(id, "imie"), QStringLiteral("Jan"));
        }
        // The row is removed before the next case seeds another Kowal, so selectRow finds only the
        // new one.
        runCommitted(db, {QStringLiteral("delete from ln_users where id = %1").arg(id)});
    }
}

TEST_F(UserForms, APasswordAnyRowAlreadyMatchesIsRefused)
{
    // self's current password is moje. Inny has status 2 and both hashes, Stary an old-scheme
    // hash, and Jawny a clear legacy value.
    const int self = user({"Ja", "", "", "", 0, 2, h("moje"), ""});
    user({"Inny", "", "", "", 2, 2, h("biezace"), h("kod-innego")});
    user({"Stary", "", "", "", 1, 2, h("dawne", passhash::Scheme::V1), ""});
    user({"Jawny", "", "", "", 0, 2, QStringLiteral("Legacy9"), ""});
    struct Case {
        const char* what;
        const char* typed;
        bool barCode;   // typed into the bar-code box instead of the password dialog
    };
    // Together the cases cover matches regardless of letter case, scheme, clear legacy values, bar
    // codes and one's own row. They also cover a bar code checked against the stored passwords.
    const Case cases[] = {
        {"another's current hash", "BIEZACE", false},
        {"an old-scheme hash", "dawne", false},
        {"a legacy clear value in another case", "legacy9", false},
        {"another's bar code", "kod-innego", false},
        {"one's own current password", "moje", false},
        {"another's password as a bar code", "biezace", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString passBefore = text(self, "pass");
        QStringList texts;
        QString label;
        list([&](QWidget* w) {
            selectRow(w, QStringLiteral("Ja"));
            editor(w, "Edytuj", [&](QWidget* e) {
                if (c.barCode) {
                    // In the bar-code case the refusal comes at OK; the box is then emptied and
                    // the editor stays open.
                    answerNextModal(message(&texts));
                    child<QLineEdit>(e, "Edit_passa")->setText(QString::fromUtf8(c.typed));
                    click(e, QStringLiteral("OK"));
                    // Refused: the form stays open and the box is emptied.
                    EXPECT_TRUE(e->isVisible());
                    EXPECT_TRUE(child<QLineEdit>(e, "Edit_passa")->text().isEmpty());
                    click(e, QStringLiteral("Anuluj"));
                } else {
                    // The new-password dialog is answered first, then the message that refuses its
                    // text. Both are queued before the click because both open during it.
                    answerNextModal(newPassword(QString::fromUtf8(c.typed)));
                    answerNextModal(message(&texts));
                    click(e, QStringLiteral("XiButton_pass"));
                    label = child<QLabel>(e, "Label_pass")->text();
                    // OK then saves with the password left as it was.
                    click(e, QStringLiteral("OK"));
                }
            });
        });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QStringLiteral("Podane hasło jest już w bazie !"))) << texts[0].toStdString();
        // After each case the stored password is the one from before, and no bar code was written.
        EXPECT_EQ(text(self, "pass"), passBefore);
        EXPECT_TRUE(text(self, "passa").isEmpty());
    }
}

TEST_F(UserForms, OkChecksSurnameAndPassword)
{
    QStringList texts;
    list([&](QWidget* w) {
        editor(w, "Dodaj", [&](QWidget* e) {
            answerNextModal(message(&texts));
            // An empty surname is refused first and a surname of spaces only in the same way. A
            // surname without a password is refused with "Nie podano hasła !".
            click(e, QStringLiteral("OK"));
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("   "));
            answerNextModal(message(&texts));
            click(e, QStringLiteral("OK"));
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Kowal"));
            answerNextModal(message(&texts));
            click(e, QStringLiteral("OK"));
            // After the last refusal the editor is still open and is cancelled, so no row is
            // added.
            EXPECT_TRUE(e->isVisible());
            click(e, QStringLiteral("Anuluj"));
        });
    });
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Pole nazwisko nie może być puste")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Pole nazwisko nie może być puste")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("Nie podano hasła !")));
    EXPECT_EQ(count(), 0);
}

TEST_F(UserForms, FullRightsNoteFollowsTheProfileBox)
{
    list([&](QWidget* w) {
        editor(w, "Dodaj", [&](QWidget* e) {
            auto* box = child<QComboBox>(e, "ComboBox_profil");
            auto* note = child<QLabel>(e, "Label_profil_note");
            // These are the three profile names set in SetUp at s[31] to s[33]. A new user starts
            // at index 0, Administrator.
            EXPECT_EQ(box->count(), 3);
            EXPECT_EQ(box->currentIndex(), 0);
            // The note shows for profile 0, hides for profile 2 and comes back when 0 is chosen
            // again.
            EXPECT_TRUE(note->isVisibleTo(e));
            EXPECT_TRUE(note->text().contains(QStringLiteral("Użytkownik o profilu Administrator ma wszelkie możliwe uprawnienia")));
            box->setCurrentIndex(2);
            EXPECT_FALSE(note->isVisibleTo(e));
            box->setCurrentIndex(0);
            EXPECT_TRUE(note->isVisibleTo(e));
            // Always 30 rights; restrictions in red.
            auto* rights = child<QListWidget>(e, "CheckList_rights");
            // The rights list has 30 entries, though p2 names only five.
            EXPECT_EQ(rights->count(), 30);
            // Item 1 matches s[2], the one right set with b true in SetUp.
            EXPECT_EQ(rights->item(1)->foreground().color(), QColor(Qt::red));
            EXPECT_NE(rights->item(0)->foreground().color(), QColor(Qt::red));
            EXPECT_TRUE(child<QWidget>(e, "XiButton_opcje")->isVisibleTo(e));
            click(e, QStringLiteral("Anuluj"));
        });
    });
}

TEST_F(UserForms, PhotoLimitRemovalAndReplacement)
{
    QTemporaryDir dir;
    // The first file is 499999 bytes, one under the limit, and the second exactly 500000. The
    // message names 500kB, and 500000 is refused.
    const QString fits = writeFile(dir, "fits.jpg", jpegOfSize(499999));
    const QString tooBig = writeFile(dir, "big.jpg", jpegOfSize(500000));
    const int id = user({"Foto", "", "", "", 0, 2, h("foto-haslo"), ""});

    const auto edit = [&](const std::function<void(QWidget*)>& inside) {
        list([&](QWidget* w) { editor(w, "Edytuj", inside); });
    };
    QStringList texts;
    edit([&](QWidget* e) {
        answerNextModal(chooseFile(tooBig));
        // The file is picked without complaint. The size is refused only at OK, and the editor
        // stays open.
        click(e, QStringLiteral("Dodaj / zmień"));
        answerNextModal(message(&texts));
        click(e, QStringLiteral("OK"));
        EXPECT_TRUE(e->isVisible());
        click(e, QStringLiteral("Anuluj"));
    });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Rozmiar zdjęcia przekracza 500kB !")));
    // After cancelling, no photo was stored.
    EXPECT_TRUE(bytes(id, "bl").isEmpty());

    edit([&](QWidget* e) {
        answerNextModal(chooseFile(fits));
        click(e, QStringLiteral("Dodaj / zmień"));
        click(e, QStringLiteral("OK"));
    });
    // The accepted file is stored at its full size.
    EXPECT_EQ(bytes(id, "bl").size(), 499999);

    edit([&](QWidget* e) {
        // The delete button followed by OK writes an empty photo.
        click(e, QStringLiteral("XiButton_foto_del"));
        click(e, QStringLiteral("OK"));
    });
    EXPECT_TRUE(bytes(id, "bl").isEmpty());

    const QByteArray small = jpegOfSize(3000);
    const QString smallFile = writeFile(dir, "small.jpg", small);
    edit([&](QWidget* e) {
        // Deleting and then picking a file in the same session stores the new picture byte for
        // byte.
        click(e, QStringLiteral("XiButton_foto_del"));
        answerNextModal(chooseFile(smallFile));
        click(e, QStringLiteral("Dodaj / zmień"));
        click(e, QStringLiteral("OK"));
    });
    EXPECT_EQ(bytes(id, "bl"), small);
}

TEST_F(UserForms, ARefusedAddWritesNothing)
{
    QTemporaryDir dir;
    const QString tooBig = writeFile(dir, "big.jpg", jpegOfSize(500000));
    QStringList texts;
    list([&](QWidget* w) {
        editor(w, "Dodaj", [&](QWidget* e) {
            child<QLineEdit>(e, "Edit_nazwisko")->setText(QStringLiteral("Duży"));
            answerNextModal(newPassword(QStringLiteral("duze-zdjecie")));
            click(e, QStringLiteral("XiButton_pass"));
            answerNextModal(chooseFile(tooBig));
            click(e, QStringLiteral("Dodaj / zmień"));
            // Each of the two OK presses meets the oversized photo and shows one message.
            answerNextModal(message(&texts));
            click(e, QStringLiteral("OK"));
            answerNextModal(message(&texts));
            click(e, QStringLiteral("OK"));
            click(e, QStringLiteral("Anuluj"));
        });
    });
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(count(), 0);   // no row, also not after a second "OK"
}

TEST_F(UserForms, OwnRowKeepsItsRightsAnotherAdministratorMayChangeThem)
{
    // Both rows have profile 0. The loop edits self first as its own user, then as the other
    // administrator.
    const int self = user({"Ja", "Admin", "", "", 0, 0, h("ja-haslo"), ""});
    const int other = user({"Drugi", "Admin", "", "", 0, 0, h("drugi-haslo"), ""});
    for (int ownId : {self, other}) {
        SCOPED_TRACE(ownId == self ? "own row" : "another administrator");
        list([&](QWidget* w) {
            selectRow(w, QStringLiteral("Ja"));
            editor(w, "Edytuj", [&](QWidget* e) {
                auto* profil = child<QComboBox>(e, "ComboBox_profil");
                auto* status = child<QComboBox>(e, "ComboBox_status");
                auto* rights = child<QListWidget>(e, "CheckList_rights");
                // For one's own row the profile and status boxes are disabled and the rights
                // cannot be checked.
                EXPECT_EQ(profil->isEnabled(), ownId != self);
                EXPECT_EQ(status->isEnabled(), ownId != self);
                EXPECT_EQ(bool(rights->item(0)->flags() & Qt::ItemIsUserCheckable), ownId != self);
                // Even with the boxes forced open, the own row keeps what it has.
                profil->setEnabled(true);
                status->setEnabled(true);
                profil->setCurrentIndex(2);
                status->setCurrentIndex(1);
                rights->item(0)->setCheckState(Qt::Checked);
                child<QLineEdit>(e, "Edit_funkcja")->setText(QStringLiteral("Kierownik działu"));
                click(e, QStringLiteral("OK"));
            });
        }, ownId);
        const bool own = ownId == self;
        // On the own row, profile, status and u1 keep 0. The other administrator's save writes 2,
        // 1 and 1. funkcja is written in both passes.
        EXPECT_EQ(number(self, "profil"), own ? 0 : 2);
        EXPECT_EQ(number(self, "status"), own ? 0 : 1);
        EXPECT_EQ(number(self, "u1"), own ? 0 : 1);
        EXPECT_EQ(text(self, "funkcja"), QStringLiteral("Kierownik działu"));
    }
}

// --- Picker and card -------------------------------------------------------------------------

struct Picked {
    // id starts at -1, as r.id does before the call, so a 0 shows that the call wrote it.
    int id = -1;
    QString s0, s1, s2;
};

TEST_F(UserForms, PickerListsWorkingUsersAndSwitchesStatements)
{
    user({"Nowak", "Ewa", "Spawacz", "Narzędziownia", 0, 2});
    user({"Adamski", "Jan", "Brygadzista", "Utrzymanie", 0, 1});
    user({"Zając", "Ola", "Ślusarz", "Narzędziownia", 1, 2});
    user({"Łukasz", "Piotr", "Ślusarz", "Narzędziownia", 2, 2});
    // pick builds a TDLL_Params for QDLLUSR_GET. s[0] is the window title and s[1] and s[2] are
    // extra SQL conditions. b[0] decides whether Panel_check is shown.
    const auto pick = [&](const char* s1, const char* s2, bool bar, const std::function<void(QWidget*)>& inside) {
        // cap lives until pick returns, so the pointer in s[0] stays valid during the call.
        const QByteArray cap = QByteArray("Pracownik odpowiedzialny");
        TDLL_Params p{};
        DLLClearTexts(p);
        p.s[0] = cap.constData();
        p.s[1] = s1;
        p.s[2] = s2;
        p.s[3] = "Tylko narzędziownia";
        p.b[0] = bar;
        answerNextModal(inside);
        TDLL_UserResult r{};
        r.id = -1;
        // The texts in r are copied into QStrings through DLLValue before r goes out of scope.
        QDLLUSR_GET(&r, db.attachment(), p);
        return Picked{r.id, QString::fromUtf8(DLLValue(r.s0)),
                      QString::fromUtf8(DLLValue(r.s1)), QString::fromUtf8(DLLValue(r.s2))};
    };
    QStringList plain, narrowed, switched, back;
    Picked ok = pick("", "", false, [&](QWidget* w) {
        plain = column(w, QStringLiteral("Nazwisko"));
        EXPECT_FALSE(child<QWidget>(w, "Panel_check")->isVisibleTo(w));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Pracownik odpowiedzialny"));
        selectRow(w, QStringLiteral("Nowak"));
        click(w, QStringLiteral("OK"));
    });
    // Only status 0 users are listed.
    EXPECT_EQ(plain, (QStringList{"Adamski", "Nowak"}));
    EXPECT_GT(ok.id, 0);
    EXPECT_EQ(ok.s0, QStringLiteral("Nowak"));
    EXPECT_EQ(ok.s1, QStringLiteral("Ewa"));
    // s2 joins the surname, first name, function and department with two spaces between each.
    EXPECT_EQ(ok.s2, QStringLiteral("Nowak  Ewa  Spawacz  Narzędziownia"));

    // The s[1] condition excludes none of the four rows. b true shows Panel_check with CheckBox1.
    Picked cancelled = pick("and funkcja <> 'x'", "and wydzial = 'Narzędziownia'", true, [&](QWidget* w) {
        narrowed = column(w, QStringLiteral("Nazwisko"));
        child<QCheckBox>(w, "CheckBox1")->click();
        // Ticked, only Nowak stays, the working user kept by the s[2] condition; unticked, the
        // list returns.
        switched = column(w, QStringLiteral("Nazwisko"));
        child<QCheckBox>(w, "CheckBox1")->click();
        back = column(w, QStringLiteral("Nazwisko"));
        // Toggling the photo box and selecting rows do not count as a choice.
        child<QCheckBox>(w, "CheckBox_foto")->click();
        selectRow(w, QStringLiteral("Nowak"));
        selectRow(w, QStringLiteral("Adamski"));
        click(w, QStringLiteral("Anuluj"));
    });
    EXPECT_EQ(narrowed, (QStringList{"Adamski", "Nowak"}));
    EXPECT_EQ(switched, QStringList{"Nowak"});
    EXPECT_EQ(back, narrowed);
    // Cancel writes id 0 and leaves all the texts empty.
    EXPECT_EQ(cancelled.id, 0);
    EXPECT_TRUE(cancelled.s0.isEmpty() && cancelled.s1.isEmpty() && cancelled.s2.isEmpty());
}

TEST_F(UserForms, CardShowsValuesLiterallyAndNothingForAMissingRow)
{
    const QByteArray photo = jpegOfSize(1500);
    // The surname and first name hold HTML special characters.
    const int id = user({"<b>x", "A&B", "Spawacz", "Narzędziownia", 0, 2}, photo);
    struct Case {
        int id;
        bool found;
    };
    // The second case uses an id 100 past the one seeded row, so no row exists for it.
    for (const Case& c : {Case{id, true}, Case{id + 100, false}}) {
        QString html;
        bool picture = false;
        QString title;
        answerNextModal([&](QWidget* w) {
            html = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"))->text();
            picture = !child<QLabel>(w, "Image1")->pixmap().isNull();
            title = w->windowTitle();
            click(w, QStringLiteral("OK"));
        });
        // The card opens modally; the answer records its contents and closes it with OK.
        QDLLUSR_UINFO(db.attachment(), c.id);
        EXPECT_EQ(title, QStringLiteral("Info"));
        EXPECT_EQ(picture, c.found);
        if (c.found) {
            // The surname shows escaped, so the label displays it as text, not as markup.
            EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x"))) << html.toStdString();
            EXPECT_FALSE(html.contains(QStringLiteral("<b>x")));
            EXPECT_TRUE(html.contains(QStringLiteral("Spawacz")));
        } else {
            // For a missing row the card still opens, titled Info, with no picture and no row
            // values.
            EXPECT_FALSE(html.contains(QStringLiteral("Spawacz")));
        }
    }
}

// --- Auto-login form -------------------------------------------------------------------------

TEST_F(UserForms, AutoLoginFormHandsOverWhatWasTyped)
{
    QTemporaryDir dir;
    // The ini file lives in a fresh temporary directory.
    const QString ini = dir.filePath(QStringLiteral("tandrelSets.ini"));
    struct Case {
        bool flag;
        const char* stored;   // the "dxsk" value
        const char* typed;
        bool ok;
    };
    const Case cases[] = {
        {true, "$k1$u$AAAA", "Moje Hasło", true},
        {false, "%%% nie base64", "", true},   // a garbled value still opens the form
        {false, "", "porzucone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            // f sits in its own block so that its contents are written before the form reads the
            // file.
            TMemIniFile f(ini);
            f.writeString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk"), QString::fromUtf8(c.stored));
            ASSERT_TRUE(f.updateFile());
        }
        QString heading, hint, note, placeholder;
        bool focused = false;
        answerNextModal([&](QWidget* w) {
            heading = child<QLabel>(w, "Label_head")->text();
            hint = child<QLabel>(w, "Label_p")->toolTip();
            note = child<QLabel>(w, "Label_note")->text();
            auto* box = child<QLineEdit>(w, "Edit_pass");
            placeholder = box->placeholderText();
            focused = w->focusWidget() == box;
            EXPECT_NE(box->echoMode(), QLineEdit::Normal);
            EXPECT_TRUE(box->text().isEmpty());
            box->setText(QString::fromUtf8(c.typed));
            click(w, c.ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"));
        });
        // confirmed starts as the opposite of the expected outcome, so the checks below prove that
        // the call set it.
        bool confirmed = !c.ok;
        const QByteArray path = ini.toUtf8();
        // The returned text is read at once: OK returns what was typed, Anuluj an empty string.
        const QString out = QString::fromUtf8(QDLLUSER_AUTOLSET(c.flag, path.constData(), &confirmed));
        EXPECT_EQ(confirmed, c.ok);
        EXPECT_EQ(out, c.ok ? QString::fromUtf8(c.typed) : QString());
        EXPECT_TRUE(heading.contains(c.flag ? QStringLiteral("Autologowanie Załączone")
                                            : QStringLiteral("Autologowanie Wyłączone")));
        // The tooltip shows the full ini path.
        EXPECT_EQ(hint, ini);
        EXPECT_TRUE(note.contains(QStringLiteral("ueuchomieniu")));
        // A placeholder appears exactly when a stored value exists, even a garbled one.
        EXPECT_EQ(placeholder.isEmpty(), QByteArray(c.stored).isEmpty());
        EXPECT_TRUE(focused);
        // The form writes nothing itself.
        TMemIniFile f(ini);
        // Read back after the call, the key still holds what the test wrote.
        EXPECT_EQ(f.readString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk")), QString::fromUtf8(c.stored));
    }
}
