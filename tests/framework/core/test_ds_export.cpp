// The grid export dialog opened for real through TLN_WF::DS_Exporter over a
// data set of an embedded database: its texts, the typed grid, hidden
// columns leaving every way out, the overwrite question, failures reported
// with the dialog left open, and the files read back.
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include "../../platform/report/report_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The texts of a message as shown, its doubled blanks kept.
QString shown(const QStringList& seen) { return seen.join(QLatin1Char(' ')).replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")); }

// Returns an empty array when the file cannot be opened, so a missing file fails a byte comparison
// instead of stopping the run.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names the file in the save dialog and accepts it; *folder gets the folder it opened in.
ModalAnswer saveAs(const QString& path, QString* filter = nullptr, QString* folder = nullptr)
{
    // The path and both out pointers are captured by value, so the strings they point to must
    // outlive the dialog that runs this answer; every caller passes locals that live until the
    // export dialog closes.
    return [path, filter, folder](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Any other modal widget counts as a failure and is closed so the modal loop can end.
        if (!d) {
            ADD_FAILURE() << "no save dialog";
            w->close();
            return;
        }
        // Filters are joined with '|'; a single filter stays as it is, e.g. "Excel files
        // (*.xlsx)".
        if (filter)
            *filter = d->nameFilters().join(QLatin1Char('|'));
        if (folder)
            *folder = d->directory().absolutePath();
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    };
}

// Shares one sandbox across the suite, while each test gets fresh databases, a connection, and a
// temporary folder for the written files.
class Export : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An assertion failing here only returns from this function; gtest then reports the
        // suite's tests as failed.
        box = new ProgramSandbox;
        ASSERT_TRUE(box->ok());
    }
    static void TearDownTestSuite()
    {
        delete box;
        box = nullptr;
    }
    void SetUp() override
    {
        clearModalAnswers();
        // Renewing per test keeps tables made by one test, such as brudne, out of the next.
        ASSERT_TRUE(box->renewDatabases());
        box->runOnMain({QStringLiteral("create table exp (id integer not null primary key, nazwa varchar(50),"
                                       " ile integer, cena double precision)")});
        // Each row exercises one kind of escaping: row 1 has a quote and a semicolon (CSV
        // quoting), row 2 has Polish letters and NULLs (empty cells), and row 3 has "<b>" (HTML
        // escaping).
        box->runOnMain({
            QStringLiteral("insert into exp values (1, 'Forma \"A\"; x', 5, 12.5)"),
            QStringLiteral("insert into exp values (2, 'Łożysko', null, null)"),
            QStringLiteral("insert into exp values (3, '<b>', 3, 1.25)"),
        });
        tdb::ConnectParams p;
        p.database = box->mainPath();
        p.user = QStringLiteral("SYSDBA");
        db.connect(p);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // A queued answer left over means a dialog the test expected never opened.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        // DSE is cleared before ds is reset on the next line, so DSE.DS is not left pointing at a
        // destroyed data set.
        LorkanPlus->WF->DSE = TDS_Export_set{};
        ds.reset();
        db.disconnect();
    }

    // DSE over the rows of where; three entries, the second and third with titles of blanks and Polish letters.
    void fill(const QString& where = QString())
    {
        // Each call builds a new data set, replacing the one used by an earlier call.
        ds = std::make_unique<tdb::DataSet>(db);
        ds->setSql(QStringLiteral("select * from exp ") + where + QStringLiteral(" order by id"));
        ds->open();
        TLN_WF& wf = *LorkanPlus->WF;
        wf.DSE = TDS_Export_set{};
        wf.DSE.DS = ds.get();
        wf.DSE.w_name = QStringLiteral("Lista form");
        wf.DSE.w_nr = 77;
        // idx is passed to every DSE_Set… call and its final value becomes c_fields; after these
        // three calls the dialog is expected to list three columns.
        int idx = 0;
        wf.DSE_SetString(idx, QStringLiteral("nazwa"), QStringLiteral("Nazwa formy"));
        wf.DSE_SetInteger(idx, QStringLiteral("ile"), QStringLiteral("Ilość sztuk"));
        wf.DSE_SetFloat(idx, QStringLiteral("cena"), QStringLiteral("Cena"));
        wf.DSE.c_fields = idx;
    }
    // Runs body in the open dialog, then closes it.
    void withDialog(const std::function<void(TDS_Export_form&)>& body)
    {
        // If DS_Exporter returns without opening a modal dialog, ran stays false and the check
        // after it fails.
        bool ran = false;
        // The answer is queued before DS_Exporter opens the dialog. ASSERT_NE here leaves only the
        // lambda, and reject() ends the dialog's modal run after body.
        answerNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TDS_Export_form*>(w);
            ASSERT_NE(d, nullptr);
            ran = true;
            body(*d);
            d->reject();
        });
        LorkanPlus->WF->DS_Exporter();
        EXPECT_TRUE(ran);
    }
    static QString cell(TDS_Export_form& d, int r, int c)
    {
        // Reads the display text of the grid model; row 0 holds the titles and data rows start at
        // 1.
        return d.sg1->model()->index(r, c).data().toString();
    }
    // Every file goes into the per-test temporary folder, which is removed with the fixture.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    static inline ProgramSandbox* box = nullptr;
    tdb::Database db;
    std::unique_ptr<tdb::DataSet> ds;
    QTemporaryDir dir;
};

} // namespace

// The grid shows cena with two decimals (12.5 becomes "12.50") and NULL as an empty cell; the
// list's entries are checked by default.
TEST_F(Export, TheDialogShowsItsTextsAndTheTypedRows)
{
    fill();
    withDialog([&](TDS_Export_form& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lista form"));
        EXPECT_EQ(d.Label_zapisz->text(), QStringLiteral("Zapisz do"));
        QStringList buttons;
        for (QPushButton* b : {d.Button_excel, d.Button_csv, d.Button_html, d.Button_clip, d.Button_cliphtml, d.Button_xml})
            buttons << b->text();
        EXPECT_EQ(buttons, (QStringList{"pliku Excela", "pliku CSV", "pliku HTML", "Schowka", "Schowka jako HTML",
                                        "pliku XML"}));
        EXPECT_EQ(d.CheckBox_header->text(), QStringLiteral("Z nagłówkiem"));
        EXPECT_EQ(d.Panel_load->text(), QStringLiteral("Wczytuje dane"));
        EXPECT_FALSE(d.Panel_load->isVisible());
        ASSERT_EQ(d.lp1->count(), 3);
        EXPECT_EQ(d.lp1->item(1)->text(), QStringLiteral("Ilość sztuk"));
        EXPECT_EQ(d.lp1->item(1)->checkState(), Qt::Checked);
        ASSERT_EQ(d.sg1->model()->rowCount(), 4);
        const QStringList expected[] = {{"Nazwa formy", "Ilość sztuk", "Cena"},
                                        {"Forma \"A\"; x", "5", "12.50"},
                                        {"Łożysko", "", ""},
                                        {"<b>", "3", "1.25"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(cell(d, r, c), expected[r][c]) << r << "," << c;
    });
    // After the dialog closes, the data set must have its controls enabled again and its cursor
    // back on the first row.
    EXPECT_FALSE(ds->controlsDisabled());
    EXPECT_EQ(ds->currentRow(), 0);
}

// With no rows the grid keeps only its title row. The CSV is a UTF-8 BOM followed by the titles
// and CRLF, or the BOM alone when the header is off; the workbook is then empty.
TEST_F(Export, AnEmptySetGivesTheTitlesOnlyWhenTheHeaderIsChecked)
{
    fill(QStringLiteral("where id < 0"));
    withDialog([&](TDS_Export_form& d) {
        EXPECT_EQ(d.sg1->model()->rowCount(), 1);
        for (bool header : {true, false}) {
            d.CheckBox_header->setChecked(header);
            const QString csv = path(header ? "z.csv" : "bez.csv");
            answerNextModal(saveAs(csv));
            d.Button_csv->click();
            EXPECT_EQ(fileBytes(csv), header ? QByteArray("\xEF\xBB\xBFNazwa formy;Ilość sztuk;Cena\r\n")
                                             : QByteArray("\xEF\xBB\xBF"));
            const QString xlsx = path(header ? "z.xlsx" : "bez.xlsx");
            answerNextModal(saveAs(xlsx));
            d.Button_excel->click();
            // Cells read back as value|type, tab-separated, with "s" for string cells and "n" for
            // numeric ones, as the expectations in this file show.
            EXPECT_EQ(reporttest::xlsxCells(xlsx).trimmed(),
                      header ? QStringLiteral("Nazwa formy|s\tIlość sztuk|s\tCena|s") : QString());
        }
    });
}

TEST_F(Export, AnUncheckedColumnLeavesEveryWayOut)
{
    fill();
    withDialog([&](TDS_Export_form& d) {
        // Unchecking entry 1 of the list hides grid column 1; every output below must then leave
        // "Ilość sztuk" out.
        d.lp1->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(d.sg1->isColumnHidden(1));
        EXPECT_FALSE(d.sg1->isColumnHidden(2));
        answerNextModal(saveAs(path("a.xlsx")));
        d.Button_excel->click();
        answerNextModal(saveAs(path("a.csv")));
        d.Button_csv->click();
        answerNextModal(saveAs(path("a.html")));
        d.Button_html->click();
        answerNextModal(saveAs(path("a.xml")));
        d.Button_xml->click();
        // The clipboard buttons open no save dialog, so no answer is queued for them.
        d.Button_clip->click();
        const QString text = QApplication::clipboard()->text();
        d.Button_cliphtml->click();
        const QString html = QApplication::clipboard()->mimeData()->html();

        const QString xlsx = reporttest::xlsxCells(path("a.xlsx"));
        // Excel keeps cena as the number 12.5, while CSV, clipboard and XML carry the grid's text
        // "12.50".
        EXPECT_TRUE(xlsx.startsWith(QStringLiteral("Nazwa formy|s\tCena|s\nForma \"A\"; x|s\t12.5|n\n"))) << xlsx.toStdString();
        // A field with a quote or semicolon is wrapped in quotes with inner quotes doubled: Forma
        // "A"; x becomes "Forma ""A""; x". A NULL cena leaves an empty field after the separator.
        EXPECT_EQ(fileBytes(path("a.csv")), QByteArray("\xEF\xBB\xBFNazwa formy;Cena\r\n\"Forma \"\"A\"\"; x\";12.50\r\n"
                                                      "Łożysko;\r\n<b>;1.25\r\n"));
        // The plain clipboard text uses tabs and LF line ends, with no quoting and no BOM.
        EXPECT_EQ(text, QStringLiteral("Nazwa formy\tCena\nForma \"A\"; x\t12.50\nŁożysko\t\n<b>\t1.25\n"));
        for (const QString& h : {QString::fromUtf8(fileBytes(path("a.html"))), html}) {
            EXPECT_TRUE(h.contains(QStringLiteral("<td>Nazwa formy</td><td>Cena</td>")));
            // Both the HTML file and the clipboard HTML escape "<b>" as &lt;b&gt; and drop the
            // hidden column.
            EXPECT_TRUE(h.contains(QStringLiteral("<td>&lt;b&gt;</td>")));
            EXPECT_FALSE(h.contains(QStringLiteral("Ilość")));
        }
        const QString xml = reporttest::xmlElements(path("a.xml"));
        // The root element takes w_name with its blank turned into '_' ("Lista form" becomes
        // "Lista_form"). Each row is an X11 element holding one element per kept column, with NULL
        // given as an empty text.
        EXPECT_EQ(xml, QStringLiteral("Lista_form \nX11 \nNazwa_formy Forma \"A\"; x\nCena 12.50\nX11 \nNazwa_formy Łożysko\n"
                                      "Cena \nX11 \nNazwa_formy <b>\nCena 1.25\n"));
    });
}

TEST_F(Export, XmlTitlesWithBlanksAndPolishLettersParse)
{
    fill();
    withDialog([&](TDS_Export_form& d) {
        answerNextModal(saveAs(path("p.xml")));
        d.Button_xml->click();
    });
    // The title "Ilość sztuk" must become the element name "Ilość_sztuk", and the file must
    // declare UTF-8.
    const QString xml = reporttest::xmlElements(path("p.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("Ilość_sztuk 5\n"))) << xml.toStdString();
    EXPECT_TRUE(fileBytes(path("p.xml")).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// A target named stary.xls is saved as stary.xlsx; that file already exists, so the question names
// the .xlsx path.
TEST_F(Export, ExcelAsksBeforeOverwritingAndTakesXlsForXlsx)
{
    fill();
    const QString target = path("stary.xlsx");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    QStringList seen;
    QString filter;
    withDialog([&](TDS_Export_form& d) {
        answerNextModal(saveAs(path("stary.xls"), &filter));
        // Answers are queued in the order the modals open: save dialog first, then the question.
        answerNextModal(recordTexts(&seen, QStringLiteral("Nie")));
        d.Button_excel->click();
        // "Nie" leaves the existing file untouched; the second click answers "Tak" and overwrites
        // it.
        EXPECT_EQ(fileBytes(target), QByteArray("old bytes"));
        answerNextModal(saveAs(path("stary.xls")));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        d.Button_excel->click();
    });
    // Only one filter is offered, for .xlsx.
    EXPECT_EQ(filter, QStringLiteral("Excel files (*.xlsx)"));
    // shown() turns each &nbsp; into a blank before the text is matched, hence the doubled blanks
    // in "Plik  ".
    EXPECT_TRUE(shown(seen).contains(QStringLiteral("Plik  ") + target + QStringLiteral(" istnieje ! Zapisać  ?")))
        << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(path("stary.xls")));
    const QStringList rows = reporttest::xlsxCells(target).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    // NULL integer and float cells come back as numeric cells read as None.
    EXPECT_EQ(rows[2], QStringLiteral("Łożysko|s\tNone|n\tNone|n"));
    EXPECT_EQ(rows[3], QStringLiteral("<b>|s\t3|n\t1.25|n"));
}

TEST_F(Export, CsvHtmlAndXmlAskTheSameOverwriteQuestionAndOpenInTheLastFolder)
{
    fill();
    struct Case {
        const char* file;
        // A pointer to member picks which button of the dialog each case clicks.
        QPushButton* TDS_Export_form::*button;
    };
    const Case cases[] = {
        {"stary.csv", &TDS_Export_form::Button_csv},
        {"stary.html", &TDS_Export_form::Button_html},
        {"stary.xml", &TDS_Export_form::Button_xml},
    };
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    withDialog([&](TDS_Export_form& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            const QString target = path(c.file);
            {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old bytes");
            }
            QStringList seen;
            answerNextModal(saveAs(target));
            answerNextModal(recordTexts(&seen, QStringLiteral("Nie")));
            (d.*c.button)->click();
            EXPECT_EQ(fileBytes(target), QByteArray("old bytes"));
            EXPECT_TRUE(shown(seen).contains(QStringLiteral("Plik  ") + target + QStringLiteral(" istnieje ! Zapisać  ?")))
                << seen.join(QLatin1Char('|')).toStdString();

            // The next dialog opens where the last file went; "Tak" writes over the file.
            QString folder;
            answerNextModal(saveAs(target, nullptr, &folder));
            answerNextModal(clickButton(QStringLiteral("Tak")));
            (d.*c.button)->click();
            // The second save dialog opens in the folder of the file saved just before.
            EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
            EXPECT_NE(fileBytes(target), QByteArray("old bytes"));
            EXPECT_FALSE(fileBytes(target).isEmpty());

            // A new file is written without a question.
            const QString fresh = other.filePath(QString::fromLatin1(c.file));
            answerNextModal(saveAs(fresh));
            (d.*c.button)->click();
            EXPECT_TRUE(QFile::exists(fresh));
        }
    });
}

TEST_F(Export, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    fill();
    // A file where the folder should be: no account can write below it.
    const QString notAFolder = path("plik");
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }
    struct Case {
        const char* ext;
        QPushButton* TDS_Export_form::*button;
        const char* message;
    } cases[] = {
        {"xlsx", &TDS_Export_form::Button_excel, "Nie można zapisać pliku - prawdopodobnie jest używany przez inny program !  <br>"},
        {"csv", &TDS_Export_form::Button_csv, "Nie można zapisać pliku - prawdopodobnie jest używany przez inny program !  <br>"},
        {"html", &TDS_Export_form::Button_html, "błąd!  <br>"},
        {"xml", &TDS_Export_form::Button_xml, "błąd!  <br>"},
    };
    withDialog([&](TDS_Export_form& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ext);
            QStringList seen;
            answerNextModal(saveAs(notAFolder + QStringLiteral("/lista.") + QLatin1String(c.ext)));
            answerNextModal(recordTexts(&seen));
            (d.*c.button)->click();
            EXPECT_EQ(seen.size(), 1);
            EXPECT_TRUE(shown(seen).contains(QString::fromUtf8(c.message)))
                << seen.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.isVisible());
        }
    });
    // The file standing in the folder's place keeps its bytes.
    EXPECT_EQ(fileBytes(notAFolder), QByteArray("old bytes"));
}

// A plant's untidy rows written to CSV: NULLs in every type, fractions typed
// with a decimal comma, quotes, semicolons, line ends and Polish letters;
// the bytes are those the dialog wrote when it copied every row into its grid
// first. The row added last comes first by the order, a hidden column stays out.
TEST_F(Export, CsvOfUntidyRowsKeepsItsBytes)
{
    // Id 0 is inserted last but sorted first, so the output must follow the query's order rather
    // than insertion order.
    box->runOnMain({QStringLiteral("create table brudne (id integer not null primary key, nazwa varchar(60),"
                                   " ile integer, cena double precision, ilosc numeric(15,3), uwagi varchar(80))")});
    box->runOnMain({
        QStringLiteral("insert into brudne values (1, 'Forma \"A\"; x', 5, 12.5, 2.5, 'wpisano 12,5 kg')"),
        QStringLiteral("insert into brudne values (2, null, null, null, null, null)"),
        QStringLiteral("insert into brudne values (3, 'Łożysko źródła', -3, 0.125, -0.005, 'dwie' || ascii_char(13) || ascii_char(10) || 'linie')"),
        QStringLiteral("insert into brudne values (4, '', 0, -1234567.891, 1234.5, '\"\"')"),
        QStringLiteral("insert into brudne values (5, 'Żółw; \"gęś\"', 2147483647, 1e15, 0.333, 'tylko' || ascii_char(10) || 'LF')"),
        QStringLiteral("insert into brudne values (0, 'zero', 1, 0.005, 0, '3,75')"),
    });
    ds = std::make_unique<tdb::DataSet>(db);
    ds->setSql(QStringLiteral("select * from brudne order by id"));
    ds->open();
    TLN_WF& wf = *LorkanPlus->WF;
    wf.DSE = TDS_Export_set{};
    wf.DSE.DS = ds.get();
    wf.DSE.w_name = QStringLiteral("Brudne");
    int idx = 0;
    // Columns follow the order of the DSE_Set… calls, not the table's: id comes last, and ilosc
    // appears twice, once as text and once as a float.
    wf.DSE_SetString(idx, QStringLiteral("nazwa"), QStringLiteral("Nazwa; \"formy\""));
    wf.DSE_SetInteger(idx, QStringLiteral("ile"), QStringLiteral("Ilość"));
    wf.DSE_SetFloat(idx, QStringLiteral("cena"), QStringLiteral("Cena"));
    wf.DSE_SetString(idx, QStringLiteral("ilosc"), QStringLiteral("Ilość jako tekst"));
    wf.DSE_SetFloat(idx, QStringLiteral("ilosc"), QStringLiteral("Ilość liczbą"));
    wf.DSE_SetString(idx, QStringLiteral("uwagi"), QStringLiteral("Uwagi"));
    wf.DSE_SetString(idx, QStringLiteral("id"), QStringLiteral("Id"));
    wf.DSE.c_fields = idx;
    withDialog([&](TDS_Export_form& d) {
        answerNextModal(saveAs(path("brudne.csv")));
        d.Button_csv->click();
        // Worked values from the expectation: float cells get two decimals with rounding (0.125 to
        // 0.13, 0.005 to 0.01, -0.005 to -0.01, 1e15 to 1000000000000000.00). Numeric as text
        // keeps 2.5, NULL and '' both give empty fields, and a decimal comma needs no quoting. A
        // CRLF or lone LF inside a field is quoted unchanged, and '""' becomes six quotes.
        EXPECT_EQ(fileBytes(path("brudne.csv")),
        QByteArray("\xEF\xBB\xBF"
                  "\"Nazwa; \"\"formy\"\"\";Ilość;Cena;Ilość jako tekst;Ilość liczbą;Uwagi;Id\r\n"
                  "zero;1;0.01;0;0.00;3,75;0\r\n"
                  "\"Forma \"\"A\"\"; x\";5;12.50;2.5;2.50;wpisano 12,5 kg;1\r\n"
                  ";;;;;;2\r\n"
                  "Łożysko źródła;-3;0.13;-0.005;-0.01;\"dwie\r\n"
                  "linie\";3\r\n"
                  ";0;-1234567.89;1234.5;1234.50;\"\"\"\"\"\";4\r\n"
                  "\"Żółw; \"\"gęś\"\"\";2147483647;1000000000000000.00;0.333;0.33;\"tylko\nLF\";5\r\n"));
        // Unchecking entry 6 (Id) and the header drops the last column and the title row.
        d.lp1->item(6)->setCheckState(Qt::Unchecked);
        d.CheckBox_header->setChecked(false);
        answerNextModal(saveAs(path("bez.csv")));
        d.Button_csv->click();
        EXPECT_EQ(fileBytes(path("bez.csv")),
        QByteArray("\xEF\xBB\xBF"
                  "zero;1;0.01;0;0.00;3,75\r\n"
                  "\"Forma \"\"A\"\"; x\";5;12.50;2.5;2.50;wpisano 12,5 kg\r\n"
                  ";;;;;\r\n"
                  "Łożysko źródła;-3;0.13;-0.005;-0.01;\"dwie\r\n"
                  "linie\"\r\n"
                  ";0;-1234567.89;1234.5;1234.50;\"\"\"\"\"\"\r\n"
                  "\"Żółw; \"\"gęś\"\"\";2147483647;1000000000000000.00;0.333;0.33;\"tylko\nLF\"\r\n"));
    });
}
