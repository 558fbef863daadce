// The mould register's parameter tab, its printouts and its bookkeeping
// export on fresh embedded databases with the program's data module, opened
// through the navigation object offscreen; each printout is read from the
// pages its preview prepared.
#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/program_sandbox.h"
#include "support/register_open.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// The prepared pages of the next preview; the preview is closed.
struct Preview {
    // The pages and table rows the preview prepared, copied out before the window is rejected so
    // they outlive it. It stays empty until the answer's handler has run.
    report::PreparedReport prepared;
    // Set only when the next modal window really was a preview. Tests assert it before reading
    // pages, so a missing or wrong window fails plainly instead of comparing empty lists.
    bool shown = false;
    // Texts of one page's drawn items in drawing order. QList::value gives a default page for an
    // index out of range, so a missing page yields an empty list rather than a crash.
    QStringList texts(int page) const
    {
        QStringList out;
        for (const report::DrawnItem& it : prepared.pages.value(page).items)
            out << it.text;
        return out;
    }
    // Joins every page's texts in page order, so a sequence that runs across a page break can be
    // checked with one expectInOrder call.
    QStringList allTexts() const
    {
        QStringList out;
        for (int p = 0; p < prepared.pages.size(); ++p)
            out << texts(p);
        return out;
    }
    // Builds the handler for the next modal window. It captures this, so the Preview must stay
    // alive until the click that opens the window has returned.
    ModalAnswer answer()
    {
        return [this](QWidget* w) {
            auto* p = qobject_cast<report::PreviewWindow*>(w);
            // Any other window counts as a failure and is closed, so its modal loop ends and the
            // test goes on to its remaining checks.
            if (!p) {
                ADD_FAILURE() << "not a preview: " << w->metaObject()->className();
                w->close();
                return;
            }
            shown = true;
            // The prepared pages are copied before reject, while the window and its preview widget
            // are still open.
            prepared = p->preview()->prepared();
            p->reject();
        };
    }
};

// Each expected text found after the one before it.
void expectInOrder(const QStringList& texts, const QStringList& expected)
{
    // Search start for the next expected text. Each text is looked up from just past the previous
    // match, so order is enforced but other texts may sit between. Example: texts {A, x, B} and
    // expected {A, B}: A is found at 0, at becomes 1, and B is found at 2.
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = texts.indexOf(e, at);
        EXPECT_GE(found, 0) << e.toStdString();
        // A missing text fails above but leaves the start unchanged, so the following texts are
        // still searched in the same tail and each one is reported on its own.
        if (found >= 0)
            at = found + 1;
    }
}

// Every test here opens the mould register on the same fixture, with the printout footer set to a
// known text for the test's duration.
class FormyReports : public MouldsTest {
protected:
    // Mould 1 fills every parameter column, including texts with angle brackets that must come
    // back unchanged. Moulds 2 and 3 leave most columns null, which gives the zeros and empty
    // cells checked later. Machine 1 is linked to mould 1 for the set-up printout.
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral(
                "insert into formy (id, nazwa, kod1, kod2, nrf, nre, fp, status, k_doc, k_cena, k_data, k_uwagi, "
                "gniazd, trawlosc, masa, masacr, masacnr, wymiarx, wymiary, wymiarz, plytaw, pcfi, skok, skokmin, "
                "mocowanie, podzial, ilerw, tworzywo1, masaww, osadzenie, occ, occmin, occmax, uwagi_f, materialf, "
                "wlew, gkile, chlodzenie, chlodzenieob, tempm, tempw, tempf, eject, ejectw, robot, ejectzb, uwagi_u, "
                "uwagi) values (1, 'Kubek <1>', 'K-1', 'S-1', 'F1', 'E1', 1, 0, 'FV/1', 1234.5, '2024-03-05', 'uw', "
                "4, 500000, 1234.5, 700.25, 534.25, 400, 300, 350, 30, 100, 120, 5, 'śruby', 'poziomy', 2, 'PP', 12.5, "
                "'wkładki', 20.5, 18, 25, 'brak', 'NC11', 'punktowy', 2, 'woda', 3, 230, 15, 40, 'wypychacze', "
                "'powietrze', 'tak', 'czujnik', 'ostrożnie', 'Opis <x>')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, kod2, fp, status, k_cena) "
                           "values (2, 'Pokrywa', 'P-2', 'S-2', 1, 2, 10)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, k_cena) "
                           "values (3, 'Obudowa', 'O-3', 1, 0, 99.99)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (1, 'Prasa', 'A1')"),
            QStringLiteral("insert into maszyny_lf (idm, idf) values (1, 1)"),
        }};
    }
    void SetUp() override
    {
        MouldsTest::SetUp();
        // Nothing else is set up once the base fixture has failed fatally.
        if (HasFatalFailure())
            return;
        // The footer is program-wide state. It is saved here and restored in TearDown, so "Stopka
        // testu", which the printouts are expected to end with, does not reach later tests.
        savedFooter_ = td_set.stopka1;
        td_set.stopka1 = QStringLiteral("Stopka testu");
    }
    void TearDown() override
    {
        td_set.stopka1 = savedFooter_;
        MouldsTest::TearDown();
    }

    // Opens the register through BazaForm positioned on mould idf and runs work while its window
    // is open. The text is reported if a different window appears.
    static void open(int idf, const std::function<void(TFORMY&)>& work)
    {
        openRegisterModal<TFORMY>("not the mould register", [&] { TD_FO->BazaForm(idf); }, work);
    }

    QString savedFooter_;
};

// --- Parameter tab --------------------------------------------------------------------------------------

TEST_F(FormyReports, TheParameterTabShowsEveryRowOfTheCurrentMouldWhileItIsChosen)
{
    open(1, [](TFORMY& r) {
        // The register's timer is stopped so none of its timeouts run in between the tab switches
        // and cursor moves below.
        r.Timer1->stop();
        // Index 1 of the outer page control is the parameter tab; the steps below switch between
        // it and index 0.
        ASSERT_EQ(r.AdvPageControl2->tabText(1), QStringLiteral("Parametry"));
        const QStringList pages = {QStringLiteral("Podstawowe"), QStringLiteral("Materiały"), QStringLiteral("Wlew"),
                                   QStringLiteral("Chłodzenie (Termoregulacja)"), QStringLiteral("Uwalnianie wypraski"),
                                   QStringLiteral("Opis i uwagi")};
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_EQ(r.AdvPageControl3->tabText(p), pages[p]);
        // Another tab current: a move leaves the grids as they were; choosing the tab shows the current mould.
        r.AdvPageControl2->setCurrentIndex(1);
        // The parameter tab is current, so row 0 shows mould 1's cavity count, gniazd = 4.
        EXPECT_EQ(r.sg1->html(0, 1), QStringLiteral("4"));
        r.AdvPageControl2->setCurrentIndex(0);
        // With tab 0 current, moving to mould 2 leaves sg1 at mould 1's 4. Choosing tab 1
        // afterwards refills it with mould 2, whose null gniazd shows as "0".
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        EXPECT_EQ(r.sg1->html(0, 1), QStringLiteral("4"));
        r.AdvPageControl2->setCurrentIndex(1);
        EXPECT_EQ(r.sg1->html(0, 1), QStringLiteral("0"));
        // Back on mould 1 for the table of expected cells.
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // One expected cell: its grid and row, the caption in column 0 and the value in column 1.
        // The strings are UTF-8 and keep the grids' exact spacing.
        struct Cell {
            THtmlGrid* grid;
            int row;
            const char* caption;
            const char* value;
        };
        // Only the listed rows are checked. Their values follow from mould 1's row: masa 1234.5,
        // masacr 700.25 and masacnr 534.25 build row 2, and occ 20.5, occmin 18 and occmax 25
        // build row 14, where the times show one decimal.
        const Cell cells[] = {
            {r.sg1, 0, "Krotność formy", "4"},
            {r.sg1, 1, "Trwałość formy", "500000"},
            {r.sg1, 2, "Masa formy ", "Całkowita: 1234.5kg   Część ruchoma: 700.25kg   Nieruchoma: 534.25kg"},
            {r.sg1, 3, "Wymiary ", "X: 400mm   Y: 300mm   Z: 350mm"},
            {r.sg1, 6, "Maksymalny skok formy  ", "120mm "},
            {r.sg1, 7, "Minimalny skok formy  ", "5mm "},
            {r.sg1, 9, "Podzial", "poziomy"},
            {r.sg1, 12, "Masa wyprasek i wlewek ", "12.5g"},
            {r.sg1, 14, "Czas cyklu ", "opt.: 20.5s   min.: 18.0s   max.: 25.0s"},
            {r.sg2, 0, "Materiał formy", "NC11"},
            {r.sg3, 2, "Doprowadzenei do gniazd", ""},
            {r.sg3, 4, "Ilość kanałów GK", "2"},
            {r.sg4, 2, "Ilość obiegów chłodzenia", "3"},
            {r.sg4, 5, "Temperatura ", "materiału: 230.0°C   wody: 15.0°C   formy: 40.0°C"},
            {r.sg5, 1, "Segmenty wwalniające", ""},
            {r.sg5, 4, "Wspomaganie", "powietrze"},
            {r.sg5, 5, "Dostosowanie do robota", "tak"},
            {r.sg5, 6, "Zabezpieczenia", "czujnik"},
            {r.sg5, 7, "Uwagi", "ostrożnie"},
        };
        // Caption and value are compared separately, and each failure is tagged with the caption
        // so the row can be found.
        for (const Cell& c : cells) {
            EXPECT_EQ(c.grid->html(c.row, 0), QString::fromUtf8(c.caption)) << c.caption;
            EXPECT_EQ(c.grid->html(c.row, 1), QString::fromUtf8(c.value)) << c.caption;
        }
        // The row counts fix the grid sizes, so an added or dropped row fails here even if the
        // checked cells still match.
        EXPECT_EQ(r.sg1->rowCount(), 16);
        EXPECT_EQ(r.sg5->rowCount(), 8);
        EXPECT_EQ(r.AdvMemo1->toPlainText(), QStringLiteral("Opis <x>"));
        EXPECT_TRUE(r.AdvMemo1->isReadOnly());
        // With the tab chosen, a move shows the other mould at once.
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        EXPECT_EQ(r.sg1->html(1, 1), QStringLiteral("0"));
        EXPECT_EQ(r.sg2->html(0, 1), QString());
        EXPECT_EQ(r.AdvMemo1->toPlainText(), QString());
        // Its buttons: the parameter editor (an edit button) and the data sheet.
        EXPECT_EQ(r.XiButton_params->parentWidget(), r.AdvTabSheet_params);
        EXPECT_EQ(r.XiButton_pp->text(), QStringLiteral("Podgląd / wydruk"));
    });
}

TEST_F(FormyReports, AWindowOpeningOnTheParameterTabShowsTheFoundMouldThere)
{
    // inikey comes from a first opening, so the tab index is written to the same section the
    // register reads when it opens.
    QString key;
    open(1, [&](TFORMY& r) { key = r.inikey; });
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    // Index 1 is stored under "pc2", so the next opening starts on the parameter tab.
    ini.writeInteger(key, QStringLiteral("pc2"), 1);
    open(1, [](TFORMY& r) {
        r.Timer1->stop();
        ASSERT_EQ(r.AdvPageControl2->currentWidget(), r.AdvTabSheet_params);
        ASSERT_NE(r.sg1, nullptr);
        // The grids must already be filled and visible at opening, without a tab change to trigger
        // them.
        EXPECT_TRUE(r.sg1->isVisible());
        EXPECT_EQ(r.sg1->html(0, 1), QStringLiteral("4"));
        EXPECT_EQ(r.sg5->html(7, 1), QStringLiteral("ostrożnie"));
        EXPECT_EQ(r.AdvMemo1->toPlainText(), QStringLiteral("Opis <x>"));
        // The next window opens on the first tab again.
        r.AdvPageControl2->setCurrentIndex(0);
    });
}

// --- Bookkeeping lists and export ---------------------------------------------------------------------------

TEST_F(FormyReports, BothBookkeepingListsPrintExactlyTheFilteredRowsInTheirOrder)
{
    // Enough moulds for three pages.
    sql(QStringLiteral("execute block as declare i integer = 0; begin while (i < 80) do begin "
                       "insert into formy (id, nazwa, kod1, fp, status, k_cena) values (100 + :i, "
                       "'Kubek ' || lpad(:i, 3, '0'), 'KB', 1, 0, :i); i = i + 1; end end"));
    open(1, [](TFORMY& r) {
        // The search text "kubek" matches the 80 generated moulds and mould 1, "Kubek <1>", but
        // not "Pokrywa" or "Obudowa". That gives the 81 rows asserted below.
        r.Edit1->setText(QStringLiteral("kubek"));
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        // Every row is fetched, so rowCount covers the whole filtered list and not only the rows
        // loaded so far.
        ds.fetchAll();
        QStringList names;
        for (int row = 0; row < ds.rowCount(); ++row)
            names << ds.displayText(row, ds.fieldIndex(QStringLiteral("nazwa")));
        ASSERT_EQ(names.size(), 81);
        // Two buttons print the same filtered list, each under its own heading.
        const struct {
            TXiButton* button;
            const char* heading;
        } lists[] = {{r.XiButton4, "Księgowa ewidencja form"}, {r.XiButton25, "Ewidencja form"}};
        for (const auto& l : lists) {
            Preview pv;
            // The answer is queued before the click because the click blocks in the preview's
            // modal loop until the window is answered.
            answerNextModal(pv.answer());
            l.button->click();
            ASSERT_TRUE(pv.shown) << l.heading;
            // The 81 rows fill exactly three pages.
            EXPECT_EQ(pv.prepared.pages.size(), 3) << l.heading;
            QStringList printed;
            // Column 0 of each prepared table row holds the mould name, so the printed names can
            // be compared one to one with the list.
            for (const report::TableRow& row : pv.prepared.rows)
                printed << row.value(0).text;
            EXPECT_EQ(printed, names) << l.heading;
            const QStringList first = pv.texts(0);
            expectInOrder(first, {QStringLiteral("Forma"), QStringLiteral("Oznaczenie"), QStringLiteral("Nr. Fabryczny"),
                                  QStringLiteral("Nr. Ewidencyjny"), QStringLiteral("Status"),
                                  QStringLiteral("Dokument zakupu"), QStringLiteral("Data  zakupu / sprzedaży"),
                                  QStringLiteral("Cena"), QStringLiteral("Uwagi"), names.first()});
            // Item 0 of the first page is the heading and item 1 the generation line, ahead of the
            // column captions.
            EXPECT_EQ(first.value(0), QString::fromUtf8(l.heading));
            EXPECT_TRUE(first.value(1).startsWith(QStringLiteral("  wygenerowana "))) << first.value(1).toStdString();
            // The second page ends with the footer and then the page counter "2 z 3".
            expectInOrder(pv.texts(1), {QStringLiteral("Stopka testu"), QStringLiteral("2 z 3")});
            // A page wider than it is tall, so the lists are printed in landscape.
            EXPECT_TRUE(pv.prepared.pages[0].size.width() > pv.prepared.pages[0].size.height());
        }
        // The list's row stays current and its scroll events come back.
        EXPECT_FALSE(r.DSA->NoRecord(1));
    });
}

TEST_F(FormyReports, TheBookkeepingExportWritesTheNineColumnsOfTheListToCsv)
{
    // QTemporaryDir removes the CSV with its directory when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ewidencja.csv"));
    open(1, [&](TFORMY& r) {
        QString caption;
        // The first modal is the export form. Inside it, a second answer is queued for the save
        // dialog that Button_csv opens, so the two answers nest.
        answerNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TDS_Export_form*>(w);
            if (!d) {
                ADD_FAILURE() << w->metaObject()->className();
                w->close();
                return;
            }
            caption = d->windowTitle();
            answerNextModal([&](QWidget* fw) {
                auto* f = qobject_cast<QFileDialog*>(fw);
                if (!f) {
                    ADD_FAILURE() << "no save dialog";
                    fw->close();
                    return;
                }
                f->selectFile(path);
                // Accepting with the path selected lets the CSV be written before Button_csv's
                // click returns.
                static_cast<QDialog*>(f)->accept();
            });
            d->Button_csv->click();
            // The form is rejected after the export so its modal loop ends and XiButton23's click
            // can return.
            d->reject();
        });
        r.XiButton23->click();
        EXPECT_EQ(caption, QStringLiteral("Ewidencja księgowa "));
        EXPECT_EQ(LorkanPlus->WF->DSE.w_nr, 100);
    });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte-order mark is removed and the text split on CRLF, skipping the empty piece after
    // the last line break. The header and three moulds make 4 lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"),
                                                                                        Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The CSV has nine semicolon-separated columns, with Nr Ewidencyjny before Nr Fabryczny and
    // the price captioned Wartość, unlike the printed list.
    EXPECT_EQ(lines[0], QStringLiteral("Forma;Oznaczenie;Nr Ewidencyjny;Nr Fabryczny;Status;Dokument zakupu;Wartość;"
                                       "Data zakupu / sprzedaży;Uwagi"));
    // Rows in the list's order (name descending); the price a number.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Pokrywa;P-2;;;Powierzona OD;;10.00;"))) << lines[1].toStdString();
    // Mould 1 is last in descending name order. Its k_cena 1234.5 is written as 1234.50 and its
    // k_data as an ISO date.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Kubek <1>;K-1;E1;F1;W Eksploatacji;FV/1;1234.50;2024-03-05")))
        << lines[3].toStdString();
}

TEST_F(FormyReports, UnderTheBookkeepingRestrictionItsButtonsAreOffAndItsHandlersRefuse)
{
    // The user row is committed in its own transaction on the base database, so the login below
    // finds it.
    tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
    q.transaction().start();
    q.setSql(QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status, u3, u4) "
                            "values (77, 'Nowak', 'Jan', 1, 'TAJNE', 0, 1, 1)"));
    q.exec();
    q.transaction().commit();
    // The current user is logged out first, so the register opens with the restricted user's
    // rights.
    LorkanPlus->USR->wyloguj();
    ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("tajne")));
    open(1, [](TFORMY& r) {
        // The two bookkeeping lists and the export are disabled, while the data sheet button stays
        // enabled.
        for (TXiButton* b : {r.XiButton4, r.XiButton23, r.XiButton25})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(r.XiButton19->isEnabled());
        // Called directly, nothing opens (an opened window would fail the test's answer count).
        r.XiButton4Click();
        r.XiButton23Click();
        r.XiButton25Click();
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
}

// --- Data sheet and set-up printout --------------------------------------------------------------------

TEST_F(FormyReports, TheDataSheetPrintsTheMouldsSectionsAndItsProducts)
{
    // One product for mould 1. Its masa 12.3456 prints as 12.35, and its sizes and times print
    // with two decimals, joined by newlines in one cell.
    sql(QStringLiteral("insert into wyroby (id_f, nazwa, gniazd, masa, masaww, wx, wy, wz, sks, skp, skw, technologia) "
                       "values (1, 'Kubek 0,5 l', 4, 12.3456, 3.5, 80, 80, 95, 1.5, 1.25, 1.75, 'wtrysk')"));
    open(1, [](TFORMY& r) {
        Preview pv;
        answerNextModal(pv.answer());
        // XiButton19 opens the data sheet; XiButton_pp, used below, opens it for mould 2.
        r.XiButton19->click();
        ASSERT_TRUE(pv.shown);
        const QStringList texts = pv.allTexts();
        // Mould 1's masa 1234.5 prints with a space thousands separator, as "1 234.50", and the
        // temperatures print without decimals.
        expectInOrder(texts, {
            QStringLiteral("Specyfikacja techniczna  formy Kubek <1> [K-1]"), QStringLiteral("  "),
            QStringLiteral("Kubek <1>"), QStringLiteral("S-1"), QStringLiteral("K-1"),
            QStringLiteral("Parametry ogólne"),
            QStringLiteral("Trwałość formy"), QStringLiteral("500000 cykli"),
            QStringLiteral("Masa "), QStringLiteral("1 234.50 kg     część stała: 534.25 kg  ruchoma: 700.25 kg"),
            QStringLiteral("Min. / Max. skok formy"), QStringLiteral("5 / 120 mm  "),
            QStringLiteral("Chłodzenie (Termoregulacja)"),
            QStringLiteral("Temperatura"), QStringLiteral("materaiłu: 230 °C    wody(oleju): 15 °C    formy 40 °C"),
            QStringLiteral("Wlew"), QStringLiteral("GK ilość"), QStringLiteral("2"), QStringLiteral("Uwagi\t"),
            QStringLiteral("Uwalnianie wypraski"), QStringLiteral("Wspomoaganie"), QStringLiteral("powietrze"),
            QStringLiteral("Wyroby ( wypraski )"), QStringLiteral("Wyrób"), QStringLiteral("Technologia / Uwagi"),
            QStringLiteral("Kubek 0,5 l"), QStringLiteral("4"), QStringLiteral("80.00\n80.00\n95.00"),
            QStringLiteral("12.35\n3.50"), QStringLiteral("1.50\n1.25\n1.75"), QStringLiteral("wtrysk"),
            QStringLiteral("Wyposażenie formy"), QStringLiteral("Nr. zamówienieowy"),
            QStringLiteral("Stopka testu"),
        });
        // Another mould without products: the bands keep their captions only.
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        Preview other;
        answerNextModal(other.answer());
        r.XiButton_pp->click();
        const QStringList o = other.allTexts();
        EXPECT_TRUE(o.contains(QStringLiteral("Specyfikacja techniczna  formy Pokrywa [P-2]")));
        EXPECT_FALSE(o.contains(QStringLiteral("Kubek 0,5 l")));
        // Mould 2 has no products, so the products band's last caption is followed directly by the
        // next band's caption.
        const qsizetype products = o.indexOf(QStringLiteral("Technologia / Uwagi"));
        ASSERT_GE(products, 0);
        EXPECT_EQ(o.value(products + 1), QStringLiteral("Wyposażenie formy"));
        // The equipment band likewise has only its caption, followed directly by the footer.
        EXPECT_EQ(o.value(o.indexOf(QStringLiteral("Nr. zamówienieowy")) + 1), QStringLiteral("Stopka testu"));
    });
}

TEST_F(FormyReports, TheSetUpPrintoutNamesTheMouldAndMachineAndPrintsTheDocument)
{
    open(1, [](TFORMY& r) {
        r.Timer1->stop();
        // The machine page is looked up by its object name.
        auto* page = r.findChild<QWidget*>(QStringLiteral("AdvTabSheet_maszyny"));
        ASSERT_NE(page, nullptr);
        r.AdvPageControl2->setCurrentWidget(page);
        // Loads the machines linked to the current mould into slot 3; the printout takes its
        // machine from that slot's current row.
        r.GetData_IndeksM();
        // Slot 3 must hold a row, which here is machine 1 through the fixture's link to mould 1.
        ASSERT_FALSE(r.DSA->NoRecord(3));
        // The rich text's paragraphs are printed as plain text joined by a newline, without the
        // bold formatting.
        r.RichEdit1->setHtml(QStringLiteral("<p><b>Montaż</b>: podłącz wodę.</p><p>Demontaż: odłącz wodę.</p>"));
        Preview pv;
        answerNextModal(pv.answer());
        r.XiButton15->click();
        ASSERT_TRUE(pv.shown);
        expectInOrder(pv.allTexts(), {QStringLiteral("Instrukcja montażu / demontażu formy na wybranej maszynie"),
                                      QStringLiteral("Forma"), QStringLiteral("Kubek <1> [K-1]"),
                                      QStringLiteral("Maszyna"), QStringLiteral("Prasa [A1]"),
                                      QStringLiteral("Montaż: podłącz wodę.\nDemontaż: odłącz wodę."),
                                      QStringLiteral("Stopka testu")});
        // As in the bookkeeping lists, item 1 of the first page is the generation line.
        EXPECT_TRUE(pv.texts(0).value(1).startsWith(QStringLiteral("  wygenerowana ")));
    });
}

} // namespace
