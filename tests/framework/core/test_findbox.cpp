// The find box opened for real through LorkanPlus->Filtry on a data set of an
// embedded database: defaults, ways of matching, moves and colours, the
// kept column, way and phrase, and a box that outlives its first data set.
#include "framework/core/ln_filtry.h"
#include "framework/core/ln_filtry_findbox1.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testsupport;
using Box = TLN_Filtry_Findbox1;

namespace {

// kKey reaches the box as idx and names the settings section "fbx1_4000", so settings are kept per
// this key.
constexpr int kKey = 4000;

// Each test gets an empty TMemIniFile in its own temporary directory as the application's local
// ini, so no stored column, way or phrase carries over between tests.
class FindBox : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        ASSERT_TRUE(dir.isValid());
        LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath());
        // Names cover case ('ABCD', 'abc'), Polish letters ('Łódź', 'ŁÓDŹ port'), a null name, a
        // null kod, a literal % ('50% rabatu') and 'abc' inside a longer name ('xabcx').
        run({"create table n (id integer not null primary key, nazwa varchar(30), kod varchar(10))"});
        run({
             "insert into n values (1, 'ABCD', 'K1')",
             "insert into n values (2, 'abc', 'K2')",
             "insert into n values (3, 'Łódź', null)",
             "insert into n values (4, null, 'K4')",
             "insert into n values (5, '50% rabatu', 'K5')",
             "insert into n values (6, 'xabcx', 'K6')",
             "insert into n values (7, 'ŁÓDŹ port', 'K7')"});
        ds = std::make_unique<tdb::DataSet>(db);
        ds->setSql("select * from n order by id");
        ds->open(2);
    }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        ds.reset();
        LorkanPlus->CFG->A.AppLIniFile.reset();
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("local.ini")); }
    TMemIniFile& ini() { return *LorkanPlus->CFG->A.AppLIniFile; }
    // The id of the data set's current row, which the box's moves change.
    int id() const { return ds->field(ds->currentRow(), "ID").asInt(); }

    // Opens the box on ds with three columns; `use` runs while it is shown, then it is closed.
    void open(const std::function<void(Box&)>& use, int sl = 0, tdb::DataSet* on = nullptr,
              QStringList fields = {"nazwa", "kod", "id"})
    {
        bool ran = false;
        answerNextModal([&](QWidget* w) {
            auto* box = qobject_cast<Box*>(w);
            ASSERT_NE(box, nullptr);
            ran = true;
            use(*box);
            box->XiButton_close->click();
        });
        LorkanPlus->Filtry->FindBox(kKey, on ? *on : *ds, sl, {"Nazwa", "Kod", "Id"}, fields);
        EXPECT_TRUE(ran);
    }
    // way indexes RadioButton_ow: 0 whole phrase, 1 from the beginning, 2 similar, as the first
    // test's captions show.
    static void set(Box& b, int column, int way, bool ignoreCase, const QString& phrase)
    {
        b.ComboBox_kolumna->setCurrentIndex(column);
        b.RadioButton_ow[way]->setChecked(true);
        b.CheckBox_case->setChecked(ignoreCase);
        b.Edit_fraza->setText(phrase);
    }

    QTemporaryDir dir;
    std::unique_ptr<tdb::DataSet> ds;
};

// max_fields is 2 for three columns, the last column index; defaults are column 0, way 2, an empty
// phrase, no dictionary button, a 265-wide phrase and the neutral look.
TEST_F(FindBox, FirstOpeningShowsTheColumnsTheSimilarWayAndAnEmptyPhrase)
{
    open([](Box& b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("szukaj"));
        EXPECT_EQ(b.idx, kKey);
        EXPECT_EQ(b.max_fields, 2);
        ASSERT_EQ(b.ComboBox_kolumna->count(), 3);
        EXPECT_EQ(b.ComboBox_kolumna->itemText(1), QStringLiteral("Kod"));
        EXPECT_EQ(b.ComboBox_kolumna->currentIndex(), 0);
        EXPECT_TRUE(b.RadioButton_ow[2]->isChecked());
        EXPECT_EQ(b.RadioButton_ow[0]->text(), QStringLiteral("Szukaj całej frazy"));
        EXPECT_EQ(b.RadioButton_ow[1]->text(), QStringLiteral("Szukaj części frazy (od początku)"));
        EXPECT_EQ(b.RadioButton_ow[2]->text(), QStringLiteral("Szukaj podobnej frazy"));
        EXPECT_EQ(b.CheckBox_case->text(), QStringLiteral("Ignoruj wielkość liter"));
        EXPECT_TRUE(b.Edit_fraza->text().isEmpty());
        EXPECT_FALSE(b.XiButton_sl->isVisible());
        EXPECT_EQ(b.Edit_fraza->width(), 265);
        EXPECT_EQ(b.look(), Box::Neutral);
        EXPECT_EQ(b.lookColors(), qMakePair(0xEFEFEFu, 0xBFBFBFu));
        EXPECT_EQ(b.XiButton_first->toolTip(), QStringLiteral("Pierwszy rekord"));
        EXPECT_EQ(b.XiButton_last->toolTip(), QStringLiteral("Ostatni rekord"));
        // An empty phrase searches nothing.
        b.XiButton_next->click();
        EXPECT_EQ(b.look(), Box::Neutral);
    });
    EXPECT_EQ(id(), 1);
}

// Each case starts on id 1; a miss leaves the row there, hence 1 when found is 0.
TEST_F(FindBox, WaysAndCaseDecideTheRowNextFinds)
{
    struct Case {
        int way;
        bool ignoreCase;
        const char* phrase;
        int found;   // id, 0 for none
    };
    // Traced: way 1 finds 'abc' (id 2) even with case ignored because the search starts after the
    // current row 'ABCD'; case-sensitive "ÓDŹ" skips 'Łódź' and finds 'ŁÓDŹ port' (id 7); whole
    // phrase 'łódź' finds 'Łódź' only when case is ignored.
    const Case cases[] = {
        {1, false, "abc", 2},
        {1, true, "abc", 2},   // from row 1 on: ABCD is the current row
        {0, true, "łódź", 3},
        {0, false, "łódź", 0},
        {2, true, "łódź", 3},
        {2, false, "ÓDŹ", 7},
        {2, false, "0%r", 5},   // "%" inside the phrase is any run
        {0, false, "K4", 0},    // the column searched is nazwa
        {2, false, "zz", 0},
    };
    for (const Case& c : cases) {
        ds->first();
        open([&](Box& b) {
            set(b, 0, c.way, c.ignoreCase, QString::fromUtf8(c.phrase));
            b.XiButton_next->click();
            EXPECT_EQ(b.look(), c.found ? Box::Found : Box::NotFound) << c.phrase;
        });
        EXPECT_EQ(id(), c.found ? c.found : 1) << c.phrase;
    }
    // The beginning, case ignored, from before the first row finds ABCD.
    ds->setCurrentRow(2);
    open([&](Box& b) {
        set(b, 0, 1, true, "abc");
        b.XiButton_prior->click();
        EXPECT_EQ(b.look(), Box::Found);
        EXPECT_EQ(id(), 2);
        b.XiButton_prior->click();
        EXPECT_EQ(id(), 1);
        set(b, 0, 1, false, "abc");
        b.XiButton_next->click();
        EXPECT_EQ(id(), 2);
        b.XiButton_prior->click();
        EXPECT_EQ(b.look(), Box::NotFound);   // ABCD only when case is ignored
        EXPECT_EQ(id(), 2);
    });
}

// Similar, case ignored, "abc" from id 1: next gives 2, then 6 ('xabcx'), then NotFound staying on
// 6; prior goes back to 2. Each change below follows a next click, so the look has left Neutral
// before it is checked.
TEST_F(FindBox, NextAndPriorMoveAndColourAndPastTheLastMatchTheRowStays)
{
    open([&](Box& b) {
        set(b, 0, 2, true, "abc");
        b.XiButton_next->click();
        EXPECT_EQ(id(), 2);
        EXPECT_EQ(b.lookColors(), qMakePair(0xD7FFD7u, 0x04FF04u));
        b.XiButton_next->click();
        EXPECT_EQ(id(), 6);   // a row not fetched when the box opened
        b.XiButton_next->click();
        EXPECT_EQ(b.look(), Box::NotFound);
        EXPECT_EQ(b.lookColors(), qMakePair(0xCACAFFu, 0x6262FFu));
        EXPECT_EQ(id(), 6);
        b.XiButton_prior->click();
        EXPECT_EQ(id(), 2);
        // Changing the phrase, the column or the way, and the first and last buttons, return to neutral.
        b.Edit_fraza->setText("ab");
        EXPECT_EQ(b.look(), Box::Neutral);
        b.XiButton_next->click();
        b.ComboBox_kolumna->setCurrentIndex(1);
        EXPECT_EQ(b.look(), Box::Neutral);
        b.XiButton_next->click();
        b.RadioButton_ow[0]->click();
        EXPECT_EQ(b.look(), Box::Neutral);
        b.XiButton_last->click();
        EXPECT_EQ(id(), 7);
        b.XiButton_next->click();
        b.XiButton_first->click();
        EXPECT_EQ(id(), 1);
        EXPECT_EQ(b.look(), Box::Neutral);
    });
}

// With kod replaced by nie_ma in column 1, next reports NotFound and the row stays on id 1; no
// answer is queued, so no dialog is expected.
TEST_F(FindBox, AColumnTheDataSetLacksShowsNotFound)
{
    open(
        [&](Box& b) {
            set(b, 1, 2, true, "a");
            b.XiButton_next->click();
            EXPECT_EQ(b.look(), Box::NotFound);
            EXPECT_EQ(id(), 1);
        },
        0, nullptr, {"nazwa", "nie_ma", "id"});
}

// Closing writes the column (lf), way (ow) and phrase to section "fbx1_4000"; a separate
// TMemIniFile on the same path reads them back, so they are on disk. Stored values out of range
// (column 25, way 7) fall back to column 0 and way 2.
TEST_F(FindBox, ColumnWayAndPhraseAreKeptPerWindowAndBadStoredEntriesFallBack)
{
    open([&](Box& b) {
        set(b, 1, 0, true, "K5");
        b.XiButton_next->click();
    });
    EXPECT_EQ(id(), 5);
    TMemIniFile reread(iniPath());
    EXPECT_EQ(reread.readInteger("fbx1_4000", "lf", -1), 1);
    EXPECT_EQ(reread.readInteger("fbx1_4000", "ow", -1), 0);
    EXPECT_EQ(reread.readString("fbx1_4000", "fraza"), QStringLiteral("K5"));
    open([&](Box& b) {
        EXPECT_EQ(b.ComboBox_kolumna->currentIndex(), 1);
        EXPECT_TRUE(b.RadioButton_ow[0]->isChecked());
        EXPECT_EQ(b.Edit_fraza->text(), QStringLiteral("K5"));
    });

    ini().writeInteger("fbx1_4000", "lf", 25);
    ini().writeInteger("fbx1_4000", "ow", 7);
    open([&](Box& b) {
        EXPECT_EQ(b.ComboBox_kolumna->currentIndex(), 0);
        EXPECT_TRUE(b.RadioButton_ow[2]->isChecked());
    });
}

// A nonzero dictionary number shows the "...." button and narrows the phrase from 265 to 240; the
// next open with 0 must hide it again.
TEST_F(FindBox, ADictionaryNumberShowsTheDictionaryButtonBesideANarrowerPhrase)
{
    open([](Box& b) {
        EXPECT_TRUE(b.XiButton_sl->isVisible());
        EXPECT_EQ(b.XiButton_sl->text(), QStringLiteral("...."));
        EXPECT_EQ(b.Edit_fraza->width(), 240);
        EXPECT_EQ(b.sl, 1);
    }, 1);
    open([](Box& b) { EXPECT_FALSE(b.XiButton_sl->isVisible()); });
}

// The box is kept after closing: it drops its data set and its parent, so destroying the first
// data set leaves it usable; the next open returns the same box, searching ds and finding '50%
// rabatu' (id 5).
TEST_F(FindBox, TheKeptBoxForgetsItsDataSetAtCloseAndServesTheNextRegister)
{
    auto first = std::make_unique<tdb::DataSet>(db);
    first->setSql("select * from n order by id");
    first->open();
    open([](Box& b) { EXPECT_NE(b.FIBDS.data(), nullptr); }, 0, first.get());
    Box* kept = LorkanPlus->Filtry->FindBoxForm();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->FIBDS.data(), nullptr);
    EXPECT_EQ(kept->parent(), nullptr);
    first.reset();   // its register is gone

    open([&](Box& b) {
        EXPECT_EQ(&b, kept);
        set(b, 0, 2, true, "rabat");
        b.XiButton_next->click();
        EXPECT_EQ(b.look(), Box::Found);
    });
    EXPECT_EQ(id(), 5);
}

} // namespace
