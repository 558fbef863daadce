// The parts issue report window TSTAT_B1 on fresh embedded databases with the
// program's data module, offscreen, opened through the navigation object and
// from the spare-parts register's reports tab: its captions, the current
// month at every opening, the mould filter, an empty range, print and
// export, and a failing read.
#include "app/parts/czesci.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "app/statistics/ustat_b1.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/dtrange.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/report/previewwindow.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/prepared_report.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

using Rows = QList<QStringList>;

// The first day of the current month, fixed once when the program starts; fixture rows dated on it
// fall in the range each window opening starts with, and rows dated the day before fall outside
// it.
const QDate kMonthStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);

// A fixed 10:00 time keeps every issue row well inside its day, away from the range's midnight
// ends.
QString at(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00"); }

QString issue(int typ, int part, int mould, double ile, double cena, const QDate& d)
{
    // Arguments are, in order, the issue kind, the part id, the mould id (0 in the fixture's
    // general issue), the quantity, the price and the date; the date is the only value put in
    // quotes.
    return QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values (%1, %2, %3, %4, %5, '%6')")
        .arg(typ)
        .arg(part)
        .arg(mould)
        .arg(ile)
        .arg(cena)
        .arg(at(d));
}

// The printed list rows as shown.
Rows shownRows(const TSTAT_B1& w) { return reportRows(w.frxPreview1->prepared()); }

// Suite for the report window on a fresh database per test, with the mould register installed and
// the footer text set before the window register is built.
class StatB1 : public RegisterTest {
protected:
    // Runs once for the suite, so that the data module can find the parts module and create a
    // TSTAT_B1 by its class name.
    static void SetUpTestSuite()
    {
        TD_FO->RegisterModules({PartsModule});
        TD_FO->RegisterFormClass(QStringLiteral("TSTAT_B1"), formClassOf<TSTAT_B1>());
    }

    QList<QStringList> Fixture() const override
    {
        // Issues of this month for both moulds and a general one; one of the
        // month before; a part whose name holds "'" and "<".
        const QDate before = kMonthStart.addDays(-1);
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Kubek', 'K-1')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Pokrywa', 'P-2')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (1, 'Łożysko', 'L-1')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (2, 'Klin ''A'' <b>', 'K<2>')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (3, 'Lina', 'LN-3')"),
            issue(1, 1, 1, 2, 1000, kMonthStart),
            issue(2, 1, 2, 1.5, 234.5, kMonthStart),
            issue(0, 2, 0, 3, 30, kMonthStart),
            issue(1, 3, 1, 5, 50, before),
        }};
    }
    // Sets the footer that the first test later finds among the report texts.
    void BeforeWindowRegister() override
    {
        mould_ = std::make_unique<MouldRegisterInstalled>(false);
        td_set.stopka1 = QStringLiteral("Stopka zakładu");
    }
    void TearDown() override
    {
        // The mould register is released before the base fixture tears down.
        mould_.reset();
        RegisterTest::TearDown();
    }

    // Opens the window through TD_FO->raport_rc(); work runs while it shows.
    static void open(const std::function<void(TSTAT_B1&)>& work)
    {
        bool ran = false;
        // The handler is queued before raport_rc() is called so it is ready when the window goes
        // modal; a wrong window is closed so the modal loop still ends and the test can go on.
        answerNextModal([&](QWidget* w) {
            auto* b1 = dynamic_cast<TSTAT_B1*>(w);
            if (!b1) {
                ADD_FAILURE() << "not the report window: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            work(*b1);
            // Closing through the window's own button is the path after which raport_rc() is
            // expected to return false.
            b1->XiButton_close->click();
        });
        EXPECT_FALSE(TD_FO->raport_rc());
        // Fails if the handler never ran, for example when no modal window appeared.
        EXPECT_TRUE(ran);
    }

    static void choose(TSTAT_B1& w, int entry)
    {
        // Qt emits activated() only on user interaction, not on setCurrentIndex(), so it is
        // emitted by hand to run the window's reaction to a choice.
        w.HTMLComboBox_dt->setCurrentIndex(entry);
        emit w.HTMLComboBox_dt->activated(entry);
    }

    std::unique_ptr<MouldRegisterInstalled> mould_;
};

// Expected rows for this month over all moulds. L-1 has two issues (2 + 1.5 = 3.5 pieces) and its
// value column sums the prices, 1000 + 234.5 = "1 234.50", not quantity times price. The Lina
// issue of the month before is left out. The quote and angle brackets show as plain text.
const Rows kAll = {
    {QStringLiteral("K<2>"), QStringLiteral("Klin 'A' <b>"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("30.00")},
    {QStringLiteral("L-1"), QStringLiteral("Łożysko"), QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("1 234.50")},
};
// Column totals of kAll: 1 + 2 issues, 3 + 3.5 pieces, 30 + 1234.50 in value.
const QStringList kAllSum = {QStringLiteral("Suma"), QStringLiteral("3"), QStringLiteral("6.5"), QStringLiteral("1 264.50")};

TEST_F(StatB1, TheSparePartsRegisterOpensItForTheCurrentMonth)
{
    bool shown = false;
    // The register runs in a loop of its own; its handler queues the report's handler before
    // clicking the register's report button, then closes the register so MCzesci() returns.
    answerNextModal(inItsOwnLoop([&](QWidget* reg) {
        auto* parts = dynamic_cast<TCZESCI*>(reg);
        ASSERT_NE(parts, nullptr);
        answerNextModal([&](QWidget* w) {
            auto* b1 = dynamic_cast<TSTAT_B1*>(w);
            ASSERT_NE(b1, nullptr);
            shown = true;
            EXPECT_EQ(b1->windowTitle(), QStringLiteral("Zestawienie rozchodu części"));
            EXPECT_EQ(b1->XiButton_print->text(), QStringLiteral("Drukuj"));
            EXPECT_EQ(b1->XiButton_export->text(), QStringLiteral("Export"));
            EXPECT_EQ(b1->XiButton_close->text(), QStringLiteral("Zamknij"));
            EXPECT_EQ(b1->CheckBox1->text(), QStringLiteral("ZOOM"));
            EXPECT_EQ(b1->XiButton_wdefault->toolTip(), QStringLiteral("Domyślny rozmiar i położenie okna"));
            EXPECT_EQ(b1->MultiFiltr1->Fbutton1->text(), QStringLiteral("Obiekt"));
            EXPECT_TRUE(b1->MultiFiltr1->isVisible());
            EXPECT_TRUE(b1->XiButton_export->isVisible());
            // No resolution choice: the list has no "filter off" entry.
            for (int k = 0; k < b1->HTMLComboBox_dt->count(); ++k)
                EXPECT_FALSE(b1->HTMLComboBox_dt->itemText(k).contains(QStringLiteral("wyłączony")));
            // Opening from the register starts the range at the first day of the current month.
            EXPECT_EQ(b1->DTSelect1.DTStart, tdb::daysFromDate(kMonthStart));
            EXPECT_EQ(shownRows(*b1), kAll);
            EXPECT_EQ(reportLine(b1->frxPreview1->prepared(), QStringLiteral("Suma")), kAllSum);
            const QStringList t = reportTexts(b1->frxPreview1->prepared());
            EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie rozchodu części"))) << t.join(u'|').toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Stopka zakładu")));
            EXPECT_EQ(reportLine(b1->frxPreview1->prepared(), QStringLiteral("Symbol")),
                      (QStringList{QStringLiteral("Symbol"), QStringLiteral("Część"), QStringLiteral("Ilość pobrań"),
                                   QStringLiteral("Ilość pobranych"), QStringLiteral("Wartość pozycji")}));
            b1->XiButton_close->click();
        });
        parts->findChild<TXiButton*>(QStringLiteral("XiButton_raport_rc"))->click();
        reg->close();
    }));
    TD_FO->MCzesci();
    EXPECT_TRUE(shown);
}

// Picking mould 1 (Kubek) leaves only its issue this month: L-1, one issue of 2 pieces at 1000.
// The report title gains the mould's name and code.
TEST_F(StatB1, AMouldPickedThenClearedListsItsIssuesThenAll)
{
    open([&](TSTAT_B1& w) {
        answerNextModal(pickMould(1));
        w.MultiFiltr1->Fbutton1->click();
        EXPECT_EQ(w.id_maszyny, 1);
        EXPECT_EQ(shownRows(w), (Rows{{QStringLiteral("L-1"), QStringLiteral("Łożysko"), QStringLiteral("1"),
                                  QStringLiteral("2"), QStringLiteral("1 000.00")}}));
        EXPECT_TRUE(reportTexts(w.frxPreview1->prepared()).contains(QStringLiteral("Zestawienie rozchodu części dla Kubek [K-1]")));
        // A cancelled pick changes nothing.
        answerNextModal(pickMould(0));
        w.MultiFiltr1->Fbutton1->click();
        EXPECT_EQ(w.id_maszyny, 1);
        EXPECT_EQ(shownRows(w).size(), 1);
        // The second filter button clears the mould, so id_maszyny goes back to 0 and all rows
        // return.
        w.MultiFiltr1->Fbutton2->click();
        EXPECT_EQ(w.id_maszyny, 0);
        EXPECT_EQ(shownRows(w), kAll);
    });
}

TEST_F(StatB1, ARangeWithoutIssuesListsNothingAndTheNextOpeningIsTheCurrentMonthAgain)
{
    // A month of this year at least two away from this one and the one before.
    const int month = (kMonthStart.month() + 5) % 12 + 1;
    open([&](TSTAT_B1& w) {
        // The month entries are taken to follow kJanuary in calendar order.
        choose(w, dtrange::kJanuary + month - 1);
        EXPECT_EQ(w.DTSelect1.DTStart, tdb::daysFromDate(QDate(kMonthStart.year(), month, 1)));
        EXPECT_TRUE(shownRows(w).isEmpty());
        EXPECT_EQ(reportLine(w.frxPreview1->prepared(), QStringLiteral("Suma")),
                  (QStringList{QStringLiteral("Suma"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00")}));
    });
    // A second opening starts again at the current month, not the month chosen in the first.
    open([&](TSTAT_B1& w) {
        EXPECT_EQ(w.DTSelect1.DTStart, tdb::daysFromDate(kMonthStart));
        EXPECT_EQ(shownRows(w), kAll);
    });
}

TEST_F(StatB1, PrintShowsThePreviewWindowThenTheEmbeddedPreviewAgain)
{
    open([&](TSTAT_B1& w) {
        // ZOOM is checked first so the test can show later that a recompute clears it.
        w.CheckBox1->click();
        ASSERT_TRUE(w.CheckBox1->isChecked());
        Rows inWindow;
        // The modal preview shows the same two rows as kAll; rejecting it returns to the report
        // window.
        answerNextModal([&](QWidget* m) {
            auto* p = qobject_cast<report::PreviewWindow*>(m);
            ASSERT_NE(p, nullptr);
            for (const report::TableRow& r : p->preview()->prepared().rows)
                inWindow << QStringList{r.value(0).text, r.value(1).text};
            p->reject();
        });
        w.XiButton_print->click();
        EXPECT_EQ(inWindow.size(), 2);
        // After printing, the embedded preview is bound to the window's own report again.
        EXPECT_EQ(w.frxPreview1->report(), w.frxReport_rc.get());
        EXPECT_EQ(shownRows(w), kAll);
        // A recompute clears "ZOOM".
        w.MultiFiltr1->Fbutton2->click();
        EXPECT_FALSE(w.CheckBox1->isChecked());
    });
}

TEST_F(StatB1, ExportHandsTheListToTheExportDialog)
{
    // The export dialog's columns are in a different order from the printed list, with the name
    // ahead of the symbol.
    open([&](TSTAT_B1& w) {
        QStringList titles;
        int rowsShown = 0;
        answerNextModal([&](QWidget* m) {
            auto* f = dynamic_cast<TDS_Export_form*>(m);
            ASSERT_NE(f, nullptr);
            titles = f->VisibleTitles();
            rowsShown = int(f->VisibleTable(false).size());
            f->reject();
        });
        w.XiButton_export->click();
        EXPECT_EQ(LorkanPlus->WF->DSE.w_nr, 5478);
        EXPECT_EQ(LorkanPlus->WF->DSE.w_name, QStringLiteral("Zestawienie rozchodu części"));
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Nazwa"), QStringLiteral("Symbol"), QStringLiteral("Ilość pobrań"),
                                       QStringLiteral("Ilość pobranych"), QStringLiteral("Wartość")}));
        EXPECT_EQ(rowsShown, 2);
    });
}

TEST_F(StatB1, AFailingReadShowsOneMessageAndNoRows)
{
    QStringList seen;
    {
        // The photo database has no parts issues.
        const PhotoAsMain photo;
        answerNextModal(recordTexts(&seen));
        open([&](TSTAT_B1& w) {
            EXPECT_TRUE(shownRows(w).isEmpty());
            // Even with no rows, the sum line still holds its four cells.
            EXPECT_EQ(reportLine(w.frxPreview1->prepared(), QStringLiteral("Suma")).size(), 4);
        });
    }
    // A single message means the failure is reported only once per opening.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().startsWith(QStringLiteral("Nie udało się obliczyć statystyk"))) << seen.first().toStdString();
}

} // namespace
