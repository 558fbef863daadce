// The root object's debug output of a data set (on a fresh database) and its
// exchange slots.
#include "framework/core/ln_qdebug_form.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlndebug.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "support/db_fixture.h"

#include <QDateTime>
#include <QPlainTextEdit>

#include <iterator>

namespace {

class DebugDataSet : public EmbeddedDb {
protected:
    void TearDown() override
    {
        // The debug switch lives on the shared root object, so it is turned off again here;
        // otherwise it would stay on for every later test in the run.
        LorkanPlus->CFG->A.Use_Debug = false;
        // The debug window is hidden after each test so that a later test which checks visibility
        // does not find it still shown from this one.
        if (LN_QDEBUG_FORM)
            LN_QDEBUG_FORM->hide();
    }
};

TEST_F(DebugDataSet, StatementParameterValuesAndFieldsAsOneBlock)
{
    tdb::DataSet ds(db);
    ds.setObjectName("ADS1");
    ds.setSql("select id, nazwa as opis, symbol1 from maszyny\n"
              "where id > :idmin and (symbol1 = :sym or nazwa = :sym) and formazdt < :dt and formaz = ?");
    ds.query().setParam("idmin", 7);
    ds.query().setParam("sym", QStringLiteral("Ł-1"));
    ds.query().setParam("dt", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    // The calculated field only appears in the field list after the open, and its name keeps its
    // lowercase spelling while the database field names come out in uppercase.
    ds.addCalcField("opis2", tdb::FieldKind::Text);

    // Switched off: nothing is written and no window opens.
    LorkanPlus->CFG->A.Use_Debug = false;
    LorkanPlus->QDebug->LogFIBDataSet(ds, true);
    if (LN_QDEBUG_FORM) {
        EXPECT_FALSE(LN_QDEBUG_FORM->isVisible());
    }

    LorkanPlus->CFG->A.Use_Debug = true;
    // This message is written before both data-set blocks but ends up as the last line of the
    // memo, which shows that newer entries are put above older ones.
    LorkanPlus->QDebug->SMessage("starsza", true);
    LorkanPlus->QDebug->LogFIBDataSet(ds, false);   // not open yet: no fields known
    ds.open();
    LorkanPlus->QDebug->LogFIBDataSet(ds, false);
    ASSERT_TRUE(LN_QDEBUG_FORM);
    EXPECT_TRUE(LN_QDEBUG_FORM->isVisible());
    const QStringList lines = LN_QDEBUG_FORM->AdvMemo1->toPlainText().split('\n');
    const QStringList block = {
        ">> __ component: ADS1" + QString(40, '_'),
        "SQLs:",
        "select id, nazwa as opis, symbol1 from maszyny",
        "where id > :idmin and (symbol1 = :sym or nazwa = :sym) and formazdt < :dt and formaz = ?",
        "Params:",
        "P:IDMIN  V:7",
        "P:SYM  V:Ł-1",
        "P:DT  V:2024-02-29 23:59:58",
        "P:5  V:",
        "Fields:",
    };
    const int n = int(block.size());
    // Each logged block takes n + 2 lines: its n header and parameter lines, the field line and a
    // closing rule. With n = 10 that is 12 lines per block, so two blocks plus "starsza" give 25
    // lines.
    ASSERT_EQ(lines.size(), 2 * (n + 2) + 1);
    for (int first : {0, n + 2}) {
        // The header starts with a time stamp as long as "hh:nn:ss", so only its length and its
        // ending are compared, not the time itself.
        EXPECT_EQ(lines[first].size(), QString("hh:nn:ss").size() + block[0].size());
        EXPECT_TRUE(lines[first].endsWith(block[0]));
        for (int k = 1; k < n; ++k)
            EXPECT_EQ(lines[first + k], block[k]) << first + k;
        EXPECT_EQ(lines[first + n + 1], QString(57, '_'));
    }
    // lines[n] is the field line of the upper block, the one logged after the open.
    EXPECT_EQ(lines[n], "ID,OPIS,SYMBOL1,opis2");     // the newer block comes first
    // lines[2n + 2] is the field line of the lower block, logged while the data set was still
    // closed.
    EXPECT_EQ(lines[2 * n + 2], "");                 // before the open
    EXPECT_EQ(lines.last(), "starsza");
}

// Slots 1 to 32 start neutral and keep what is put in them.
TEST(RootObject, DataTransferSlots)
{
    TXLorkanPlus& root = *LorkanPlus;
    // The array has 33 entries; entry 0 is not checked, and slots 1 to 32 are the ones in use.
    ASSERT_EQ(std::size(root.DataTransfer), 33u);
    for (int k = 1; k <= 32; ++k) {
        const TLNDatatransfer& t = root.DataTransfer[k];
        EXPECT_TRUE(t.nr_me == 0 && t.UseAs.isEmpty() && t.str.isEmpty() && t.int_ == 0 && t.float_ == 0 && t.data == 0
                    && t.detaczas == 0 && !t.bool_) << k;
    }
    // The braced values fill the members in declaration order, so "F-11" lands in str and 2.5 in
    // float_, as the next two checks confirm.
    root.DataTransfer[32] = {7, QStringLiteral("forma"), QStringLiteral("F-11"), 11, 2.5, 45000, 45000.25, true};
    EXPECT_EQ(root.DataTransfer[32].str, QStringLiteral("F-11"));
    EXPECT_EQ(root.DataTransfer[32].float_, 2.5);   // no single-precision loss
    // The slot is emptied again because the root object is shared by every test in the run.
    root.DataTransfer[32] = {};
}

} // namespace
