// The log service: log1 rows, the viewer's record, mini-log paths and the
// crash-log settings in force.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/minilog.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "platform/crash/crashlog.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/specialfolders.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
// The embedded-database fixture of the database layer's tests.
#include "support/db_fixture.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The log service of the global program object, which all tests in this file share.
TLN_Log& LOG() { return *LorkanPlus->LOG; }

// A fresh main database whose query is the configuration's tool query, and a
// user folder of its own.
class LogTest : public EmbeddedDb {
protected:
    // Points the global configuration at this test's database, tool query and user folder.
    // FileNameNoExt supplies the tandrel prefix of the mini-log and crash-log file names checked
    // below.
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        ASSERT_TRUE(box.ok());
        ASSERT_TRUE(QDir().mkpath(box.userFolder()));
        tool = std::make_unique<tdb::Query>(db);
        LorkanPlus->CFG->DB.BaseDataBase = &db;
        LorkanPlus->CFG->DB.TOOLIBQ = tool.get();
        LorkanPlus->CFG->A.path_user_folder = box.userFolder();
        LorkanPlus->CFG->A.FileNameNoExt = QStringLiteral("tandrel");
    }
    void TearDown() override
    {
        // The tool query is destroyed with the fixture, so the global configuration must not keep
        // pointing at it.
        LorkanPlus->CFG->DB.TOOLIBQ = nullptr;
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
        // Set by one test to move the mini-log into the program folder.
        LOG().mini_log_local = false;
    }

    struct Row {
        int te;
        QString usr, ev;
        bool stamped;
    };
    // log1 rows in id order, read in a separate transaction, so only committed rows appear.
    // stamped tells whether czas was filled.
    QList<Row> rows()
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select te, usr, ev, czas from log1 order by id"));
        QList<Row> out;
        for (q.exec(); !q.eof(); q.next())
            out << Row { q.field(0).asInt(), q.field(1).asString(), q.field(2).asString(), !q.field(3).isNull() };
        q.transaction().commit();
        return out;
    }
    // The program folder with the deployment settings; the per-user folder below its data home.
    testsupport::ProgramSandbox box{{.databases = false}};
    // The tool query through which the log service writes.
    std::unique_ptr<tdb::Query> tool;
};

// Repeats a 23-character Polish text and cuts it to n characters, so the limits are checked in
// characters rather than bytes. Every result is a prefix of a longer one: polish(50) equals
// polish(60).left(50).
QString polish(int n)
{
    const QString letters = QStringLiteral("zażółć gęślą jaźń ŁÓDŹ ");
    QString s;
    while (s.size() < n)
        s += letters;
    return s.left(n);
}

TEST_F(LogTest, DoLogu1CutsUserAndTextToTheirCharacterLimits)
{
    struct Case {
        int userLen, evLen;
    } cases[] = { { 60, 250 }, { 50, 200 }, { 0, 0 }, { 3, 7 } };
    for (const Case& c : cases)
        LOG().DoLogu1(4, polish(c.userLen), polish(c.evLen));

    const QList<Row> got = rows();
    ASSERT_EQ(got.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].te, 4);
        // User names are cut to 50 characters and texts to 200: case 0 expects polish(50) and
        // polish(200).
        EXPECT_EQ(got[i].usr, polish(qMin(cases[i].userLen, 50))) << i;
        EXPECT_EQ(got[i].ev, polish(qMin(cases[i].evLen, 200))) << i;
        EXPECT_TRUE(got[i].stamped) << "the database stamps the time";
    }
    // The write leaves no transaction open on the tool query.
    EXPECT_FALSE(tool->transaction().isActive()) << "committed";
}

TEST_F(LogTest, DoLogu1WritesAfterAReaderLeftItsTransactionOpen)
{
    // A reader helper leaves a read-only transaction open on the tool query.
    EXPECT_EQ(Vsys->myFib.GetInteger(*tool, 1, QStringLiteral("Qver"), QStringLiteral("nrv")), 2);
    // Precondition: the reader left its transaction active.
    ASSERT_TRUE(tool->transaction().isActive());
    LOG().DoLogu1(6, QStringLiteral("Jan"), QStringLiteral("Rozchód - kasowanie"));
    ASSERT_EQ(rows().size(), 1);
    // rows() reads in its own transaction, so this row was committed despite the open reader
    // transaction.
    EXPECT_EQ(rows()[0].ev, QStringLiteral("Rozchód - kasowanie"));
}

TEST_F(LogTest, DoLogu1FailureDoesNotStopTheCaller)
{
    // Without log1 the insert inside DoLogu1 must fail.
    run({ "drop table log1" });
    EXPECT_NO_THROW(LOG().DoLogu1(1, QStringLiteral("Jan"), QStringLiteral("Części - Dodawanie")));
    EXPECT_FALSE(tool->transaction().isActive()) << "rolled back";
    // The tool query still serves the next statement.
    EXPECT_EQ(Vsys->myFib.GetInteger(*tool, 1, QStringLiteral("Qver"), QStringLiteral("nrv")), 2);

    // With no tool query it does nothing and still does not throw.
    LorkanPlus->CFG->DB.TOOLIBQ = nullptr;
    EXPECT_NO_THROW(LOG().DoLogu1(1, QStringLiteral("Jan"), QStringLiteral("bez bazy")));
}

TEST(LogViewer, RecordCarriesCaptionNamesAndColoursOfEachType)
{
    TLN_Log log;
    log.Log1Set.logname = QStringLiteral("Dziennik zdarzeń");
    log.Log1Set.pozycji = 6;
    for (int k = 1; k <= 6; ++k) {
        log.Log1Set.name[k] = QStringLiteral("Typ ąę %1").arg(k);
        // Distinct per-type colours, such as 0x030000 for type 3.
        log.Log1Set.color[k] = 0x010000 * k;
        log.Log1Set.colorf[k] = k;
    }
    // Slot 7 lies beyond pozycji 6, so the record must ignore it.
    log.Log1Set.name[7] = QStringLiteral("nie ustawiany");
    log.Log1Set.color[7] = 7;

    // Slots are read by value: the record is packed.
    const TLog1ViewCall call = log.Log1ViewParams();
    // Layout checked below: s[0] is the caption, i[0] the type count, s[k] the names, c[k] the
    // colours and c[20 + k] the colorf values.
    EXPECT_STREQ(call.p.s[0], "Dziennik zdarzeń");
    EXPECT_EQ(int32_t(call.p.i[0]), 6);
    for (int k = 1; k <= 6; ++k) {
        const char* name = call.p.s[k];
        EXPECT_EQ(QString::fromUtf8(name), QStringLiteral("Typ ąę %1").arg(k));
        EXPECT_EQ(int32_t(call.p.c[k]), 0x010000 * k);
        EXPECT_EQ(int32_t(call.p.c[20 + k]), k);
    }
    // Slots past the types keep their neutral values.
    EXPECT_STREQ(call.p.s[7], "");
    EXPECT_EQ(int32_t(call.p.c[7]), 0xFFFFFF);
    EXPECT_EQ(int32_t(call.p.c[27]), 0xFFFFFF);
    EXPECT_EQ(int32_t(call.p.c[20]), 0xFFFFFF);

    // A copy of the call keeps its texts alive.
    TLog1ViewCall copy = call;
    EXPECT_STREQ(copy.p.s[3], "Typ ąę 3");
}

// The viewer opens on the main database with the record and the delete switch.
TEST_F(LogTest, Log1ViewOpensTheViewerOnTheMainDatabase)
{
    // The caption becomes the viewer's window title.
    LOG().Log1Set.logname = QStringLiteral("Log operacji na cześciach");
    LOG().Log1Set.pozycji = 2;
    LOG().Log1Set.name[1] = QStringLiteral("Wydanie");
    LOG().Log1Set.name[2] = QStringLiteral("Przyjęcie");
    // One type-2 row, so the grid shows the type's name instead of its number.
    LOG().DoLogu1(2, QStringLiteral("ADMIN"), QStringLiteral("przyjęto 5 szt."));
    for (const bool res : {true, false}) {
        QString title;
        QStringList seen;
        // Starts opposite to the expected value, so a viewer that never opened fails the check.
        bool deleteShown = !res;
        testsupport::answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            auto* grid = w->findChild<QTableView*>(QStringLiteral("XDBGrid1"));
            ASSERT_NE(grid, nullptr);
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                seen << grid->model()->index(0, c).data().toString();
            deleteShown = false;
            for (auto* b : w->findChildren<QAbstractButton*>())
                deleteShown |= b->text() == QStringLiteral("Usuń wszytskie widoczne rekordy") && b->isVisibleTo(w);
            w->close();
        });
        LOG().Log1View(res);
        // Each pass used its answer, so the viewer opened for both values of res.
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        EXPECT_EQ(title, QStringLiteral("Log operacji na cześciach"));
        EXPECT_TRUE(seen.contains(QStringLiteral("Przyjęcie"))) << seen.join(',').toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("przyjęto 5 szt.")));
        EXPECT_EQ(deleteShown, res);
    }
    // Without a main database nothing opens.
    LorkanPlus->CFG->DB.BaseDataBase = nullptr;
    testsupport::answerNextModal([](QWidget* w) { w->close(); });
    LOG().Log1View(true);
    // The answer stays unused: no window opened.
    EXPECT_EQ(testsupport::pendingModalAnswers(), 1);
    testsupport::clearModalAnswers();
    // Log1Set belongs to the global service, so it is reset for other tests.
    LOG().Log1Set = TLog1set();
}

// The SQL console opens for a user who may administer users, checked when it runs.
TEST_F(LogTest, SQLEdytorOpensForAdministratorsOnly)
{
    struct Case {
        bool zalogowany;
        int profil;
        bool em_pass;
        bool opens;
    };
    // Profil 1, or profil 3 with an emergency login, opens the console, but only while zalogowany.
    // Profil 2 or nobody logged in gets the refusal label.
    const Case cases[] = {
        {true, 1, false, true},
        {false, 1, true, false},   // the login did not finish
        {true, 3, true, true},     // an emergency login
        {true, 2, false, false},
        {false, 0, false, false},  // nobody logged in
    };
    TLN_Usr& usr = *LorkanPlus->USR;
    for (const Case& c : cases) {
        usr.CU.zalogowany = c.zalogowany;
        usr.CU.profil = c.profil;
        usr.CU.em_pass = c.em_pass;
        QString opened;
        QStringList texts;
        testsupport::answerNextModal([&](QWidget* w) {
            opened = w->objectName();
            for (QLabel* l : w->findChildren<QLabel*>())
                texts << l->text();
            w->close();
        });
        LorkanPlus->DBTools->SQLEdytor();
        const std::string what = std::to_string(c.profil) + (c.em_pass ? " em" : "") + (c.zalogowany ? " in" : "");
        EXPECT_EQ(opened == QStringLiteral("TLN_DLL_EdytorSQL"), c.opens) << what << " " << opened.toStdString();
        // The refusal label's text ends with a space, and it must appear exactly when the console
        // does not open.
        EXPECT_EQ(texts.contains(QStringLiteral("Nie masz uprawnień !!! ")), !c.opens) << what;
    }
    usr.CU.zalogowany = false;
    usr.CU.profil = 0;
    usr.CU.em_pass = false;
}

TEST_F(LogTest, MiniLogLiesInTheUserOrProgramFolder)
{
    const QString user = box.userFolder();
    // false gives the folder, true the file. userFolder ends with a separator, since names are
    // appended to it directly.
    EXPECT_EQ(LOG().Minilog_File(false), user);
    EXPECT_EQ(LOG().Minilog_File(true), user + QStringLiteral("tandrel.zlq"));
    EXPECT_EQ(LOG().Minilog_File_TXT(3), user + QStringLiteral("tandrel_3.txt"));

    LOG().AddLocalMiniLog(3, QStringLiteral("start programu"));
    // One entry adds exactly one fixed-size record.
    EXPECT_EQ(QFileInfo(user + QStringLiteral("tandrel.zlq")).size(), minilog::kRecordSize);
    // An empty name gives the default tandrel_3.txt; a given name is placed in the user folder.
    LOG().LocalMiniLogAsTxt(3, QString());
    LOG().LocalMiniLogAsTxt(3, QStringLiteral("wlasny.txt"));
    for (const QString& f : { user + QStringLiteral("tandrel_3.txt"), user + QStringLiteral("wlasny.txt") }) {
        QFile txt(f);
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << qPrintable(f);
        EXPECT_TRUE(txt.readAll().endsWith(" > start programu\n"));
    }
    // Entry 3 works while 5 and 0 throw, and the failed export leaves no file behind.
    EXPECT_THROW(LOG().AddLocalMiniLog(5, QStringLiteral("x")), TMiniLogError);
    EXPECT_THROW(LOG().LocalMiniLogAsTxt(0, QString()), TMiniLogError);
    EXPECT_FALSE(QFile::exists(user + QStringLiteral("tandrel_0.txt")));

    LOG().mini_log_local = true;
    // With mini_log_local the file moves to the program folder, joined with '/'.
    EXPECT_EQ(LOG().Minilog_File(true), shell::programFolder() + QStringLiteral("/tandrel.zlq"));
}

// The settings file in the user folder.
class EurekaTest : public LogTest {
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The crash-log settings file lives in this test's user folder.
        LorkanPlus->CFG->A.SetIniFile = box.userFolder() + QStringLiteral("tandrelSets.ini");
    }
    void TearDown() override
    {
        // The crash log settings and the globals read by Eureka_CustomData outlive the test, so
        // each is reset: freeze watch off with 20 seconds, as Eureka_Start leaves it by default.
        crashlog::setLogPath(QString());
        crashlog::setFreezeWatch(false, 20);
        LastSQLText.clear();
        LastComment.clear();
        LorkanPlus->eureka_info.clear();
        LOG().Eureka_Set = TEurekaSet();
        LogTest::TearDown();
    }
    void writeSettings(const QByteArray& text)
    {
        // Replaces the whole file. It is flushed and closed when f goes out of scope at the end of
        // the call.
        QFile f(LorkanPlus->CFG->A.SetIniFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(EurekaTest, StartAppliesTheSettingsOfTheFile)
{
    writeSettings("[EurekaSets]\nlmode=1\nmailmode=1\nport=2525\n");
    LOG().Eureka_LoadConfig();
    EXPECT_EQ(LOG().Eureka_Set.PathMode, 1);
    EXPECT_EQ(LOG().Eureka_Set.Mail_port, 2525);
    LOG().Eureka_Start();

    const QString logFile = box.userFolder() + QStringLiteral("tandrel_Log_Error.elf");
    // Path mode 1 puts the log in the user folder, named after FileNameNoExt plus _Log_Error.elf.
    EXPECT_EQ(LOG().Eureka_log_Path, logFile);
    EXPECT_EQ(crashlog::logPath(), logFile);
    EXPECT_TRUE(LOG().Eureka_Installed());
    EXPECT_TRUE(LOG().Eureka_Active());
    EXPECT_FALSE(crashlog::freezeWatchOn());
    EXPECT_EQ(crashlog::freezeTimeout(), 20);
    // Mail mode 1: the maker's mailbox of the deployment settings (never sent to).
    EXPECT_EQ(LOG().Eureka_Mail.password, QStringLiteral("tulpig"));
    // The port of the file fills Mail_port only. In mail mode 1 the mail settings come from the
    // deployment settings, with port 25.
    EXPECT_EQ(LOG().Eureka_Mail.port, 25);
    EXPECT_TRUE(LOG().Eureka_ConfigSummary().endsWith(QStringLiteral("<br><br>") + logFile));

    // Eureka_SetActive returns the state it set, as checked for both values.
    EXPECT_FALSE(LOG().Eureka_SetActive(false));
    EXPECT_FALSE(LOG().Eureka_Active());
    EXPECT_TRUE(LOG().Eureka_SetActive(true));

    // Mode 0 writes no file; mode 2 takes the user's own server.
    writeSettings("[EurekaSets]\nlmode=0\nmailmode=2\npass=moje\n");
    LOG().Eureka_LoadConfig();
    LOG().Eureka_Start();
    // Mode 0 gives no log path. Mode 2 takes the password from the file and, with no port there,
    // port 25.
    EXPECT_TRUE(LOG().Eureka_log_Path.isEmpty());
    EXPECT_EQ(LOG().Eureka_Mail.password, QStringLiteral("moje"));
    EXPECT_EQ(LOG().Eureka_Mail.port, 25);
}

// A save by the settings form survives the program's own copy of the file,
// and the program's pending changes are kept.
TEST_F(EurekaTest, SetBoxSaveSurvivesTheProgramsCopy)
{
    writeSettings("[Inne]\na=1\n");
    TLNConfig& cfg = *LorkanPlus->CFG;
    // The program's in-memory copy of the settings file, holding a pending key b not yet written.
    cfg.A.AppIniFile = std::make_unique<TMemIniFile>(cfg.A.SetIniFile);
    cfg.A.AppIniFile->writeString(QStringLiteral("Inne"), QStringLiteral("b"), QStringLiteral("2"));

    // Sets the form's port and, when an answer is given, queues it for the confirmation the button
    // raises, then presses the button.
    auto setPort = [](int port, const QString& answer, const QString& button) {
        return [=](QWidget* w) {
            w->findChild<QSpinBox*>(QStringLiteral("port"))->setValue(port);
            if (!answer.isEmpty())
                testsupport::answerNextModal(testsupport::clickButton(answer));
            testsupport::clickButton(button)(w);
        };
    };
    testsupport::answerNextModal(setPort(2525, QStringLiteral("Tak"), QStringLiteral("OK")));
    EXPECT_TRUE(LOG().Eureka_SetBox());
    EXPECT_EQ(LOG().Eureka_Set.Mail_port, 2525);
    // The program then writes its own copy. The file must keep the form's port beside both the
    // original key a and the pending key b.
    ASSERT_TRUE(cfg.A.AppIniFile->updateFile());
    const TMemIniFile file(cfg.A.SetIniFile);
    EXPECT_EQ(file.readInteger(QStringLiteral("EurekaSets"), QStringLiteral("port"), 0), 2525);
    EXPECT_EQ(file.readString(QStringLiteral("Inne"), QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(file.readString(QStringLiteral("Inne"), QStringLiteral("b")), QStringLiteral("2"));

    // Cancelled: nothing saved, the settings in force stay.
    testsupport::answerNextModal(setPort(110, QString(), QStringLiteral("Anuluj")));
    EXPECT_FALSE(LOG().Eureka_SetBox());
    EXPECT_EQ(LOG().Eureka_Set.Mail_port, 2525);
    EXPECT_EQ(TMemIniFile(cfg.A.SetIniFile).readInteger(QStringLiteral("EurekaSets"), QStringLiteral("port"), 0), 2525);
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
    // Dropped so the next test cannot write this copy over its own file.
    cfg.A.AppIniFile.reset();
}

TEST_F(EurekaTest, CustomDataAndReportFromCode)
{
    // With empty globals only the two empty ESQL and ECMT lines remain.
    EXPECT_EQ(LOG().Eureka_CustomData(), (QStringList { QStringLiteral("ESQL="), QStringLiteral("ECMT=") }));
    LastSQLText = QStringLiteral("select * from qver");
    LastComment = QStringLiteral("Podłaczenie bazy formy_db.fdb");
    // The eureka_info lines follow a separator line and are numbered [00], [01], keeping their
    // trailing spaces.
    LorkanPlus->eureka_info << QStringLiteral("Tandrel  ") << QStringLiteral("wersja 2");
    EXPECT_EQ(LOG().Eureka_CustomData(),
              (QStringList { QStringLiteral("ESQL=select * from qver"), QStringLiteral("ECMT=Podłaczenie bazy formy_db.fdb"),
                             QStringLiteral("[=-----------------------"), QStringLiteral("[00]=Tandrel  "),
                             QStringLiteral("[01]=wersja 2") }));

    // The built-in start gives the same log path as Eureka_Start in mode 1.
    LOG().Eureka_StartBuiltIn();
    const QString logFile = box.userFolder() + QStringLiteral("tandrel_Log_Error.elf");
    EXPECT_EQ(LOG().Eureka_log_Path, logFile);
    // Writes a report holding the message and the custom data, then throws.
    EXPECT_THROW(LOG().Eureka_Error(QStringLiteral("Błąd testowy")), TEurekaError);
    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Error     : Błąd testowy\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nESQL=select * from qver\nECMT=Podłaczenie bazy formy_db.fdb\n"
                                             "[=-----------------------\n[00]=Tandrel  \n[01]=wersja 2\n")));

    // Passed through to the crash log's freeze watch, timeout included.
    LOG().Eureka_AntiFreze(true, 60);
    EXPECT_TRUE(crashlog::freezeWatchOn());
    EXPECT_EQ(crashlog::freezeTimeout(), 60);
    LOG().Eureka_AntiFreze(false, 60);
    EXPECT_FALSE(crashlog::freezeWatchOn());
}

TEST_F(EurekaTest, SummaryAndLogFileAreShown)
{
    LOG().Eureka_Set.PathMode = 1;
    LOG().Eureka_Start();
    // A report is written so the log file exists for the viewer.
    ASSERT_TRUE(crashlog::writeReport(QStringLiteral("do podglądu")));

    QString title;
    QString shown;
    // Collects the text and plainText properties of every child widget, since the dialogs show
    // their content in different widget kinds.
    auto capture = [&](QWidget* w) {
        title = w->windowTitle();
        shown.clear();
        for (QObject* o : w->findChildren<QObject*>())
            for (const char* prop : { "text", "plainText" })
                if (o->property(prop).isValid())
                    shown += o->property(prop).toString() + QLatin1Char('\n');
        w->close();
    };
    testsupport::answerNextModal(capture);
    LOG().Eureka_ViewConfig();
    EXPECT_EQ(title, QStringLiteral("Eureka Log"));
    EXPECT_TRUE(shown.contains(QStringLiteral("W katalogu danych aplikacji"))) << qPrintable(shown);

    testsupport::answerNextModal(capture);
    LOG().Eureka_LogView();
    // The log viewer's title is the log file's path.
    EXPECT_EQ(title, LOG().Eureka_log_Path);
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
}

} // namespace
