// The administrator's database tools opened for real through TLN_DBTools on
// fresh embedded databases (and the loopback server when the test script
// runs one): rights, the information window, backups, consistent copies and
// archives, and update scripts under the upgrade rule.
#include "framework/core/ln_db_dbinfo.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dbtools_backup.h"
#include "framework/core/ln_dbtools_kopiabaz.h"
#include "framework/core/ln_dbtools_updater.h"
#include "framework/core/ln_updatescript.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/mytime.h"
#include "framework/util/passhash.h"
#include "platform/archive/cabinet.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/service.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/clipboard.h"
#include "support/db_fixture.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>
#include <functional>

// Lets gtest print a QString operand in failure messages by streaming its toStdString() text.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

using namespace testsupport;

namespace {

// Dereferences LorkanPlus and its CFG without a check, so it may only be called once the program's
// root object exists; tools() below has the same rule.
TLNConfig& cfg() { return *LorkanPlus->CFG; }
TLN_DBTools& tools() { return *LorkanPlus->DBTools; }

// Builds connection parameters for an embedded database: a bare file path, user SYSDBA, no
// password. The main database is opened in dialect 3, the photo database in dialect 1.
tdb::ConnectParams embedded(const QString& path, int dialect = 3)
{
    tdb::ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    p.dialect = dialect;
    return p;
}

// Returns the first column of the first row as an int, so it serves both for counts and for single
// computed values such as a database's size.
int count(tdb::Database& db, const QString& sql) { return testsupport::firstInt(db, sql); }
// Executes the statements and commits them, so windows working in their own transactions see the
// rows.
void run(tdb::Database& db, const QStringList& statements) { testsupport::runCommitted(db, statements); }

// The texts of a message window's labels.
QString labelsOf(QWidget* w)
{
    // Label texts are joined without a separator, so a contains() check can only look for a phrase
    // inside one label or across neighbouring ones.
    QString all;
    for (QLabel* l : w->findChildren<QLabel*>())
        all += l->text();
    return all;
}

// Records the message's texts and confirms it.
ModalAnswer noteMessage(QStringList* seen)
{
    // The window's texts are recorded before OK is pressed; `seen` must outlive the queued answer,
    // since the lambda keeps only the pointer.
    return [seen](QWidget* w) {
        seen->append(labelsOf(w));
        clickButton(QStringLiteral("OK"))(w);
    };
}

// Runs `inspect` on the modal window of class W, then closes it.
template <class W>
ModalAnswer inspect(std::function<void(W*)> body)
{
    // A window of the wrong class is reported as a failure, but it is still closed below so that
    // its modal loop returns and the test does not hang.
    return [body](QWidget* w) {
        auto* form = qobject_cast<W*>(w);
        if (!form) {
            ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
        } else {
            body(form);
        }
        // Closing after the body also ends a window whose body pressed no button, which is how the
        // updater test simulates closing without running.
        w->close();
    };
}

class DbTools : public ::testing::Test {
protected:
    // One sandbox is shared by the whole suite; the hashing divisor set here is put back to 1 in
    // TearDownTestSuite, so other suites keep the normal iteration count.
    static void SetUpTestSuite()
    {
        passhash::setIterationDivisorForTests(1000);
        box = new ProgramSandbox;
        ASSERT_TRUE(box->ok());
    }
    static void TearDownTestSuite()
    {
        delete box;
        box = nullptr;
        passhash::setIterationDivisorForTests(1);
    }
    // Each test starts from renewed databases, an empty set of .gbk files in the program folder, a
    // logged-out user and configuration pointers aimed at this fixture's own connections.
    void SetUp() override
    {
        clearModalAnswers();
        ASSERT_TRUE(box->renewDatabases());
        QDir folder(box->programFolder());
        // Old backups are removed so that the backup tests can count exactly the files they made
        // themselves.
        for (const QString& gbk : folder.entryList({QStringLiteral("*.gbk")}, QDir::Files))
            folder.remove(gbk);
        main.connect(embedded(box->mainPath()));
        photo.connect(embedded(box->photoPath(), 1));
        tool = std::make_unique<tdb::Query>(main);
        // The configuration holds raw pointers to the members main, photo and tool; TearDown
        // clears them before these members disconnect or are freed.
        cfg().DB.BaseDataBase = &main;
        cfg().DB.TOOLIBQ = tool.get();
        cfg().DB.FOTODataBase = &photo;
        cfg().DB.Use_DataBase_Foto = true;
        cfg().DB.Use_DataBase_Files = false;
        cfg().DB.FileDataBase = nullptr;
        cfg().S.AppName = QStringLiteral("Tandrel");
        cfg().A.AppIniFile = std::make_unique<TMemIniFile>(box->beside(QStringLiteral("tandrelSets.ini")));
        // An empty copy list and archive name make the copy window fall back to the databases in
        // use, as the archive test expects.
        tools().bazy_do_kopiowania = {};
        tools().bazy_do_kopiowania_aFileName.clear();
        // The server backup test overwrites the tool's login and password, so both are saved here
        // and put back in TearDown.
        saved_login = tools().dbc_login;
        saved_password = tools().dbc_password;
        LorkanPlus->USR->wyloguj();
    }
    void TearDown() override
    {
        LorkanPlus->USR->wyloguj();
        // Every answer queued with answerNextModal must have been taken by a window; a leftover
        // means an expected window never opened.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        tools().dbc_login = saved_login;
        tools().dbc_password = saved_password;
        // TOOLIBQ is cleared before the query it points to is reset, so the configuration never
        // holds a dangling pointer.
        cfg().DB.TOOLIBQ = nullptr;
        tool.reset();
        cfg().DB.BaseDataBase = nullptr;
        cfg().DB.FOTODataBase = nullptr;
        cfg().DB.Use_DataBase_Foto = false;
        cfg().A.AppIniFile.reset();
        main.disconnect();
        photo.disconnect();
    }
    bool loginAdministrator() { return box->loginAdministrator(QStringLiteral("admin")); }

    static ProgramSandbox* box;
    tdb::Database main;
    tdb::Database photo;
    std::unique_ptr<tdb::Query> tool;
    QString saved_login, saved_password;
};
ProgramSandbox* DbTools::box = nullptr;

// --- Rights ------------------------------------------------------------------

TEST_F(DbTools, EveryToolIsRefusedToNobodyAndToAUserOfProfileTwo)
{
    // Each tool has a name for failure messages and a callable that opens it; SQLUpdater must also
    // return false when it is refused.
    struct Tool {
        const char* name;
        std::function<void()> open;
    } tools_[] = {
        {"QDBInfo", [] { tools().QDBInfo(); }},
        {"DataBaseBackup", [] { tools().DataBaseBackup(); }},
        {"DataBaseCopyForm", [] { tools().DataBaseCopyForm(); }},
        {"SQLUpdater", [this] { EXPECT_FALSE(tools().SQLUpdater(*tool, {"##", "delete from log1"}, "x")); }},
    };
    // A refused tool must show exactly one message, and that message must carry the no-rights
    // text; a second window or none fails the count.
    auto refusedAll = [&](const char* who) {
        for (const Tool& t : tools_) {
            QStringList seen;
            answerNextModal(noteMessage(&seen));
            t.open();
            ASSERT_EQ(seen.size(), 1) << t.name << " " << who;
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie masz uprawnień !!!"))) << seen[0] << " " << who;
        }
    };
    refusedAll("nobody");
    // The new administrator's profil column is set to 1 directly in the table, and
    // MayAdministerUsers must then be false, so this login has rights but not enough for these
    // tools.
    ASSERT_TRUE(box->addAdministrator(QStringLiteral("mechanik"), QStringLiteral("Mechanik")));
    run(main, {"update ln_users set profil = 1 where nazwisko = 'Mechanik'"});
    ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("mechanik")));
    ASSERT_FALSE(LorkanPlus->USR->MayAdministerUsers());
    refusedAll("profile 2");
}

// --- Information window --------------------------------------------------------

TEST_F(DbTools, InfoShowsTheUsedDatabasesTheirGroupedSizesAndCopiesTheirNames)
{
    ASSERT_TRUE(loginAdministrator());
    // The size is computed from the monitoring table as pages times page size, the same figure the
    // window is expected to format.
    const quint64 mainBytes = quint64(count(main, "select mon$pages * mon$page_size from mon$database"));
    const quint64 photoBytes = quint64(count(photo, "select mon$pages * mon$page_size from mon$database"));
    bool seen = false;
    answerNextModal(inspect<TLN_DB_DBINFO>([&](TLN_DB_DBINFO* f) {
        seen = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Lokalizacja baz programu Tandrel"));
        EXPECT_TRUE(f->Panel1->isVisible());
        EXPECT_TRUE(f->Panel2->isVisible());
        EXPECT_FALSE(f->Panel3->isVisible());
        // With the files database off, Panel3 is hidden and adds nothing, so the height is two
        // panels plus the OK panel.
        EXPECT_EQ(f->height(), f->Panel1->height() + f->Panel2->height() + f->Panel_OK->height());
        EXPECT_EQ(f->Edit1->text(), box->mainPath());
        EXPECT_EQ(f->Edit2->text(), box->photoPath());
        EXPECT_TRUE(f->Edit1->isReadOnly());
        EXPECT_EQ(f->Label3->text(), tdb::formatFloat(double(mainBytes), "#,###,##0"));
        EXPECT_EQ(f->Label6->text(), tdb::formatFloat(double(photoBytes), "#,###,##0"));
        // The photo button is clicked first and the main button second, so each clipboard check
        // proves the path of the button just clicked and not a leftover.
        f->XiButton3->click();
        EXPECT_EQ(shell::clipboardText(), box->photoPath());
        f->XiButton2->click();
        EXPECT_EQ(shell::clipboardText(), box->mainPath());
        EXPECT_EQ(f->CommandGetSet(1, 2), -2);
        f->ButtonOK->click();
    }));
    tools().QDBInfo();
    EXPECT_TRUE(seen);

    // With the files database too, three panels; one not linked shows "?".
    cfg().DB.Use_DataBase_Files = true;
    // This Database is never connected, so the third panel cannot read a size and has to show "?".
    tdb::Database files;
    cfg().DB.FileDataBase = &files;
    // The window is built directly rather than through QDBInfo, so no rights check or modal answer
    // is involved; show() is needed for the visibility checks.
    TLN_DB_DBINFO three;
    three.show();
    EXPECT_TRUE(three.Panel3->isVisible());
    // This assumes that all three data panels have the same height as Panel1.
    EXPECT_EQ(three.height(), three.Panel1->height() * 3 + three.Panel_OK->height());
    EXPECT_EQ(three.Label9->text(), QStringLiteral("?"));
    cfg().DB.FileDataBase = nullptr;
    cfg().DB.Use_DataBase_Files = false;
}

TEST(DbInfoSize, GroupsThousandsAsTheProgramFormatsNumbers)
{
    // The group separator is read from the system locale so that the expectation holds in any
    // locale: 1000 × 4096 = 4096000 gives "4", "096" and "000" joined by that separator.
    const QString sep = QLocale::system().groupSeparator();
    EXPECT_EQ(tdb::formatFloat(1000.0 * 4096.0, "#,###,##0"), "4" + sep + "096" + sep + "000");
    EXPECT_EQ(TLN_DB_DBINFO::sizeText(nullptr), QStringLiteral("?"));
}

// --- Backup ---------------------------------------------------------------------

TEST(BackupName, IsTheFileNameWithTheDateBesideTheDatabase)
{
    // The time has seconds, but the names below end at the minute, so the seconds are dropped.
    const double t = Tmytime::EncodeDateTime(2026, 3, 5, 7, 9, 59);
    struct Case {
        const char* path;
        const char* gbk;
    } cases[] = {
        {"/dane/formy_db.fdb", "/dane/formy_db_2026_03_05_07_09.gbk"},
        {"C:\\dane\\formy_db.fdb", "C:\\dane\\formy_db_2026_03_05_07_09.gbk"},
        {"formy.db.fdb", "formy.db_2026_03_05_07_09.gbk"},
        {"/dane/baza", "/dane/baza_2026_03_05_07_09.gbk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLN_DBTools_Backup::backupFileName(c.path, t), QString::fromUtf8(c.gbk)) << c.path;
}

// The .gbk files of a folder.
QStringList backups(const QString& folder)
{
    // Sorting by name makes the order of the two backups fixed, so files[0] and files[1] can be
    // matched to the main and photo databases.
    return QDir(folder).entryList({QStringLiteral("*.gbk")}, QDir::Files, QDir::Name);
}

TEST_F(DbTools, BackupMakesBothFilesRelaysTheLinesAndRestoresToTheSameRows)
{
    ASSERT_TRUE(loginAdministrator());
    // A row with a known text is inserted so that the restored copy can be shown to hold it.
    run(main, {"insert into log1 (te, usr, ev) values (1, 'Kowalski', 'zdarzenie przed kopią')"});
    const int rows = count(main, "select count(*) from log1");
    QString output, summary;
    // The memos are read inside the answer because the window is closed and gone once
    // DataBaseBackup returns.
    answerNextModal(inspect<TLN_DBTools_Backup>([&](TLN_DBTools_Backup* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Kopia baz danych"));
        f->ButtonWykonaj->click();
        output = f->MemoOutput->toPlainText();
        summary = f->MemoSummary->toPlainText();
    }));
    tools().DataBaseBackup();

    const QStringList files = backups(box->programFolder());
    // Exactly two files are possible only because SetUp removed every older .gbk file from the
    // folder.
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    const QRegularExpression mainName(QStringLiteral("^formy_db_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.gbk$"));
    const QRegularExpression photoName(QStringLiteral("^fotobase_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.gbk$"));
    // Sorted by name: "formy_db_…" before "fotobase_…".
    EXPECT_TRUE(mainName.match(files[0]).hasMatch()) << files[0];
    EXPECT_TRUE(photoName.match(files[1]).hasMatch()) << files[1];
    // The output memo was emptied before the photo database: its lines only.
    EXPECT_FALSE(output.isEmpty());
    EXPECT_FALSE(output.contains(QStringLiteral("LOG1"), Qt::CaseInsensitive)) << output;
    // The summary holds two lines per database: the start of its backup and the path of the file
    // written beside it.
    const QStringList lines = summary.split('\n');
    ASSERT_EQ(lines.size(), 4) << summary;
    EXPECT_EQ(lines[0], QStringLiteral("Start generowania kopii bazy formy_db.fdb"));
    EXPECT_EQ(lines[1], QStringLiteral("Plik kopii :") + box->beside(files[0]) + " wygeneraowano w katalogu bazy");
    EXPECT_EQ(lines[2], QStringLiteral("Start generowania kopii bazy fotobase.fdb"));
    EXPECT_EQ(lines[3], QStringLiteral("Plik kopii :") + box->beside(files[1]) + " wygeneraowano w katalogu bazy");

    QTemporaryDir dir;
    tdb::Service svc;
    // The backup is restored through the service, using the same parameters the tools use, into a
    // temporary folder so that its rows can be counted.
    svc.attach(tools().serviceParams(QString()));
    svc.restore(box->beside(files[0]), dir.filePath("odtworzona.fdb"), false);
    tdb::Database restored;
    restored.connect(embedded(dir.filePath("odtworzona.fdb")));
    // Equal row counts and the marked row show that the backup holds what was committed before it
    // started.
    EXPECT_EQ(count(restored, "select count(*) from log1"), rows);
    EXPECT_EQ(count(restored, "select count(*) from log1 where ev = 'zdarzenie przed kopią'"), 1);
}

TEST_F(DbTools, AFailedBackupIsReportedAndThePhotoBackupStillRuns)
{
    ASSERT_TRUE(loginAdministrator());
    tdb::Database missing;
    // Connecting to a file that does not exist throws, leaving an unconnected Database that is
    // then set as the main database.
    EXPECT_THROW(missing.connect(embedded(box->beside("nie_ma&amp;co.fdb"))), tdb::Error);
    cfg().DB.BaseDataBase = &missing;
    TLN_DBTools_Backup form;
    // Wykonaj is called on a form built directly, so no modal answer is needed; the main database
    // is put back right afterwards.
    form.Wykonaj();
    cfg().DB.BaseDataBase = &main;
    const QString summary = form.MemoSummary->toPlainText();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Start generowania kopii bazy nie_ma&amp;co.fdb\n"))) << summary;
    EXPECT_TRUE(summary.contains(QStringLiteral("Nie udało się wykonać kopii bazy nie_ma&amp;co.fdb\n"))) << summary;
    // Only the photo backup succeeds, so the success phrase appears once and the folder holds only
    // the photo backup.
    EXPECT_EQ(summary.count(QStringLiteral("wygeneraowano")), 1) << summary;
    EXPECT_TRUE(summary.contains(QStringLiteral("fotobase_"))) << summary;
    const QStringList files = backups(box->programFolder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("fotobase_")));
}

TEST_F(DbTools, BackupThroughTheServerWritesBesideTheServersDatabase)
{
    // This test needs the loopback server that the test script starts, and is skipped without one.
    if (FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    ASSERT_TRUE(loginAdministrator());
    FreshDatabases fresh;
    const QString name = fresh.copyMainToServer(QStringLiteral("kopia.fdb"));
    ASSERT_FALSE(name.isEmpty());
    tdb::Database server;
    tdb::ConnectParams p;
    p.database = name;
    p.user = FreshDatabases::serverUser();
    p.password = FreshDatabases::serverPassword();
    server.connect(p);
    cfg().DB.BaseDataBase = &server;
    // With the photo database off, only the server database is backed up, so exactly one new file
    // is expected.
    cfg().DB.Use_DataBase_Foto = false;
    // The service credentials carry their key prefixes; TearDown restores the saved values.
    tools().dbc_login = QStringLiteral("user_name=") + FreshDatabases::serverUser();
    tools().dbc_password = QStringLiteral("password=") + FreshDatabases::serverPassword();
    TLN_DBTools_Backup form;
    form.Wykonaj();
    cfg().DB.BaseDataBase = &main;
    // The backup lands beside the database in the server's own folder, so the file is looked up
    // there by the database's base name.
    const QString path = tdb::splitServerPath(name).path;
    const QString folder = QFileInfo(path).absolutePath();
    const QString base = QFileInfo(path).completeBaseName();
    const QStringList files = backups(folder).filter(base + "_");
    ASSERT_EQ(files.size(), 1) << form.MemoSummary->toPlainText();
    EXPECT_TRUE(form.MemoSummary->toPlainText().contains(folder + "/" + files[0] + " wygeneraowano"));
    EXPECT_FALSE(form.MemoOutput->toPlainText().isEmpty());
    // The server folder is not a temporary one, so the backup file is removed by hand.
    QFile::remove(folder + "/" + files[0]);
}

// --- Copy and archive -------------------------------------------------------------

class DbCopy : public DbTools {
protected:
    // The saved target folder is written to the ini file before show(), because the first
    // activation reads it from there.
    void SetUp() override
    {
        DbTools::SetUp();
        ASSERT_TRUE(loginAdministrator());
        form = std::make_unique<TLN_DBTools_KopiaBaz>();
        cfg().A.AppIniFile->writeString("kopia_bazy", "pth", target.path());
        form->show();
    }
    void TearDown() override
    {
        // The form is destroyed before the base TearDown clears the configuration pointers it may
        // use.
        form.reset();
        DbTools::TearDown();
    }
    QTemporaryDir target;
    std::unique_ptr<TLN_DBTools_KopiaBaz> form;
};

TEST_F(DbCopy, FirstActivationTakesTheSavedFolderAndTheMainDatabasesFolder)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kopiowani plików baz danych"));
    EXPECT_EQ(form->EditFolder->text(), target.path());
    // The source folder is the folder of the main database, which here is the program folder.
    EXPECT_EQ(form->sourceFolder, box->programFolder());
}

TEST_F(DbCopy, ACopyHoldsEveryCommittedRowWhileTheProgramWrites)
{
    run(main, {"insert into log1 (te, usr, ev) values (1, 'a', 'zatwierdzony 1')",
               "insert into log1 (te, usr, ev) values (1, 'a', 'zatwierdzony 2')"});
    const int committed = count(main, "select count(*) from log1");
    // The writer's insert stays uncommitted during the copy, so the copy can only hold it if it
    // reads beyond committed data.
    tdb::Query writer(main);
    writer.transaction().start();
    writer.setSql("insert into log1 (te, usr, ev) values (1, 'a', 'w toku')");
    writer.exec();
    // An older file in the target is replaced.
    {
        // A dummy file with the database's name is placed in the target; the copy can only be
        // opened below if this file was replaced.
        QFile old(target.filePath("formy_db.fdb"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stary plik");
    }
    form->Kopiuj();
    writer.transaction().commit();
    EXPECT_EQ(form->PanelStatus->text(), QStringLiteral("Pliki skopiowane"));
    EXPECT_EQ(form->ProgressBar1->value(), form->ProgressBar1->maximum());
    tdb::Database copy;
    copy.connect(embedded(target.filePath("formy_db.fdb")));
    // The copy holds every committed row and not the row of the transaction still open while
    // copying.
    EXPECT_EQ(count(copy, "select count(*) from log1"), committed);
    EXPECT_EQ(count(copy, "select count(*) from log1 where ev = 'w toku'"), 0);
    tdb::Database photoCopy;
    photoCopy.connect(embedded(target.filePath("fotobase.fdb"), 1));
    EXPECT_TRUE(photoCopy.isConnected());
    // Nothing but the two databases is left in the target.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DbCopy, AMissingFolderARefusedEntryAndAServerDatabaseCopyNothing)
{
    QStringList seen;
    form->EditFolder->setText(target.filePath("nie_ma"));
    answerNextModal(noteMessage(&seen));
    form->Kopiuj();
    answerNextModal(noteMessage(&seen));
    // Archiving checks the folder too, so both actions must show the missing-folder message.
    form->Spakuj();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie znalazłem wskazanego katalogu"))) << seen[0];
    EXPECT_TRUE(seen[1].contains(QStringLiteral("Nie znalazłem wskazanego katalogu"))) << seen[1];

    form->EditFolder->setText(target.path());
    struct Case {
        const char* entry;
    } refused[] = {{"../x.fdb"}, {"dane/x.fdb"}, {"..\\x.fdb"}, {"/tmp/x.fdb"}};
    for (const Case& c : refused) {
        tools().bazy_do_kopiowania = {};
        // Entry 0 is a valid name and entry 3 a refused one; the target stays empty, so the whole
        // list is checked before anything is copied.
        tools().bazy_do_kopiowania[0] = QStringLiteral("formy_db.fdb");
        tools().bazy_do_kopiowania[3] = QString::fromUtf8(c.entry);
        seen.clear();
        answerNextModal(noteMessage(&seen));
        form->Kopiuj();
        ASSERT_EQ(seen.size(), 1) << c.entry;
        // The message names the refused entry, so the user can see which one was rejected.
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.entry))) << seen[0];
        EXPECT_NE(form->PanelStatus->text(), QStringLiteral("Pliki skopiowane"));
    }
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));

    // A named entry that is not there is reported by name, nothing else copied.
    tools().bazy_do_kopiowania = {};
    tools().bazy_do_kopiowania[0] = QStringLiteral("nie_ma.fdb");
    seen.clear();
    answerNextModal(noteMessage(&seen));
    form->Kopiuj();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("nie_ma.fdb"))) << seen[0];
    EXPECT_NE(form->PanelStatus->text(), QStringLiteral("Pliki skopiowane"));
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));

    // A database on a server: the notice, nothing copied.
    tools().bazy_do_kopiowania = {};
    tdb::Database remote;
    // Nothing listens on port 1, so connecting fails, but the path keeps its server form; the
    // window still treats it as a server database and shows its notice without copying.
    EXPECT_THROW(remote.connect(embedded(QStringLiteral("127.0.0.1/1:/dane/formy_db.fdb"))), tdb::Error);
    cfg().DB.BaseDataBase = &remote;
    form->Kopiuj();
    EXPECT_EQ(form->PanelStatus->text(),
              QStringLiteral("Kopię baz na serwerze wykonuje okno „Kopia baz danych” (pliki *.gbk)"));
    form->Spakuj();
    EXPECT_EQ(form->PanelStatus->text(),
              QStringLiteral("Kopię baz na serwerze wykonuje okno „Kopia baz danych” (pliki *.gbk)"));
    cfg().DB.BaseDataBase = &main;
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(DbCopy, TheArchiveHoldsRestoredDatabasesUnderBaza)
{
    form->Spakuj();
    // With the default list, both databases are archived under "baza\" with a backslash, into
    // bazy.cab.
    EXPECT_EQ(form->PanelStatus->text(), QStringLiteral("Archiwum zapisane do pliku bazy.cab"));
    EXPECT_EQ(form->ProgressBar1->value(), form->ProgressBar1->maximum());
    QStringList names;
    QString error;
    ASSERT_TRUE(archive::cabinetNames(target.filePath("bazy.cab"), &names, &error)) << error;
    EXPECT_EQ(names, QStringList({"baza\\formy_db.fdb", "baza\\fotobase.fdb"}));

    // Named entries, the program's archive name and the date.
    tools().bazy_do_kopiowania[2] = QStringLiteral("formy_db.fdb");
    tools().bazy_do_kopiowania_aFileName = QStringLiteral("kopia_");
    form->CheckData->setChecked(true);
    form->Spakuj();
    const QStringList cabs = QDir(target.path()).entryList({"kopia_*.cab"}, QDir::Files);
    ASSERT_EQ(cabs.size(), 1);
    EXPECT_TRUE(QRegularExpression("^kopia_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.cab$").match(cabs[0]).hasMatch()) << cabs[0];
    EXPECT_EQ(form->PanelStatus->text(), QStringLiteral("Archiwum zapisane do pliku ") + cabs[0]);
    ASSERT_TRUE(archive::cabinetNames(target.filePath(cabs[0]), &names, &error)) << error;
    EXPECT_EQ(names, QStringList({"baza\\formy_db.fdb"}));
    // The target holds only the two archives, so archiving leaves no temporary files.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DbTools, TheCopyWindowOpensThroughTheToolsAndSavesTheChosenFolder)
{
    ASSERT_TRUE(loginAdministrator());
    QTemporaryDir chosen;
    QString shown;
    answerNextModal(inspect<TLN_DBTools_KopiaBaz>([&](TLN_DBTools_KopiaBaz* f) {
        // The file dialog's answer is queued from inside the form's answer, so it is ready when
        // ButtonFolder opens the dialog on top of the form.
        answerNextModal([&chosen](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dlg);
            dlg->selectFile(chosen.path());
            static_cast<QDialog*>(dlg)->accept();
        });
        f->ButtonFolder->click();
        shown = f->EditFolder->text();
    }));
    tools().DataBaseCopyForm();
    EXPECT_EQ(QDir(shown), QDir(chosen.path()));
    // A fresh ini object reads the file back from disk, which shows that the chosen folder was
    // written to the file and not only kept in memory.
    TMemIniFile reread(cfg().A.AppIniFile->fileName());
    EXPECT_EQ(QDir(reread.readString("kopia_bazy", "pth")), QDir(chosen.path()));
}

// --- Update scripts --------------------------------------------------------------

TEST(UpdateScriptCompile, SplitsCommandsAsTheLineRulesSay)
{
    QStringList many;
    // 201 numbered-less separators, each followed by one update; the 201st command cannot be
    // stored.
    for (int i = 1; i <= 201; ++i)
        many << "##" << QString("update t set a = %1").arg(i);
    struct Case {
        const char* name;
        QStringList script;
        // Entry 0 holds the text before the first separator; each "##" line opens the next entry.
        QList<int> used;          // entries in use, 0 included
        int entry;                // one entry checked in detail
        QStringList lines;
        int nrw;
        QString scriptName;
    } cases[] = {
        {"no separator", {"select 1 from rdb$database"}, {0}, 0, {"select 1 from rdb$database"}, 0, ""},
        {"two in a row", {"##", "##", "delete from t"}, {2}, 1, {}, 0, ""},
        {"comments and empty lines", {"// wstęp", "##", "", "update t", "// środek", "  ", "set a = 1"},
         {1}, 1, {"update t", "set a = 1"}, 0, ""},
        {"numbered", {"##    721 721_nowa_tabela.sql", "create table x (id integer)"}, {1}, 1,
         {"create table x (id integer)"}, 721, "721_nowa_tabela.sql"},
        {"no number", {"## abc", "delete from t"}, {1}, 1, {"delete from t"}, 0, ""},
        {"short separator", {"##72", "delete from t"}, {1}, 1, {"delete from t"}, 0, ""},
        {"201 separators", many, {}, 200, {"update t set a = 200"}, 0, ""},
    };
    for (const Case& c : cases) {
        TFUpdateScript s;
        // A stale flag set before compiling must be cleared, so earlier scripts leave no entries
        // behind.
        s.ucommands[5].use = true;   // cleared by compile
        s.compile(c.script);
        QList<int> used;
        for (int i = 0; i <= TFUpdateScript::kMaxCommands; ++i)
            if (s.ucommands[size_t(i)].use)
                used << i;
        // The first separator opens entry 1, so 200 entries are used and entry 200 holds the 200th
        // update.
        if (QString(c.name) == "201 separators")
            EXPECT_EQ(used.size(), 200) << c.name;
        else
            EXPECT_EQ(used, c.used) << c.name;
        const TFupdcommand& e = s.ucommands[size_t(c.entry)];
        EXPECT_EQ(e.select, c.lines) << c.name;
        EXPECT_EQ(e.nrw, c.nrw) << c.name;
        EXPECT_EQ(e.name, c.scriptName) << c.name;
    }
}

class UpdateScript : public ::testing::Test {
protected:
    // Each test gets its own fresh database with a table upd keyed by id.
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok());
        db.connect(embedded(fresh.mainPath()));
        run(db, {"create table upd (id integer not null primary key, t varchar(20))"});
    }
    QStringList execute(const QStringList& script, bool* ok = nullptr)
    {
        tdb::Query q(db);
        // FUpdateScript() is a shared instance: compile and executeupd must run on the same one,
        // and ucommands keeps the last run's state for the tests to inspect.
        FUpdateScript().compile(script);
        QStringList log;
        const bool result = FUpdateScript().executeupd(q, log);
        if (ok)
            *ok = result;
        return log;
    }
    FreshDatabases fresh;
    tdb::Database db;
};

TEST_F(UpdateScript, APlainCommandThatFailsIsLoggedAndTheNextRuns)
{
    bool ok = true;
    // The second command repeats key 1 and fails; the third spans two lines and still runs, so upd
    // ends with rows 1 and 2.
    const QStringList log = execute({"## pierwsze", "insert into upd values (1, 'a');", "##", "insert into upd values (1, 'dubel')",
                                     "##", "insert into upd", "values (2, 'b')"},
                                    &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(db, "select count(*) from upd"), 2);
    // Each entry logs three lines: a separator, the command and its result, so three entries give
    // at least nine lines; log[4] is the failing command.
    ASSERT_GE(log.size(), 9) << log.join('\n');
    EXPECT_EQ(log[0], "-------------");
    EXPECT_EQ(log[1], "insert into upd values (1, 'a');");
    EXPECT_EQ(log[2], ">Ok");
    EXPECT_EQ(log[3], "-------------");
    EXPECT_EQ(log[5], ">Nie wykonano");
    EXPECT_EQ(log.last(), ">Ok");
    EXPECT_TRUE(FUpdateScript().ucommands[2].err);
    EXPECT_FALSE(FUpdateScript().ucommands[3].err);

    // A new script after a failed one starts clean, returning true and ending with ">Ok".
    EXPECT_TRUE(execute({"##", "update upd set t = 'c' where id = 2"}, &ok).endsWith(">Ok"));
    EXPECT_TRUE(ok);
}

TEST_F(UpdateScript, NumberedCommandsAreRecordedAndSkippedOnASecondRun)
{
    const QStringList script = {"##    721 721_upd_kolumna.sql", "alter table upd add nowa integer",
                                "##    722 722_upd_tabela.sql", "create table upd2 (id integer)",
                                "##", "update upd set t = 'x'"};
    bool ok = false;
    QStringList log = execute(script, &ok);
    EXPECT_TRUE(ok) << log.join('\n');
    // The table name is given in upper case and the field in lower case, so the lookup ignores
    // case.
    EXPECT_TRUE(TFUpdateScript::Is_Field(db, "UPD", "nowa"));
    EXPECT_TRUE(TFUpdateScript::Is_Table(db, "Upd2"));
    // Each numbered command is recorded in schema_scripts with its number and name once it has
    // run.
    EXPECT_EQ(count(db, "select count(*) from schema_scripts where nr in (721, 722)"), 2);
    EXPECT_EQ(count(db, "select count(*) from schema_scripts where nr = 721 and name = '721_upd_kolumna.sql'"), 1);

    log = execute(script, &ok);
    EXPECT_TRUE(ok) << log.join('\n');
    // On the second run both numbered commands are skipped as already done, while the unnumbered
    // update runs again and gives the single ">Ok".
    EXPECT_EQ(log.count(">Ok (już wykonano)"), 2) << log.join('\n');
    EXPECT_EQ(log.count(">Ok"), 1);
}

TEST_F(UpdateScript, AFailingNumberedCommandIsRolledBackWithItsRecordAndStopsTheRun)
{
    bool ok = true;
    const QStringList log = execute({"##    723 723_dobry.sql", "alter table upd add k1 integer",
                                     "##    724 724_zly.sql", "alter table nie_ma_takiej add k2 integer",
                                     "##", "insert into upd values (5, 'po')"},
                                    &ok);
    EXPECT_FALSE(ok);
    // Command 723 succeeded and keeps both its column and its record.
    EXPECT_TRUE(TFUpdateScript::Is_Field(db, "upd", "k1"));
    EXPECT_EQ(count(db, "select count(*) from schema_scripts where nr = 723"), 1);
    // Command 724 fails and is rolled back together with its record, and the unnumbered insert
    // after it never runs, so upd stays empty.
    EXPECT_EQ(count(db, "select count(*) from schema_scripts where nr = 724"), 0);
    EXPECT_EQ(count(db, "select count(*) from upd"), 0);
    EXPECT_TRUE(log.last().contains("wycofano; dalsze polecenia nie zostały wykonane")) << log.join('\n');
}

TEST_F(UpdateScript, ScriptsThatBreakTheRuleAreRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        QStringList script;
    } cases[] = {
        {"commit", {"##", "insert into upd values (1, 'a')", "##", "commit"}},
        {"set autoddl", {"##", "insert into upd values (1, 'a')", "##", "SET AUTODDL OFF;"}},
        {"rollback", {"##", "insert into upd values (1, 'a')", "##", "  Rollback;"}},
        {"falling number", {"##    726 726_b.sql", "insert into upd values (1, 'a')", "##    725 725_a.sql", "insert into upd values (2, 'a')"}},
        {"repeated number", {"##    726 726_b.sql", "insert into upd values (1, 'a')", "##    726 726_c.sql", "insert into upd values (2, 'a')"}},
        {"no name", {"##    727", "insert into upd values (1, 'a')"}},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const QStringList log = execute(c.script, &ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(log.contains(">Ok")) << c.name << log.join('\n').toStdString();
        EXPECT_TRUE(log.value(0).startsWith("Skrypt odrzucony")) << c.name;
        EXPECT_EQ(count(db, "select count(*) from upd"), 0) << c.name;
        EXPECT_EQ(count(db, "select count(*) from schema_scripts where nr between 721 and 727"), 0) << c.name;
    }
    // A word that merely begins like one is not refused.
    bool ok = false;
    // "commitment" only occurs inside a string value, so the script is accepted.
    execute({"##", "insert into upd values (1, 'commitment')"}, &ok);
    EXPECT_TRUE(ok);
}

TEST_F(UpdateScript, SchemaChangesWithoutANumberAreRefused)
{
    bool ok = true;
    // The unnumbered create table is refused with its own message, but the run goes on: the insert
    // after it runs, and ok is false.
    const QStringList log = execute({"##", "create table bez_numeru (id integer)", "##", "insert into upd values (1, 'a')"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(">Nie wykonano: zmiana schematu wymaga numeru skryptu")) << log.join('\n');
    EXPECT_FALSE(TFUpdateScript::Is_Table(db, "bez_numeru"));
    EXPECT_EQ(count(db, "select count(*) from upd"), 1);
}

TEST_F(UpdateScript, TablesAndFieldsAreFoundInAnyCaseButNotSystemOnes)
{
    struct Case {
        const char* table;
        const char* field;
        bool table_, field_;
    } cases[] = {
        {"upd", "t", true, true},
        {"UPD", "T", true, true},
        {"Upd", "Id", true, true},
        {"upd", "nie_ma", true, false},
        {"nie_ma", "id", false, false},
        {"rdb$relations", "rdb$relation_name", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFUpdateScript::Is_Table(db, c.table), c.table_) << c.table;
        EXPECT_EQ(TFUpdateScript::Is_Field(db, c.table, c.field), c.field_) << c.table << "." << c.field;
    }
}

TEST_F(DbTools, TheUpdaterWindowRunsTheScriptOnceAndTellsTheCaller)
{
    ASSERT_TRUE(loginAdministrator());
    run(main, {"create table upd (id integer)"});
    QString log;
    answerNextModal(inspect<TLN_DBTools_Updater>([&](TLN_DBTools_Updater* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Aktualizator bazy danych SQL"));
        // The caption passed to SQLUpdater is shown in LabelCaption.
        EXPECT_EQ(f->LabelCaption->text(), QStringLiteral("Aktualizacja testowa"));
        f->ButtonWykonaj->click();
        // After one click the button is disabled, so the script cannot be run twice from the same
        // window.
        EXPECT_FALSE(f->ButtonWykonaj->isEnabled());
        log = f->MemoLog->toPlainText();
    }));
    EXPECT_TRUE(tools().SQLUpdater(*tool, {"##", "insert into upd values (1)"}, QStringLiteral("Aktualizacja testowa")));
    EXPECT_TRUE(log.endsWith(">Ok")) << log;
    EXPECT_EQ(count(main, "select count(*) from upd"), 1);

    answerNextModal(inspect<TLN_DBTools_Updater>([](TLN_DBTools_Updater* f) { f->ButtonWykonaj->click(); }));
    // A failing script makes SQLUpdater return false.
    EXPECT_FALSE(tools().SQLUpdater(*tool, {"##", "insert into nie_ma values (1)"}, QString()));
    // Closed without running: nothing ran.
    answerNextModal(inspect<TLN_DBTools_Updater>([](TLN_DBTools_Updater*) {}));
    // A window closed without clicking returns false, and the row count stays at 1.
    EXPECT_FALSE(tools().SQLUpdater(*tool, {"##", "insert into upd values (2)"}, QString()));
    EXPECT_EQ(count(main, "select count(*) from upd"), 1);
}

} // namespace
