// The filter builder opened for real through LorkanPlus->Filtry on an
// embedded database's data set: the expression and description of each
// condition, a predicate that keeps exactly the rows the expression selects
// on the server, switching the filter off, the launcher's buttons and a
// column the data set lacks.
#include "framework/core/ln_filtry.h"
#include "framework/core/ln_filtry_filtrbox1.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "platform/db/dataset.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/qstring_print.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testsupport;
using Builder = TLN_Filtry_Filtrbox1;

namespace {

const QStringList kNames = {"Nazwa", "Ilość", "Cena", "Kod"};
const QStringList kFields = {"nazwa", "ilosc", "cena", "kod"};
const QStringList kModes = {"S", "I", "F", "S"};
const QList<int> kSls = {0, 0, 0, 3};

// One condition row as the user sets it: column, operator, value.
struct Row {
    int column = 0;
    int op = 0;
    QVariant value;
};

// The column is chosen first because choosing it resets the operator and empties the editor, as
// the kinds test shows, so op and value set before it would be lost.
void setRow(Builder& b, int row, const Row& r)
{
    (row == 1 ? b.ComboBox_f1 : b.ComboBox_f2)->setCurrentIndex(r.column);
    (row == 1 ? b.ComboBox_op1 : b.ComboBox_op2)->setCurrentIndex(r.op);
    TMultiEdit* e = row == 1 ? b.Edit_v1 : b.Edit_v2;
    // The switch reads the mode after the column change, so an integer column gets setVInt even if
    // the Row's QVariant holds another type.
    switch (e->MeMode()) {
    case meInteger: e->setVInt(r.value.toInt()); break;
    case meFloat: e->setVFloat(r.value.toDouble()); break;
    default: e->setVString(r.value.toString()); break;
    }
}

// Each test gets its own table and a data set opened with open(2); tests that count rows go
// through ids(), which fetches the rest first.
class FilterBuilder : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run({"create table n (id integer not null primary key, nazwa varchar(30), ilosc integer,"
             " cena double precision, kod varchar(10))"});
        // Rows cover the traps of the cases: a quote in 'o''k', Polish letters in both cases
        // ('Łódź', 'łódź mała'), a row of nulls, 'ABC' and 'abc' differing only in case, two
        // prices of 2.5, and 'xok', which matches '%OK%' too.
        run({
             "insert into n values (1, 'o''k', 5, 2.5, 'A')",
             "insert into n values (2, 'Łódź', 3, 0.125, 'B')",
             "insert into n values (3, 'łódź mała', 7, 0.13, null)",
             "insert into n values (4, null, null, null, 'D')",
             "insert into n values (5, 'ABC', 5, 10, 'E')",
             "insert into n values (6, 'abc', 0, 2.49, 'F')",
             "insert into n values (7, 'xok', 12, 2.5, 'G')"});
        ds = std::make_unique<tdb::DataSet>(db);
        ds->setSql("select * from n order by id");
        ds->open(2);
    }
    void TearDown() override
    {
        // Every answer queued by answerNextModal must be used up; one left over means a dialog the
        // test expected never opened.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // Opens the builder on ds; `use` runs while it is shown, then "zamknij".
    void open(const std::function<void(Builder&)>& use, const QStringList& fields = kFields)
    {
        bool ran = false;
        answerNextModal([&](QWidget* w) {
            auto* b = qobject_cast<Builder*>(w);
            ASSERT_NE(b, nullptr);
            ran = true;
            use(*b);
            b->XiButton_zamknij->click();
        });
        LorkanPlus->Filtry->filtrBox(7, *ds, kNames, fields, kModes, kSls);
        EXPECT_TRUE(ran);
    }

    // fetchAll first, so rows not fetched by open(2) are counted too; ids come in the data set's
    // current row order, which the sort check relies on.
    std::vector<int> ids(tdb::DataSet& d)
    {
        d.fetchAll();
        std::vector<int> v;
        for (int r = 0; r < d.rowCount(); ++r)
            v.push_back(d.field(r, "ID").asInt());
        return v;
    }
    // The builder's expression is run as a plain where clause on the server, giving the reference
    // set the data set's own filter must reproduce row for row.
    std::vector<int> serverIds(const QString& where)
    {
        tdb::DataSet s(db);
        s.setSql(QStringLiteral("select id from n where ") + where + QStringLiteral(" order by id"));
        s.open();
        return ids(s);
    }

    std::unique_ptr<tdb::DataSet> ds;
};

// negated selects item 1 of ComboBox_neg; join is the ComboBox_join index, 0 being "Pomiń"; a
// second Row with no value is not applied at all; expression and description must match exactly,
// trailing spaces and "\n\r" included.
struct Case {
    bool negated;
    Row first;
    int join;
    Row second;
    const char* expression;
    const char* description;
};

const Case kCases[] = {
    {false, {0, 2, "o'k"}, 0, {}, "(upper(nazwa) LIKE '%O''K%') ", " = [ Nazwa Zawiera \"o'k\" ]"},
    {false, {1, 3, 5}, 0, {}, "(ilosc<> 5) ", " = [ Ilość <> \"5\" ]"},
    {false, {0, 1, "abc"}, 0, {}, "(upper(nazwa)<>'ABC') ", " = [ Nazwa Różny \"abc\" ]"},
    {false, {0, 0, "łódź"}, 0, {}, "(upper(nazwa)= 'ŁÓDŹ') ", " = [ Nazwa Równy \"łódź\" ]"},
    {true, {2, 0, 2.5}, 0, {}, "Not ( cena= 2.5) ", "<> [ Cena = \"2.5\" ]"},
    {false, {2, 1, 0.125}, 0, {}, "(cena> 0.13) ", " = [ Cena > \"0.13\" ]"},
    {false, {0, 2, "ok"}, 0, {1, 1, 99}, "(upper(nazwa) LIKE '%OK%') ", " = [ Nazwa Zawiera \"ok\" ]"},   // "Pomiń"
    {false, {0, 2, "ok"}, 1, {1, 1, 6}, "(upper(nazwa) LIKE '%OK%') and (ilosc> 6) ",
     " = [ Nazwa Zawiera \"ok\" ]\n\rI  [ Ilość > \"6\" ]"},
    {false, {1, 2, 6}, 2, {3, 0, "a"}, "(ilosc< 6) and not (upper(kod)= 'A') ",
     " = [ Ilość < \"6\" ]\n\rI NIE [ Kod Równy \"a\" ]"},
    {false, {2, 0, 2.5}, 3, {0, 2, "bc"}, "(cena= 2.5) or (upper(nazwa) LIKE '%BC%') ",
     " = [ Cena = \"2.5\" ]\n\rAlbo  [ Nazwa Zawiera \"bc\" ]"},
    {true, {1, 0, 5}, 4, {3, 1, "b"}, "Not ( ilosc= 5) or not (upper(kod)<>'B') ",
     "<> [ Ilość = \"5\" ]\n\rAlbo NIE [ Kod Różny \"b\" ]"},
    {false, {0, 2, "o%k"}, 0, {}, "(upper(nazwa) LIKE '%O%K%') ", " = [ Nazwa Zawiera \"o%k\" ]"},   // "%" in the value
};

// Negation and join are set on every call because the first test reuses one builder for all cases;
// row two keeps whatever an earlier case left there when this case has none, which only passes
// because such cases use join 0.
void setUp(Builder& b, const Case& c)
{
    b.ComboBox_neg->setCurrentIndex(c.negated ? 1 : 0);
    setRow(b, 1, c.first);
    b.ComboBox_join->setCurrentIndex(c.join);
    if (c.second.value.isValid())
        setRow(b, 2, c.second);
}

// Beyond ftxt and flabel, each build must also reach the Label_F tooltip, the global LastComment
// and Filtry->filter_label.
TEST_F(FilterBuilder, EachConditionGivesItsExpressionAndDescription)
{
    open([](Builder& b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("filtr"));
        EXPECT_EQ(b.ComboBox_neg->currentText(), QStringLiteral(" ="));
        EXPECT_EQ(b.ComboBox_join->currentText(), QStringLiteral("Pomiń"));
        EXPECT_EQ(b.ComboBox_f1->count(), 4);
        EXPECT_EQ(b.ComboBox_op1->itemText(2), QStringLiteral("Zawiera"));
        for (const Case& c : kCases) {
            setUp(b, c);
            b.BuildExpression();
            EXPECT_EQ(b.ftxt, QString::fromUtf8(c.expression));
            EXPECT_EQ(b.flabel, QString::fromUtf8(c.description));
            EXPECT_EQ(b.Label_F->toolTip(), b.ftxt);
            EXPECT_EQ(LastComment, b.ftxt);
            EXPECT_EQ(LorkanPlus->Filtry->filter_label, b.flabel);
        }
    });
}

// Before each column change the editor is put in string mode holding "stare" with operator 1, so
// the checks prove the change itself resets mode, operator and value; column 0 comes last so that
// index actually changes and the combo reacts.
TEST_F(FilterBuilder, ColumnKindsSetTheOperatorsTheValueAndTheDictionaryButton)
{
    open([](Builder& b) {
        struct Kind {
            int column;
            TMultiEditTyp mode;
            const char* firstOp;
            bool button;
        };
        const Kind kinds[] = {{1, meInteger, "=", false}, {2, meFloat, "=", false}, {3, meString, "Równy", true},
                              {0, meString, "Równy", false}};
        for (const Kind& k : kinds) {
            b.Edit_v1->setMeMode(meString);
            b.Edit_v1->setVString("stare");
            b.ComboBox_op1->setCurrentIndex(1);
            b.ComboBox_f1->setCurrentIndex(k.column);
            EXPECT_EQ(b.Edit_v1->MeMode(), k.mode) << k.column;
            EXPECT_EQ(b.ComboBox_op1->currentText(), QString::fromUtf8(k.firstOp)) << k.column;
            // Only string editors are checked for emptiness; numeric ones hold a number rather
            // than "stare".
            EXPECT_TRUE(b.Edit_v1->vString().isEmpty() || k.mode != meString) << k.column;
            EXPECT_EQ(b.Edit_v1->MeButton(), k.button) << k.column;
            // Only kod, whose kSls entry is 3, gets that number as Tag and the dictionary button.
            EXPECT_EQ(b.Edit_v1->Tag, k.column == 3 ? 3 : 0);
        }
    });
}

// Each case opens a fresh builder, filters with filtruj and compares the kept rows with the
// server's; the sort by id descending, reversed back, must give the same set, so the filter holds
// after rows are reordered.
TEST_F(FilterBuilder, ThePredicateKeepsExactlyTheRowsTheExpressionSelects)
{
    for (const Case& c : kCases) {
        QString expression;
        open([&](Builder& b) {
            setUp(b, c);
            b.XiButton_filtruj->click();
            expression = b.ftxt;
            EXPECT_TRUE(b.XiButton_usun->isEnabled());
        });
        ASSERT_TRUE(ds->filtered()) << c.expression;
        EXPECT_EQ(ds->filterText(), expression);
        const std::vector<int> expected = serverIds(expression);
        EXPECT_EQ(ids(*ds), expected) << c.expression;
        // After a sort too.
        ds->sortRows({{ds->fieldIndex("id"), true}});
        std::vector<int> shown = ids(*ds);
        std::reverse(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << c.expression;
        // Switching the filter off and reopening restores the fetch-two starting state for the
        // next case.
        ds->setFiltered(false);
        ds->open(2);
    }
}

// Uses the launcher variant: after a filter is applied its label shows the description as a
// tooltip and the button turns from csNeoSilver to csNeoRose; filtrButtonReset switches the filter
// off, clears the tooltip and disables the reset button.
TEST_F(FilterBuilder, RemoveSwitchesTheFilterOffAndTheLauncherButtonsFollowIt)
{
    QLabel control;
    TXiButton filterButton, resetButton;
    filterButton.setColorScheme(csNeoSilver);
    answerNextModal([&](QWidget* w) {
        auto* b = qobject_cast<Builder*>(w);
        ASSERT_NE(b, nullptr);
        setUp(*b, kCases[1]);
        b->XiButton_filtruj->click();
        b->XiButton_zamknij->click();
    });
    LorkanPlus->Filtry->filtrBoxButton(&control, &filterButton, 7, *ds, kNames, kFields, kModes, kSls);
    EXPECT_TRUE(ds->filtered());
    EXPECT_EQ(control.toolTip(), QString::fromUtf8(kCases[1].description));
    EXPECT_TRUE(filterButton.isEnabled());
    EXPECT_EQ(filterButton.ColorScheme(), csNeoRose);

    resetButton.setEnabled(true);
    LorkanPlus->Filtry->filtrButtonReset(&control, &resetButton, ds.get());
    EXPECT_FALSE(ds->filtered());
    EXPECT_TRUE(control.toolTip().isEmpty());
    EXPECT_FALSE(resetButton.isEnabled());

    // Opened on a filtered set, "Usuń filtr" is at hand and switches it off.
    ds->setFiltered(true);
    answerNextModal([&](QWidget* w) {
        auto* b = qobject_cast<Builder*>(w);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->XiButton_usun->isEnabled());
        b->XiButton_usun->click();
        EXPECT_FALSE(b->XiButton_usun->isEnabled());
        b->XiButton_zamknij->click();
    });
    LorkanPlus->Filtry->filtrBoxButton(&control, &filterButton, 7, *ds, kNames, kFields, kModes, kSls);
    EXPECT_FALSE(ds->filtered());
    // rowCount equal to storedRowCount shows no row is still hidden once the filter is off.
    EXPECT_EQ(ds->rowCount(), ds->storedRowCount());
    EXPECT_FALSE(filterButton.isEnabled());
}

// Case 8's second row uses column 3, which this field list maps to nie_ma; the single recorded
// message must name that field, usun stays disabled and the data set stays unfiltered.
TEST_F(FilterBuilder, AColumnTheDataSetLacksLeavesTheFilterOffAndSaysWhy)
{
    QStringList seen;
    open(
        [&](Builder& b) {
            setUp(b, kCases[8]);   // the second row's column is the missing one
            answerNextModal(recordTexts(&seen));
            b.XiButton_filtruj->click();
            EXPECT_FALSE(b.XiButton_usun->isEnabled());
        },
        {"nazwa", "ilosc", "cena", "nie_ma"});
    EXPECT_FALSE(ds->filtered());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie można włączyć filtra")) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains("nie_ma")) << seen[0].toStdString();
}

} // namespace
