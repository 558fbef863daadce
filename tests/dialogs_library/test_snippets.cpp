// The memo snippet dictionary and its editor, driven through the real
// library's export on fresh embedded databases.
#include "dialogs_library/form_probe.h"
#include "lrv_api/lrv_exports.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/qstring_print.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Tests QDLLSlMEMO, the snippet picker over sspec rows of one dictionary number (typ), with add,
// edit and delete when its edit flag is set. snippet inserts rows directly, and rows reads every
// row back in id order. pick queues the answer for the picker window, and that answer queues
// further answers in the order the snippet editor, messages and questions open. grid, names,
// currentName and shownText read the list and the memo by object name and column title.
QTableView* grid(QWidget* w) { return child<QTableView>(w, "XDBGrid1"); }
QStringList names(QWidget* w) { return column(grid(w), QStringLiteral("Nazwa")); }
QString currentName(QWidget* w)
{
    const QModelIndex i = grid(w)->currentIndex();
    // With no current row the name is empty; otherwise it is read from the column titled Nazwa in
    // the current row.
    return i.isValid() ? grid(w)->model()->index(i.row(), columnTitled(grid(w), QStringLiteral("Nazwa"))).data().toString()
                       : QString();
}
QString shownText(QWidget* w) { return child<QPlainTextEdit>(w, "DBMemo1")->toPlainText(); }

// The snippet editor: its title kept, then filled and confirmed.
ModalAnswer editor(QString* title, const QString& name, const QString& text, const QString& button = QStringLiteral("OK"))
{
    // Name, text and button are copied in by value, because the answer runs later when the editor
    // opens; title is written only when a pointer is given.
    return [=](QWidget* w) {
        if (title)
            *title = w->windowTitle();
        child<QLineEdit>(w, "Edit_name")->setText(name);
        child<QPlainTextEdit>(w, "Memo_sx")->setPlainText(text);
        press(w, button);
    };
}

class Snippets : public EmbeddedDb {
protected:
    static void SetUpTestSuite() { DLL_Start(nullptr); }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }
    int snippet(int typ, const QString& name, const QString& sx)
    {
        tdb::Query q(db);
        q.transaction().start();
        // useto is always 1 here, and the generated id comes back through returning.
        q.setSql(QStringLiteral("insert into sspec (typ, useto, name, sx) values (:t, 1, :n, :s) returning id"));
        q.setParam(QStringLiteral("t"), typ);
        q.setParam(QStringLiteral("n"), name);
        q.setParam(QStringLiteral("s"), sx);
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }
    struct Row {
        int typ, useto;
        QString name, sx;
    };
    QList<Row> rows()
    {
        tdb::Query q(db);
        q.transaction().start();
        // Id order is insertion order, independent of how the picker sorts.
        q.setSql(QStringLiteral("select typ, useto, name, sx from sspec order by id"));
        QList<Row> out;
        for (q.exec(); !q.eof(); q.next())
            out.append({q.field(0).asInt(), q.field(1).asInt(), q.field(2).asString(), q.field(3).asString()});
        q.transaction().commit();
        return out;
    }
    int pick(int nr, bool edit, ModalAnswer answer)
    {
        answerNextModal(std::move(answer));
        // nr selects the dictionary (typ), and edit shows the edit panel. The result is the chosen
        // row's id, or 0 when nothing was chosen.
        return QDLLSlMEMO(db.attachment(), "Teksty uwag", uint8_t(nr), edit, 0, 0);
    }
};

TEST_F(Snippets, ListsOneDictionaryInNameOrderWithTheTextBeside)
{
    // The typ 2 row must not appear in dictionary 1.
    snippet(1, QStringLiteral("Zebra"), QStringLiteral("tekst Z"));
    const int lata = snippet(1, QStringLiteral("łata"), QStringLiteral("tekst Ł"));
    snippet(1, QStringLiteral("Lis"), QStringLiteral("tekst L"));
    snippet(2, QStringLiteral("Alfa"), QStringLiteral("inny słownik"));
    snippet(1, QStringLiteral("ąb"), QStringLiteral("tekst Ą"));
    const int id = pick(1, false, [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Teksty uwag"));
        // Letters sort by their base letter, ignoring case. Code point order would instead give
        // Lis, Zebra, ąb, łata.
        EXPECT_EQ(names(w), (QStringList{"ąb", "Lis", "łata", "Zebra"}));
        // The first row starts as the current row, with its text shown beside the list.
        EXPECT_EQ(shownText(w), QStringLiteral("tekst Ą"));
        EXPECT_FALSE(child<QWidget>(w, "Panel_edit")->isVisibleTo(w));
        EXPECT_TRUE(child<QPlainTextEdit>(w, "DBMemo1")->isReadOnly());
        // Row 2 is łata, so OK returns lata's id.
        grid(w)->setCurrentIndex(grid(w)->model()->index(2, 0));
        EXPECT_EQ(shownText(w), QStringLiteral("tekst Ł"));
        press(w, QStringLiteral("OK"));
    });
    EXPECT_EQ(id, lata);
    EXPECT_EQ(pick(1, false, clickButton(QStringLiteral("Anuluj"))), 0);
    // "OK" on an empty list chooses nothing.
    EXPECT_EQ(pick(7, true, clickButton(QStringLiteral("OK"))), 0);
}

TEST_F(Snippets, AddEditAndDeleteKeepTheListOnTheRow)
{
    snippet(3, QStringLiteral("Beta"), QStringLiteral("b"));
    // The & and <i> in this name test the escaping of the delete question.
    snippet(3, QStringLiteral("Delta & <i>"), QStringLiteral("d"));
    const QString longText(30000, QLatin1Char('x'));
    QString title;
    QStringList texts;
    const int id = pick(3, true, [&](QWidget* w) {
        // The editor's answer is queued before "dodaj" is pressed. The new row sorts first and
        // becomes the current row.
        answerNextModal(editor(&title, QStringLiteral("Alfa <b>"), QStringLiteral("pierwszy\ndrugi wiersz")));
        press(w, QStringLiteral("dodaj"));
        EXPECT_EQ(title, QStringLiteral("Dodaj"));
        EXPECT_EQ(names(w), (QStringList{"Alfa <b>", "Beta", "Delta & <i>"}));
        EXPECT_EQ(currentName(w), QStringLiteral("Alfa <b>"));
        EXPECT_EQ(shownText(w), QStringLiteral("pierwszy\ndrugi wiersz"));

        // The editor opens on the row; the list stays on it.
        answerNextModal([&](QWidget* e) {
            title = e->windowTitle();
            EXPECT_EQ(child<QLineEdit>(e, "Edit_name")->text(), QStringLiteral("Alfa <b>"));
            EXPECT_EQ(child<QPlainTextEdit>(e, "Memo_sx")->toPlainText(), QStringLiteral("pierwszy\ndrugi wiersz"));
            child<QLineEdit>(e, "Edit_name")->setText(QStringLiteral("Gamma"));
            child<QPlainTextEdit>(e, "Memo_sx")->setPlainText(longText);
            press(e, QStringLiteral("OK"));
        });
        // The rename to Gamma moves the row to the end of the list, and the current row follows
        // it.
        press(w, QStringLiteral("edytuj"));
        EXPECT_EQ(title, QStringLiteral("Edytuj"));
        EXPECT_EQ(names(w), (QStringList{"Beta", "Delta & <i>", "Gamma"}));
        EXPECT_EQ(currentName(w), QStringLiteral("Gamma"));

        // The question names the row, escaped; "Nie" keeps it.
        grid(w)->setCurrentIndex(grid(w)->model()->index(1, 0));
        answerNextModal(messageText(&texts, QStringLiteral("Nie")));
        press(w, QStringLiteral("usuń"));
        EXPECT_EQ(names(w).size(), 3);
        answerNextModal(messageText(&texts, QStringLiteral("Tak")));
        press(w, QStringLiteral("usuń"));
        EXPECT_EQ(names(w), (QStringList{"Beta", "Gamma"}));
        // Row 1 is now Gamma, so OK chooses it.
        grid(w)->setCurrentIndex(grid(w)->model()->index(1, 0));
        press(w, QStringLiteral("OK"));
    });
    // Both questions carry the same text, with the name HTML-escaped.
    EXPECT_EQ(texts, (QStringList{"usunąć Delta &amp; &lt;i&gt;", "usunąć Delta &amp; &lt;i&gt;"}));
    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].name, QStringLiteral("Gamma"));
    // The whole 30000-character text is stored, and typ and useto stay as they were written.
    EXPECT_EQ(r[1].sx, longText);
    EXPECT_EQ(r[1].typ, 3);
    EXPECT_EQ(r[1].useto, 1);
    EXPECT_GT(id, 0);
}

TEST_F(Snippets, EditorTakesNoMoreThanItsColumnsAndNeedsAName)
{
    QStringList texts;
    int lengths[2] = {};
    pick(1, true, [&](QWidget* w) {
        answerNextModal([&](QWidget* e) {
            auto* name = child<QLineEdit>(e, "Edit_name");
            // The inputs stop at 200 and 30000 characters, so 201 and 30001 are cut by one each.
            name->setText(QString(201, QLatin1Char('n')));
            lengths[0] = int(name->text().size());
            auto* memo = child<QPlainTextEdit>(e, "Memo_sx");
            memo->setPlainText(QString(30001, QLatin1Char('s')));
            lengths[1] = int(memo->toPlainText().size());
            // No name: the stop message, the editor stays.
            name->clear();
            answerNextModal(messageText(&texts, QStringLiteral("OK")));
            press(e, QStringLiteral("OK"));
            EXPECT_TRUE(e->isVisible());
            press(e, QStringLiteral("Anuluj"));
        });
        press(w, QStringLiteral("dodaj"));
        press(w, QStringLiteral("Anuluj"));
    });
    EXPECT_EQ(lengths[0], 200);
    EXPECT_EQ(lengths[1], 30000);
    // The text is compared exactly, trailing space included.
    EXPECT_EQ(texts, QStringList{"Pole nazwa jest wymagane "});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Snippets, AFailedSaveIsReportedAndTheEditorReopensWithTheText)
{
    // The trigger raises sspec_no on every insert, so each add fails.
    run({"create exception sspec_no 'Słownik zamknięty'",
         "create trigger sspec_bi_no for sspec before insert position 5 as begin exception sspec_no; end"});
    QStringList texts;
    QString again;
    pick(1, true, [&](QWidget* w) {
        // Three answers, in opening order: the editor, the error message, then the editor reopened
        // with the typed values.
        answerNextModal(editor(nullptr, QStringLiteral("Nowy"), QStringLiteral("treść")));
        answerNextModal(messageText(&texts, QStringLiteral("OK")));
        answerNextModal([&](QWidget* e) {
            again = child<QLineEdit>(e, "Edit_name")->text() + QLatin1Char('|')
                + child<QPlainTextEdit>(e, "Memo_sx")->toPlainText();
            press(e, QStringLiteral("Anuluj"));
        });
        press(w, QStringLiteral("dodaj"));
        // The failed add leaves the list empty.
        EXPECT_EQ(names(w), QStringList());
        press(w, QStringLiteral("Anuluj"));
    });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Słownik zamknięty"))) << texts[0].toStdString();
    EXPECT_EQ(again, QStringLiteral("Nowy|treść"));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Snippets, AnEditMeetsAnotherWorkstationsChangeOrDelete)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // committed by another workstation while the editor is open
        const char* refusal;     // nullptr: written
        QStringList after;       // name|sx of the rows
    };
    // A name edit over another workstation's change of the text is written, keeping their text. A
    // name edit over their change of the name is refused, and a deleted row is refused and leaves
    // no rows.
    const Case cases[] = {
        {"the text changed", "update sspec set sx = 'obcy tekst'", nullptr, {"Nowa|obcy tekst"}},
        {"the name changed", "update sspec set name = 'Obca'", "Rekord został zmieniony przez innego użytkownika.",
         {"Obca|stary tekst"}},
        {"deleted", "delete from sspec", "Rekord został usunięty przez innego użytkownika", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({"delete from sspec"});
        snippet(2, QStringLiteral("Stara"), QStringLiteral("stary tekst"));
        QStringList texts;
        pick(2, true, [&](QWidget* w) {
            answerNextModal([&](QWidget* e) {
                // The change is committed through another connection while the editor is open,
                // before its OK.
                runElsewhere(fresh.mainPath(), {QString::fromUtf8(c.meanwhile)});
                child<QLineEdit>(e, "Edit_name")->setText(QStringLiteral("Nowa"));
                press(e, QStringLiteral("OK"));
            });
            if (c.refusal) {
                answerNextModal(messageText(&texts, QStringLiteral("OK")));
                // After a refusal the editor reopens and is cancelled here.
                answerNextModal([](QWidget* e) { press(e, QStringLiteral("Anuluj")); });
            }
            press(w, QStringLiteral("edytuj"));
            press(w, QStringLiteral("Anuluj"));
        });
        ASSERT_EQ(texts.size(), c.refusal ? 1 : 0);
        if (c.refusal) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu<br>"))) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.refusal))) << texts[0].toStdString();
        }
        QStringList after;
        for (const Row& r : rows())
            after << r.name + QLatin1Char('|') + r.sx;
        EXPECT_EQ(after, c.after);
    }
}

} // namespace
