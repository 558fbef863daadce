// The mould import from the clipboard TFORMY_LOAD and the production
// calculator TPCALC, alone and from the mould register, on fresh embedded
// databases offscreen.
#include "app/moulds/formy.h"
#include "app/moulds/formy_load.h"
#include "app/moulds/pcalc.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "platform/db/dataset.h"
#include "platform/shell/clipboard.h"
#include "support/moulds_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// Drives the mould import window and the production calculator through their widgets offscreen,
// then checks what lands in the formy table and what their panels show. The fixture seeds moulds 1
// and 2 and restarts the id generator at 100, so the moulds added in a test get ids from 101
// upward and only those have id 100 or more. Each dialog answer is queued with answerNextModal
// before the click that opens the dialog, since that click does not return until the dialog is
// answered. kHeader is the pasted first line, which the import does not count or add.
const QString kHeader = QStringLiteral("ID\tNazwa formy\tKod\tGniazda\r\n");

class FormyLoad : public MouldsTest {
protected:
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, m, occ) values (1, 'Kubek', 'K-1', 1, 0, 1, 12.5)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, m, occ, gniazd) "
                           "values (2, 'Pokrywa', 'P-2', 1, 0, 0, 3.25, 8)"),
            QStringLiteral("alter sequence GEN_FORMY_ID restart with 100"),
        }};
    }

    static QString newMoulds()
    {
        // The brackets keep an empty code visible as [], since concatenating a NULL kod1 would
        // give NULL instead.
        return rows(QStringLiteral("select id, nazwa, '[' || kod1 || ']', m, fp, status, gniazd, id_zorvan, barcodean "
                                   "from formy where id >= 100 order by id"));
    }

    // Runs "Wykonaj" on the pasted rows, answering its question with "Tak".
    static void run(TFORMY_LOAD& w)
    {
        // Queued before the click, because the click opens the question and only returns once it
        // is answered.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        w.XiButton_run->click();
    }

    // Opens the mould register; work runs once its loop runs.
    static void openRegister(const std::function<void(TFORMY&)>& work)
    {
        bool ran = false;
        // The work runs inside the register's own modal loop, and the register is closed at the
        // end so that BazaForm can return.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TFORMY*>(w);
            ASSERT_NE(reg, nullptr);
            ran = true;
            work(*reg);
            reg->close();
        }));
        TD_FO->BazaForm(1);
        // Fails the test if BazaForm returned without the register ever being shown.
        EXPECT_TRUE(ran);
    }
};

} // namespace

// --- Import ---------------------------------------------------------------------------------------

TEST_F(FormyLoad, TheCountedRowsAreAddedMarkedWithTheirOwnCodesWhileAnotherAttachmentInserts)
{
    TFORMY_LOAD w(nullptr);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(w.sg1->item(0, c)->text(), TFORMY_LOAD::Titles()[c]);
    EXPECT_EQ(w.sg1->columnWidth(1), 300);
    EXPECT_EQ(w.sg1->rowCount(), 202);
    w.CheckBox2->setChecked(false);
    // A gap row is skipped; the numbers take a whole number or 0; an empty code stays a text.
    w.Paste(kHeader + QStringLiteral("501\tForma A\tA-1\t4\r\n") + QStringLiteral("\tbez numeru\t\t\r\n")
            + QStringLiteral("abc\tForma B\tB-2\t2.5\r\n") + QStringLiteral(" 503 \tForma C\t\tabc\r\n"));
    // Only three rows are counted out of the four pasted lines, because the line with no number is
    // skipped.
    EXPECT_EQ(w.idx, 3);
    EXPECT_EQ(w.Panel3->text(), QStringLiteral(" Ilość rekordów do dodania: 3"));
    w.OnRowDone = [](int processed) {
        if (processed == 1)
            box().runOnMain({QStringLiteral("insert into formy (nazwa, kod1) values ('Obca', 'O-1')")});
    };
    run(w);
    EXPECT_EQ(w.Tag, 10);
    EXPECT_EQ(w.inserted, 3);
    EXPECT_EQ(w.Panel3->text(), QStringLiteral(" Dodano rekord 3 z 3  do bazy danych"));
    // Imported rows get m and fp set to 1, and a barcode made from their own id. Non-numeric or
    // fractional numbers become 0, so "2.5" gives 0 cavities and "abc" gives 0 for both fields.
    // The padded " 503 " becomes 503, while the foreign row keeps NULL for both cavities and
    // barcode.
    EXPECT_EQ(newMoulds(), QStringLiteral("101 Forma A [A-1] 1 1 0 4 501 %1|"
                                          "102 Obca [O-1] 0 0 0 NULL 0 NULL|"
                                          "103 Forma B [B-2] 1 1 0 0 0 %2|"
                                          "104 Forma C [] 1 1 0 0 503 %3")
                               .arg(Code_Ean->Ean13Create(101), Code_Ean->Ean13Create(103),
                                    Code_Ean->Ean13Create(104)));
}

TEST_F(FormyLoad, ARefusedRowIsReportedByNumberAndTheOthersAreAdded)
{
    TFORMY_LOAD w(nullptr);
    w.CheckBox2->setChecked(false);
    // A name longer than the column's 200 characters is refused by the database.
    w.Paste(kHeader + QStringLiteral("1\tDobra\tD-1\t1\r\n2\t") + QString(201, u'x')
            + QStringLiteral("\tZ-2\t1\r\n3\tTeż dobra\tD-3\t1\r\n"));
    answerNextModal(clickButton(QStringLiteral("Tak")));
    // Records the report text instead of showing it, so the test can read it from msgs.
    answerNextModal(msgs.record());
    w.XiButton_run->click();
    EXPECT_EQ(w.inserted, 2);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Nie dodano 1 z 3 rekordów (wiersze: 4)<br>")))
        << msgs.texts[0].toStdString();
    // Only the opening of the report is fixed; this check just requires some detail after the line
    // break.
    EXPECT_GT(msgs.texts[0].size(), QStringLiteral("Nie dodano 1 z 3 rekordów (wiersze: 4)<br>").size());
    EXPECT_EQ(rows(QStringLiteral("select nazwa from formy where id >= 100 order by id")),
              QStringLiteral("Dobra|Też dobra"));
    // Nothing of the refused row is left: no mould without its code.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from formy where barcodean is null")), QStringLiteral("2"));
}

TEST_F(FormyLoad, StopReportsTheRowsAddedAndAFurtherRunAddsNothing)
{
    TFORMY_LOAD w(nullptr);
    w.CheckBox2->setChecked(false);
    w.Paste(kHeader + QStringLiteral("1\tA\ta\t1\r\n2\tB\tb\t1\r\n3\tC\tc\t1\r\n4\tD\td\t1\r\n"));
    // Checked on every row: while a run is going, Run and Paste are disabled. Stop is pressed
    // after the second row.
    w.OnRowDone = [&w](int processed) {
        EXPECT_FALSE(w.XiButton_run->isEnabled());
        EXPECT_FALSE(w.XiButton_paste->isEnabled());
        if (processed == 2)
            w.XiButton_stop->click();
    };
    run(w);
    const QString stopped = QStringLiteral(" PRZERWANO DODAWANIE REKORDÓW, dodano 2 rekordów przed zatrzymaniem");
    EXPECT_EQ(w.Panel3->text(), stopped);
    EXPECT_TRUE(w.XiButton_cancel->isEnabled());
    EXPECT_TRUE(w.XiButton_paste->isEnabled());
    // The flag stays for the window's life: the next run stops before its first row.
    w.OnRowDone = nullptr;
    run(w);
    EXPECT_EQ(w.Panel3->text(), QStringLiteral(" PRZERWANO DODAWANIE REKORDÓW, dodano 0 rekordów przed zatrzymaniem"));
    // The second run added nothing, so only the two rows before the stop remain.
    EXPECT_EQ(rows(QStringLiteral("select nazwa from formy where id >= 100 order by id")), QStringLiteral("A|B"));
}

TEST_F(FormyLoad, ColumnNamesGoToTheClipboardEachFollowedByATab)
{
    TFORMY_LOAD w(nullptr);
    w.XiButton_titles->click();
    // The last title is followed by a tab too, so the text ends with one.
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("nr ID Zorvan\tNazwa\tOznaczenie\tKrotność\t"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import form (dedykowany dla importu z programu Zorvan OEE SV)"));
    EXPECT_TRUE(w.HTMLabel1->HTMLText().contains(QStringLiteral("Pierwszy wiesz (nagłówkowy) nie zostanie dodany do bazy !")));
}

TEST_F(FormyLoad, TheRegistersImportMarksOnlyTheNewMouldsAndNeedsProfile1)
{
    openRegister([&](TFORMY& r) {
        EXPECT_TRUE(r.XiButton_import->isEnabled());
        answerNextModal([&](QWidget* w) {
            auto* load = qobject_cast<TFORMY_LOAD*>(w);
            ASSERT_NE(load, nullptr);
            load->Paste(kHeader + QStringLiteral("7\tNowa\tN-1\t2\r\n8\tDruga\tN-2\t2\r\n"));
            answerNextModal(clickButton(QStringLiteral("Tak")));
            // The window closes itself after the run, which lets the register's import click
            // return.
            load->XiButton_run->click();   // "po wykonaniu zamknij okno" is ticked
        });
        r.XiButton_import->click();
        // fetchAll loads every row, so the scan below sees all of them and not just the first
        // fetched page.
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        ds.fetchAll();
        QStringList marked;
        for (int row = 0; row < ds.rowCount(); ++row)
            if (ds.field(row, QStringLiteral("m")).asInt() == 1)
                marked << ds.field(row, QStringLiteral("nazwa")).asString();
        std::sort(marked.begin(), marked.end());
        EXPECT_EQ(marked, (QStringList{QStringLiteral("Druga"), QStringLiteral("Nowa")}));
    });
    // Mould 1 was seeded with m = 1, so its absence here shows the import cleared the mark on
    // moulds that already existed.
    EXPECT_EQ(rows(QStringLiteral("select id from formy where m = 1 order by id")), QStringLiteral("101|102"));

    // Another profile sees no button, and its action refuses when called.
    tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
    // A second user is committed in its own transaction before the session switches to it, so the
    // login below can find it.
    q.transaction().start();
    q.setSql(QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status, u3) "
                            "values (77, 'Nowak', 'Jan', 1, 'TAJNE', 0, 1)"));
    q.exec();
    q.transaction().commit();
    LorkanPlus->USR->wyloguj();
    ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("tajne")));
    openRegister([&](TFORMY& r) {
        EXPECT_FALSE(r.XiButton_import->isVisible());
        // The reject stays queued because the action opens no dialog. pendingModalAnswers proves
        // this, and clearing the answer keeps it from answering a later dialog.
        answerNextModal(rejectModal());
        r.XiButton_importClick();
        EXPECT_EQ(pendingModalAnswers(), 1);
        clearModalAnswers();
    });
    // The refused import changed nothing, so the marks are still those from the first import.
    EXPECT_EQ(rows(QStringLiteral("select id from formy where m = 1 order by id")), QStringLiteral("101|102"));
}

// --- Calculator -----------------------------------------------------------------------------------

TEST_F(FormyLoad, TheCalculatorShowsPiecesTimesCycleOverCavities)
{
    struct Case {
        const char* name;
        double cycle;
        int cavities;
        int pieces;
        QString shown;
    };
    // The result is pieces × cycle / cavities in seconds, rounded half to even. For example, 12.5
    // × 1000 / 4 = 3125 s, shown as 00:52:05. 2.5 s rounds down to 2 and 3.5 s rounds up to 4. The
    // product 999.9 × 9999999 = 9998999000.1 s is more than 32 bits can hold; it is 115729 days
    // and 13400 s, shown as 115729D 03:43:20.
    const Case cases[] = {
        {"example", 12.5, 4, 1000, QStringLiteral("00:52:05")},
        {"halfDownToEven", 2.5, 1, 1, QStringLiteral("00:00:02")},
        {"halfUpToEven", 3.5, 1, 1, QStringLiteral("00:00:04")},
        {"nothingPlanned", 30, 2, 0, QStringLiteral("00:00:00")},
        {"beyond32Bits", 999.9, 1, 9999999, QStringLiteral("115729D 03:43:20")},
    };
    for (const Case& c : cases) {
        TPCALC w(nullptr);
        w.AdvSpinEdit1->setValue(c.cycle);
        w.AdvSpinEdit2->setValue(c.cavities);
        w.AdvSpinEdit3->setValue(c.pieces);
        // The spin values are set before activation, and the panel keeps its initial time until
        // FormActivate runs.
        EXPECT_EQ(w.Panel1->text(), QStringLiteral("00:00:00")) << c.name << ": not computed before it is shown";
        w.FormActivate();
        EXPECT_EQ(w.Panel1->text(), c.shown) << c.name;
    }
    // After activation every change recomputes; a typed 0 cavities becomes 1.
    TPCALC w(nullptr);
    w.show();
    w.AdvSpinEdit1->setValue(10);
    w.AdvSpinEdit3->setValue(6);
    w.AdvSpinEdit2->setValue(2);
    // 10 s × 6 pieces / 2 cavities = 30 s.
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("00:00:30"));
    w.AdvSpinEdit2->setFocus();
    w.AdvSpinEdit2->selectAll();
    QTest::keyClicks(w.AdvSpinEdit2, QStringLiteral("0"));
    QTest::keyClick(w.AdvSpinEdit2, Qt::Key_Return);
    EXPECT_EQ(w.AdvSpinEdit2->value(), 1);
    // With the typed 0 held at 1 cavity, the time is 10 × 6 / 1 = 60 s, shown as 00:01:00.
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("00:01:00"));
    w.AdvSpinEdit2->setValue(0);
    // Setting 0 in code is also held at 1.
    EXPECT_EQ(w.AdvSpinEdit2->value(), 1);
}

// A cycle time typed with a decimal comma is the time meant, not ten times it.
TEST_F(FormyLoad, TheCalculatorReadsATypedDecimalComma)
{
    struct Case {
        const char* text;
        double cycle;
    };
    // Spaces are dropped and the first comma becomes the decimal point, so "1,2,3" reads as 1.23
    // and not 123.
    const Case cases[] = {{"12,5", 12.5}, {"1 234,5", 1234.5}, {"12.5", 12.5}, {"1,2,3", 1.23}};
    for (const Case& c : cases) {
        TPCALC w(nullptr);
        w.show();
        w.AdvSpinEdit2->setValue(4);
        w.AdvSpinEdit3->setValue(1000);
        w.FormActivate();
        w.AdvSpinEdit1->setFocus();
        w.AdvSpinEdit1->selectAll();
        QTest::keyClicks(w.AdvSpinEdit1, QString::fromUtf8(c.text));
        QTest::keyClick(w.AdvSpinEdit1, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(w.AdvSpinEdit1->value(), c.cycle) << c.text;
        // Only the 12.5 cases check the panel: 12.5 × 1000 / 4 gives 00:52:05, the same as the
        // table above.
        if (c.cycle == 12.5) {
            EXPECT_EQ(w.Panel1->text(), QStringLiteral("00:52:05")) << c.text;
        }
    }
}

TEST_F(FormyLoad, TheRegistersCalculatorTakesTheMouldsCycleAndCavities)
{
    struct Case {
        int id;
        double cycle;
        int cavities;   // a mould without cavities gives 1
    };
    // Mould 1 has no cavity count in the fixture and opens with 1. Mould 2 opens with its stored
    // 3.25 s cycle and 8 cavities.
    for (const Case& c : {Case{1, 12.5, 1}, Case{2, 3.25, 8}}) {
        openRegister([&](TFORMY& r) {
            // The calculator takes the cycle and cavities of the current mould, so that mould is
            // located first.
            ASSERT_TRUE(r.DSA->LocateId(1, c.id));
            bool shown = false;
            answerNextModal([&](QWidget* w) {
                auto* calc = qobject_cast<TPCALC*>(w);
                ASSERT_NE(calc, nullptr);
                shown = true;
                EXPECT_DOUBLE_EQ(calc->AdvSpinEdit1->value(), c.cycle);
                EXPECT_EQ(calc->AdvSpinEdit2->value(), c.cavities);
                EXPECT_TRUE(calc->fok);
                // Clicking XiButton1 lets the calculator's modal call return, so the register can
                // then be closed.
                calc->XiButton1->click();
            });
            r.XiButton_pcalc->click();
            EXPECT_TRUE(shown);
        });
    }
}
