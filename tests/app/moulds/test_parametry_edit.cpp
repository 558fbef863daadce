// The technical-parameter editors of a mould and a machine on fresh embedded
// databases with the program's data module, shown modally offscreen: the
// rows read, one change saved with every other column as read, changes of
// another workstation meanwhile, the dictionary picker, failed writes and a
// missing row.
#include "app/moulds/parametry_edit.h"
#include "app/shell/wfdm.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vgridparams.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/param_grid.h"
#include "support/program_sandbox.h"
#include "support/register_test.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

QString plain(const QString& html)
{
    // Parses the HTML with QTextDocument and returns the visible text, so entities such as &lt;
    // come back as < and assertions compare what the user reads, not the markup.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// One editor under test: its table, a known row and one edit on it.
struct Editor {
    // Only labels the SCOPED_TRACE of each loop pass.
    const char* name;
    // Table name spliced into the SQL that reads and changes the known row.
    const char* table;
    int id;
    // Builds an editor for a row id, setting idF on the mould editor or idm on the machine editor
    // before BuildForm reads the row.
    std::function<std::unique_ptr<TPARAMETRY_EDIT>(int id)> make;
    // One entry per grid row in grid order; entries with a null column are headings and have no
    // database column behind them.
    std::span<const TParamRow> rows;
    // Grid row index, not an index into the stored() list; dataRowIndex converts between the two.
    int editRow;          // the row typed into
    const char* typed;
    // Text expected in the column after the save; both editors store exactly what was typed.
    const char* stored;   // the edited column afterwards
    // Grid row index of a text row whose picker lists the dictionary entries of type dict.
    int dictRow;          // a text row with a dictionary
    // Matches the typ of one ln_dict row in kKnownRows (23 for the mould, 4 for the machine), so
    // the picker lists exactly one phrase.
    int dict;
};

// The mould edits row 5 of formy and the machine row 7 of maszyny; both ids match the inserts in
// kKnownRows.
const Editor kEditors[] = {
    {"mould", "formy", 5,
     [](int id) {
         auto e = std::make_unique<TFORMA_PARAMETRY_EDIT>(nullptr);
         e->idF = id;
         return std::unique_ptr<TPARAMETRY_EDIT>(std::move(e));
     },
     TFORMA_PARAMETRY_EDIT::Rows(), 0, "8", "8", 12, 23},
    {"machine", "maszyny", 7,
     [](int id) {
         auto e = std::make_unique<TMASZYNA_PARAMETRY_EDIT>(nullptr);
         e->idm = id;
         return std::unique_ptr<TPARAMETRY_EDIT>(std::move(e));
     },
     TMASZYNA_PARAMETRY_EDIT::Rows(), 0, "2.5", "2.5", 9, 4},
};

// The known rows, the rest of their parameters NULL.
const QStringList kKnownRows = {
    // A long-lived mould: 2,000,000 cycles, a mass with three decimals.
    QStringLiteral("insert into formy (id, nazwa, kod1, gniazd, trawlosc, masa, mocowanie, uwagi_f) values "
                   "(5, 'Kubek', 'K-5', 4, 2000000, 1.234, 'Śruby <M8>', 'pierwsza & ostatnia')"),
    QStringLiteral("insert into maszyny (id, nazwa, symbol1, wymiarx, oil, waga, control, uwagi_jw) values "
                   "(7, 'Wtryskarka', 'W-7', 1.5, 2000000, 1.234, 'Siemens <S7>', 'uwaga')"),
    QStringLiteral("insert into ln_dict (typ, kod, fraza) values (23, 'M1', 'Magnetyczne')"),
    QStringLiteral("insert into ln_dict (typ, kod, fraza) values (4, 'B1', 'Bosch')"),
};

// The base class gives each test a database built from Fixture(); tests that change rows or add
// triggers call startFresh or box().startFresh to begin again.
class ParameterEditors : public RegisterTest {
protected:
    // A single batch, so the known rows and the dictionary entries go in together.
    QList<QStringList> Fixture() const override { return {kKnownRows}; }
    // The known rows on a fresh database again, the administrator logged in.
    static bool startFresh() { return box().startFresh(kKnownRows) && box().loginAdministrator(); }
    // Every parameter column of the row as text, "null" for NULL.
    static QStringList stored(const Editor& e)
    {
        // Keeps the order of e.rows and skips headings, so the i-th name belongs to the i-th row
        // that has a column.
        QStringList columns;
        for (const TParamRow& r : e.rows)
            if (r.column)
                columns << QString::fromLatin1(r.column);
        // The read runs in its own transaction and commits after closing the query, so a later
        // read sees changes made elsewhere in between.
        tdb::Query q(mainDb());
        q.transaction().start();
        // For the mould this becomes "select <columns> from formy where id = 5".
        q.setSql(QStringLiteral("select %1 from %2 where id = %3").arg(columns.join(u','), QLatin1String(e.table)).arg(e.id));
        q.exec();
        QStringList out;
        // i advances only on rows with a column, so field i lines up with the select list built
        // above and headings add nothing to out.
        int i = 0;
        for (const TParamRow& r : e.rows) {
            if (!r.column)
                continue;
            const tdb::Field f = q.field(i++);
            out << (f.isNull() ? QStringLiteral("null") : f.asString());
        }
        q.close();
        q.transaction().commit();
        return out;
    }
    // Counts the rows with a column above the given grid row. Example: if row 0 is a heading and
    // rows 1 and 2 have columns, grid row 2 maps to index 1 of stored().
    static int dataRowIndex(const Editor& e, int row)
    {
        int k = 0;
        for (int r = 0; r < row; ++r)
            k += e.rows[size_t(r)].column ? 1 : 0;
        return k;
    }
    // Shows the built editor; work runs on it, "Anuluj" closes it when work left it open.
    static void show(TPARAMETRY_EDIT& ed, const std::function<void()>& work)
    {
        // The answer is queued before exec and runs once the dialog is shown; an ASSERT failure
        // inside leaves only the lambda, and the editor is still closed below so exec returns.
        answerNextModal([&](QWidget* w) {
            ASSERT_EQ(w, &ed);
            work();
            if (ed.isVisible())
                ed.XiButton2->click();
        });
        // Blocks until the editor is closed, by work or by the "Anuluj" click above.
        ed.exec();
    }
    // Clicks OK expecting one message; its text as plain text.
    static QString okShowsMessage(TPARAMETRY_EDIT& ed)
    {
        // The text stays "no message" when no modal appears, and becomes "?" when the modal has no
        // HTMLabel1 label.
        QString shown = QStringLiteral("no message");
        answerNextModal([&shown](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            shown = label ? plain(label->text()) : QStringLiteral("?");
            clickButton(QStringLiteral("OK"))(w);
        });
        // The click runs the save, and the queued answer closes the message box it raises.
        ed.XiButton1->click();
        return shown;
    }
    static void type(TPARAMETRY_EDIT& ed, int row, const QString& text)
    {
        // Column 1 of the parameter grid holds the editable value.
        ASSERT_TRUE(typeIntoParamCell(*ed.sg3, 1, row, text));
    }
    static QPushButton* pickerOf(TPARAMETRY_EDIT& ed, int row)
    {
        // The picker is a button inside the index widget of column 5; a row without a widget or
        // without a button yields nullptr.
        QWidget* holder = ed.sg3->indexWidget(ed.sg3->model()->index(row, 5));
        return holder ? holder->findChild<QPushButton*>() : nullptr;
    }
};

} // namespace

TEST_F(ParameterEditors, ShowTheRowAndSaveOneChangeWithEveryOtherColumnAsRead)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        // Read before the editor exists, so the expected list is exactly this with one cell
        // replaced.
        const QStringList before = stored(e);
        auto ed = e.make(e.id);
        ed->BuildForm();
        ASSERT_TRUE(ed->loaded());
        TVGridParams* g = ed->sg3;
        // One grid row per description entry, headings included.
        ASSERT_EQ(g->rowCount(), int(e.rows.size()));
        int pickers = 0;
        for (int r = 0; r < g->rowCount(); ++r) {
            const TParamRow& row = e.rows[size_t(r)];
            EXPECT_EQ(g->plainText(r, 0), QString::fromUtf8(row.caption)) << r;
            if (!row.column) {
                // A heading row spans all six grid columns.
                EXPECT_EQ(g->columnSpan(r, 0), 6) << r;
                continue;
            }
            // The cell editor follows the row's type: integer rows get an integer editor, float
            // rows a decimal one, and all others text.
            EXPECT_EQ(g->editorKind(1, r), row.type == TParamRow::Integer ? TVGridParams::Editor::Integer
                                          : row.type == TParamRow::Float ? TVGridParams::Editor::Decimal
                                                                         : TVGridParams::Editor::Text)
                << r;
            const bool hasPicker = pickerOf(*ed, r) != nullptr;
            // A picker exists only on text rows with a dictionary type above zero.
            EXPECT_EQ(hasPicker, row.type == TParamRow::Text && row.dict > 0) << r;
            pickers += hasPicker ? 1 : 0;
        }
        EXPECT_GT(pickers, 0);
        // Columns 2 to 4 are hidden.
        for (int c = 2; c <= 4; ++c)
            EXPECT_TRUE(g->isColumnHidden(c)) << c;
        // Values of the known row, shown as read (text escaped, not markup).
        EXPECT_EQ(g->GP_Value(1, e.dictRow).toString(), e.dictRow == 12 ? "Śruby <M8>" : "Siemens <S7>");
        EXPECT_EQ(g->plainText(e.dictRow, 1), g->GP_Value(1, e.dictRow).toString());

        show(*ed, [&] {
            type(*ed, e.editRow, QString::fromLatin1(e.typed));
            ed->XiButton1->click();
            EXPECT_FALSE(ed->isVisible());
        });
        // A successful save leaves Tag at 10; every failure path in these tests leaves it at 0.
        EXPECT_EQ(ed->Tag, 10);
        QStringList expected = before;
        expected[dataRowIndex(e, e.editRow)] = QString::fromLatin1(e.stored);
        // Only the edited column differs, so the save wrote every other column back exactly as it
        // was read.
        EXPECT_EQ(stored(e), expected);
        // The 2000000 cycles of the known rows read back in full, and columns the insert left out
        // read back as null.
        EXPECT_TRUE(before.contains(QStringLiteral("2000000")));
        EXPECT_TRUE(before.contains(QStringLiteral("null")));   // untouched NULLs stay NULL
    }
}

TEST_F(ParameterEditors, AnotherWorkstationsChangeIsKeptUnlessTheSameCellWasChangedHere)
{
    struct Case {
        const char* name;
        int otherRow;          // the row another workstation changes meanwhile
        const char* otherValue;
        bool refused;
    };
    const Case cases[] = {
        {"another cell", -1, "'PC'", false},
        {"the same cell", 0, "3", true},
    };
    for (const Case& c : cases) {
        for (const Editor& e : kEditors) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.name);
            // -1 picks the editor's dictionary row, a text column, so the quoted literal 'PC' fits
            // it.
            const int otherRow = c.otherRow >= 0 ? c.otherRow : e.dictRow;
            const QString column = QString::fromLatin1(e.rows[size_t(otherRow)].column);
            // Each pass starts again, because the previous pass changed the row.
            ASSERT_TRUE(startFresh());
            auto ed = e.make(e.id);
            ed->BuildForm();
            ASSERT_TRUE(ed->loaded());
            // The update runs from another connection after the editor has read the row, and
            // before the edit is typed and saved.
            runElsewhere(box().mainPath(), {QStringLiteral("update %1 set %2 = %3 where id = %4")
                                                .arg(QLatin1String(e.table), column, QLatin1String(c.otherValue))
                                                .arg(e.id)});
            // Read after the other change: a refused save must leave exactly this, and an accepted
            // one adds only the edited cell.
            QStringList expected = stored(e);
            show(*ed, [&] {
                type(*ed, e.editRow, QString::fromLatin1(e.typed));
                if (!c.refused) {
                    ed->XiButton1->click();
                    EXPECT_FALSE(ed->isVisible());
                    return;
                }
                // The refusal names the caption of the row the other workstation changed, keeps
                // the window open and keeps the typed value.
                const QString shown = okShowsMessage(*ed);
                EXPECT_TRUE(shown.startsWith(QStringLiteral("Nie udało się zapisać parametrów"))) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QStringLiteral("Rekord został zmieniony przez innego użytkownika")))
                    << shown.toStdString();
                EXPECT_TRUE(shown.contains(QString::fromUtf8(e.rows[size_t(otherRow)].caption))) << shown.toStdString();
                EXPECT_TRUE(ed->isVisible());
                EXPECT_EQ(ed->sg3->GP_Value(1, e.editRow).toString(), QString::fromLatin1(e.stored));
            });
            EXPECT_EQ(ed->Tag, c.refused ? 0 : 10);
            if (!c.refused)
                expected[dataRowIndex(e, e.editRow)] = QString::fromLatin1(e.stored);
            EXPECT_EQ(stored(e), expected);
        }
    }
}

TEST_F(ParameterEditors, TheDictionaryPickKeepsTheTextWhenCancelledAndReplacesItWhenChosen)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        auto ed = e.make(e.id);
        ed->BuildForm();
        ASSERT_TRUE(ed->loaded());
        // The value before any pick; a cancelled pick must leave it as it was.
        const QString before = ed->sg3->GP_Value(1, e.dictRow).toString();
        QPushButton* sl = pickerOf(*ed, e.dictRow);
        ASSERT_NE(sl, nullptr);
        answerNextModal(clickButton(QStringLiteral("Anuluj")));
        sl->click();
        EXPECT_EQ(ed->sg3->GP_Value(1, e.dictRow).toString(), before);

        // Chooses the first row of the picker's table. Only one ln_dict row has each editor's
        // type, so that row is the expected phrase.
        answerNextModal([](QWidget* w) {
            auto* grid = w->findChild<QTableView*>();
            ASSERT_NE(grid, nullptr);
            grid->setCurrentIndex(grid->model()->index(0, 0));
            clickButton(QStringLiteral("OK"))(w);
        });
        sl->click();
        EXPECT_EQ(ed->sg3->GP_Value(1, e.dictRow).toString(), e.dict == 23 ? "Magnetyczne" : "Bosch");
        // The pick also moves the grid's current row to the row being picked for.
        EXPECT_EQ(ed->sg3->currentRow(), e.dictRow);
    }
}

TEST_F(ParameterEditors, AFailedWriteIsReportedAndTheWindowStaysOpen)
{
    struct Case {
        const char* name;
        // Runs after the editor read the row and before OK, so the save meets the trigger or the
        // missing row.
        std::function<void(const Editor&)> between;   // after the read, before "OK"
        const char* message;
    };
    const Case cases[] = {
        {"a trigger refuses",
         [](const Editor& e) {
             // The trigger raises this exception, and the exception's text is expected inside the
             // save's message.
             sql(QStringLiteral("create exception PARAM_REFUSED 'Parametry zablokowane'"));
             sql(QStringLiteral("create trigger %1_PARAM_REFUSE for %1 before update as begin "
                                 "exception PARAM_REFUSED; end")
                      .arg(QLatin1String(e.table)));
         },
         "Parametry zablokowane"},
        {"the row was deleted meanwhile",
         [](const Editor& e) { sql(QStringLiteral("delete from %1 where id = %2").arg(QLatin1String(e.table)).arg(e.id)); },
         "Rekord został usunięty przez innego użytkownika"},
    };
    for (const Case& c : cases) {
        for (const Editor& e : kEditors) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.name);
            // Each pass needs a new database, because the first case leaves a trigger behind; only
            // names and codes are inserted, so every parameter reads as NULL.
            ASSERT_TRUE(box().startFresh({
                QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-5')"),
                QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (7, 'Wtryskarka', 'W-7')"),
            }));
            ASSERT_TRUE(box().loginAdministrator());
            auto ed = e.make(e.id);
            ed->BuildForm();
            ASSERT_TRUE(ed->loaded());
            c.between(e);
            show(*ed, [&] {
                type(*ed, e.editRow, QString::fromLatin1(e.typed));
                const QString shown = okShowsMessage(*ed);
                EXPECT_TRUE(shown.startsWith(QStringLiteral("Nie udało się zapisać parametrów"))) << shown.toStdString();
                // The message starts with the common prefix and contains the database's reason:
                // the exception text, or the deleted-row notice.
                EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
                EXPECT_TRUE(ed->isVisible());
                EXPECT_EQ(ed->sg3->GP_Value(1, e.editRow).toString(), QString::fromLatin1(e.stored));
            });
            // The failed save leaves Tag at 0 even after "Anuluj" closes the window.
            EXPECT_EQ(ed->Tag, 0);
        }
    }
}

TEST_F(ParameterEditors, AMissingRowIsReportedAndTheWindowDoesNotOpen)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        // No mould or machine has id 999.
        auto ed = e.make(999);
        QStringList seen;
        // BuildForm reports the missing row modally; every modal text is recorded in seen.
        answerNextModal(recordTexts(&seen));
        ed->BuildForm();
        EXPECT_FALSE(ed->loaded());
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(plain(seen[0]).contains(QStringLiteral("Nie znaleziono rekordu nr 999."))) << seen[0].toStdString();
        EXPECT_EQ(ed->exec(), int(QDialog::Rejected));   // no modal answer queued: it never shows
        EXPECT_EQ(ed->Tag, 0);
        // A failed read leaves the grid empty.
        EXPECT_EQ(ed->sg3->rowCount(), 0);
    }
}
