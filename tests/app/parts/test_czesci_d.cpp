// The parts pane docked in the mould register on a fresh embedded database,
// offscreen: the parts linked to each mould and the issues booked on it,
// their kinds and targets, the lists' orders, title-click sorting and no
// editing.
#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/parts/czesci_d.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/register_test.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Returns one named column of a dataset as strings, in the dataset's current row order. A closed
// dataset gives an empty list. fetchAll runs before rowCount, so the list is compared against
// every row of the result.
QStringList column(tdb::DataSet& ds, const char* name)
{
    QStringList out;
    if (!ds.isOpen())
        return out;
    ds.fetchAll();
    for (int i = 0; i < ds.rowCount(); ++i)
        out << ds.field(i, QLatin1String(name)).asString();
    return out;
}

// Reads the grid model's horizontal header texts in column order. These are the titles a user
// sees, so the tests can compare them with the expected list.
QStringList titles(TVXDBGrid* g)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The fixture has three moulds. Part 1 (Łożysko, in dictionary category 201) is linked to moulds 1
// and 2, and part 2 (Uszczelka, no category) only to mould 1. All three issues are booked on mould
// 1: typ 0 dated January with reason Złom, typ 1 dated March on event 50, and typ 2 dated February
// on event 60. So mould 1 has both parts and three issues, mould 2 has one part and no issues, and
// mould 3 has nothing.
class CzesciD : public RegisterTest {
protected:
    // Both modules are registered once for the whole suite, before any test opens the register.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule, PartsModule}); }

    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (1, 'Kubek', 'K-1', 1, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (2, 'Pokrywa', 'P-2', 1, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (3, 'Wieczko', 'W-3', 1, 0)"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (201, 13, 'Łożyska')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, jm) values (1, 'Łożysko', 'L-1', 201, 4.5, 'szt.')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, ile, jm) values (2, 'Uszczelka', 'U-2', 2, 'szt.')"),
            QStringLiteral("insert into czesci_lf (idc, idf) values (1, 1)"),
            QStringLiteral("insert into czesci_lf (idc, idf) values (2, 1)"),
            QStringLiteral("insert into czesci_lf (idc, idf) values (1, 2)"),
            QStringLiteral("insert into ev (id, name, id_m, mode) values (50, 'Awaria pompy', 1, 0)"),
            QStringLiteral("insert into ev (id, name, id_m, mode) values (60, 'Przegląd roczny', 1, 7)"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data, rpodmiot) values "
                           "(1, 0, 1, 1, 0, 1, 3, '2024-01-01 10:00', 'Złom')"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) values "
                           "(2, 1, 2, 1, 50, 2.5, 10, '2024-03-01 10:00')"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) values "
                           "(3, 2, 1, 1, 60, 1, 7.5, '2024-02-01 10:00')"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Section 1300 of the application ini holds the saved list orders. The ordering test reads
        // them back after it closes, so the section is cleared before each test and no earlier
        // test's order leaks in.
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("1300"));
    }

    // The mould register on mould 1 with its parts pane; work runs once it shows.
    static void open(const std::function<void(TFORMY&, TCZESCI_D&)>& work)
    {
        // ran shows that the callback was reached. If BazaForm returns without showing the
        // register, the EXPECT after it fails instead of the test passing silently.
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TFORMY*>(w);
            // Only a mould register that contains a parts pane counts. Anything else is reported
            // as a failure and closed, so the modal loop ends and BazaForm can return.
            auto* pane = reg ? reg->findChild<TCZESCI_D*>() : nullptr;
            if (!pane) {
                ADD_FAILURE() << "not the mould register with its parts pane: " << w->metaObject()->className();
                w->close();
                return;
            }
            // The register's timer is stopped before the work runs, so it cannot fire while the
            // checks are running.
            reg->Timer1->stop();
            ran = true;
            work(*reg, *pane);
            // Closing the register ends its modal loop. In the ordering test, this is also when
            // the pane saves its orders to the ini.
            reg->close();
        }));
        // This opens the register on mould 1. The answer registered above runs the work once the
        // register shows.
        TD_FO->BazaForm(1);
        EXPECT_TRUE(ran);
    }
};

TEST_F(CzesciD, EachMouldListsItsLinkedPartsAndItsIssuesNewestFirst)
{
    open([](TFORMY& reg, TCZESCI_D& pane) {
        QStringList tabs;
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            tabs << reg.AdvPageControl2->tabText(t);
        // The pane is docked as a tab of the register. The test looks it up by title because its
        // position among the other tabs is not fixed.
        EXPECT_TRUE(tabs.contains(QStringLiteral("Części")));
        EXPECT_EQ(pane.PageControl1->tabText(0), QStringLiteral("Części"));
        EXPECT_EQ(pane.PageControl1->tabText(1), QStringLiteral("Rozchód części"));
        EXPECT_EQ(titles(pane.XDBGrid1), (QStringList{"Kategoria", "Nazwa", "Symbol", "Stan", "j.m.", "Opis"}));
        EXPECT_EQ(titles(pane.XDBGrid2), (QStringList{"Częsć", "Typ", "Rozchód na", "Data", "Ilość", "Koszt"}));
        struct Case {
            int mould;
            QStringList parts;
            QStringList kinds;
            QStringList targets;
        };
        // Issues are expected newest first. On mould 1 that is typ 1 (March, event 50), then typ 2
        // (February, event 60), then typ 0 (January, reason Złom). The kind column shows Historia,
        // Harmonogram and Inne, and the target is the event name or the reason. The parts list has
        // Uszczelka before Łożysko.
        const Case cases[] = {
            {1, {"Uszczelka", "Łożysko"}, {"Historia", "Harmonogram", "Inne"}, {"Awaria pompy", "Przegląd roczny", "Złom"}},
            {2, {"Łożysko"}, {}, {}},
            {3, {}, {}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mould);
            // Command 10 with a mould id returns 0 and reloads both lists for that mould: A[1]
            // holds the parts and A[2] the issues. Mould 3 shows that empty lists work.
            EXPECT_EQ(pane.CommandGetSet(10, c.mould), 0);
            EXPECT_EQ(column(*pane.DSA->A[1].DS, "nazwa"), c.parts);
            EXPECT_EQ(column(*pane.DSA->A[2].DS, "srcmode"), c.kinds);
            EXPECT_EQ(column(*pane.DSA->A[2].DS, "spz"), c.targets);
        }
        // The loop ended on mould 3, so mould 1 is loaded again before its formatting is checked.
        pane.CommandGetSet(10, 1);
        tdb::DataSet& rc = *pane.DSA->A[2].DS;
        // The part label is the name followed by the symbol in spaced brackets. Row 0 is the March
        // issue of Uszczelka: 2.5 pieces at 10, with the cost shown to two decimals.
        EXPECT_EQ(column(rc, "czesc"), (QStringList{"Uszczelka [ U-2 ]", "Łożysko [ L-1 ]", "Łożysko [ L-1 ]"}));
        EXPECT_EQ(rc.displayText(0, rc.fieldIndex(QStringLiteral("ile"))), QStringLiteral("2.5"));
        EXPECT_EQ(rc.displayText(0, rc.fieldIndex(QStringLiteral("cena"))), QStringLiteral("10.00"));
        // Row 1 is Łożysko, whose id_k 201 resolves to the dictionary phrase Łożyska. Uszczelka
        // has no id_k.
        EXPECT_EQ(pane.DSA->A[1].DS->field(1, QStringLiteral("kategoria")).asString(), QStringLiteral("Łożyska"));
    });
}

TEST_F(CzesciD, ATitleClickSortsLocallyAndBothOrdersAreSavedAtClose)
{
    open([](TFORMY& reg, TCZESCI_D& pane) {
        // The Części tab is made current so that XDBGrid1 is visible. Mouse clicks on its header
        // need a laid-out, visible grid.
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            if (reg.AdvPageControl2->tabText(t) == QStringLiteral("Części"))
                reg.AdvPageControl2->setCurrentIndex(t);
        ASSERT_TRUE(pane.XDBGrid1->isVisible());
        pane.CommandGetSet(10, 1);
        EXPECT_EQ(column(*pane.DSA->A[1].DS, "nazwa"), (QStringList{"Uszczelka", "Łożysko"}));
        // The cursor is placed on part 2, which is row 0 (Uszczelka), so the test can check that
        // sorting keeps the cursor on that record rather than on that row index.
        ASSERT_TRUE(pane.DSA->LocateId(1, 2));
        QHeaderView* h = pane.XDBGrid1->horizontalHeader();
        const int section = 1;   // "Nazwa"
        // This clicks the middle of the Nazwa title. The list re-sorts ascending on the client,
        // putting Łożysko before Uszczelka, and the cursor still reports id 2.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
        EXPECT_EQ(column(*pane.DSA->A[1].DS, "nazwa"), (QStringList{"Łożysko", "Uszczelka"}));
        EXPECT_EQ(pane.DSA->ID(1), 2) << "stays on its row";
        // Columns stay where they are.
        h->moveSection(1, 3);
        EXPECT_EQ(h->visualIndex(1), 1);
        pane.PageControl1->setCurrentIndex(1);
        QHeaderView* h2 = pane.XDBGrid2->horizontalHeader();
        const int data = 3;   // "Data"
        // This clicks the Data title of the issues grid. The issues are then ordered by date
        // ascending: id 1 (January), id 3 (February), id 2 (March).
        QTest::mouseClick(h2->viewport(), Qt::LeftButton, {},
                          QPoint(h2->sectionViewportPosition(data) + h2->sectionSize(data) / 2, h2->height() / 2));
        EXPECT_EQ(column(*pane.DSA->A[2].DS, "id"), (QStringList{"1", "3", "2"}));
    });
    const TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    // On close, both lists' sort fields were saved under section 1300: order for the parts grid
    // and order2 for the issues grid. The comparison is case-insensitive.
    EXPECT_EQ(ini.readString(QStringLiteral("1300"), QStringLiteral("order")).toLower(), QStringLiteral("nazwa"));
    EXPECT_EQ(ini.readString(QStringLiteral("1300"), QStringLiteral("order2")).toLower(), QStringLiteral("data"));
}

TEST_F(CzesciD, ThePaneOffersNoEditing)
{
    open([](TFORMY&, TCZESCI_D& pane) {
        pane.CommandGetSet(10, 1);
        // The edit panel is hidden. The test then calls every edit handler directly, which a user
        // could not reach through the hidden panel.
        EXPECT_TRUE(pane.Panel_edit->isHidden());
        bool opened = false;
        // This answer only notes that some modal opened and rejects it. The test expects it never
        // to be used.
        answerNextModal([&](QWidget* m) {
            opened = true;
            rejectModal()(m);
        });
        pane.XDBGrid1->setCurrentIndex(pane.XDBGrid1->model()->index(0, 1));
        pane.XDBGrid1CellClick(pane.XDBGrid1->model()->index(0, 1));
        pane.XDBGrid1DblClick();
        pane.XiButton_AddClick(pane.XiButton_Add);
        pane.XiButton_deleteClick();
        EXPECT_FALSE(opened);
        // The unused answer is discarded so it cannot catch a later modal, such as the register
        // itself.
        clearModalAnswers();
        // Both parts of mould 1 are still listed, so the delete handler removed nothing.
        EXPECT_EQ(column(*pane.DSA->A[1].DS, "id").size(), 2);
    });
}

} // namespace
