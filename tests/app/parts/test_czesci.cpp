// The spare-parts register TCZESCI and its edit dialog on fresh embedded
// databases with the program's data module, opened for real through the
// navigation object offscreen: filters, prices by profile and right, the
// summary and card, the bar-code search, mould links, logs, selection and
// the dialog's bar codes, clone and refused stale save.
#include "app/moulds/firmy.h"
#include "app/moulds/formy_load.h"
#include "app/parts/czesci.h"
#include "app/parts/czesci_edit.h"
#include "app/parts/czesci_import.h"
#include "app/parts/czesci_load.h"
#include "app/parts/czesci_reports.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/report/previewwindow.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/clipboard.h"
#include "platform/richtext/richtext.h"
#include "support/barcode_scan.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/photo_slot.h"
#include "support/program_sandbox.h"
#include "support/register_grid.h"
#include "support/register_open.h"
#include "support/stand_in_mould_fixture.h"

#include <QApplication>
#include <QDate>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// The text a message box shows when a scanned code exists in the table but the current filters
// hide its row. The bar-code cases compare it after shown(), since the recorder captures the Qt
// form of the markup.
const QString kCodeHidden = QStringLiteral(
    "Poszukiwany kod został odszukany w bazie danych ale nie można go wskazać w tabeli<br>prawdopodobnie z powodu "
    "ustawienia filtrów<br><br>Możesz użyć przycisku SF1R w celu dokonania selekcji poszukiwanego rekordu z "
    "całego zbioru danych ");

// Converts markup with richtext::toQt, so an expected message equals the text the message recorder
// captures from the box.
QString shown(const QString& markup) { return richtext::toQt(markup); }

// Chooses stock item k as a user does: by keyboard on the focused box.
void pickStock(TCZESCI& r, int k)
{
    // Focus comes first so the Down keys reach the combo box; each key moves one item, and the
    // loop ends once the index reaches k. So k must be an index the box actually has.
    r.HTMLComboBox1->setFocus();
    while (r.HTMLComboBox1->currentIndex() < k)
        QTest::keyClick(r.HTMLComboBox1, Qt::Key_Down);
}

// Adds to StandInMouldTest the parts fixture rows. Before each test it also sets the two price
// currencies, clears the second price's name and erases the filters saved in section "150".
class Czesci : public StandInMouldTest {
protected:
    // Registers the parts module once for the suite, so TD_FO can open the parts register, its
    // dialogs and its loaders in every test.
    static void SetUpTestSuite() { TD_FO->RegisterModules({PartsModule}); }

    // Stocks 4.6 under a minimum of 5, 0 with minimum 0, -0.4, a withdrawn
    // part and a large stock; two categories of dictionary 13.
    QList<QStringList> Fixture() const override
    {
        // Part 1 gets the EAN-13 of its own id in barkod. Part 2 is marked (m = 1) and has an EAN
        // only in barkod2. Index 301 links parts 1 and 6, and mould 1 links parts 1 and 7. Both
        // sequences restart at 100, and the tests expect the first new part or mould to get id
        // 101.
        return {{
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (201, 13, 'Łożyska')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (202, 13, 'Uszczelnienia')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (203, 13, 'Inne')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (301, 14, 'Napęd')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt, cena, cena2, barkod, jm) "
                           "values (1, 'Łożysko <A>', 'L-1', 201, 4.6, 5, 10, 10, 20, '%1', 'szt.')")
                .arg(Code_Ean->Ean13Create(1)),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt, cena, m, barkod2) "
                           "values (2, 'Śruba', 'S-2', 201, 0, 0, 0, 1.5, 1, '5901234123457')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt, cena, barkod2) "
                           "values (3, 'Uszczelka', 'U-3', 202, -0.4, 0, 2, 2, 'AUX-3')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt, not_use, barkod2) "
                           "values (4, 'Wycofana', 'W-4', 202, 1, 3, 3, 1, 'UKRYTA-4')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, cena) "
                           "values (5, 'Olej', 'O-5', 202, 1234567.89, 1)"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt) "
                           "values (6, 'Pasek', 'P-6', 201, 7, 2, 8)"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt) "
                           "values (7, 'Filtr', 'F-7', 203, 3, 5, 5)"),
            QStringLiteral("insert into czesci (id, nazwa, symbol, id_k, ile, imin, iopt) "
                           "values (8, 'Sprężyna', 'SP-8', 203, 10, 1, 20)"),
            QStringLiteral("insert into czesci_l (idc, ids) values (1, 301)"),
            QStringLiteral("insert into czesci_l (idc, ids) values (6, 301)"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Kubek', 'K-1')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Pokrywa', 'P-2')"),
            QStringLiteral("insert into czesci_lf (idc, idf) values (1, 1)"),
            QStringLiteral("insert into czesci_lf (idc, idf) values (7, 1)"),
            QStringLiteral("alter sequence GEN_CZESCI_ID restart with 100"),
            QStringLiteral("alter sequence GEN_FORMY_ID restart with 100"),
        }};
    }
    void SetUp() override
    {
        // Returns at once on a fatal failure, so no setting is written when the base fixture did
        // not come up.
        StandInMouldTest::SetUp();
        if (HasFatalFailure())
            return;
        // zł and EUR label the two prices in the card and the summary. With the second price's
        // name cleared, the add dialog captions its label "Cena 2", as the new-part test checks.
        td_set.czesci_c1_p = QStringLiteral("zł");
        td_set.czesci_c2_p = QStringLiteral("EUR");
        td_set.czesci_c2_nazwa.clear();
        // Filters a test left saved do not reach the next one.
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("150"));
    }

    // Opens the register through MCzesci(); work runs once its loop runs.
    static void open(const std::function<void(TCZESCI&)>& work)
    {
        // openRegisterModal fails with the given text if the window that shows is not a TCZESCI.
        // Work runs inside the register's own modal loop, so every modal it opens must already
        // have an answer queued.
        openRegisterModal<TCZESCI>("not the parts register", [&] { TD_FO->MCzesci(); }, work);
    }

    // Ids of the rows the register grid lists, sorted, so the expectations do not depend on the
    // grid's order.
    static QList<int> ids(TCZESCI& r) { return sortedSlotIds(r); }

    // The first column of the info grid holds the row labels, links included, so a link's presence
    // is checked by its full anchor markup.
    static QStringList cardNames(TCZESCI& r)
    {
        QStringList out;
        for (int row = 0; row < r.sgvg->rowCount(); ++row)
            out << r.sgvg->html(row, 0);
        return out;
    }
    static QString cardValue(TCZESCI& r, const QString& name)
    {
        for (int row = 0; row < r.sgvg->rowCount(); ++row)
            if (r.sgvg->html(row, 0) == name) {
                // The info grid puts one blank after every value.
                QString v = r.sgvg->html(row, 1);
                if (v.endsWith(u' '))
                    v.chop(1);
                return v;
            }
        return QStringLiteral("<none>");
    }
};

// --- Query -------------------------------------------------------------------------------------------------

TEST_F(Czesci, EachFilterAloneAndTogetherNarrowsTheList)
{
    // One filter setting to apply on a freshly opened register, and the sorted ids the register
    // must then list.
    struct Case {
        const char* name;
        std::function<void(TCZESCI&)> set;
        QList<int> listed;
    };
    // Worked sets: stock below optimum (ile < iopt) lists 1 (4.6<10), 3 (-0.4<2), 6 (7<8), 7 (3<5)
    // and 8 (10<20). Part 2 is out because 0 is not below 0. Below minimum lists 1, 3 and 7, but
    // not 6 (7 vs 2) or 8 (10 vs 1). Withdrawn part 4 shows only with its box ticked.
    const Case cases[] = {
        {"opened", [](TCZESCI&) {}, {1, 2, 3, 5, 6, 7, 8}},
        {"withdrawnShown", [](TCZESCI& r) { r.CheckBox_wycofane->setChecked(true); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"mark", [](TCZESCI& r) { r.CheckBox_Mark->setChecked(true); }, {2}},
        {"category",
         [](TCZESCI& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Łożyska"), 201);
             // In the cases that set only a multi-filter, GoRefresh is what requeries the list
             // under it. The combined cases list under the filter once the stock box or the check
             // box changes.
             r.GoRefresh();
         },
         {1, 2, 6}},
        {"index",
         [](TCZESCI& r) {
             // Index 301 is linked in czesci_l to parts 1 and 6 only.
             r.MultiFiltr2->set_filtr(QStringLiteral("Napęd"), 301);
             r.GoRefresh();
         },
         {1, 6}},
        {"mould",
         [](TCZESCI& r) {
             // Mould 1, captioned "Kubek [K-1]", is linked in czesci_lf to parts 1 and 7.
             r.MultiFiltr3->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.GoRefresh();
         },
         {1, 7}},
        {"belowOptimum", [](TCZESCI& r) { pickStock(r, 1); }, {1, 3, 6, 7, 8}},
        // Stock compared as stored: 4.6 is below 5, -0.4 below 0, 0 not below 0.
        {"belowMinimum", [](TCZESCI& r) { pickStock(r, 2); }, {1, 3, 7}},
        {"categoryAndMinimum",
         [](TCZESCI& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Łożyska"), 201);
             // Category 201 holds parts 1, 2 and 6, and of these only part 1 (4.6 < 5) is below
             // its minimum, so the two filters together list part 1 alone.
             pickStock(r, 2);
         },
         {1}},
        {"categoryWithWithdrawn",
         [](TCZESCI& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Uszczelnienia"), 202);
             // Category 202 holds parts 3, 4 and 5. Part 4 shows only because withdrawn parts are
             // now included.
             r.CheckBox_wycofane->setChecked(true);
         },
         {3, 4, 5}},
        {"resetByFD",
         [](TCZESCI& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Łożyska"), 201);
             pickStock(r, 2);
             r.CheckBox_wycofane->setChecked(true);
             // The FD button resets every filter: the stock box back to its first item and the
             // withdrawn box unticked, so the list returns to the seven parts in use.
             r.XiButton_FD->click();
             EXPECT_EQ(r.HTMLComboBox1->ItemIndex(), 0);
             EXPECT_FALSE(r.CheckBox_wycofane->isChecked());
         },
         {1, 2, 3, 5, 6, 7, 8}},
    };
    // Each case opens its own register, so one case's settings reach the next only through the
    // saved filters, which are erased below.
    for (const Case& c : cases) {
        open([&](TCZESCI& r) {
            c.set(r);
            EXPECT_EQ(ids(r), c.listed) << c.name;
        });
        // Saved filters come back; the next case starts from none.
        sql(QStringLiteral("delete from czesci where id > 8"));
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("150"));
    }
}

TEST_F(Czesci, WindowCaptionAndCategoryFirstOrder)
{
    open([](TCZESCI& r) {
        // The caption is the register's title, padded with blanks, followed by the application's
        // name.
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Rejestr części        ") + LorkanPlus->CFG->S.AppName);
        // OrderMap's keys are the sortable columns. The "kategoria" column maps to the upper-cased
        // category phrase of the dictionary join, as the clause shows.
        r.XDBGrid1->setOrderFields(QStringLiteral("kategoria DESC"), r.OrderMap.keys());
        EXPECT_EQ(r.OrderByClause(), QStringLiteral("order by upper(S.fraza ) DESC"));
        // Requeries under the new order. The first row must then carry "Uszczelnienia", the first
        // of the listed categories in descending order.
        r.XDBGrid1OrderChanged();
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        EXPECT_EQ(ds.field(0, QStringLiteral("kategoria")).asString(), QStringLiteral("Uszczelnienia"));
    });
}

// --- Prices ------------------------------------------------------------------------------------------------

TEST_F(Czesci, PricesAreShownOnlyToProfilesOneAndTwoWithoutRight16)
{
    // One login setting and whether prices must appear in the grid, card, summary and export.
    struct Case {
        const char* name;
        int storedProfil;   // -1 nobody logged in, -2 the administrator
        std::vector<int> rights;
        bool prices;
    };
    // The stored profile values are one less than the profile numbers in the case names. -2 logs
    // nobody in or out, so the user the fixture logged in stays.
    const Case cases[] = {
        {"administrator", -2, {}, true},
        {"profile2", 1, {}, true},
        {"profile2Right16", 1, {16}, false},
        {"profile3", 2, {}, false},
        {"nobody", -1, {}, false},
    };
    for (const Case& c : cases) {
        if (c.storedProfil >= 0) {
            loginUser(c.storedProfil, c.rights);
        } else if (c.storedProfil == -1) {
            LorkanPlus->USR->wyloguj();
        }
        open([&](TCZESCI& r) {
            // Stands on part 1 and calls ds1_scroll, which rebuilds the card for the current row.
            // The card's price rows are then checked on a part that has both prices.
            ASSERT_TRUE(r.DSA->LocateId(1, 1));
            r.ds1_scroll(r.DSA->A[1].DS.get());
            EXPECT_EQ(r.XDBGrid1->columnIndex(QStringLiteral("cena")) >= 0, c.prices) << c.name;
            EXPECT_EQ(r.XDBGrid1->columnIndex(QStringLiteral("cena2")) >= 0, c.prices) << c.name;
            EXPECT_EQ(cardNames(r).contains(QStringLiteral("Cena")), c.prices) << c.name;
            EXPECT_EQ(cardNames(r).contains(QStringLiteral("Cena 2")), c.prices) << c.name;
            EXPECT_EQ(r.HTMLabel1->HTMLText().contains(QStringLiteral("wartość")), c.prices) << c.name;
            // ExportColumns fills the field list in LorkanPlus->WF->DSE. The prices are left out
            // whenever they are hidden, while the description is always exported.
            r.ExportColumns();
            QStringList fields;
            for (int k = 0; k < LorkanPlus->WF->DSE.c_fields; ++k)
                fields << LorkanPlus->WF->DSE.f[k].field;
            EXPECT_EQ(fields.contains(QStringLiteral("cena")), c.prices) << c.name;
            EXPECT_EQ(fields.contains(QStringLiteral("cena2")), c.prices) << c.name;
            EXPECT_TRUE(fields.contains(QStringLiteral("opis"))) << c.name;
        });
    }
}

// --- Summary and card --------------------------------------------------------------------------------------

TEST_F(Czesci, SummaryCountsTheRowsShownAsStored)
{
    open([](TCZESCI& r) {
        // Counts over the seven parts in use: rows below minimum are parts 1 (4.6<5), 3 (-0.4<0)
        // and 7 (3<5). value1 sums ile times cena over the parts that have a price, 46 + 0 - 0.8 +
        // 1234567.89 = 1234613.09. value2 is 4.6 x 20 = 92, from the only part with a second
        // price.
        const TCZESCI::Summary& s = r.summary();
        EXPECT_EQ(s.rows, 7);
        EXPECT_EQ(s.withdrawn, 0);
        EXPECT_EQ(s.belowMinimum, 3);   // 4.6 < 5, -0.4 < 0, 3 < 5
        EXPECT_EQ(s.zero, 1);           // only the real 0; -0.4 is negative
        EXPECT_EQ(s.negative, 1);
        EXPECT_DOUBLE_EQ(s.value1, 4.6 * 10 + 0 * 1.5 - 0.4 * 2 + 1234567.89 * 1);
        EXPECT_DOUBLE_EQ(s.value2, 4.6 * 20);
        // The summary label prints value1 with thousands commas, two decimals and the first
        // price's currency.
        EXPECT_TRUE(r.HTMLabel1->HTMLText().contains(QStringLiteral("1,234,613.09 zł")))
            << r.HTMLabel1->HTMLText().toStdString();
        // Ticking the withdrawn box adds part 4. Its stock 1 is below its minimum 3, so the count
        // below minimum becomes 4.
        r.CheckBox_wycofane->setChecked(true);
        EXPECT_EQ(r.summary().rows, 8);
        EXPECT_EQ(r.summary().withdrawn, 1);
        EXPECT_EQ(r.summary().belowMinimum, 4);
    });
}

TEST_F(Czesci, ThePhotoOfTheSummaryTabIsStoredShownAndRemovedOnItsPart)
{
    // Connects the photo store at the sandbox's photo path for the time this object lives.
    testsupport::PhotoStoreConnection photos(box().photoPath());
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_sum);
        EXPECT_EQ(r.AdvPageControl2->tabText(r.AdvPageControl2->currentIndex()),
                  QStringLiteral("Podsumowanie i zdjęcie"));
        EXPECT_EQ(r.Photo->parentWidget(), r.AdvTabSheet_sum);
        // exercisePhotoSlot gets a reader of part 1's id_foto, a refresh that checks the register
        // still stands on part 1 and reloads the tabs with zakladki, and the caption expected for
        // the photo, "name [ symbol ] ".
        testsupport::exercisePhotoSlot(
            *r.Photo, [] { return value(QStringLiteral("select id_foto from czesci where id = 1")).toInt(); },
            [&] {
                EXPECT_EQ(r.DSA->ID(1), 1);
                r.zakladki();
            },
            QStringLiteral("Łożysko <A> [ L-1 ] "));
        // After the slot's add and remove, no part keeps a photo id.
        EXPECT_EQ(value(QStringLiteral("select sum(id_foto) from czesci")), QStringLiteral("0"));
    });
    // Without right 15 the buttons are off.
    loginUser(2, {});
    open([](TCZESCI& r) {
        EXPECT_FALSE(r.Photo->add->isEnabled());
        EXPECT_FALSE(r.Photo->remove->isEnabled());
    });
}

TEST_F(Czesci, CardShowsStockLevelsLinksAndEscapedText)
{
    // Markup characters in the address and the supplier test the card's escaping. A non-empty
    // address makes the "strona części" link appear.
    sql(QStringLiteral("update czesci set www = 'http://x.pl/?a<b', dostawca = 'Firma <X>' where id = 1"));
    struct Case {
        int id;
        QString stan, minimum, status;
        bool www;
    };
    // The red warning follows when stock is below the minimum: -0.4 under 0 and 1 under 3 get it,
    // while 0 against 0 does not. Only part 1 has a unit, so the other stocks end in a bare blank.
    // Only part 1 has an address link.
    const Case cases[] = {
        {1, QStringLiteral("<b>4.6</b> szt."),
         QStringLiteral("<b>5</b> <font color=\"clred\"><b> Poniżej minimum !</b></font>"), QStringLiteral("W użyciu"),
         true},
        {2, QStringLiteral("<b>0</b> "), QStringLiteral("<b>0</b> "), QStringLiteral("W użyciu"), false},
        {3, QStringLiteral("<b>-0.4</b> "), QStringLiteral("<b>0</b> <font color=\"clred\"><b> Poniżej minimum !</b></font>"),
         QStringLiteral("W użyciu"), false},
        {4, QStringLiteral("<b>1</b> "), QStringLiteral("<b>3</b> <font color=\"clred\"><b> Poniżej minimum !</b></font>"),
         QStringLiteral("<font color=\"clRed\">Wycowfano z użycia</font>"), false},
        {5, QStringLiteral("<b>1234567.89</b> "), QStringLiteral("<b>0</b> "), QStringLiteral("W użyciu"), false},
    };
    open([&](TCZESCI& r) {
        // Includes withdrawn part 4, so LocateId can find it among the rows.
        r.CheckBox_wycofane->setChecked(true);
        for (const Case& c : cases) {
            ASSERT_TRUE(r.DSA->LocateId(1, c.id));
            r.ds1_scroll(r.DSA->A[1].DS.get());
            EXPECT_EQ(cardValue(r, QStringLiteral("Stan")), c.stan) << c.id;
            EXPECT_EQ(cardValue(r, QStringLiteral("Ilość minimalna")), c.minimum) << c.id;
            EXPECT_EQ(cardValue(r, QStringLiteral("Status")), c.status) << c.id;
            EXPECT_EQ(cardNames(r).contains(QStringLiteral("<a href=\"WWW\">strona części</a>")), c.www) << c.id;
            EXPECT_FALSE(cardNames(r).contains(QStringLiteral("PLIK"))) << c.id;
        }
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.ds1_scroll(r.DSA->A[1].DS.get());
        // The part name and the supplier are escaped to &lt; and &gt; in the card, while the price
        // shows with two decimals and its currency.
        EXPECT_EQ(cardValue(r, QStringLiteral("Element")), QStringLiteral("<b>Łożysko &lt;A&gt;</b>"));
        EXPECT_EQ(cardValue(r, QStringLiteral("Główny dostawca")), QStringLiteral("<b>Firma &lt;X&gt;</b>"));
        EXPECT_EQ(cardValue(r, QStringLiteral("Cena")), QStringLiteral("10.00 zł"));
    });
}

TEST_F(Czesci, TheSupplierLinkOpensTheCompanyRegisterOnTheSupplier)
{
    // Registers TFIRMY's form class so the supplier link has a company register to open.
    TD_FO->RegisterFormClass(QStringLiteral("TFIRMY"), formClassOf<TFIRMY>());
    sql(QStringLiteral("insert into firmy (id, nazwa) values (6, 'Narzędziownia')"));
    sql(QStringLiteral("insert into firmy (id, nazwa) values (7, 'Plast')"));
    // Part 1 names a supplier with a company id, 7. Part 2 carries only a typed name, so its card
    // row is plain text and not a link.
    sql(QStringLiteral("update czesci set dostawca = 'Plast', dostawca_id = 7 where id = 1"));
    sql(QStringLiteral("update czesci set dostawca = 'Wpisany' where id = 2"));
    const QString link = QStringLiteral("<a href=\"GD\">Główny dostawca</a>");
    int shownOn = 0;
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        r.ds1_scroll(r.DSA->A[1].DS.get());
        // A typed supplier is no link.
        EXPECT_EQ(cardValue(r, QStringLiteral("Główny dostawca")), QStringLiteral("<b>Wpisany</b>"));
        EXPECT_FALSE(cardNames(r).contains(link));
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.ds1_scroll(r.DSA->A[1].DS.get());
        EXPECT_EQ(cardValue(r, link), QStringLiteral("<b>Plast</b>"));
        // The company register runs modally in its own loop, so the answer reads the id it stands
        // on there and then closes the window.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            if (auto* firmy = dynamic_cast<TFIRMY*>(w))
                shownOn = firmy->DSA->ID(1);
            w->close();
        }));
        // Clicking the anchor "GD" of the card runs what the link does, as a user's click would.
        r.sgvgAnchorClick(QStringLiteral("GD"));
    });
    EXPECT_EQ(shownOn, 7);
}

// --- Bar-code search ---------------------------------------------------------------------------------------

TEST_F(Czesci, BarCodeSearchPositionsOnThePartOrOffersSF1R)
{
    // on is the id the register must stand on after the scan, with 0 meaning the first row stays
    // current. find is the only id SF2 must list when the code is hidden by the filters.
    struct Case {
        const char* name;
        QString code;
        int on;          // the row stood on, 0 = the first
        QString message;
        int find = 0;
    };
    // The part-1 EAN matches in barkod, and 5901234123457 and AUX-3 match only in barkod2.
    // UKRYTA-4 belongs to withdrawn part 4, which the default list hides, so its message and SF2
    // follow. NIEMA-9 matches nothing.
    const Case cases[] = {
        {"eanInBarkod", Code_Ean->Ean13Create(1), 1, QString()},
        {"eanOnlyInBarkod2", QStringLiteral("5901234123457"), 2, QString()},
        {"plainTextInBarkod2", QStringLiteral("AUX-3"), 3, QString()},
        {"filteredOut", QStringLiteral("UKRYTA-4"), 0, kCodeHidden, 4},
        {"unknown", QStringLiteral("NIEMA-9"), 0, QStringLiteral("Nie znaleziono kodu")},
    };
    for (const Case& c : cases) {
        open([&](TCZESCI& r) {
            tdb::DataSet& ds = *r.DSA->A[1].DS;
            // The first row's id before the scan, which the cases without a match expect to remain
            // current.
            const int first = ds.field(0, QStringLiteral("id")).asInt();
            msgs.texts.clear();
            // The scan prompt is answered first and the message box after it, the order in which
            // the search opens them.
            answerNextModal(scanCode(c.code));
            if (!c.message.isEmpty())
                answerNextModal(msgs.record());
            r.XiButton_barcode->click();
            EXPECT_EQ(r.DSA->ID(1), c.on ? c.on : first) << c.name;
            EXPECT_EQ(msgs.texts, c.message.isEmpty() ? QStringList() : QStringList{shown(c.message)}) << c.name;
            // SF2 is enabled only after a code found in the table but hidden from the list.
            EXPECT_EQ(r.XiButton_SF2->isEnabled(), c.find != 0) << c.name;
            if (c.find) {
                // SF2 selects just the found part from the whole table and shows the selection
                // panel. SFoff ends the selection, and the seven parts in use return.
                r.XiButton_SF2->click();
                EXPECT_EQ(ids(r), QList<int>{c.find}) << c.name;
                EXPECT_FALSE(r.Panel_SF->isHidden());
                r.XiButton_SFoff->click();
                EXPECT_EQ(ids(r).size(), 7) << c.name;
            }
        });
    }
}

TEST_F(Czesci, F4AnywhereStartsTheBarCodeSearch)
{
    open([&](TCZESCI& r) {
        // Makes the register the active window, so an F4 pressed in the grid reaches the
        // register-wide search.
        QApplication::setActiveWindow(&r);
        answerNextModal(scanCode(QStringLiteral("AUX-3")));
        QTest::keyClick(r.XDBGrid1, Qt::Key_F4);
        EXPECT_EQ(r.DSA->ID(1), 3);
    });
}

// --- Mould links -------------------------------------------------------------------------------------------

TEST_F(Czesci, MouldLinksAreAddedOnceRemovedAndUsedAsFilter)
{
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // Loads the moulds linked to the current part into DSA->A[3]. Part 1 starts with mould 1.
        r.GetData_IndeksM();
        EXPECT_EQ(r.DSA->A[3].DS->rowCount(), 1);
        // The picker chooses mould 1 again: refused.
        answerNextModal([](QWidget* w) {
            // The picker answer moves to mould 1, which part 1 already has, and confirms. The
            // register then refuses it with a message and adds no link.
            auto* m = dynamic_cast<TestMouldRegister*>(w);
            ASSERT_NE(m, nullptr);
            m->moveTo(1);
            clickButton(QStringLiteral("OK"))(w);
        });
        answerNextModal(msgs.record());
        r.XiButton_MAdd->click();
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Forma jest już na liście")});
        // Reused twice below, once while the database refuses the insert and once after the
        // trigger is dropped.
        const ModalAnswer pickSecond = [](QWidget* w) {
            dynamic_cast<TestMouldRegister*>(w)->moveTo(2);
            clickButton(QStringLiteral("OK"))(w);
        };
        // An insert the database refuses is told; the list stays.
        sql(QStringLiteral("create exception e_zle 'Dodanie odrzucone'"));
        // The trigger makes every czesci_lf insert fail with e_zle. The message must then carry
        // both the register's own text and the database's exception text, and the list keeps its
        // single row.
        sql(QStringLiteral("create trigger lf_test for czesci_lf before insert as begin exception e_zle; end"));
        msgs.texts.clear();
        answerNextModal(pickSecond);
        answerNextModal(msgs.record());
        r.XiButton_MAdd->click();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się dodać formy do listy"))) << msgs.texts[0].toStdString();
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Dodanie odrzucone"))) << msgs.texts[0].toStdString();
        EXPECT_EQ(r.DSA->A[3].DS->rowCount(), 1);
        sql(QStringLiteral("drop trigger lf_test"));
        answerNextModal(pickSecond);
        r.XiButton_MAdd->click();
        // With the trigger gone, mould 2 is added, and the table holds both links of part 1.
        EXPECT_EQ(value(QStringLiteral("select idf from czesci_lf where idc = 1 order by idf")), QStringLiteral("1|2"));
        EXPECT_EQ(r.DSA->A[3].DS->rowCount(), 2);
        // "Kubek" sorts first; removing it asks nothing.
        ASSERT_TRUE(r.DSA->LocateId(3, 1));
        // Removes the current link, to mould 1, with no confirmation asked.
        r.XiButton_MDel->click();
        EXPECT_EQ(value(QStringLiteral("select idf from czesci_lf where idc = 1")), QStringLiteral("2"));
        ASSERT_TRUE(r.DSA->LocateId(3, 2));
        // MFilter turns the current link's mould, 2, into the mould filter. Part 1 is now the only
        // part linked to it.
        r.XiButton_MFilter->click();
        EXPECT_EQ(r.MultiFiltr3->idd, 2);
        EXPECT_EQ(ids(r), QList<int>{1});
    });
}

TEST_F(Czesci, DeletingAMouldDropsItsPartLinksAndKeepsTheIssues)
{
    // An issue of part 1 against mould 1. Deleting the mould through DELETE_FORMY drops its
    // czesci_lf links (parts 1 and 7) but keeps this issue.
    sql(QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile) values (0, 1, 1, 2)"));
    sql(QStringLiteral("execute procedure DELETE_FORMY(1)"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_lf")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("1"));
    sql(QStringLiteral("insert into czesci_lf (idc, idf) values (1, 2)"));
    // DELETE_CZESCI drops the part's mould and index links, while the issue row stays.
    sql(QStringLiteral("execute procedure DELETE_CZESCI(1)"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_lf")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_l where idc = 1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("1"));
}

// --- Editing and logs --------------------------------------------------------------------------------------

// The add dialog filled with part "Nowa" N-1 of category "Inne" and saved.
void addNewPart(QWidget* w)
{
    // Fails through ASSERT if the modal is not the edit dialog. Tag 203 is the category id that
    // MultiEdit4 carries beside its shown phrase, and XiButton1 saves.
    auto* e = qobject_cast<TCZESCI_EDIT*>(w);
    ASSERT_NE(e, nullptr);
    e->MultiEdit1->setVString(QStringLiteral("Nowa"));
    e->MultiEdit2->setVString(QStringLiteral("N-1"));
    e->MultiEdit4->setVString(QStringLiteral("Inne"));
    e->MultiEdit4->Tag = 203;
    e->XiButton1->click();
}

TEST_F(Czesci, AddEditAndDeleteWriteTheirLogLines)
{
    // user2 is the name written to log1's usr column for every line.
    const QString user = LorkanPlus->USR->CU.user2;
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 6));
        // Edits part 6's name and stock. The edit's log line then holds the new values followed by
        // the old ones.
        answerNextModal([](QWidget* w) {
            auto* e = qobject_cast<TCZESCI_EDIT*>(w);
            ASSERT_NE(e, nullptr);
            e->MultiEdit1->setVString(QStringLiteral("Pasek nowy"));
            e->MultiEdit5->setVFloat(7.25);
            e->XiButton1->click();
        });
        r.XiButton_edit->click();
        answerNextModal(addNewPart);
        r.XiButton_Add->click();
        // The added part gets id 101 and becomes the current row, so both deletes below act on it.
        EXPECT_EQ(r.DSA->ID(1), 101);
        // Refused: nothing logged.
        answerNextModal(clickButton(QStringLiteral("Nie")));
        r.XiButton_delete->click();
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_delete->click();
    });
    // Log type 2 is the edit, 1 the add and 3 the delete. The refused first delete wrote nothing,
    // so the lines run edit, add, delete, joined by "|".
    EXPECT_EQ(value(QStringLiteral("select te || ':' || usr || ':' || ev from log1 order by id")),
              QStringLiteral("2:%1:Pasek nowy P-6  ilość:7.25  Pasek  P-6  ilość:7|"
                             "1:%1:Nowa N-1  ilość:0|3:%1:Nowa  N-1")
                  .arg(user));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci where id = 101")), QStringLiteral("0"));
}

TEST_F(Czesci, EachLogLineCommitsInItsWritesTransactionAndAFailedWriteLeavesNone)
{
    // Every write and every log line notes its transaction.
    sql(QStringLiteral("create table tx_seen (what varchar(10), tx bigint)"));
    for (const char* t : {"czesci", "czesci_r", "log1"})
        sql(QStringLiteral("create trigger %1_tx for %1 after insert or update or delete as begin "
                           "insert into tx_seen values ('%1', current_transaction); end").arg(QLatin1String(t)));
    // An issue of part 6, so the issues page has a row for the issue delete to remove.
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, ile, cena, data, rpodmiot) "
                       "values (1, 0, 6, 0, 1, 5, current_timestamp, 'Złom')"));
    sql(QStringLiteral("create exception czesci_no 'Zapis zablokowany'"));
    // Refuses only the update that sets the name 'Zła', so the other edits pass.
    sql(QStringLiteral("create trigger czesci_no for czesci before update as begin "
                       "if (new.nazwa = 'Zła') then exception czesci_no; end"));
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 6));
        // Saves the name typed. If the dialog is still shown, the save was refused, and XiButton2
        // closes it without saving.
        const auto edit = [](const char* name) {
            return [name](QWidget* w) {
                auto* e = qobject_cast<TCZESCI_EDIT*>(w);
                ASSERT_NE(e, nullptr);
                e->MultiEdit1->setVString(QString::fromUtf8(name));
                e->XiButton1->click();
                if (e->isVisible())
                    e->XiButton2->click();
            };
        };
        answerNextModal(edit("Pasek nowy"));
        r.XiButton_edit->click();
        // Refused by the database: reported, nothing logged.
        answerNextModal(edit("Zła"));
        // Answers the error box the refused save shows, which appears before the dialog is
        // cancelled.
        answerNextModal(clickButton(QStringLiteral("OK")));
        r.XiButton_edit->click();
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_rc);
        r.GetData_RC();
        ASSERT_TRUE(r.DSA->LocateId(4, 1));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_RCDel->click();
        answerNextModal(addNewPart);
        r.XiButton_Add->click();
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_delete->click();
        // Checks that every queued answer was used, so each step opened exactly the modals
        // expected.
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
    // Edit 2, issue delete 6, add 1, delete 3. The refused edit left no line.
    EXPECT_EQ(value(QStringLiteral("select te from log1 order by id")), QStringLiteral("2|6|1|3"));
    // No log line in a transaction of its own.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tx_seen l where l.what = 'log1' and not exists "
                                   "(select 1 from tx_seen w where w.what <> 'log1' and w.tx = l.tx)")),
              QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select nazwa from czesci where id = 6")), QStringLiteral("Pasek nowy"));
}

TEST_F(Czesci, TheLogButtonOpensTheEventLogWithDeletingForProfileOne)
{
    // Writes one edit line to the log so the event log grid has a first row to read.
    LorkanPlus->LOG->DoLogu1(2, LorkanPlus->USR->CU.user2, QStringLiteral("Pasek P-6  ilość:7"));
    for (const int profil : {1, 2}) {
        // The profile is set directly on the current user, without a login.
        LorkanPlus->USR->CU.profil = profil;
        QStringList seen;
        // Starts opposite to the expected result, so a log window that never shows fails the check
        // below.
        bool deleteShown = profil != 1;
        open([&](TCZESCI& r) {
            answerNextModal([&](QWidget* w) {
                auto* grid = w->findChild<QTableView*>(QStringLiteral("XDBGrid1"));
                ASSERT_NE(grid, nullptr);
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    seen << grid->model()->index(0, c).data().toString();
                deleteShown = false;
                // Only a button that is both named as the delete button and visible within the log
                // window counts.
                for (auto* b : w->findChildren<QAbstractButton*>())
                    deleteShown |= b->text() == QStringLiteral("Usuń wszytskie widoczne rekordy") && b->isVisibleTo(w);
                w->close();
            });
            // The log button is found by object name and clicked. The answer queued above reads
            // the event log's grid and closes it.
            r.findChild<TXiButton*>(QStringLiteral("XiButton_log"))->click();
            EXPECT_EQ(pendingModalAnswers(), 0);
        });
        EXPECT_TRUE(seen.contains(QStringLiteral("Pasek P-6  ilość:7"))) << seen.join(',').toStdString();
        EXPECT_EQ(deleteShown, profil == 1) << profil;
    }
}

TEST_F(Czesci, IssuesOfThePartInTheRangeAndADeleteThatKeepsTheStock)
{
    // Event 50, whose name with markup characters must reach the issue list unescaped.
    sql(QStringLiteral("insert into ev (id, name, id_m, mode) values (50, 'Awaria <pompy>', 1, 0)"));
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QString inMonth = first.toString(QStringLiteral("yyyy-MM-dd"));
    const QString nextFirst = first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Issues 1 and 2 fall in the current month. Issue 3 lies on the next month's first day and is
    // outside the default range, which ends on this month's last day.
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, ile, cena, data, rpodmiot) "
                       "values (1, 0, 1, 0, 2, 5, '%1 10:00', 'Złom')").arg(inMonth));
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) "
                       "values (2, 1, 1, 1, 50, 1, 7.5, '%1 12:00')").arg(inMonth));
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, ile, cena, data, rpodmiot) "
                       "values (3, 0, 1, 1, 100, '%1 00:30', 'Następny miesiąc')").arg(nextFirst));
    const QString user = LorkanPlus->USR->CU.user2;
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_rc);
        r.GetData_RC();
        tdb::DataSet& ds = *r.DSA->A[4].DS;
        // The current month by default: the next month's first day is outside.
        ASSERT_EQ(ds.rowCount(), 2);
        QStringList rows;
        for (int k = 0; k < ds.rowCount(); ++k)
            rows << ds.field(k, QStringLiteral("SRCMODE")).asString() + u':' + ds.field(k, QStringLiteral("SPZ")).asString();
        rows.sort();
        // SRCMODE reads "Historia" for the type-1 issue tied to event 50 and "Inne" for the type-0
        // one, whose SPZ is its rpodmiot.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("Historia:Awaria <pompy>"), QStringLiteral("Inne:Złom")}));
        // 12.50 is 5 + 7.5, the cena values of the two listed issues, not ile times cena.
        EXPECT_EQ(r.Panel4->text(), QStringLiteral("  Suma pozycji: 12.50"));
        ASSERT_TRUE(r.DSA->LocateId(4, 1));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        // Deletes issue 1 after a "Tak" confirmation. The log line below names the part, the
        // recipient and the issue's date, part 1's stock stays 4.6, and two issue rows remain.
        r.XiButton_RCDel->click();
        EXPECT_EQ(ds.rowCount(), 1);
    });
    EXPECT_EQ(value(QStringLiteral("select te || ':' || usr || ':' || ev from log1")),
              QStringLiteral("6:%1:RC Łożysko <A> Złom datowany:%2").arg(user, inMonth));
    EXPECT_EQ(value(QStringLiteral("select cast(ile as numeric(9,1)) from czesci where id = 1")), QStringLiteral("4.6"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci_r")), QStringLiteral("2"));
}

TEST_F(Czesci, TheIssuesPageIsFilledWhenItShowsAndAClosingWithoutItKeepsTheStoredRange)
{
    const QDate today = QDate::currentDate();
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, ile, cena, data, rpodmiot) "
                       "values (1, 0, 1, 1, 5, '2001-01-10 10:00', 'Styczeń')"));
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, ile, cena, data, rpodmiot) "
                       "values (2, 0, 1, 1, 5, '%1 10:00', 'Dziś')").arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    const QString section = QStringLiteral("150");
    // Reads the stored range start, end and range index, with -1 when no index is stored.
    const auto stored = [&] {
        return ini.readString(section, QStringLiteral("dts_dtstart0")) + u'|'
            + ini.readString(section, QStringLiteral("dts_dtstop0")) + u'|'
            + QString::number(ini.readInteger(section, QStringLiteral("dt_index0"), -1));
    };
    // None stored: the current month is written, as when the tab showed.
    open([](TCZESCI&) {});
    const QDate first(today.year(), today.month(), 1);
    EXPECT_EQ(stored(), first.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000|")
                            + first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyyMMdd"))
                            + QStringLiteral("2359|1"));
    // A stored custom range: kept by a closing without the tab, listed once it shows.
    ini.writeString(section, QStringLiteral("dts_dtstart0"), QStringLiteral("200101010000"));
    ini.writeString(section, QStringLiteral("dts_dtstop0"), QStringLiteral("200101312359"));
    ini.writeInteger(section, QStringLiteral("dt_index0"), 15);
    // A stored custom range with index 15 survives a closing in which the page never showed.
    open([](TCZESCI&) {});
    EXPECT_EQ(stored(), QStringLiteral("200101010000|200101312359|15"));
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // Showing the issues page builds its grid and range box. The box takes index 15, and only
        // the issue of January 2001 is listed, not today's.
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_rc);
        // The page is filled and shown as it shows.
        ASSERT_NE(r.XDBGrid_RC, nullptr);
        EXPECT_TRUE(r.XDBGrid_RC->isVisible() && r.HTMLComboBox_dt->isVisible());
        EXPECT_EQ(r.HTMLComboBox_dt->ItemIndex(), 15);
        r.GetData_RC();
        const tdb::DataSet& ds = *r.DSA->A[4].DS;
        ASSERT_EQ(ds.rowCount(), 1);
        EXPECT_EQ(ds.field(0, QStringLiteral("ID")).asInt(), 1);
    });
    EXPECT_EQ(stored(), QStringLiteral("200101010000|200101312359|15"));
}

TEST_F(Czesci, TheIssueButtonsOpenTheDialogForThePartAndPositionOnTheSavedIssue)
{
    // Issue 500 is a type-1 issue of part 1 tied to event 50 and dated today, so the default range
    // lists it.
    sql(QStringLiteral("insert into ev (id, name, id_m, mode, timea) values (50, 'Awaria pompy', 1, 0, '2024-03-05 08:00')"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    sql(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) "
                       "values (500, 1, 1, 1, 50, 1, 7.5, '%1 12:00')").arg(today));
    QStringList opened;
    // Records the dialog's class, its caption and the part shown in MultiEdit2, then acts on it.
    // It fails through a null dereference if either child is missing.
    const auto dialog = [&opened](const std::function<void(QWidget*)>& act) {
        answerNextModal([&opened, act](QWidget* w) {
            opened << QString::fromLatin1(w->metaObject()->className()) + u' '
                    + w->findChild<QLabel*>(QStringLiteral("Label1"))->text() + u' '
                    + w->findChild<TMultiEdit*>(QStringLiteral("MultiEdit2"))->vString();
            act(w);
        });
    };
    open([&](TCZESCI& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_rc);
        r.GetData_RC();
        // A new general issue of the current part, dated today.
        dialog([](QWidget* w) {
            auto* q = w->findChild<TMultiEdit*>(QStringLiteral("MultiEdit3"));
            q->edit()->clear();
            QTest::keyClicks(q->edit(), QStringLiteral("2"));
            clickButton(QStringLiteral("OK"))(w);
            if (w->isVisible())
                clickButton(QStringLiteral("Anuluj"))(w);
        });
        const double valueBefore = r.summary().value1;
        r.XiButton_RCAdd->click();
        ASSERT_EQ(r.DSA->A[4].DS->rowCount(), 2);
        // RV.rID carries the id of the issue just saved, and the register must stand on it.
        const int added = TD_FO->RV.rID;
        EXPECT_EQ(r.DSA->ID(4), added);
        // The part's row, card and summary show the stock the issue left.
        EXPECT_EQ(r.DSA->ID(1), 1);
        // 4.6 - 2 = 2.6 in the part row, in the card and in value1, which drops by 2 x the price
        // 10 = 20.
        EXPECT_NEAR(r.DSA->A[1].DS->field(r.DSA->A[1].DS->currentRow(), QStringLiteral("ile")).asDouble(), 2.6, 1e-9);
        EXPECT_EQ(cardValue(r, QStringLiteral("Stan")), QStringLiteral("<b>2.6</b> szt."));
        EXPECT_NEAR(r.summary().value1, valueBefore - 20, 1e-9);
        // Editing the history issue keeps its kind and event.
        ASSERT_TRUE(r.DSA->LocateId(4, 500));
        dialog([](QWidget* w) {
            clickButton(QStringLiteral("OK"))(w);
            if (w->isVisible())
                clickButton(QStringLiteral("Anuluj"))(w);
        });
        // Reopening issue 500 with OK must keep type 1, mould 1 and event 50, and leave the
        // register on it.
        r.XiButton_RCEdit->click();
        EXPECT_EQ(r.DSA->ID(4), 500);
        // A saved issue outside the range shown: the relocation text.
        dialog([](QWidget* w) {
            auto* q = w->findChild<TMultiEdit*>(QStringLiteral("MultiEdit3"));
            q->edit()->clear();
            QTest::keyClicks(q->edit(), QStringLiteral("1"));
            // Dates the new issue 2001-01-01, outside the listed month. It is saved, but the
            // register cannot locate it and shows the relocation message.
            w->findChild<TMultiEdit*>(QStringLiteral("MultiEdit4"))->setVDate(tdb::daysFromDate(QDate(2001, 1, 1)));
            clickButton(QStringLiteral("OK"))(w);
            if (w->isVisible())
                clickButton(QStringLiteral("Anuluj"))(w);
        });
        answerNextModal(msgs.record());
        r.XiButton_RCAdd->click();
    });
    EXPECT_EQ(opened, (QStringList{"TCZESCI_RZOCHOD Rozchód części ogólny Łożysko <A> [L-1]",
                                   "TCZESCI_RZOCHOD Rozchód części dla historii Łożysko <A> [L-1]",
                                   "TCZESCI_RZOCHOD Rozchód części ogólny Łożysko <A> [L-1]"}));
    EXPECT_EQ(msgs.texts, QStringList{shown(QStringLiteral(
                              "Dodany lub modyfikowany rekord  nie został odnaleziony.<br>Może to być spowodowane "
                              "aktualnym ustawieniem filtrów<br>Zmień ustawienia filtrów  "))});
    EXPECT_EQ(value(QStringLiteral("select typ || ':' || id_m || ':' || id_ev from czesci_r where id = 500")),
              QStringLiteral("1:1:50"));
    // 4.6 - 2 - 1 = 1.6. The history issue's edit changed no quantity.
    EXPECT_EQ(value(QStringLiteral("select cast(ile as numeric(9,1)) from czesci where id = 1")), QStringLiteral("1.6"));
}

TEST_F(Czesci, DemandAndInventoryPreviewTheListWithTheFooterAndHeaders)
{
    // The footer text that both printouts must carry.
    td_set.stopka1 = QStringLiteral("Stopka zakładu");
    open([&](TCZESCI& r) {
        struct Case {
            const char* button;
            QString header;
        };
        for (const Case& c : {Case{"XiButton_demand", QStringLiteral("Zapotrzebowanie na części")},
                              Case{"XiButton_inventory", QStringLiteral("Spis części (inwentaryzacja)")}}) {
            QStringList texts;
            int pages = 0;
            // Reads the page count and the texts of the first page from the prepared preview, then
            // closes it.
            answerNextModal([&](QWidget* w) {
                auto* p = qobject_cast<report::PreviewWindow*>(w);
                ASSERT_NE(p, nullptr);
                pages = int(p->preview()->prepared().pages.size());
                for (const report::DrawnItem& it : p->preview()->prepared().pages.first().items)
                    texts << it.text;
                p->reject();
            });
            r.findChild<TXiButton*>(QLatin1String(c.button))->click();
            EXPECT_EQ(pages, 1) << c.button;
            EXPECT_TRUE(texts.contains(c.header)) << c.button;
            EXPECT_TRUE(texts.contains(QStringLiteral("Stopka zakładu"))) << c.button;
            EXPECT_TRUE(texts.contains(QStringLiteral("Sprężyna"))) << c.button;
            // Withdrawn part 4 is not in the listed rows, so neither printout has it.
            EXPECT_FALSE(texts.contains(QStringLiteral("Wycofana"))) << c.button;
        }
    });
}

TEST_F(Czesci, SelectionHandsBackIdNameStockAndPrice)
{
    struct Case {
        const char* name;
        QString button;
        bool chosen;
    };
    LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("150"));
    for (const Case& c : {Case{"ok", QStringLiteral("OK"), true}, Case{"cancel", QStringLiteral("Anuluj"), false}}) {
        // Clears the return value, so the cancel case shows RV left untouched.
        TD_FO->RV = TRValue{};
        // MCzesci_Get runs the register modally in selection mode. The answer runs in its own
        // loop, checks that the register stands on part 1, that the issues tab is hidden and that
        // the selection caption shows, then presses the button.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* r = dynamic_cast<TCZESCI*>(w);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->DSA->ID(1), 1);
            EXPECT_EQ(r->Label_mode_select->text(), QStringLiteral("Wybierz część"));
            EXPECT_FALSE(r->AdvPageControl2->isTabVisible(r->AdvPageControl2->indexOf(r->AdvTabSheet_rc)));
            clickButton(c.button)(w);
        }));
        EXPECT_EQ(TD_FO->MCzesci_Get(1), c.chosen) << c.name;
        EXPECT_EQ(TD_FO->RV.rID, c.chosen ? 1 : 0) << c.name;
        // The returned name is the part name, two blanks and the symbol in brackets. The stock and
        // the first price come back with it, and all stay empty on cancel.
        EXPECT_EQ(TD_FO->RV.rName1, c.chosen ? QStringLiteral("Łożysko <A>  [L-1]") : QString()) << c.name;
        EXPECT_DOUBLE_EQ(TD_FO->RV.c_ile, c.chosen ? 4.6 : 0) << c.name;
        EXPECT_DOUBLE_EQ(TD_FO->RV.c_cena, c.chosen ? 10 : 0) << c.name;
    }
    // Selection mode saves nothing of the window.
    EXPECT_TRUE(LorkanPlus->CFG->A.AppLIniFile->readString(QStringLiteral("150"), QStringLiteral("pc2")).isEmpty());
}

// --- Edit dialog -------------------------------------------------------------------------------------------

class CzesciEdit : public Czesci {
protected:
    // Runs the dialog in mode on part id; answer acts on it while shown.
    static TCZESCI_EDIT* run(int mode, int id, const std::function<void(TCZESCI_EDIT&)>& answer,
                             std::unique_ptr<TCZESCI_EDIT>& keep)
    {
        // The dialog lives in keep, so the test can read idd and Tag after exec returns. mode and
        // idd must be set before exec. In these tests mode 0 adds, 1 edits and 2 clones.
        keep = std::make_unique<TCZESCI_EDIT>(nullptr);
        keep->mode = uint8_t(mode);
        keep->idd = id;
        // The answer gets the dialog as the edit type once it shows. answer is held by reference
        // and must outlive exec.
        answerNextModal([&answer](QWidget* w) { answer(*qobject_cast<TCZESCI_EDIT*>(w)); });
        keep->exec();
        return keep.get();
    }
};

TEST_F(CzesciEdit, MainBarCodeIsTheIdsEanWhenEmptyAndMustBeEan13Otherwise)
{
    std::unique_ptr<TCZESCI_EDIT> d;
    run(1, 2, [&](TCZESCI_EDIT& e) {
        // "12345" is refused as the main code with an EAN-13 message, and the dialog stays shown.
        // The same text is accepted as the second code.
        e.MultiEdit11->setVString(QStringLiteral("12345"));
        e.MultiEdit18->setVString(QStringLiteral("12345"));
        answerNextModal(msgs.record());
        e.XiButton1->click();
        EXPECT_TRUE(e.isVisible());
        // With the main code empty the save passes, and part 2 gets the EAN-13 of its id,
        // 2000000000022. Tag 10 marks a saved dialog.
        e.MultiEdit11->setVString(QString());
        e.XiButton1->click();
    }, d);
    EXPECT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.value(0).contains(QStringLiteral("EAN-13")));
    EXPECT_EQ(d->Tag, 10);
    EXPECT_EQ(value(QStringLiteral("select barkod || '|' || barkod2 from czesci where id = 2")),
              QStringLiteral("2000000000022|12345"));
    EXPECT_EQ(Code_Ean->Ean13Create(2), QStringLiteral("2000000000022"));
    // The edit hands back "name symbol  ilość:stock" in RV.rName1.
    EXPECT_EQ(TD_FO->RV.rName1, QStringLiteral("Śruba S-2  ilość:0"));
}

TEST_F(CzesciEdit, NewPartDefaultsAndRequiredFields)
{
    std::unique_ptr<TCZESCI_EDIT> d;
    TD_FO->RV.rName1 = QStringLiteral("stare");
    run(0, 0, [&](TCZESCI_EDIT& e) {
        // Opening clears a name left in RV by an earlier dialog.
        EXPECT_TRUE(TD_FO->RV.rName1.isEmpty());
        EXPECT_EQ(e.MultiEdit6->vString(), QStringLiteral("szt."));
        EXPECT_EQ(e.MultiEdit19->edit()->text(), QStringLiteral("W użyciu"));
        EXPECT_EQ(e.Label1->text(), QStringLiteral("Dodaj nową część (materiał)"));
        EXPECT_EQ(e.Label16->text(), QStringLiteral("Cena 2"));
        e.MultiEdit1->setVString(QStringLiteral("Nowa"));
        e.MultiEdit2->setVString(QStringLiteral("N"));
        answerNextModal(msgs.record());
        // Without a category the required-fields message shows and nothing is saved. The second
        // click, after the category is set, saves.
        e.XiButton1->click();   // no category
        e.MultiEdit4->setVString(QStringLiteral("Inne"));
        e.MultiEdit4->Tag = 203;
        e.XiButton1->click();
    }, d);
    EXPECT_EQ(msgs.texts, QStringList{shown(QStringLiteral("Oznaczone pola nie mogą być puste!  "))});
    EXPECT_EQ(d->idd, 101);
    EXPECT_EQ(value(QStringLiteral("select id_k || ' ' || jm || ' ' || barkod || ' ' || me || ' ' || not_use "
                                   "from czesci where id = 101")),
              QStringLiteral("203 szt. ") + Code_Ean->Ean13Create(101) + QStringLiteral(" 0 0"));
}

TEST_F(CzesciEdit, CloneCopiesTheBoundFieldsWithANewIdAndCodeButNoPhotoOrMarker)
{
    // Every copied column is set on part 1, together with a marker and a photo id, which the clone
    // must not copy.
    sql(QStringLiteral("update czesci set m = 1, id_foto = 9, opis = 'o', kodz = 'kz', lokalizacja = 'A1', "
                       "dostawca = 'D', dostawca_id = 4, www = 'w', me = 1, barkod2 = 'B2', jm = 'kg' where id = 1"));
    std::unique_ptr<TCZESCI_EDIT> d;
    run(2, 1, [&](TCZESCI_EDIT& e) {
        // Before saving, the clone already shows the EAN-13 of id 101, the id the save then gets.
        EXPECT_EQ(e.MultiEdit11->vString(), Code_Ean->Ean13Create(101));
        e.XiButton1->click();
    }, d);
    ASSERT_EQ(d->idd, 101);
    const QString cols = QStringLiteral(
        "nazwa || symbol || opis || id_k || ile || jm || imin || iopt || cena || cena2 || kodz || barkod2 || "
        "lokalizacja || dostawca || dostawca_id || file_id || www || me || not_use");
    // The concatenated columns must match between the source and the clone.
    EXPECT_EQ(value(QStringLiteral("select %1 from czesci where id = 101").arg(cols)),
              value(QStringLiteral("select %1 from czesci where id = 1").arg(cols)));
    EXPECT_EQ(value(QStringLiteral("select m || ' ' || id_foto || ' ' || barkod from czesci where id = 101")),
              QStringLiteral("0 0 ") + Code_Ean->Ean13Create(101));
}

// A part deleted by another workstation before its edit or clone opens is
// reported and the dialog does not show.
TEST_F(CzesciEdit, APartDeletedMeanwhileIsReportedAndTheDialogDoesNotShow)
{
    sql(QStringLiteral("delete from czesci where id = 3"));
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        msgs.texts.clear();
        TCZESCI_EDIT d(nullptr);
        d.mode = uint8_t(mode);
        d.idd = 3;
        bool showed = false;
        // If the dialog ever shows, the answer rejects it and notes it. Otherwise the answer
        // records the message box.
        answerNextModal([&](QWidget* w) {
            if (qobject_cast<TCZESCI_EDIT*>(w)) {
                showed = true;
                rejectModal()(w);
            } else {
                msgs.record()(w);
            }
        });
        // exec returns Rejected without showing. ReadFailed reports the failed read, and idd and
        // Tag end at zero.
        EXPECT_EQ(d.exec(), QDialog::Rejected);
        EXPECT_FALSE(showed);
        EXPECT_TRUE(d.ReadFailed());
        EXPECT_EQ(d.idd, 0);
        EXPECT_EQ(d.Tag, 0);
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie znaleziono części nr 3"))) << msgs.texts[0].toStdString();
    }
}

TEST_F(CzesciEdit, AnIssueMeanwhileKeepsItsStockAndCollidesOnlyWithATypedStock)
{
    struct Case {
        const char* name;
        std::function<void(TCZESCI_EDIT&)> type;
        bool refused;
        const char* row;   // nazwa and ile of part 6 afterwards
    };
    // row is the name and stock expected afterwards. The other attachment's issue leaves 5 - 2 = 3
    // in both cases, since a refused save writes nothing.
    const Case cases[] = {
        {"only the name typed", [](TCZESCI_EDIT& e) { e.MultiEdit1->setVString(QStringLiteral("Pasek zmieniony")); },
         false, "Pasek zmieniony 3.000000000000000"},
        {"the stock typed too",
         [](TCZESCI_EDIT& e) {
             e.MultiEdit1->setVString(QStringLiteral("Pasek zmieniony"));
             e.MultiEdit5->setVFloat(9);
         },
         true, "Pasek 3.000000000000000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Resets part 6 before each case, because the first case saves its changes.
        sql(QStringLiteral("update czesci set nazwa = 'Pasek', ile = 5 where id = 6"));
        msgs.texts.clear();
        std::unique_ptr<TCZESCI_EDIT> d;
        run(1, 6, [&](TCZESCI_EDIT& e) {
            // An issue on another attachment lowers the stock meanwhile.
            tdb::Database other;
            tdb::ConnectParams cp;
            cp.database = box().mainPath();
            other.connect(cp);
            {
                tdb::Query q(other);
                q.transaction().start();
                q.setSql(QStringLiteral("update czesci set ile = ile - 2 where id = 6"));
                q.exec();
                q.transaction().commit();
            }
            other.disconnect();
            k.type(e);
            // Only a typed stock collides with the changed stock. The refusal shows one message,
            // and the dialog stays with the typed name until XiButton2 cancels it.
            if (k.refused)
                answerNextModal(msgs.record());
            e.XiButton1->click();
            EXPECT_EQ(e.isVisible(), k.refused);
            if (k.refused) {
                EXPECT_EQ(e.MultiEdit1->vString(), QStringLiteral("Pasek zmieniony"));
                e.XiButton2->click();
            }
        }, d);
        ASSERT_EQ(msgs.texts.size(), k.refused ? 1 : 0);
        if (k.refused) {
            EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Nie udało się zapisać rekordu"))) << msgs.texts[0].toStdString();
        }
        EXPECT_EQ(value(QStringLiteral("select nazwa || ' ' || ile from czesci where id = 6")), QString::fromUtf8(k.row));
    }
}

TEST(CzesciConverter, CaptionAndConversionFollowTheSettings)
{
    struct Case {
        bool on, divide;
        double factor, price1, price2;
        const char* caption;
        double result;
    };
    // The caption uses four decimals and "x" or "/". A factor of 0 leaves price2 as it was (7).
    // Convert ignores the on flag, so the last case still gives 10 x 4.3 = 43.
    const Case cases[] = {
        {true, false, 4.3, 10, 1, "C2=C1 x 4.3000", 43},
        {true, true, 4, 10, 1, "C2=C1 / 4.0000", 2.5},
        {true, false, 0, 10, 7, "C2=C1 x 0.0000", 7},
        {false, false, 4.3, 10, 1, "", 43},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TCZESCI_EDIT::ConverterCaption(c.on, c.divide, c.factor), QString::fromUtf8(c.caption));
        EXPECT_DOUBLE_EQ(TCZESCI_EDIT::Convert(c.price1, c.price2, c.divide, c.factor), c.result) << c.caption;
    }
}

// --- Import ------------------------------------------------------------------------------------------------

TEST(CzesciImport, CellsConvertByTheirColumnsRules)
{
    // categories holds the ids a cell may name. 203 is the default for any other, empty or
    // non-numeric cell, including 0 and 999.
    const QSet<int> categories{7, 203};
    struct Case {
        const char* name;
        QStringList cells;
        int id_k;
        double ile;
        int imin;
        bool ok;
    };
    // Builds an eight-cell row in which only the category, quantity and minimum cells vary. No
    // cell sets the second price, which stays 0.
    const auto row = [](const char* kat, const char* ile, const char* imin) {
        return QStringList{QStringLiteral("N"), QStringLiteral("S"), QString::fromUtf8(kat), QStringLiteral("szt."),
                           QString::fromUtf8(ile), QString(), QStringLiteral("-"), QString::fromUtf8(imin)};
    };
    // A quantity takes "." or "," as the decimal mark and a blank as the thousands separator, and
    // an empty cell or "-" gives 0. Text, nan, infinities, overflow and two commas fail the row
    // with 0. A minimum that is not whole gives 0 without failing the row.
    const Case cases[] = {
        {"category7", row("7", "1", "2"), 7, 1, 2, true},
        {"categoryEmpty", row("", "1", "2"), 203, 1, 2, true},
        {"categoryLetters", row("abc", "1", "2"), 203, 1, 2, true},
        {"categoryZero", row("0", "1", "2"), 203, 1, 2, true},
        {"categoryUnknown", row("999", "1", "2"), 203, 1, 2, true},
        {"quantityEmpty", row("7", "", "2"), 7, 0, 2, true},
        {"quantityDash", row("7", "-", "2"), 7, 0, 2, true},
        {"quantityPoint", row("7", "2.5", "2"), 7, 2.5, 2, true},
        {"quantityComma", row("7", "2,5", "2"), 7, 2.5, 2, true},
        {"quantityText", row("7", "x", "2"), 7, 0, 2, false},
        {"quantityFraction", row("7", "54,59", "2"), 7, 54.59, 2, true},
        {"quantityGrouped", row("7", "1 234,5", "2"), 7, 1234.5, 2, true},
        {"quantityNan", row("7", "nan", "2"), 7, 0, 2, false},
        {"quantityInf", row("7", "inf", "2"), 7, 0, 2, false},
        {"quantityMinusInf", row("7", "-inf", "2"), 7, 0, 2, false},
        {"quantityExponent", row("7", "1e400", "2"), 7, 0, 2, false},
        {"quantityTwoCommas", row("7", "1,2,3", "2"), 7, 0, 2, false},
        {"minimumNotWhole", row("7", "1", "3.5"), 7, 1, 0, true},
    };
    for (const Case& c : cases) {
        const TCzesciImportRow r = czesci_import::ConvertRow(c.cells, 203, categories);
        EXPECT_EQ(r.id_k, c.id_k) << c.name;
        EXPECT_DOUBLE_EQ(r.ile, c.ile) << c.name;
        EXPECT_EQ(r.imin, c.imin) << c.name;
        EXPECT_EQ(r.ok(), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(r.cena2, 0) << c.name;
    }
    // CRLF lines, a final line break, empty cells kept.
    EXPECT_EQ(czesci_import::ParseClipboard(QStringLiteral("a\tb\r\n\tc\r\n")),
              (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b")}, {QString(), QStringLiteral("c")}}));
    QString many = QStringLiteral("Nazwa\n");
    for (int k = 1; k <= 201; ++k)
        many += QStringLiteral("P%1\n").arg(k);
    // Parsing keeps all 202 lines. The 200-item limit belongs to Paste.
    EXPECT_EQ(czesci_import::ParseClipboard(many).size(), 202);
}

class CzesciLoad : public Czesci {
protected:
    static QString sheet(const QStringList& names)
    {
        // The titles row, then one row per name: name, SYM, an empty category, szt., stock 1,5,
        // the values 2 and 1 and 2, KZ, and "AUX-" plus the name as the second code.
        QString t = czesci_import::Titles().join(u'\t') + QStringLiteral("\r\n");
        for (const QString& n : names)
            t += n + QStringLiteral("\tSYM\t\tszt.\t1,5\t2\t\t1\t2\tKZ\tAUX-") + n + QStringLiteral("\r\n");
        return t;
    }
    static void chooseCategory(TCZESCI_LOAD& w)
    {
        // Sets the default category 203, which every pasted row here takes because its category
        // cell is empty.
        w.MultiEdit1->setVString(QStringLiteral("Inne"));
        w.MultiEdit1->Tag = 203;
    }
};

TEST_F(CzesciLoad, ThePastedRowsAreInsertedMarkedAndCodedByTheirOwnIds)
{
    open([&](TCZESCI& r) {
        answerNextModal([&](QWidget* w) {
            auto* load = qobject_cast<TCZESCI_LOAD*>(w);
            ASSERT_NE(load, nullptr);
            // The row with an empty name is not counted, so three rows remain to insert.
            load->Paste(sheet({QStringLiteral("A1"), QStringLiteral("A2"), QString(), QStringLiteral("A3")}));
            EXPECT_EQ(load->idx, 3);
            EXPECT_EQ(load->Panel3->text(), QStringLiteral(" Ilość rekordów do dodania: 3"));
            chooseCategory(*load);
            // Another workstation inserts a part between the first two rows.
            load->OnRowDone = [](int processed) {
                if (processed == 1)
                    sql(QStringLiteral("insert into czesci (nazwa, symbol, id_k) values ('Obca', 'O', 201)"));
            };
            answerNextModal(clickButton(QStringLiteral("Tak")));
            load->XiButton_run->click();
        });
        r.XiButton_import->click();
        // The register lists the new parts, marked alone.
        r.CheckBox_Mark->setChecked(true);
        EXPECT_EQ(ids(r), (QList<int>{101, 103, 104}));
    });
    const QString rows = value(QStringLiteral(
        "select id || ' ' || nazwa || ' ' || m || ' ' || id_k || ' ' || cast(ile as numeric(9,2)) || ' ' || imin "
        "|| ' ' || coalesce(barkod2, '') || ' ' || coalesce(barkod, '-') from czesci where id > 100 order by id"));
    // The foreign part 102 stays unmarked with no main code, shown as "-". Imported rows get stock
    // 1.50 from "1,5", minimum 1 and the AUX second code.
    EXPECT_EQ(rows, QStringLiteral("101 A1 1 203 1.50 1 AUX-A1 %1|102 Obca 0 201 0.00 0  -|"
                                   "103 A2 1 203 1.50 1 AUX-A2 %2|104 A3 1 203 1.50 1 AUX-A3 %3")
                        .arg(Code_Ean->Ean13Create(101), Code_Ean->Ean13Create(103), Code_Ean->Ean13Create(104)));
    // The markers of the other parts were cleared before the import.
    EXPECT_EQ(value(QStringLiteral("select m from czesci where id = 2")), QStringLiteral("0"));
}

TEST_F(CzesciLoad, AFailingRowIsReportedByNumberAndTheOthersAreInserted)
{
    TCZESCI_LOAD w(nullptr);
    // B3's quantity "dużo" is not a number, so only that row fails.
    w.Paste(sheet({QStringLiteral("B1"), QStringLiteral("B2")}) + QStringLiteral("B3\tS\t\t\tdużo\r\n"));
    chooseCategory(w);
    // With this box unticked the window stays open after the run, so its counters can be read.
    w.CheckBox2->setChecked(false);
    answerNextModal(clickButton(QStringLiteral("Tak")));
    answerNextModal(msgs.record());
    w.XiButton_run->click();
    EXPECT_EQ(w.inserted, 2);
    EXPECT_EQ(w.Tag, 10);
    ASSERT_EQ(msgs.texts.size(), 1);
    // The message counts the failed rows and names their sheet row numbers.
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Nie dodano 1 z 3 rekordów (wiersze: 5)"))) << msgs.texts[0].toStdString();
    EXPECT_EQ(value(QStringLiteral("select nazwa from czesci where id > 100 order by id")), QStringLiteral("B1|B2"));
}

TEST_F(CzesciLoad, StopAfterARowEndsBeforeTheNextAndAnEmptyCategoryInsertsNothing)
{
    TCZESCI_LOAD w(nullptr);
    w.Paste(sheet({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4")}));
    w.CheckBox2->setChecked(false);
    answerNextModal(clickButton(QStringLiteral("Tak")));
    answerNextModal(msgs.record());
    // With no default category chosen, the run shows its message and inserts nothing.
    w.XiButton_run->click();
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Nie wybrano domyślnej kategorii dla importowanych rekordów")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from czesci where id > 100")), QStringLiteral("0"));
    chooseCategory(w);
    // Runs after each inserted row. The run must keep stop enabled and run disabled, and stop is
    // pressed after the second row, so C3 and C4 are never inserted.
    w.OnRowDone = [&w](int processed) {
        EXPECT_TRUE(w.XiButton_stop->isEnabled());
        EXPECT_FALSE(w.XiButton_run->isEnabled());
        if (processed == 2)
            w.XiButton_stop->click();
    };
    answerNextModal(clickButton(QStringLiteral("Tak")));
    w.XiButton_run->click();
    EXPECT_EQ(w.Panel3->text(), QStringLiteral(" PRZERWANO DODAWANIE REKORDÓW, dodano 2 rekordów przed zatrzymaniem"));
    EXPECT_EQ(value(QStringLiteral("select nazwa from czesci where id > 100 order by id")), QStringLiteral("C1|C2"));
    EXPECT_TRUE(w.XiButton_cancel->isEnabled());
}

// Each clipboard import: a completed run cannot be repeated on the same
// paste, even by calling "Wykonaj" directly; a new paste allows the next run.
TEST_F(CzesciLoad, ACompletedRunIsNotRepeatedUntilTheNextPaste)
{
    const QString mouldHeader = QStringLiteral("ID\tNazwa formy\tKod\tGniazda\r\n");
    struct Case {
        const char* name;
        // Builds a clipboard import form, the moulds or the parts loader, both handled as
        // TClipboardImportForm.
        std::function<std::unique_ptr<TClipboardImportForm>()> make;
        QString first, second, names;
    };
    const QList<Case> cases{
        {"moulds", [] { return std::make_unique<TFORMY_LOAD>(nullptr); },
         mouldHeader + QStringLiteral("1\tImpA\ta\t1\r\n2\tImpB\tb\t1\r\n"),
         mouldHeader + QStringLiteral("3\tImpC\tc\t1\r\n4\tImpD\td\t1\r\n"),
         QStringLiteral("select nazwa from formy where nazwa starting with 'Imp' order by id")},
        {"parts",
         [] {
             auto w = std::make_unique<TCZESCI_LOAD>(nullptr);
             chooseCategory(*w);
             return w;
         },
         sheet({QStringLiteral("ImpA"), QStringLiteral("ImpB")}), sheet({QStringLiteral("ImpC"), QStringLiteral("ImpD")}),
         QStringLiteral("select nazwa from czesci where nazwa starting with 'Imp' order by id")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TClipboardImportForm> w = c.make();
        w->CheckBox2->setChecked(false);
        w->Paste(c.first);
        bool finished = false;
        QObject::connect(w.get(), &QDialog::finished, [&] { finished = true; });
        answerNextModal(clickButton(QStringLiteral("Tak")));
        w->XiButton_run->click();
        EXPECT_FALSE(finished) << "the window stays open with the box unticked";
        EXPECT_FALSE(w->XiButton_run->isEnabled());
        // Even called directly, "Wykonaj" asks nothing and adds nothing.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        // The direct call asks nothing, so the queued "Tak" stays pending and is cleared, and the
        // table keeps only the first two rows.
        w->XiButton_runClick();
        EXPECT_EQ(pendingModalAnswers(), 1);
        clearModalAnswers();
        EXPECT_EQ(value(c.names), QStringLiteral("ImpA|ImpB"));
        // A new paste through the clipboard at cell (1,0) allows the next run, which adds the
        // second two rows.
        shell::setClipboardText(c.second);
        w->sg1->setCurrentCell(1, 0);
        w->XiButton_paste->click();
        EXPECT_TRUE(w->XiButton_run->isEnabled());
        answerNextModal(clickButton(QStringLiteral("Tak")));
        w->XiButton_run->click();
        EXPECT_EQ(value(c.names), QStringLiteral("ImpA|ImpB|ImpC|ImpD"));
    }
}

TEST_F(CzesciLoad, AClipboardOfMoreThan200ItemsIsCutWithAMessage)
{
    TCZESCI_LOAD w(nullptr);
    QStringList names;
    for (int k = 1; k <= 201; ++k)
        names << QStringLiteral("D%1").arg(k);
    answerNextModal(msgs.record());
    // 201 pasted rows keep 200, with one message. Grid row 201 holds D200, the last row kept.
    w.Paste(sheet(names));
    EXPECT_EQ(w.idx, 200);
    EXPECT_EQ(msgs.texts,
              QStringList{QStringLiteral("Schowek zawiera więcej niż 200 pozycji; nadmiarowe wiersze pominięto")});
    EXPECT_EQ(w.sg1->item(201, 0)->text(), QStringLiteral("D200"));
}

// --- Printouts ---------------------------------------------------------------------------------------------

// Seven parts; the last one's code is no EAN-13.
class SevenParts : public report::DataSource {
public:
    // Values come from displayText. Row 6 gets "12345", which is no EAN-13, and fields without a
    // case read "field-row", such as "imin-3".
    int rowCount() override { return 7; }
    QVariant value(int row, const QString& f) override { return displayText(row, f); }
    QString displayText(int row, const QString& f) override
    {
        const QString name = f.toLower();
        if (name == QLatin1String("barkod"))
            return row == 6 ? QStringLiteral("12345") : Code_Ean->Ean13Create(row + 1);
        if (name == QLatin1String("nazwa"))
            return QStringLiteral("Część %1").arg(row + 1);
        if (name == QLatin1String("lokalizacja"))
            return QStringLiteral("R%1").arg(row + 1);
        return QStringLiteral("%1-%2").arg(name).arg(row + 1);
    }
};

QStringList texts(const report::PreparedReport& p)
{
    QStringList out;
    for (const report::PreparedPage& page : p.pages)
        for (const report::DrawnItem& i : page.items)
            if (i.kind == report::DrawnItem::Kind::Text)
                out << i.text;
    return out;
}

TEST(CzesciReports, LabelFormatsPrintAcrossWithTheirTitlesBarsAndDigits)
{
    struct Case {
        int format;
        int across;
        QString title;   // "" none
        bool details;
    };
    // across is the number of label columns, title is the caption printed on the sheet, and
    // details adds the code's digits and the location line.
    const Case cases[] = {
        {1, 3, QStringLiteral("etykiety 53 x13 mm"), false}, {2, 3, QStringLiteral("etykiety 53 x 23 mm"), false},
        {3, 2, QStringLiteral("etykiety 75 x 23 mm"), false}, {4, 2, QStringLiteral("etykiety 88 x 36 mm"), true},
        {5, 1, QString(), true},
    };
    // The menu's fifth entry names the tape format.
    EXPECT_EQ(czesci_reports::LabelMenu().value(4), QStringLiteral("Etykiety 89 x 37 taśma"));
    for (const Case& c : cases) {
        std::unique_ptr<report::Report> r = czesci_reports::Labels(c.format);
        ASSERT_TRUE(r);
        SevenParts rows;
        r->source = &rows;
        const report::PreparedReport p = r->prepare();
        ASSERT_FALSE(p.pages.isEmpty()) << c.format;
        // Frames of the first page's labels: as many columns as labels across.
        QSet<int> columns;
        int bars = 0;
        for (const report::PreparedPage& page : p.pages)
            for (const report::DrawnItem& i : page.items) {
                if (i.kind == report::DrawnItem::Kind::Frame)
                    columns.insert(int(i.rect.left()));
                if (i.kind == report::DrawnItem::Kind::Bars)
                    ++bars;
            }
        // Six bars for seven labels, since row 6's code is no EAN-13 and gets none.
        EXPECT_EQ(columns.size(), c.across) << c.format;
        EXPECT_EQ(bars, 6) << c.format;   // none for the invalid code
        const QStringList t = texts(p);
        const bool titled = std::any_of(t.begin(), t.end(), [](const QString& x) { return x.startsWith("etykiety"); });
        EXPECT_EQ(titled, !c.title.isEmpty()) << c.format;
        if (!c.title.isEmpty()) {
            EXPECT_TRUE(t.contains(c.title)) << c.format;
        }
        // Digits under the bars only for the formats with details.
        EXPECT_EQ(t.contains(Code_Ean->Ean13Create(1)), c.details) << c.format;
        EXPECT_TRUE(t.contains(QStringLiteral("Część 7"))) << c.format;
        EXPECT_EQ(t.contains(QStringLiteral("Lok.: R1")), c.details) << c.format;
        if (c.format == 5) {
            // The tape format prints one label per page, so seven labels make seven pages.
            EXPECT_EQ(p.pages.size(), 7);
        }
        // rows is declared after r and is destroyed first, so r drops its pointer to it here.
        r->source = nullptr;
    }
}

TEST(CzesciReports, DemandAndInventoryCarryTheirHeadersColumnsAndBoxes)
{
    SevenParts rows;
    // Sets the header, second header and footer variables, prints over rows, and drops the source
    // before returning the texts. The footer's markup characters must print as written.
    const auto prepared = [&rows](std::unique_ptr<report::Report> r, const QString& header) {
        r->setVariable(QStringLiteral("v_header"), header);
        r->setVariable(QStringLiteral("v_header2"), QStringLiteral("drugi"));
        r->setVariable(QStringLiteral("v_stopka"), QStringLiteral("stopka <1>"));
        r->source = &rows;
        const QStringList t = texts(r->prepare());
        r->source = nullptr;
        return t;
    };
    const QStringList demand = prepared(czesci_reports::Demand(), QStringLiteral("Zapotrzebowanie na części"));
    for (const char* s : {"Zapotrzebowanie na części", "drugi", "stopka <1>", "Nazwa", "Symbol", "Ilość", "dostępna",
                          "minimum", "optymum", "ZAMÓWIĆ", "gdzie, uwagi", "Część 7", "imin-3", "1"})
        EXPECT_TRUE(demand.contains(QString::fromUtf8(s))) << s;
    // The inventory sheet carries the date and signature captions and the location and unit
    // columns, here "R7" and "jm-7" from row 6.
    const QStringList spis = prepared(czesci_reports::Inventory(), QStringLiteral("Spis części (inwentaryzacja)"));
    for (const char* s : {"Spis części (inwentaryzacja)", "Sporządzono dnia", "Wykonał", "uwagi", "Nazwa", "Symbol",
                          "Lokalizacja", "ILOŚĆ", "j.m.", "R7", "jm-7"})
        EXPECT_TRUE(spis.contains(QString::fromUtf8(s))) << s;
}

} // namespace
