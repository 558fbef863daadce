// Program settings: the settings object on row 3 of ln_system, the settings
// dialog with its files, and what the start-up does with them. In-process, on
// fresh embedded databases, with the program's own data module and windows.
#include "app/shell/unittd.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_info.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_setup_form.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lninifile.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace testsupport;

namespace {

// Tests how the program's shared settings text on row 3 of ln_system is read by Ttd_set, saved by
// the TTD_Setup_Form dialog together with the local ini file and serwer.ini, and used when the
// main window starts. One ProgramSandbox with the TWFDM data module serves the whole suite. Before
// each test, SetUp renews the databases, logs out, resets td_set and deletes both ini files, so
// every test links and seeds its own state. Message windows are answered through queued modal
// answers, which Messages records, and TearDown requires every queued answer to have been used.
// kReadFailed is the start of the message shown when the settings cannot be read.
const QString kReadFailed = QStringLiteral("Nie można odczytać ustawień programu z bazy danych.<br>");

// Texts of the message windows answered, each then confirmed.
struct Messages {
    // Label texts of the recorded windows in the order they appeared; a window without HTMLabel1
    // adds an empty string.
    QStringList texts;
    // Answer that stores the window's HTMLabel1 text and then presses OK, so a test can count the
    // messages afterwards with count.
    ModalAnswer record()
    {
        return [this](QWidget* w) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            texts << (label ? label->text() : QString());
            clickButton(QStringLiteral("OK"))(w);
        };
    }
    // Answer for a password prompt: types pass into Edit1 and presses OK. A failing ASSERT_NE only
    // leaves this lambda; the failure is still recorded for the test.
    ModalAnswer password(const QString& pass)
    {
        return [pass](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_NE(edit, nullptr);
            edit->setText(pass);
            clickButton(QStringLiteral("OK"))(w);
        };
    }
    // Labels hold the text after richtext::toQt, so markup is converted before searching. A text
    // that contains it twice still counts once.
    int count(const QString& markup) const
    {
        const QString shown = richtext::toQt(markup);
        int n = 0;
        for (const QString& t : texts)
            n += t.contains(shown) ? 1 : 0;
        return n;
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// True only if the file opened and every byte was written; Truncate drops any longer earlier
// content.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Fixture for every test here. box is static, so the sandbox and data module live across tests,
// while the databases, login and files are reset for each test.
class Settings : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        box = std::make_unique<ProgramSandbox>();
        ASSERT_TRUE(box->ok());
        // The data module is started once for the whole suite.
        box->startDataModule<TWFDM>();
    }
    static void TearDownTestSuite() { box.reset(); }

    void SetUp() override
    {
        TLNConfig& c = cfg();
        // Both connections are dropped before renewDatabases replaces the databases; each test
        // that needs the main database calls link itself.
        c.DB.BaseDataBase->disconnect();
        c.DB.FOTODataBase->disconnect();
        c.DB.AutoReconnect = false;
        ASSERT_TRUE(box->renewDatabases());
        // Logs out and clears the two user flags that later tests assert on.
        LorkanPlus->USR->wyloguj();
        LorkanPlus->USR->uset.autologowanie = false;
        LorkanPlus->USR->uset.close_em_pass = false;
        // A fresh settings object, so fields read in an earlier test cannot carry into this one.
        td_set = Ttd_set();
        // Both files as a new installation has them: none.
        QFile::remove(c.A.SetLIniFile);
        QFile::remove(serwerIni());
        // Reloaded after removal so the in-memory ini objects match the now missing files.
        c.A.AppLIniFile->reload();
        c.A.SerwerIni->reload();
        // Drops answers left queued by an earlier failed test.
        clearModalAnswers();
    }
    void TearDown() override
    {
        // Windows go before the connections. Any answer still queued afterwards means an expected
        // window never appeared.
        window.reset();
        info.reset();
        cfg().DB.BaseDataBase->disconnect();
        cfg().DB.FOTODataBase->disconnect();
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    static TLNConfig& cfg() { return *LorkanPlus->CFG; }
    // serwer.ini sits beside the program in the sandbox; the local file is the path held in the
    // config.
    static QString serwerIni() { return box->beside(QStringLiteral("serwer.ini")); }
    static QString localIni() { return cfg().A.SetLIniFile; }

    // Connects the program's main database as formy_db.fdb. A failing ASSERT here only returns
    // from link, but it still fails the test.
    static void link() { ASSERT_TRUE(LorkanPlus->DBTools->DB_Link(*cfg().DB.BaseDataBase, QStringLiteral("formy_db.fdb"))); }
    // Runs the statements on the main database through the sandbox, outside the program's own
    // connection.
    static void sql(const QStringList& statements) { box->runOnMain(statements); }
    // The settings table gone; the program lets go of the table first, as
    // Firebird drops no table that another attachment uses.
    static void dropSettingsTable()
    {
        tdb::Database& db = *cfg().DB.BaseDataBase;
        const bool linked = db.isConnected();
        db.disconnect();
        sql({QStringLiteral("drop table ln_system")});
        // Relinks only if the program was linked before, so an unlinked program stays unlinked.
        if (linked)
            link();
    }

    // Writes row 3 over a fresh connection in its own committed transaction, so the program sees
    // it on its next read. update or insert creates the row when it is missing.
    static void putRow3(const QByteArray& bytes)
    {
        tdb::Database db;
        db.connect({box->mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
        tdb::Transaction tra(db);
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("update or insert into ln_system (id, ini) values (3, :ini) matching (id)"));
        q.setParam(0, bytes);
        q.exec();
        tra.commit();
    }
    // Reads row 3 over a fresh connection. An empty optional means there is no row 3, which is
    // distinct from a row with empty text.
    static std::optional<QByteArray> row3()
    {
        tdb::Database db;
        db.connect({box->mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
        tdb::Transaction tra(db);
        tra.start();
        tdb::Query q(db, tra);
        q.setSql(QStringLiteral("select ini from ln_system where id = 3"));
        q.exec();
        std::optional<QByteArray> out;
        if (!q.eof())
            out = q.field(0).asBytes();
        tra.commit();
        return out;
    }

    // The files the program reads its local settings from, as given.
    static void setFiles(const QByteArray& local, const QByteArray& serwer)
    {
        ASSERT_TRUE(writeBytes(localIni(), local));
        ASSERT_TRUE(writeBytes(serwerIni(), serwer));
        // Reloaded so the program's ini objects see the new bytes. An empty argument writes an
        // empty file rather than removing it.
        cfg().A.AppLIniFile->reload();
        cfg().A.SerwerIni->reload();
    }

    // A user of stored profile storedProfil logged in (stored 0 is profile 1).
    static void loginAs(int storedProfil)
    {
        if (storedProfil == 0) {
            ASSERT_TRUE(box->loginAdministrator(QStringLiteral("admin")));
            return;
        }
        // Any other profile inserts user 8 with that profile and password EWA8, relinks so the
        // program sees the row, and then logs in with ewa8.
        sql({QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) "
                            "values (8, 'Nowak', 'Ewa', %1, 'EWA8', 0)").arg(storedProfil)});
        link();
        ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("ewa8")));
    }

    // A new main window with its splash, started up once.
    void start()
    {
        // The info window is set before show. FormActivate is called by hand to run the start-up
        // once, so answers queued before start must follow the order of its windows.
        info = std::make_unique<Ttd_INFO>();
        window = std::make_unique<TFormTD>();
        window->setInfoWindow(info.get());
        window->show();
        window->FormActivate();
    }

    // Created in SetUpTestSuite and destroyed in TearDownTestSuite.
    static inline std::unique_ptr<ProgramSandbox> box;
    Messages msgs;
    // Per-test windows, released in TearDown before the connections close.
    std::unique_ptr<Ttd_INFO> info;
    std::unique_ptr<TFormTD> window;
};

// Row-3 text in CRLF lines with a value for each key the first test checks. Its non-ASCII bytes
// are compared below with the names GetData returns.
const QByteArray kEveryKey = "[names]\r\nfn1=Narz\xEA" "dziownia \xA3\xF3" "d\x9F\r\nfsn1=Linia 1\r\nfsn2=Linia 2\r\n"
                             "fsn3=Linia 3\r\nstopka1=Stopka raport\xF3w\r\n[czesci]\r\nc1p=z\xB3\r\nc2p=EUR\r\n"
                             "c2n=Cena EUR\r\nprzelicznik=0.2345\r\nusec=0\r\nprzelicznik_op=1\r\n"
                             "[harmonogram]\r\ndni=21\r\n[ha]\r\nha_out=1\r\n";

// --- Ttd_set -------------------------------------------------------------------

TEST_F(Settings, GetDataGivesTheDefaultsWithoutRow3AndEveryFieldFromItsKey)
{
    // With no row 3 the folder still comes from serwer.ini [zasoby] folder, while the shared
    // fields fall back to their defaults.
    setFiles({}, "[zasoby]\r\nfolder=\\\\serwer\\zasoby\\\r\n");
    link();
    // Fields of an earlier read give way to the defaults.
    td_set.nazwa_firmy = QStringLiteral("stara");
    td_set.czesci_przelicznik = 7;
    td_set.czesci_calc = false;
    td_set.czesci_calc_op = 1;
    td_set.alarm_dni = 3;
    td_set.hasloa_out = true;
    ASSERT_TRUE(td_set.GetData()) << td_set.lastError().toStdString();
    EXPECT_EQ(td_set.czesci_przelicznik, 1.0);
    EXPECT_TRUE(td_set.czesci_calc);
    EXPECT_EQ(td_set.czesci_calc_op, 0);
    EXPECT_EQ(td_set.alarm_dni, 10);
    EXPECT_FALSE(td_set.hasloa_out);
    for (const QString* s : {&td_set.nazwa_firmy, &td_set.snazwa_firmy1, &td_set.snazwa_firmy2, &td_set.snazwa_firmy3,
                             &td_set.stopka1, &td_set.czesci_c1_p, &td_set.czesci_c2_p, &td_set.czesci_c2_nazwa})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(td_set.zpath, QStringLiteral("\\\\serwer\\zasoby\\"));

    // After row 3 appears, each field follows its key: usec=0 turns czesci_calc off, and ha_out=1
    // turns hasloa_out on.
    putRow3(kEveryKey);
    ASSERT_TRUE(td_set.GetData());
    EXPECT_EQ(td_set.nazwa_firmy, QStringLiteral("Narzędziownia Łódź"));
    EXPECT_EQ(td_set.snazwa_firmy1, QStringLiteral("Linia 1"));
    EXPECT_EQ(td_set.snazwa_firmy2, QStringLiteral("Linia 2"));
    EXPECT_EQ(td_set.snazwa_firmy3, QStringLiteral("Linia 3"));
    EXPECT_EQ(td_set.stopka1, QStringLiteral("Stopka raportów"));
    EXPECT_EQ(td_set.czesci_c1_p, QStringLiteral("zł"));
    EXPECT_EQ(td_set.czesci_c2_p, QStringLiteral("EUR"));
    EXPECT_EQ(td_set.czesci_c2_nazwa, QStringLiteral("Cena EUR"));
    EXPECT_DOUBLE_EQ(td_set.czesci_przelicznik, 0.2345);
    EXPECT_FALSE(td_set.czesci_calc);
    EXPECT_EQ(td_set.czesci_calc_op, 1);
    EXPECT_EQ(td_set.alarm_dni, 21);
    EXPECT_TRUE(td_set.hasloa_out);
    // kEveryKey has no key for these, so they stay false and empty.
    EXPECT_FALSE(td_set.PRO);
    EXPECT_TRUE(td_set.localkey.isEmpty());

    // A text that cannot be read changes no field.
    dropSettingsTable();
    EXPECT_FALSE(td_set.GetData());
    // The failure is reported through lastError instead of clearing the fields read before.
    EXPECT_FALSE(td_set.lastError().isEmpty());
    EXPECT_EQ(td_set.nazwa_firmy, QStringLiteral("Narzędziownia Łódź"));
    EXPECT_TRUE(td_set.hasloa_out);
}

TEST_F(Settings, ZmienPrzelicznikWritesOnlyTheConverterWithADotAndNothingAfterAFailedLoad)
{
    link();
    putRow3(kEveryKey);
    // Only the przelicznik value may change. The rest of row 3 must stay byte for byte, including
    // key order and CRLF.
    ASSERT_TRUE(td_set.ZmienPrzelicznik(0.1234)) << td_set.lastError().toStdString();
    QByteArray expected = kEveryKey;
    expected.replace("przelicznik=0.2345", "przelicznik=0.1234");
    EXPECT_EQ(row3(), expected);
    // The in-memory field follows the written value.
    EXPECT_DOUBLE_EQ(td_set.czesci_przelicznik, 0.1234);

    dropSettingsTable();
    // With the table gone the write fails, and the field keeps 0.1234 rather than taking 5.0.
    EXPECT_FALSE(td_set.ZmienPrzelicznik(5.0));
    EXPECT_FALSE(td_set.lastError().isEmpty());
    EXPECT_DOUBLE_EQ(td_set.czesci_przelicznik, 0.1234);
}

// --- Dialog ------------------------------------------------------------------------

TEST_F(Settings, DialogShowsEveryCaptionAndOnePageAtATime)
{
    // The folder key of serwer.ini is what Edit_folder must show.
    setFiles({}, "[zasoby]\r\nfolder=/srv/zasoby/\r\n");
    link();
    // The return value is not checked; the dialog only needs whatever td_set holds.
    td_set.GetData();
    TTD_Setup_Form f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ustawienia programu"));
    // Every button and label text plus the first serwer list item are gathered, so each caption is
    // found wherever it sits.
    QStringList shown;
    for (const QAbstractButton* b : f.findChildren<QAbstractButton*>())
        shown << b->text();
    for (const QLabel* l : f.findChildren<QLabel*>())
        shown << l->text();
    shown << f.ListBox_serwer->item(0)->text();
    // Captions are compared exactly as the program writes them, including doubled and trailing
    // spaces.
    const char* const captions[] = {
        "OK", "Anuluj", "Nazwa firmy, stopka", "Personel, uprawnienia", "Zasoby", "Czesci, harmonogram", "Różne",
        "Nazwa firmy", "Nazwa firmy w 3 wierszach dla generatora dokumentów", "Stopka",
        "Personel (lista, uprawnienia etc)", "Automatyczne logowanie zapamiętanym hasłem", "wprowadź hasło ",
        "Po podaniu błędnego hasła nie zamykaj programu", "Zablokuj hasło awaryjne",
        "Scieżka ( dyskowa lub sieciowa) do katalogu zadoby", "Wyłącz rejestr zasobów w tej kopii programu ",
        "Cena1 przyrostek (np waluta)", "Cena2 przyrostek (np waluta)", "Nazwa dla 2 ceny", "Ukryj cenę 2",
        "Udostępnij przelicznik dla ceny 2 podczas edycji", "Przelicznik",
        "Ilość dni dla  listy pilnych zadań (alarmów)", "serwer.ini", "ViveVeru w trybie administracyjnym",
        "Co                       minut sprawdzaj pocztę ViveVeru",
    };
    for (const char* c : captions)
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c))) << c;
    // The label holds the richtext::toQt form, so the expected markup is converted first.
    EXPECT_EQ(f.HTMLabel1->text(),
              richtext::toQt(QStringLiteral("Ustawienia oznaczone symbolem <FONT color=\"#0000FF\"><b> UL</b></FONT> "
                                            "<br>są ustawieniami lokalnymi i dotyczą tej kopii programu")));
    // The label shows the path of the config's SetIniFile.
    EXPECT_EQ(f.Label_setini->text(), cfg().A.SetIniFile);
    EXPECT_EQ(f.Edit_folder->text(), QStringLiteral("/srv/zasoby/"));
    EXPECT_FALSE(f.Label_al->text().isEmpty());

    // Neither read nor saved: not offered.
    for (const QWidget* w : {static_cast<QWidget*>(f.CheckBox_ukryj_c2), static_cast<QWidget*>(f.CheckBox_zasoby_off)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // These four are enabled regardless of what was read.
    for (const QWidget* w : {static_cast<QWidget*>(f.XiButton_personel), static_cast<QWidget*>(f.CheckBox_al),
                             static_cast<QWidget*>(f.XiButton_haslo), static_cast<QWidget*>(f.XiButton_viveveru)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Four decimals and a 0.1 step. The operator box lists x then /, and its index is what
    // przelicznik_op stores (index 1 saves przelicznik_op=1).
    EXPECT_EQ(f.Edit_przelicznik->decimals(), 4);
    EXPECT_DOUBLE_EQ(f.Edit_przelicznik->singleStep(), 0.1);
    EXPECT_EQ(f.ComboBox_przelicznik_op->count(), 2);
    EXPECT_EQ(f.ComboBox_przelicznik_op->itemText(0), QStringLiteral("x"));
    EXPECT_EQ(f.ComboBox_przelicznik_op->itemText(1), QStringLiteral("/"));

    // No tabs; page 0 first; each page button shows the page of its tag.
    EXPECT_FALSE(f.PageControl1->tabBar()->isVisible());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    const QList<TXiButton*> pages = {f.XiButton1, f.XiButton2, f.XiButton3, f.XiButton4, f.XiButton5};
    // Buttons are clicked from the last page to the first, so every click must switch pages;
    // starting at page 0 would let XiButton1 pass without doing anything.
    for (int i = 4; i >= 0; --i) {
        pages[i]->click();
        EXPECT_EQ(f.PageControl1->currentIndex(), i);
    }
}

TEST_F(Settings, EmergencyBlockWarnsWhenCheckedByHandOnly)
{
    link();
    putRow3("[ha]\r\nha_out=1\r\n");
    answerNextModal(msgs.record());   // must stay unused while the dialog loads
    auto f = std::make_unique<TTD_Setup_Form>();
    f->show();
    // Runs events so that a message raised while loading would have shown by now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->CheckBox6->isChecked());
    // Still pending: loading the stored ha_out=1 gave no warning.
    EXPECT_EQ(pendingModalAnswers(), 1);
    f->CheckBox6->click();   // off: nothing to say
    EXPECT_EQ(pendingModalAnswers(), 1);
    f->CheckBox6->click();   // on, by hand
    EXPECT_EQ(pendingModalAnswers(), 0);
    // Exactly one warning, matched after toQt conversion inside count.
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_EQ(msgs.count(QStringLiteral("Wyłączyłeś hasło awaryjne dla <b>wszytskich</b> programów<br>Jeżeli "
                                        "zablokujesz hasło awarujne a zapomnisz swoje hasło utracisz kontrolę nad "
                                        "programem !!")),
              1);
}

TEST_F(Settings, OkWritesTheKeysTheLocalKeysAndTheFolderAndReloads)
{
    // The local file starts with al=1 and TestMMTime=4. serwer.ini has [sql] before [zasoby], and
    // the save must keep that section.
    setFiles("[gs]\r\nal=1\r\n[LMM]\r\nTestMMTime=4\r\n", "[sql]\r\nbaza=\r\n[zasoby]\r\nfolder=/stary/\r\n");
    loginAs(0);
    td_set.GetData();
    TTD_Setup_Form f;
    f.show();
    // The name contains <, > and &, to show that row 3 stores it unescaped.
    f.Edit_fn1->setText(QStringLiteral("Firma <Nowa> & Syn"));
    f.Edit_fsn1->setText(QStringLiteral("Wiersz 1"));
    f.Edit_fsn2->setText(QStringLiteral("Wiersz 2"));
    f.Edit_fsn3->setText(QStringLiteral("Wiersz 3"));
    // Non-ASCII letters check the byte form written into row 3.
    f.Edit_stopka1->setText(QStringLiteral("Stopka ąę"));
    f.Edit_c1p->setText(QStringLiteral("zł"));
    f.Edit_c2p->setText(QStringLiteral("EUR"));
    f.Edit_c2n->setText(QStringLiteral("Cena EUR"));
    f.CheckBox_usec->setChecked(false);
    f.Edit_przelicznik->setValue(0.1234);
    f.ComboBox_przelicznik_op->setCurrentIndex(1);
    f.SpinEdit_dni->setValue(14);
    answerNextModal(msgs.record());   // the warning of the emergency block
    f.CheckBox6->click();
    // Auto-login shows its stored value; switched off and on again, it is saved on.
    EXPECT_TRUE(f.CheckBox_al->isChecked());
    f.CheckBox_al->click();
    EXPECT_FALSE(f.CheckBox_al->isChecked());
    f.CheckBox_al->click();
    f.CheckBox_close_afl->setChecked(true);
    f.CheckBox_testMM->setChecked(true);
    // The minutes read as 4 are shown, and saved, as the lowest allowed.
    EXPECT_EQ(f.SpinEdit_testMMTime->value(), 5);
    // A temporary directory serves as the chosen folder; the queued answer selects it in the
    // QFileDialog and accepts.
    QTemporaryDir chosen;
    answerNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg);
        dlg->selectFile(chosen.path());
        static_cast<QDialog*>(dlg)->accept();
    });
    f.XiButton_folder->click();
    // The dialog appends a slash to the chosen path.
    EXPECT_EQ(f.Edit_folder->text(), chosen.path() + QStringLiteral("/"));
    f.XiButton_yes->click();

    // OK both accepts and hides the dialog.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    const std::optional<QByteArray> saved = row3();
    ASSERT_TRUE(saved);
    // Keys are written in the order of kEveryKey. ha_out=1 comes from the emergency box that was
    // checked by hand.
    EXPECT_EQ(*saved, QByteArray("[names]\r\nfn1=Firma <Nowa> & Syn\r\nfsn1=Wiersz 1\r\nfsn2=Wiersz 2\r\n"
                                 "fsn3=Wiersz 3\r\nstopka1=Stopka \xB9\xEA\r\n[czesci]\r\nc1p=z\xB3\r\nc2p=EUR\r\n"
                                 "c2n=Cena EUR\r\nprzelicznik=0.1234\r\nusec=0\r\nprzelicznik_op=1\r\n"
                                 "[harmonogram]\r\ndni=14\r\n[ha]\r\nha_out=1\r\n"));
    // The settings object was read again.
    EXPECT_EQ(td_set.nazwa_firmy, QStringLiteral("Firma <Nowa> & Syn"));
    EXPECT_DOUBLE_EQ(td_set.czesci_przelicznik, 0.1234);
    EXPECT_EQ(td_set.alarm_dni, 14);
    EXPECT_TRUE(td_set.hasloa_out);
    EXPECT_EQ(td_set.zpath, chosen.path() + QStringLiteral("/"));
    // The local keys and the folder in their files; auto-login as the box says.
    EXPECT_TRUE(LorkanPlus->USR->uset.autologowanie);
    // close_afl and testMM follow the keys already in their sections, and TestMMTime is raised
    // from 4 to 5.
    EXPECT_EQ(fileBytes(localIni()), QByteArray("[gs]\r\nal=1\r\nclose_afl=1\r\n[LMM]\r\nTestMMTime=5\r\ntestMM=1\r\n"));
    // Only the folder value changes and [sql] baza= stays. The path is written in the file-name
    // encoding given by QFile::encodeName.
    EXPECT_EQ(fileBytes(serwerIni()), "[sql]\r\nbaza=\r\n[zasoby]\r\nfolder=" + QFile::encodeName(chosen.path()) + "/\r\n");
}

TEST_F(Settings, MinutesStayWithinTheirRange)
{
    struct Case {
        const char* stored;
        const char* written;
    };
    // Stored minutes and what OK writes back: 4 rises to 5, 10000 falls to 9999, 77 stays, and a
    // non-number becomes 5.
    const Case cases[] = {{"4", "5"}, {"10000", "9999"}, {"77", "77"}, {"x", "5"}};
    loginAs(0);
    for (const Case& c : cases) {
        // serwer.ini is written empty each round, and each dialog is destroyed at the end of its
        // iteration.
        setFiles(QByteArray("[LMM]\r\nTestMMTime=") + c.stored + "\r\n", {});
        TTD_Setup_Form f;
        f.show();
        f.XiButton_yes->click();
        // A fresh reader, so the check sees what is on disk rather than the program's loaded copy.
        TMemIniFile local(localIni());
        EXPECT_EQ(local.readString(QStringLiteral("LMM"), QStringLiteral("testMMTime")), QLatin1String(c.written))
            << c.stored;
    }
}

// The parts converter typed with a decimal comma is stored as meant.
TEST_F(Settings, TheConverterReadsATypedDecimalComma)
{
    struct Case {
        const char* text;
        double stored;
    };
    // A typed comma reads as the decimal point and a space as grouping (1 234,5 gives 1234.5);
    // 1,2,3 ends as 1.23.
    const Case cases[] = {{"12,5", 12.5}, {"1 234,5", 1234.5}, {"12.5", 12.5}, {"1,2,3", 1.23}};
    loginAs(0);
    for (const Case& c : cases) {
        setFiles({}, {});
        // Empty row 3 and empty files each round, so only the typed value differs.
        putRow3({});
        td_set.GetData();
        TTD_Setup_Form f;
        f.show();
        // Keystrokes replace the selected text, so the spin box's own parsing is exercised instead
        // of setValue.
        f.Edit_przelicznik->setFocus();
        f.Edit_przelicznik->selectAll();
        QTest::keyClicks(f.Edit_przelicznik, QString::fromUtf8(c.text));
        f.XiButton_yes->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << c.text;
        EXPECT_DOUBLE_EQ(td_set.czesci_przelicznik, c.stored) << c.text;
    }
}

TEST_F(Settings, CancelLeavesTheRowAndTheFilesByteIdentical)
{
    // The local file contains a comment line, so byte equality shows that Cancel did not rewrite
    // it.
    const QByteArray local = "[gs]\r\nal=0\r\n; lokalne\r\n[LMM]\r\ntestMM=0\r\n";
    const QByteArray serwer = "[sql]\r\nbaza=\r\n[zasoby]\r\nfolder=/zasoby/\r\n";
    setFiles(local, serwer);
    loginAs(0);
    putRow3(kEveryKey);
    td_set.GetData();
    TTD_Setup_Form f;
    f.show();
    f.Edit_fn1->setText(QStringLiteral("Inna"));
    f.Edit_przelicznik->setValue(9);
    f.CheckBox_al->setChecked(true);
    f.CheckBox_testMM->setChecked(true);
    f.Edit_folder->setText(QStringLiteral("/inny/"));
    // Cancel comes after changes to a shared field, the converter, auto-login, a local key and the
    // folder.
    f.XiButton_no->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(row3(), kEveryKey);
    EXPECT_EQ(fileBytes(localIni()), local);
    EXPECT_EQ(fileBytes(serwerIni()), serwer);
    EXPECT_FALSE(LorkanPlus->USR->uset.autologowanie);
}

// Two workstations (two dialogs) and the parts converter change different
// keys of the same text at the same time: every change stays.
TEST_F(Settings, ChangesMadeMeanwhileElsewhereAreKept)
{
    loginAs(0);
    putRow3("[names]\r\nfn1=A\r\nstopka1=S\r\n[czesci]\r\nprzelicznik=1.5\r\n");
    // Both dialogs open on the same row 3 before either one saves.
    TTD_Setup_Form first;
    TTD_Setup_Form second;
    first.show();
    second.show();
    // The converter is written after both dialogs opened.
    ASSERT_TRUE(td_set.ZmienPrzelicznik(2.75));
    first.Edit_fn1->setText(QStringLiteral("Firma B"));
    first.XiButton_yes->click();
    second.Edit_stopka1->setText(QStringLiteral("Stopka C"));
    second.XiButton_yes->click();
    // No other key appears, so keys a dialog left as read are not written.
    EXPECT_EQ(row3(), QByteArray("[names]\r\nfn1=Firma B\r\nstopka1=Stopka C\r\n[czesci]\r\nprzelicznik=2.75\r\n"));
    EXPECT_EQ(td_set.nazwa_firmy, QStringLiteral("Firma B"));
    EXPECT_EQ(td_set.stopka1, QStringLiteral("Stopka C"));
}

// A save holds row 3 from its read to its write: another workstation's save
// in between is kept off (here it does not wait), and made afterwards it
// finds this save's key. Either way both keys stay.
TEST_F(Settings, ASaveHoldsTheRowFromItsReadToItsWrite)
{
    link();
    putRow3("[names]\r\nfn1=A\r\n");
    // A second attachment plays the other workstation.
    tdb::Database other;
    other.connect({box->mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
    // The other workstation's save: its key appended to the text it reads.
    const auto otherSave = [&] {
        // NoWait makes the other save fail at once with a lock conflict instead of blocking inside
        // the lambda.
        tdb::TransactionOptions noWait;
        noWait.lock = tdb::LockResolution::NoWait;
        tdb::Transaction tra(other, noWait);
        tra.start();
        tdb::Query q(other, tra);
        q.setSql(QStringLiteral("select ini from ln_system where id = 3"));
        q.exec();
        // Reads first, then writes the text read with stopka1=B appended.
        const QByteArray text = q.field(0).asBytes();
        q.close();
        q.setSql(QStringLiteral("update ln_system set ini = :ini where id = 3"));
        q.setParam(0, text + "stopka1=B\r\n");
        q.exec();
        tra.commit();
    };
    std::optional<tdb::Error> refused;
    TLNIniFile written;
    QString error;
    // ChangeSettings reads row 3, passes it to the lambda to edit, and writes it back. The other
    // save runs inside the lambda, between that read and write.
    ASSERT_TRUE(Ttd_set::ChangeSettings([&](TLNIniFile& ini) {
        try {
            // Caught so the refusal is recorded and the lambda still makes its own change.
            otherSave();
        } catch (const tdb::Error& e) {
            refused = e;
        }
        ini.writeString(QStringLiteral("names"), QStringLiteral("fsn1"), QStringLiteral("A1"));
    }, &written, &error)) << error.toStdString();
    // written holds the text that ChangeSettings stored.
    EXPECT_EQ(written.readString(QStringLiteral("names"), QStringLiteral("fsn1")), QStringLiteral("A1"));
    EXPECT_TRUE(refused) << "the other save came between the read and the write";
    if (refused) {
        EXPECT_TRUE(refused->isLockConflict()) << refused->message().toStdString();
        otherSave();   // once the row is free again
    }
    // fsn1 follows fn1 in [names]. stopka1 comes last because the other save appended it to the
    // already saved text.
    EXPECT_EQ(row3(), QByteArray("[names]\r\nfn1=A\r\nfsn1=A1\r\nstopka1=B\r\n"));

    // A missing row is made by the save.
    sql({QStringLiteral("delete from ln_system")});
    ASSERT_TRUE(td_set.ZmienPrzelicznik(3.5)) << td_set.lastError().toStdString();
    // The new row holds only the converter section.
    EXPECT_EQ(row3(), QByteArray("[czesci]\r\nprzelicznik=3.5\r\n"));
}

// OK that cannot save: the reason, the dialog stays, and no file is written.
struct RefusedCase {
    const char* name;
    // Profile as in loginAs; stored 1 is refused.
    int storedProfil;
    // A trigger raises an exception on every update of ln_system.
    bool refuseUpdates;
    bool rowHeld;   // another workstation holds row 3 past the lock time-out
    // Expected start of the single message shown.
    const char* message;
};

// Cases are printed by name in gtest output.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Runs the Settings fixture once for each RefusedCase.
class SaveRefused : public Settings, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveRefused, TheDialogStaysOpenAndNoFileIsWritten)
{
    const RefusedCase& c = GetParam();
    const QByteArray serwer = "[zasoby]\r\nfolder=/zasoby/\r\n";
    setFiles("[gs]\r\nal=0\r\n", serwer);
    putRow3("[names]\r\nfn1=A\r\n");
    if (c.refuseUpdates) {
        // The exception text must later appear in the message, showing that the database error is
        // passed on.
        sql({QStringLiteral("create exception settings_locked 'ustawienia zablokowane'")});
        sql({QStringLiteral("create trigger ln_system_bu for ln_system before update as "
                            "begin exception settings_locked; end")});
    }
    loginAs(c.storedProfil);
    td_set.GetData();
    TTD_Setup_Form f;
    f.show();
    f.Edit_fn1->setText(QStringLiteral("B"));
    f.CheckBox_al->setChecked(true);
    f.Edit_folder->setText(QStringLiteral("/inny/"));
    tdb::Database other;
    std::optional<tdb::Transaction> holder;
    // The process-wide lock timeout is saved so it can be restored right after the click.
    const int lockTimeout = tdb::defaultLockTimeout();
    if (c.rowHeld) {
        other.connect({box->mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
        holder.emplace(other);
        holder->start();
        tdb::Query q(other, *holder);
        // with lock holds row 3 in the other transaction until the rollback below.
        q.setSql(QStringLiteral("select ini from ln_system where id = 3 with lock"));
        q.exec();
        q.close();
        // A short timeout keeps the dialog's save from waiting long on the held row.
        tdb::setDefaultLockTimeout(1);
    }
    answerNextModal(msgs.record());
    f.XiButton_yes->click();
    // Restored before any assertion can end the test.
    tdb::setDefaultLockTimeout(lockTimeout);
    if (c.rowHeld) {
        // A held row gives a message that includes the lock-conflict text.
        EXPECT_TRUE(msgs.texts.value(0).contains(richtext::toQt(tdb::Error::lockConflictMessage())))
            << msgs.texts.value(0).toStdString();
        holder->rollback();
    }
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(richtext::toQt(QString::fromUtf8(c.message)))) << msgs.texts[0].toStdString();
    if (c.refuseUpdates) {
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("ustawienia zablokowane")));
    }
    // The dialog stays open for another try. Nothing is written to the row or either file, and
    // td_set keeps the old name.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(row3(), QByteArray("[names]\r\nfn1=A\r\n"));
    EXPECT_EQ(fileBytes(localIni()), QByteArray("[gs]\r\nal=0\r\n"));
    EXPECT_EQ(fileBytes(serwerIni()), serwer);
    EXPECT_FALSE(LorkanPlus->USR->uset.autologowanie);
    EXPECT_EQ(td_set.nazwa_firmy, QStringLiteral("A"));
}

// failingSave: update trigger; rowHeld: row 3 locked elsewhere; profile2: stored profile 1,
// refused for lack of rights.
const RefusedCase kRefusedCases[] = {
    {"failingSave", 0, true, false, "Nie zapisano ustawień programu.<br>"},
    {"rowHeld", 0, false, true, "Nie zapisano ustawień programu.<br>"},
    {"profile2", 1, false, false, "Nie masz uprawnień !!! "},
};
// Test names come from the case names.
INSTANTIATE_TEST_SUITE_P(Settings, SaveRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Settings, UnreadableSettingsAreReportedAndOnlyTheLocalKeysAreSaved)
{
    // The table is dropped before the dialog opens.
    dropSettingsTable();
    loginAs(0);
    answerNextModal(msgs.record());
    TTD_Setup_Form f;
    f.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(richtext::toQt(
        kReadFailed + QStringLiteral("Ustawienia wspólne nie zostaną zapisane.<br>"))));
    // The message carries the database error, which names the table.
    EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("LN_SYSTEM"), Qt::CaseInsensitive)) << msgs.texts[0].toStdString();
    // Shared fields are disabled, while the local keys still work.
    EXPECT_FALSE(f.Edit_fn1->isEnabled());
    EXPECT_FALSE(f.CheckBox6->isEnabled());
    f.CheckBox_close_afl->setChecked(true);
    f.XiButton_yes->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // OK adds no second message.
    EXPECT_EQ(msgs.texts.size(), 1);
    TMemIniFile local(localIni());
    EXPECT_TRUE(local.readBool(QStringLiteral("gs"), QStringLiteral("close_afl"), false));
}

// --- Start and main window ---------------------------------------------------------------

struct StartCase {
    const char* name;
    const char* row3;          // null: ln_system cannot be read
    bool emergencyLogin;       // the emergency password logs in
    const char* companyShown;  // status panel 4 as text
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Runs the Settings fixture once for each StartCase.
class Start : public Settings, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Start, SettingsDecideTheEmergencyPasswordAndTheCompanyPanel)
{
    const StartCase& c = GetParam();
    // close_afl is written to the local ini object before start in every case.
    cfg().A.AppLIniFile->writeBool(QStringLiteral("gs"), QStringLiteral("close_afl"), true);
    if (c.row3)
        putRow3(c.row3);
    else
        dropSettingsTable();
    // Answers are queued in the order start-up shows its windows: the read failure (unreadable
    // case only), the password prompt, and then one notice.
    if (!c.row3)
        answerNextModal(msgs.record());
    // The emergency password from cfg().S.a_pass is typed in every case.
    answerNextModal(msgs.password(cfg().S.a_pass));
    answerNextModal(msgs.record());   // the emergency-login notice, or the wrong password
    start();
    // The read failure and the blocked-emergency notice each appear once, and only when ln_system
    // cannot be read.
    EXPECT_EQ(msgs.count(kReadFailed), c.row3 ? 0 : 1);
    EXPECT_EQ(msgs.count(QStringLiteral("Hasło awaryjne pozostaje zablokowane do ponownego uruchomienia programu.")),
              c.row3 ? 0 : 1);
    EXPECT_EQ(msgs.count(QStringLiteral("Hasło nieprawidłowe !")), c.emergencyLogin ? 0 : 1);
    // Only the open case logs in; the other two leave close_em_pass set.
    EXPECT_EQ(LorkanPlus->USR->CU.zalogowany, c.emergencyLogin);
    EXPECT_EQ(LorkanPlus->USR->uset.close_em_pass, !c.emergencyLogin);
    // Six status panels; panel 4 shows the company name.
    ASSERT_EQ(window->statusPanelCount(), 6);
    QTextDocument panel;
    // Converted to plain text, the panel shows fn1 literally, tags and & included.
    panel.setHtml(window->statusPanel(4)->text());
    EXPECT_EQ(panel.toPlainText(), QString::fromUtf8(c.companyShown));
}

// open: tags in fn1 are shown as text. blocked: ha_out=1 refuses the emergency password.
// unreadable: no table, so the panel is empty.
const StartCase kStartCases[] = {
    {"open", "[names]\r\nfn1=Firma <b>X</b> & Syn\r\n", true, "Firma <b>X</b> & Syn"},
    {"blocked", "[names]\r\nfn1=Zak\xB3" "ad <i>\r\n[ha]\r\nha_out=1\r\n", false, "Zakład <i>"},
    {"unreadable", nullptr, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Settings, Start, ::testing::ValuesIn(kStartCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Settings, MenuOpensTheDialogForAnAdministrator)
{
    cfg().A.AppLIniFile->writeBool(QStringLiteral("gs"), QStringLiteral("close_afl"), true);
    // The administrator's password admin answers the start-up prompt.
    ASSERT_TRUE(box->addAdministrator(QStringLiteral("admin")));
    answerNextModal(msgs.password(QStringLiteral("admin")));
    start();
    ASSERT_TRUE(LorkanPlus->USR->CU.zalogowany);
    EXPECT_TRUE(window->AdvGlowButton16->isEnabled());
    EXPECT_TRUE(window->Ustawienia->isEnabled());
    QString opened;
    // First opening: the title is recorded and the dialog cancelled.
    answerNextModal([&](QWidget* w) {
        if (auto* f = qobject_cast<TTD_Setup_Form*>(w))
            opened = f->windowTitle();
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    window->Ustawienia->trigger();
    EXPECT_EQ(opened, QStringLiteral("Ustawienia programu"));
    // "OK" shows the saved company name in the status bar at once.
    answerNextModal([](QWidget* w) {
        auto* f = qobject_cast<TTD_Setup_Form*>(w);
        ASSERT_NE(f, nullptr);
        f->Edit_fn1->setText(QStringLiteral("Nowa <b>Firma</b>"));
        clickButton(QStringLiteral("OK"))(w);
    });
    window->Ustawienia->trigger();
    QTextDocument panel;
    panel.setHtml(window->statusPanel(4)->text());
    EXPECT_EQ(panel.toPlainText(), QStringLiteral("Nowa <b>Firma</b>"));
    // Logged out: the item is off and does nothing.
    window->AdvGlowButton15->click();
    EXPECT_FALSE(window->Ustawienia->isEnabled());
    // run returns false for the disabled action.
    EXPECT_FALSE(window->actions().run(window->Ustawienia));
}

// The ViveVeru window that the settings open: the mode and user it was given.
struct ViveVeruProbe : TFormBase, ITD_FO_Form {
    using TFormBase::TFormBase;
    static inline QList<int> presets;   // mode, then the user id, per opening
    // Records the mode and the first id of each preset.
    void FO_Preset(const TFoPreset& p) override { presets << p.mode << p.id(0); }
    // Returns an empty result.
    TFoResult FO_Result() const override { return {}; }
};

TEST_F(Settings, TheViveVeruButtonOpensTheAdministratorModeForThoseWhoMayAdministerUsers)
{
    // The probe is registered under TMMAIL so the button opens it in place of the real window.
    TD_FO->RegisterFormClass(QStringLiteral("TMMAIL"), formClassOf<ViveVeruProbe>());
    ViveVeruProbe::presets.clear();
    // Profile 0 gets the window, which the answer rejects. Profile 1 gets a refusal text instead
    // of a window.
    for (int storedProfil : {0, 1}) {
        loginAs(storedProfil);
        TTD_Setup_Form f;
        QStringList refused;
        answerNextModal(storedProfil == 0 ? rejectModal() : recordTexts(&refused));
        f.XiButton_viveveru->click();
        EXPECT_EQ(refused.isEmpty(), storedProfil == 0) << storedProfil;
        LorkanPlus->USR->wyloguj();
    }
    // A single opening, with mode 1 and user id 0.
    EXPECT_EQ(ViveVeruProbe::presets, (QList<int>{1, 0}));
    // An empty class removes the probe, so later tests have no TMMAIL form.
    TD_FO->RegisterFormClass(QStringLiteral("TMMAIL"), {});
}

} // namespace
