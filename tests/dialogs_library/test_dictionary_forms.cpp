// Dictionary pickers and their entry editor, driven through the real
// library's exports on fresh embedded databases.
#include "framework/dataui/vxdbgrid.h"
#include "dialogs_library/form_probe.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

// A parameter record whose texts live as long as it does; unset text slots are "".
struct Params {
    // texts[k] owns the UTF-8 bytes that p.s[k] points to. Setting the same slot again replaces
    // both.
    TDLL_Params p{};
    QByteArray texts[8];
    Params()
    {
        DLLClearTexts(p);
    }
    // Each setter returns *this so a record can be built in one chained expression.
    Params& s(int k, const QString& v)
    {
        texts[k] = v.toUtf8();
        p.s[k] = texts[k].constData();
        return *this;
    }
    Params& i(int k, qint64 v)
    {
        p.i[k] = v;
        return *this;
    }
    Params& b(int k, bool v)
    {
        p.b[k] = v;
        return *this;
    }
};

// A one-level dictionary of ln_dict: caption, code, phrase and remarks captions, number, editing.
Params dictionary(const QString& kod, const QString& fraza, const QString& uwagi, int nr, bool edit = true)
{
    // p.i(1, 0) selects the mode that reads ln_dict with p.i[0] as its typ. Elsewhere in this file
    // mode 1 runs the statement given in s[4], and mode 2 reads the older slownik table.
    Params p;
    p.s(0, QStringLiteral("Słownik")).s(1, kod).s(2, fraza).s(3, uwagi).i(0, nr).i(1, 0).b(0, edit);
    return p;
}

// id stays -1 until the export writes a result. The texts are copies taken after the call.
struct Pick {
    qint64 id = -1;
    QString s0, s1, s2;
};

using PickExport = void (*)(TDLL_PickResult*, Firebird::IAttachment*, TDLL_Params);


// The object names are the ones the library's forms give their controls. child<> looks them up
// under the window.
QTableView* grid(QWidget* w, const char* name = "XDBGrid1") { return child<QTableView>(w, name); }
QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
// The label's tooltip carries the statement the grid runs, so statements can be compared as exact
// text.
QString hint(QWidget* w) { return child<QLabel>(w, "Label_s")->toolTip(); }

// A column counts as visible only if it is not hidden and its width is above 0.
QStringList visibleTitles(QTableView* g)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c) && g->columnWidth(c) > 0)
            out << g->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Clicks the row whose column `title` shows text.
void clickRow(QTableView* g, const QString& title, const QString& text)
{
    const int c = columnTitled(g, title);
    const int r = column(g, title).indexOf(text);
    ASSERT_GE(r, 0) << text.toStdString();
    g->scrollTo(g->model()->index(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
}

// Returns empty text when the column is missing or no row is current.
QString currentText(QTableView* g, const QString& title)
{
    const int c = columnTitled(g, title);
    return c >= 0 && g->currentIndex().isValid() ? g->model()->index(g->currentIndex().row(), c).data().toString()
                                                 : QString();
}

// A button matches by object name or by caption, and the first visible match is clicked.
void click(QWidget* w, const char* nameOrText)
{
    const QString t = QString::fromUtf8(nameOrText);
    for (auto* b : w->findChildren<QAbstractButton*>())
        if ((b->objectName() == t || b->text() == t) && b->isVisibleTo(w)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << nameOrText;
}

bool shown(QWidget* w, const char* name)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    return c && c->isVisibleTo(w);
}

bool buttonShown(QWidget* w, const char* text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isVisibleTo(w))
            return true;
    return false;
}

QColor base(QLineEdit* e) { return e->palette().color(QPalette::Base); }
const QColor kWhite(Qt::white);
const QColor kFound(0xA4, 0xFF, 0xA4);   // $A4FFA4
const QColor kNone(0xFF, 0xA4, 0xA4);    // $A4A4FF

// The entry editor filled and confirmed with "Tak".
ModalAnswer editor(const QString& kod, const QString& fraza, const QString& uwagi = QString())
{
    return [=](QWidget* w) {
        box(w, "Edit1")->setText(kod);
        box(w, "Edit2")->setText(fraza);
        box(w, "Edit3")->setText(uwagi);
        click(w, "Tak");
    };
}

// A message window: its text kept, then its button clicked.
ModalAnswer message(QStringList* texts, const char* button)
{
    // The window's HTMLabel1 text is recorded, or empty text if there is no such label, before the
    // button is clicked.
    return [texts, button](QWidget* w) {
        auto* l = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        texts->append(l ? l->text() : QString());
        click(w, button);
    };
}

// DLL_Start runs once for the whole suite before any export is called. TearDown also fails a test
// that leaves a queued answer unused.
class DictionaryForms : public EmbeddedDb {
protected:
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // Inserts one row in its own transaction, with remarks set to "uwagi " plus the phrase. idO is
    // the parent row, 0 for a top-level entry. Returns the generated id.
    int entry(int typ, const QString& kod, const QString& fraza, int idO = 0)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_dict (typ, kod, fraza, uwagi, id_o) values (:t, :k, :f, :u, :o) returning id"));
        q.setParam(QStringLiteral("t"), typ);
        q.setParam(QStringLiteral("k"), kod);
        q.setParam(QStringLiteral("f"), fraza);
        q.setParam(QStringLiteral("u"), QStringLiteral("uwagi ") + fraza);
        q.setParam(QStringLiteral("o"), idO);
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }

    // The first column of the rows a statement gives, as texts.
    QStringList rows(const QString& sql)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(sql);
        QStringList out;
        for (q.exec(); !q.eof(); q.next())
            out << q.field(0).asString();
        q.transaction().commit();
        return out;
    }

    // Runs a pick export: answer answers the form, then the windows it opens
    // get the answers queued in `then`, in order.
    Pick pick(PickExport fn, const Params& p, ModalAnswer answer)
    {
        // The form's own answer is queued first and then the answers in then. Modal windows take
        // answers in the order they open, so then must list the nested windows in that order.
        answerNextModal(std::move(answer));
        for (ModalAnswer& a : then)
            answerNextModal(std::move(a));
        // Clearing then makes every pick start with no leftover nested answers.
        then.clear();
        TDLL_PickResult r{};
        // Starting from -1 means a result of 0 shows that the export wrote it.
        r.id = -1;
        fn(&r, db.attachment(), p.p);
        // Texts of the library are copied at once.
        return {r.id, QString::fromUtf8(DLLValue(r.s0)),
                QString::fromUtf8(DLLValue(r.s1)), QString::fromUtf8(DLLValue(r.s2))};
    }

    // Answers for the windows that the next pick's form opens, consumed in order.
    std::vector<ModalAnswer> then;

    void phrases(int typ, std::initializer_list<std::pair<const char*, const char*>> kodFraza)
    {
        for (const auto& [k, f] : kodFraza)
            entry(typ, QString::fromUtf8(k), QString::fromUtf8(f));
    }
};

// --- One level over ln_dict ----------------------------------------------------------------

TEST_F(DictionaryForms, ModeZeroStatementsFiltersAndColours)
{
    // Mixed Polish letters check case-insensitive filtering and ordering by upper(FRAZA). The
    // expected order is ąbc, Cyna, Ćma, Dąb, Lis, ŁÓDŹ, Łza, Mak, Zebra.
    phrases(1, {{"M", "Mak"}, {"Z", "Zebra"}, {"L1", "ŁÓDŹ"}, {"C", "Ćma"}, {"A", "ąbc"}, {"CY", "Cyna"},
                {"L2", "Łza"}, {"LI", "Lis"}, {"D", "Dąb"}});
    // A row of another typ must never show in this dictionary.
    entry(2, QStringLiteral("X"), QStringLiteral("Inny słownik"));

    // The statements are compared character for character, including the double and trailing
    // spaces.
    const QString base0 = QStringLiteral("Select * from ln_dict where  typ = :nr\n");
    const QString order = QStringLiteral("order by upper(FRAZA) ");
    const QString byKod = QStringLiteral("and upper(kod) containing upper(:ss) \n");
    const QString byFraza = QStringLiteral("and upper(fraza) containing upper(:ss2) \n");
    struct Case {
        const char* box;     // the box typed into
        const char* text;
        QString statement;
        QStringList phrases;
        QColor kodColour, frazaColour;
    };
    // The cases run in order on the same open form, and each typed text replaces the previous one
    // in that box.
    const std::vector<Case> cases = {
        {"Edit_fraza", "łó", base0 + byFraza + order, {QStringLiteral("ŁÓDŹ")}, kWhite, kFound},
        // A code typed clears the phrase filter: one filter at a time.
        {"Edit_kod", "c", base0 + byKod + order, {QStringLiteral("Cyna"), QStringLiteral("Ćma")}, kFound, kWhite},
        {"Edit_kod", "qq", base0 + byKod + order, {}, kNone, kWhite},
        {"Edit_fraza", "ZEB", base0 + byFraza + order, {QStringLiteral("Zebra")}, kWhite, kFound},
        {"Edit_fraza", "", base0 + order,
         {QStringLiteral("ąbc"), QStringLiteral("Cyna"), QStringLiteral("Ćma"), QStringLiteral("Dąb"), QStringLiteral("Lis"),
          QStringLiteral("ŁÓDŹ"), QStringLiteral("Łza"), QStringLiteral("Mak"), QStringLiteral("Zebra")},
         kWhite, kWhite},
    };
    const Pick r = pick(QDLLDICF1, dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QString(), 1), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Słownik"));
        // The width is 330 when only the code and phrase columns are shown.
        EXPECT_EQ(w->width(), 330);
        EXPECT_EQ(hint(w), base0 + order);
        EXPECT_EQ(visibleTitles(grid(w)), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazwa")}));
        for (const Case& c : cases) {
            const std::string what = std::string(c.box) + " " + c.text;
            box(w, c.box)->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(hint(w), c.statement) << what;
            EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")), c.phrases) << what;
            EXPECT_EQ(base(box(w, "Edit_kod")), c.kodColour) << what;
            EXPECT_EQ(base(box(w, "Edit_fraza")), c.frazaColour) << what;
            if (std::string(c.box) == "Edit_kod") {
                EXPECT_TRUE(box(w, "Edit_fraza")->text().isEmpty()) << what;
            }
        }
        click(w, "Anuluj");
    });
    // Cancelling gives id 0.
    EXPECT_EQ(r.id, 0);
}

TEST_F(DictionaryForms, CaptionsDecideColumnsBoxesAndWidth)
{
    entry(4, QStringLiteral("K"), QStringLiteral("Fraza"));
    struct Case {
        const char *kod, *fraza, *uwagi;
        QStringList titles;
        bool kodBox;
        int width;
    };
    // Showing the remarks column widens the form to 470. An empty code caption hides both the code
    // column and the code box.
    const Case cases[] = {
        {"Kod", "Nazwa", "Uwagi", {"Kod", "Nazwa", "Uwagi"}, true, 470},
        {"", "Nazwa", "", {"Nazwa"}, false, 330},
        {"", "", "Uwagi", {"FRAZA", "Uwagi"}, false, 470},   // the column's own title
    };
    for (const Case& c : cases) {
        pick(QDLLDICF1, dictionary(QString::fromUtf8(c.kod), QString::fromUtf8(c.fraza), QString::fromUtf8(c.uwagi), 4, false),
            [&](QWidget* w) {
                EXPECT_EQ(visibleTitles(grid(w)), c.titles) << c.kod << c.fraza << c.uwagi;
                EXPECT_EQ(shown(w, "Edit_kod"), c.kodBox);
                EXPECT_TRUE(shown(w, "Edit_fraza"));
                EXPECT_EQ(w->width(), c.width);
                // p.b[0] is false in these cases, so the edit panel is hidden.
                EXPECT_FALSE(shown(w, "Panel_edit"));
                // With the single row, Label_id shows "ID:" followed by that row's id.
                EXPECT_EQ(child<QLabel>(w, "Label_id")->text(), QStringLiteral("ID:%1").arg(rows("select id from ln_dict").first()));
                click(w, "Anuluj");
            });
    }
}

TEST_F(DictionaryForms, OkGivesTheRowAndCancelGivesNothingAlsoAfterAnAdd)
{
    phrases(3, {{"A1", "Alfa"}, {"B2", "Beta"}});
    const int beta = rows(QStringLiteral("select id from ln_dict where fraza = 'Beta'")).first().toInt();
    const Params p = dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QString(), 3);

    Pick r = pick(QDLLDICF1, p, [](QWidget* w) {
        clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Beta"));
        // "OK" gives the row's id, its phrase in s0 and its code in s1.
        click(w, "OK");
    });
    EXPECT_EQ(r.id, beta);
    EXPECT_EQ(r.s0, QStringLiteral("Beta"));
    EXPECT_EQ(r.s1, QStringLiteral("B2"));

    // A double click chooses the row as "OK" does.
    r = pick(QDLLDICF1, p, [](QWidget* w) {
        QTableView* g = grid(w);
        // Row 0 is Alfa, the first phrase in order. The double click closes the form, and "Anuluj"
        // is clicked only if the form is still open.
        const QPoint at = g->visualRect(g->model()->index(0, columnTitled(g, QStringLiteral("Nazwa")))).center();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        if (w->isVisible())
            click(w, "Anuluj");
    });
    EXPECT_EQ(r.s0, QStringLiteral("Alfa"));

    // An added entry is written and shown, and a cancel still gives nothing.
    int shownId = 0;
    then.push_back(editor(QStringLiteral("G3"), QStringLiteral("Gamma")));
    r = pick(QDLLDICF1, p, [&](QWidget* w) {
        click(w, "Dodaj");
        EXPECT_EQ(currentText(grid(w), QStringLiteral("Nazwa")), QStringLiteral("Gamma"));
        // mid(3) drops the "ID:" prefix.
        shownId = child<QLabel>(w, "Label_id")->text().mid(3).toInt();
        click(w, "Anuluj");
    });
    // Cancelling after an add returns nothing, yet the added row stays written under the
    // dictionary's typ 3.
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.s0, QString());
    EXPECT_EQ(r.s1, QString());
    const QStringList gamma = rows(QStringLiteral("select id || ' ' || typ || ' ' || kod from ln_dict where fraza = 'Gamma'"));
    ASSERT_EQ(gamma.size(), 1);
    EXPECT_EQ(gamma.first(), QStringLiteral("%1 3 G3").arg(shownId));
    // Its id is the inserted row's, not the highest one.
    entry(9, QStringLiteral("Z"), QStringLiteral("Później"));
    // A later row with a higher id shows that the label took the inserted row's id.
    EXPECT_LT(shownId, rows(QStringLiteral("select max(id) from ln_dict")).first().toInt());
}

TEST_F(DictionaryForms, EditAndDeleteWriteTheRowAfterTheQuestion)
{
    // The second phrase contains markup characters, used to check how the delete question shows
    // it.
    phrases(5, {{"A", "Alfa"}, {"X", "Zła <b>fraza</b>"}});
    const Params p = dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QStringLiteral("Uwagi"), 5);
    QStringList questions;

    // The edit window opens filled with the current row's code, phrase and remarks before new
    // values are typed.
    then.push_back([](QWidget* w) {
        EXPECT_EQ(box(w, "Edit1")->text(), QStringLiteral("A"));
        EXPECT_EQ(box(w, "Edit2")->text(), QStringLiteral("Alfa"));
        EXPECT_EQ(box(w, "Edit3")->text(), QStringLiteral("uwagi Alfa"));
        editor(QStringLiteral("A9"), QStringLiteral("Alfa nowa"), QStringLiteral("inne"))(w);
    });
    // The first delete is answered "Nie" and the second "Tak". Both questions are recorded in
    // order.
    then.push_back(message(&questions, "Nie"));
    then.push_back(message(&questions, "Tak"));
    pick(QDLLDICF1, p, [](QWidget* w) {
        clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Alfa"));
        click(w, "Edytuj");
        EXPECT_EQ(currentText(grid(w), QStringLiteral("Nazwa")), QStringLiteral("Alfa nowa"));
        clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Zła <b>fraza</b>"));
        click(w, "Usuń");   // answered "Nie"
        EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")).size(), 2);
        click(w, "Usuń");   // answered "Tak"
        EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")), QStringList{QStringLiteral("Alfa nowa")});
        click(w, "Anuluj");
    });
    // Only the edited row remains, and kolor is stored as 0.
    EXPECT_EQ(rows(QStringLiteral("select kod || '/' || fraza || '/' || uwagi || '/' || kolor from ln_dict where typ = 5")),
              QStringList{QStringLiteral("A9/Alfa nowa/inne/0")});
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("usunąć "))) << questions[0].toStdString();
    // The phrase is text, not markup.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("&lt;b&gt;"))) << questions[0].toStdString();
}

TEST_F(DictionaryForms, RefusedWritesAreReportedAndTheListRebuilt)
{
    // The trigger refuses any insert or update with the phrase ZAKAZ and any delete of code STALY,
    // raising the named exception.
    run({"create exception ln_dict_refused 'Wpis zablokowany'"});
    run({"create trigger ln_dict_refuse for ln_dict before insert or update or delete as "
         "begin "
         "  if ((inserting or updating) and new.fraza = 'ZAKAZ') then exception ln_dict_refused; "
         "  if (deleting and old.kod = 'STALY') then exception ln_dict_refused; "
         "end"});
    phrases(6, {{"STALY", "Stały"}, {"E", "Edycja"}});
    QStringList stops;
    // Six nested windows in opening order: the add editor and its refusal, the edit editor and its
    // refusal, the delete question and its refusal.
    then.push_back(editor(QStringLiteral("N"), QStringLiteral("ZAKAZ")));
    then.push_back(message(&stops, "OK"));
    then.push_back(editor(QStringLiteral("E"), QStringLiteral("ZAKAZ")));
    then.push_back(message(&stops, "OK"));
    then.push_back(message(&stops, "Tak"));   // the delete question
    then.push_back(message(&stops, "OK"));
    pick(QDLLDICF1, dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QString(), 6), [](QWidget* w) {
        click(w, "Dodaj");
        // After the refused add, the list is rebuilt from the table and shows only the two stored
        // rows.
        EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")), (QStringList{QStringLiteral("Edycja"), QStringLiteral("Stały")}));
        clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Edycja"));
        click(w, "Edytuj");
        EXPECT_EQ(currentText(grid(w), QStringLiteral("Nazwa")), QStringLiteral("Edycja"));
        clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Stały"));
        click(w, "Usuń");
        EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")).size(), 2);
        click(w, "Anuluj");
    });
    // Entry 2 is the delete question, so only entries 0, 1 and 3 are refusals carrying the
    // trigger's message.
    ASSERT_EQ(stops.size(), 4);
    for (int k : {0, 1})
        EXPECT_TRUE(stops[k].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << stops[k].toStdString();
    EXPECT_TRUE(stops[3].startsWith(QStringLiteral("Nie udało się usunąć rekordu<br>"))) << stops[3].toStdString();
    for (int k : {0, 1, 3})
        EXPECT_TRUE(stops[k].contains(QStringLiteral("Wpis zablokowany"))) << stops[k].toStdString();
    EXPECT_EQ(rows(QStringLiteral("select fraza from ln_dict where typ = 6 order by fraza")),
              (QStringList{QStringLiteral("Edycja"), QStringLiteral("Stały")}));
}

TEST_F(DictionaryForms, AnEditMeetsAnotherWorkstationsChangeOrDelete)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        const char* refusal;   // nullptr: written
        QStringList after;     // kod fraza of typ 7, by fraza
    };
    const Case cases[] = {
        {"deleted", "delete from ln_dict where typ = 7 and kod = 'E'",
         "Rekord został usunięty przez innego użytkownika", {"F Forma"}},
        {"the phrase changed", "update ln_dict set fraza = 'Inna' where typ = 7 and kod = 'E'",
         "Rekord został zmieniony przez innego użytkownika.", {"F Forma", "E Inna"}},
        {"the code changed", "update ln_dict set kod = 'X' where typ = 7 and kod = 'E'", nullptr,
         {"X Edycja nowa", "F Forma"}},
    };
    for (const Case& c : cases) {
        // runElsewhere runs statements through a separate connection to the main database, as
        // another workstation would. Here it clears typ 7 left by the previous case.
        runElsewhere(fresh.mainPath(), {QStringLiteral("delete from ln_dict where typ = 7")});
        phrases(7, {{"E", "Edycja"}, {"F", "Forma"}});
        QStringList stops;
        then.clear();
        // The other connection's change runs while the edit window is open, just before the edit
        // is confirmed.
        then.push_back([this, &c](QWidget* w) {
            runElsewhere(fresh.mainPath(), {QString::fromUtf8(c.meanwhile)});
            editor(QStringLiteral("E"), QStringLiteral("Edycja nowa"))(w);
        });
        // The refusal window's answer is queued only for the cases that expect a refusal.
        if (c.refusal)
            then.push_back(message(&stops, "OK"));
        pick(QDLLDICF1, dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QString(), 7), [](QWidget* w) {
            clickRow(grid(w), QStringLiteral("Nazwa"), QStringLiteral("Edycja"));
            click(w, "Edytuj");
            click(w, "Anuluj");
        });
        ASSERT_EQ(stops.size(), c.refusal ? 1 : 0) << c.name;
        if (c.refusal) {
            EXPECT_TRUE(stops[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << stops[0].toStdString();
            EXPECT_TRUE(stops[0].contains(QString::fromUtf8(c.refusal))) << stops[0].toStdString();
        }
        // After a change of code only, the edit is still written: the row keeps the other
        // workstation's code X and gets the new phrase.
        EXPECT_EQ(rows(QStringLiteral("select kod || ' ' || fraza from ln_dict where typ = 7 order by fraza")), c.after)
            << c.name;
    }
}

// --- The caller's statement ---------------------------------------------------------------

TEST_F(DictionaryForms, CallerStatementIsFilteredOnlyThroughItsMarksAndCheckedNames)
{
    // In mode 1 the statement comes from s[4], with the code and phrase column names in s[5] and
    // s[6].
    phrases(7, {{"K1", "Łopata"}, {"K2", "Grabie"}, {"K3", "Łom"}});
    struct Case {
        const char* name;
        const char *sql, *kodField, *frazaField, *kodCaption;
        const char* typed;   // into the phrase box when the bar is shown
        bool bar;
        const char* statement;
        int rows;
    };
    // Each '#' in the statement is replaced by the filter lines, or by nothing when the boxes are
    // empty; with two marks the phrase filter goes in twice. Column names that are not plain names
    // hide the filter bar, and the marks are removed. "ło" matches Łopata and Łom, hence 2 rows.
    const Case cases[] = {
        {"noMark", "select id, fraza from ln_dict where typ = 7 order by fraza", "kod", "fraza", "", "", false,
         "select id, fraza from ln_dict where typ = 7 order by fraza", 3},
        {"emptyBoxes", "select id, kod, fraza from ln_dict where typ = 7 # order by fraza", "kod", "fraza", "Kod", "", true,
         "select id, kod, fraza from ln_dict where typ = 7  order by fraza", 3},
        {"twoMarks", "select id, fraza from ln_dict where typ = 7 # and id > 0 # order by fraza", "kod", "fraza", "", "ło",
         true,
         "select id, fraza from ln_dict where typ = 7 and upper(fraza) containing upper(:ss2)  and id > 0 and upper(fraza) "
         "containing upper(:ss2)  order by fraza",
         2},
        {"badCodeName", "select id, kod, fraza from ln_dict where typ = 7 # order by fraza", "kod) or (1=1", "fraza", "Kod",
         "", false, "select id, kod, fraza from ln_dict where typ = 7  order by fraza", 3},
        {"badPhraseName", "select id, fraza from ln_dict where typ = 7 #", "kod", "fraza||'", "", "", false,
         "select id, fraza from ln_dict where typ = 7 ", 3},
    };
    for (const Case& c : cases) {
        Params p;
        p.s(0, QStringLiteral("Lista")).s(1, QString::fromUtf8(c.kodCaption)).s(2, QStringLiteral("Nazwa"));
        p.s(4, QString::fromUtf8(c.sql)).s(5, QString::fromUtf8(c.kodField)).s(6, QString::fromUtf8(c.frazaField));
        p.i(0, 1).i(1, 1);
        const Pick r = pick(QDLLDICF1, p, [&](QWidget* w) {
            EXPECT_EQ(shown(w, "Panel_filtr"), c.bar) << c.name;
            if (c.bar && *c.typed)
                box(w, "Edit_fraza")->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(hint(w), QString::fromUtf8(c.statement)) << c.name;
            EXPECT_EQ(column(grid(w), QStringLiteral("Nazwa")).size(), c.rows) << c.name;
            click(w, "OK");
        });
        // "OK" on the current row gives a positive id.
        EXPECT_GT(r.id, 0) << c.name;
        // A list without a code column gives an empty code.
        EXPECT_EQ(r.s1.isEmpty(), !QByteArray(c.sql).contains("kod")) << c.name;
    }
}

// --- The older table ------------------------------------------------------------------------

TEST_F(DictionaryForms, OlderTableHoldsThePhraseAlone)
{
    // The typ 5 row belongs to another dictionary and must not appear.
    run({"insert into slownik (typ, fraza) values (4, 'Stary wpis')", "insert into slownik (typ, fraza) values (5, 'Obcy')"});
    Params old;
    old.s(0, QStringLiteral("Stary słownik")).s(2, QStringLiteral("Fraza")).i(0, 4).b(0, true).b(1, true);
    then.push_back([](QWidget* w) {
        EXPECT_FALSE(shown(w, "Edit1"));
        EXPECT_FALSE(shown(w, "Edit3"));
        // The entry editor for this table shows the phrase box alone, at height 130.
        EXPECT_EQ(w->height(), 130);
        editor(QString(), QStringLiteral("Nowy wpis"))(w);
    });
    Pick r = pick(QDLLDICF1_OLD, old, [](QWidget* w) {
        // The statement for the older table has no order line, and the form has no filter bar and
        // no edit button.
        EXPECT_EQ(hint(w), QStringLiteral("Select * from slownik where  typ = :nr"));
        EXPECT_FALSE(shown(w, "Panel_filtr"));
        EXPECT_TRUE(buttonShown(w, "Dodaj"));
        EXPECT_FALSE(buttonShown(w, "Edytuj"));
        EXPECT_EQ(visibleTitles(grid(w)), QStringList{QStringLiteral("Fraza")});
        click(w, "Dodaj");
        EXPECT_EQ(currentText(grid(w), QStringLiteral("Fraza")), QStringLiteral("Nowy wpis"));
        click(w, "OK");
    });
    EXPECT_EQ(r.s0, QStringLiteral("Nowy wpis"));
    EXPECT_EQ(r.s1, QString());
    // The returned id is the id of the new slownik row. There is no code, so s1 is empty.
    EXPECT_EQ(QString::number(r.id), rows(QStringLiteral("select id from slownik where fraza = 'Nowy wpis' and typ = 4")).value(0));

    // The same table through mode 2 of the one-level picker, with its edit button.
    Params mode2;
    mode2.s(0, QStringLiteral("Słownik")).s(1, QStringLiteral("Kod")).s(2, QStringLiteral("Fraza")).i(0, 4).i(1, 2).b(0, true);
    then.push_back(editor(QString(), QStringLiteral("Poprawiony")));
    r = pick(QDLLDICF1, mode2, [](QWidget* w) {
        // Rows of the older table appear in insertion order. Editing keeps the row's place, which
        // the final order by id shows.
        EXPECT_EQ(column(grid(w), QStringLiteral("Fraza")), (QStringList{QStringLiteral("Stary wpis"), QStringLiteral("Nowy wpis")}));
        clickRow(grid(w), QStringLiteral("Fraza"), QStringLiteral("Stary wpis"));
        click(w, "Edytuj");
        click(w, "OK");
    });
    EXPECT_EQ(r.s0, QStringLiteral("Poprawiony"));
    EXPECT_EQ(rows(QStringLiteral("select fraza from slownik order by id")),
              (QStringList{QStringLiteral("Poprawiony"), QStringLiteral("Obcy"), QStringLiteral("Nowy wpis")}));
}

// --- Two levels ------------------------------------------------------------------------------

TEST_F(DictionaryForms, TwoLevelsFollowTheLeftRowAndKeepChildrenFromOrphaning)
{
    // Typ 10 rows are the groups; typ 11 rows are their entries, linked to a group through id_o.
    const int wtr = entry(10, QStringLiteral("W"), QStringLiteral("Wtryskarki"));
    const int pras = entry(10, QStringLiteral("P"), QStringLiteral("Prasy"));
    entry(11, QString(), QStringLiteral("Engel"), wtr);
    entry(11, QString(), QStringLiteral("Arburg"), wtr);
    entry(11, QString(), QStringLiteral("Hydrauliczna"), pras);
    const int engel = rows(QStringLiteral("select id from ln_dict where fraza = 'Engel'")).first().toInt();

    Params p;
    p.s(0, QStringLiteral("Dwa poziomy")).s(1, QStringLiteral("Kod")).s(2, QStringLiteral("Grupa")).s(3, QStringLiteral("Typ"));
    // p.i[0] and p.i[1] are the left and right typ. p.i[2] is the left row made current when the
    // form opens, here Prasy.
    p.i(0, 10).i(1, 11).i(2, pras).b(0, true);
    QStringList msgs;
    then.push_back(message(&msgs, "Tak"));   // "Usunąć Wtryskarki"
    then.push_back(message(&msgs, "OK"));    // refused: it has entries
    then.push_back([](QWidget* w) {
        EXPECT_FALSE(shown(w, "Edit1"));
        EXPECT_FALSE(shown(w, "Edit3"));
        editor(QString(), QStringLiteral("Krauss"))(w);
    });
    const Pick r = pick(QDLLDICC1, p, [&](QWidget* w) {
        EXPECT_EQ(currentText(grid(w), QStringLiteral("Grupa")), QStringLiteral("Prasy"));
        EXPECT_EQ(column(grid(w, "XDBGrid2"), QStringLiteral("Typ")), QStringList{QStringLiteral("Hydrauliczna")});
        clickRow(grid(w), QStringLiteral("Grupa"), QStringLiteral("Wtryskarki"));
        EXPECT_EQ(column(grid(w, "XDBGrid2"), QStringLiteral("Typ")), (QStringList{QStringLiteral("Arburg"), QStringLiteral("Engel")}));
        // The left row has entries, so after "Tak" the delete is refused and both groups stay.
        click(w, "Panel_edit1_usun");
        EXPECT_EQ(column(grid(w), QStringLiteral("Grupa")).size(), 2);
        // The add on the right shows the phrase box only. The new entry is linked to the left row
        // then selected, Wtryskarki, with typ 11 and no code.
        click(w, "Panel_edit2_dodaj");
        EXPECT_EQ(currentText(grid(w, "XDBGrid2"), QStringLiteral("Typ")), QStringLiteral("Krauss"));
        clickRow(grid(w, "XDBGrid2"), QStringLiteral("Typ"), QStringLiteral("Engel"));
        click(w, "OK");
    });
    // The result combines both sides: the right row's id and phrase in id and s2, the left row's
    // phrase and code in s0 and s1.
    EXPECT_EQ(r.id, engel);
    EXPECT_EQ(r.s0, QStringLiteral("Wtryskarki"));
    EXPECT_EQ(r.s1, QStringLiteral("W"));
    EXPECT_EQ(r.s2, QStringLiteral("Engel"));
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[0], QStringLiteral("Usunąć Wtryskarki"));
    EXPECT_TRUE(msgs[1].startsWith(QStringLiteral("Nie można usunąć rekordu"))) << msgs[1].toStdString();
    EXPECT_EQ(rows(QStringLiteral("select typ || '/' || id_o || '/' || coalesce(kod, '') from ln_dict where fraza = 'Krauss'")),
              QStringList{QStringLiteral("11/%1/").arg(wtr)});
}

// --- The entry editor --------------------------------------------------------------------------

TEST_F(DictionaryForms, EditorRequiresItsFieldsAndKnowsEnterAndEscape)
{
    QStringList infos;
    // Activating the window first lets the key go to its focused widget, or to the window itself
    // if nothing has focus.
    const auto enter = [](QWidget* w, Qt::Key key) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
    };
    // With a code row: both boxes required; Enter then confirms.
    then.push_back([&](QWidget* w) {
        EXPECT_EQ(w->height(), 130);
        box(w, "Edit2")->setText(QStringLiteral("Bez kodu"));
        // "Tak" with an empty code opens the info window answered next. Filling the code and
        // pressing Return then confirms.
        click(w, "Tak");
        box(w, "Edit1")->setText(QStringLiteral("K"));
        enter(w, Qt::Key_Return);
    });
    then.push_back(message(&infos, "OK"));
    // Esc clears the code and cancels.
    then.push_back([&](QWidget* w) {
        box(w, "Edit1")->setText(QStringLiteral("X"));
        box(w, "Edit2")->setText(QStringLiteral("Porzucony"));
        enter(w, Qt::Key_Escape);
        EXPECT_EQ(box(w, "Edit1")->text(), QString());
    });
    pick(QDLLDICF1, dictionary(QStringLiteral("Kod"), QStringLiteral("Nazwa"), QString(), 8), [](QWidget* w) {
        click(w, "Dodaj");
        click(w, "Dodaj");
        click(w, "Anuluj");
    });
    // Without a code row the phrase alone is required.
    then.push_back([](QWidget* w) {
        EXPECT_FALSE(shown(w, "Edit1"));
        click(w, "Tak");
        click(w, "Nie");
    });
    then.push_back(message(&infos, "OK"));
    pick(QDLLDICF1, dictionary(QString(), QStringLiteral("Nazwa"), QString(), 8), [](QWidget* w) {
        click(w, "Dodaj");
        click(w, "Anuluj");
    });
    // The info texts are compared exactly as the library writes them.
    EXPECT_EQ(infos, (QStringList{QStringLiteral("Pola KOD i Nawza są wymagane"), QStringLiteral("Pole NAzwa jest wymagane")}));
    // Only the entry confirmed with Return is stored; the one left with Escape is not.
    EXPECT_EQ(rows(QStringLiteral("select kod || '/' || fraza from ln_dict where typ = 8")), QStringList{QStringLiteral("K/Bez kodu")});
}

// --- Geometry and the wheel ----------------------------------------------------------------------

TEST_F(DictionaryForms, ArrowButtonStretchesTheFormToTheScreenHeight)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The task bar height is the difference between the full screen height and the available
    // height.
    const int taskBar = screen.height() - work.height();
    for (PickExport fn : {QDLLDICF1, QDLLDICC1}) {
        Params p = dictionary(QString(), QStringLiteral("Nazwa"), QString(), 1);
        // The second number differs per export: it is the mode for QDLLDICF1 and the right-hand
        // typ for QDLLDICC1.
        p.i(1, fn == QDLLDICC1 ? 2 : 0);
        pick(fn, p, [&](QWidget* w) {
            const int width = w->width();
            click(w, "XiButton_arrow");
            // The arrow button moves the frame to one pixel below the screen top and sets its
            // height to the screen height minus the task bar minus 10. The width stays the same.
            EXPECT_EQ(w->frameGeometry().top(), screen.top() + 1);
            EXPECT_EQ(w->frameGeometry().height(), screen.height() - taskBar - 10);
            EXPECT_EQ(w->width(), width);
            click(w, "Anuluj");
        });
    }
}

TEST_F(DictionaryForms, LibraryGridScrollsOneRowPerWheelStepTheProgramsThree)
{
    // Two-digit numbers make the order by phrase match the insertion order.
    for (int k = 0; k < 12; ++k)
        entry(12, QString(), QStringLiteral("Wpis %1").arg(k, 2, 10, QLatin1Char('0')));
    const auto wheelStep = [](QTableView* g) {
        const int before = g->currentIndex().row();
        const QPoint at = g->viewport()->rect().center();
        // One notch down (delta -120) is sent straight to the viewport. The result is the change
        // in the current row.
        QWheelEvent e(at, g->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->viewport(), &e);
        return g->currentIndex().row() - before;
    };
    int libraryRows = 0;
    pick(QDLLDICF1, dictionary(QString(), QStringLiteral("Nazwa"), QString(), 12), [&](QWidget* w) {
        libraryRows = wheelStep(grid(w));
        click(w, "Anuluj");
    });
    EXPECT_EQ(libraryRows, 1);

    tdb::DataSet ds(db);
    ds.setSql(QStringLiteral("select * from ln_dict where typ = 12 order by fraza"));
    ds.open();
    TVXDBGrid program;
    program.setDataSet(&ds);
    // The program's own grid, styled with SetStyl(1, false), moves three rows per wheel notch,
    // where the library's grid moves one.
    program.SetStyl(1, false);
    program.resize(300, 300);
    program.show();
    EXPECT_EQ(wheelStep(&program), 3);
}

} // namespace
