// The data module: the framework configuration it fills at creation, its
// database components, and its handling of a lost connection.
#include "app/shell/wfdm.h"
#include "framework/core/iuc.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/rights.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "support/db_fixture.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/own_server.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One data module for the suite, as in the program, in a program sandbox
// with the deployment settings.
class DataModule : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        box = std::make_unique<testsupport::ProgramSandbox>(testsupport::ProgramSandbox::Options{.databases = false});
        ASSERT_TRUE(box->ok());
        dm = &box->startDataModule<TWFDM>();
    }
    static void TearDownTestSuite()
    {
        dm = nullptr;
        box.reset();
    }
    void TearDown() override
    {
        testsupport::clearModalAnswers();
        LorkanPlus->CFG->DB.AutoReconnect = false;
    }

    static inline std::unique_ptr<testsupport::ProgramSandbox> box;
    static inline TWFDM* dm = nullptr;
};

struct Titled {
    int nr;
    QString text;
};

TEST_F(DataModule, ConfiguresEverythingTheFrameworkNeeds)
{
    const TLNConfig& cfg = *LorkanPlus->CFG;
    EXPECT_EQ(WFDM, dm);

    EXPECT_EQ(cfg.S.AppName, "Tandrel  ");
    EXPECT_EQ(cfg.S.nr_wersji_bazy, 2);
    EXPECT_TRUE(cfg.S.w_sieciowa);
    EXPECT_EQ(cfg.S.WersjaAsStr, "Wersja sieciowa");
    EXPECT_EQ(cfg.S.path_user_folder, "varlensoft\\tandrel\\");
    EXPECT_EQ(cfg.S.FastHelpFile, "TandrelH.dat");
    EXPECT_EQ(cfg.S.GuideFileName, "td_podrecznik.pdf");
    EXPECT_TRUE(cfg.S.useGuide);
    // The emergency password is the deployment's, not the code's.
    EXPECT_FALSE(cfg.S.a_pass.isEmpty());
    EXPECT_EQ(cfg.S.a_pass, TLNConfig::DeploySetting("login", "emergency_password"));

    EXPECT_EQ(cfg.DB.BaseDataBase, &dm->pFIBDatabase1);
    EXPECT_EQ(cfg.DB.TOOLIBQ, &dm->pFIBQueryP1);
    EXPECT_TRUE(cfg.DB.Use_DataBase_Foto);
    EXPECT_EQ(cfg.DB.FOTODataBase, &dm->pFIBDatabaseFOTO);
    EXPECT_EQ(cfg.DB.Foto_TOOL_IBQ, &dm->pFIBQueryFOTO);
    EXPECT_FALSE(cfg.DB.Use_DataBase_Files);
    EXPECT_EQ(cfg.DB.FileDataBase, &dm->pFIBDatabaseFILE);
    EXPECT_EQ(cfg.DB.File_TOOL_IBQ, &dm->pFIBQueryFILE);
    EXPECT_FALSE(cfg.DB.AutoReconnect);

    EXPECT_EQ(dm->pFIBDatabase1.dialect(), 3);
    EXPECT_EQ(dm->pFIBDatabaseFOTO.dialect(), 1);
    EXPECT_EQ(dm->pFIBDatabaseFILE.dialect(), 1);
    EXPECT_FALSE(dm->pFIBDatabase1.isConnected());
    EXPECT_EQ(&dm->pFIBQueryP1.transaction(), &dm->pFIBTransaction1);
    EXPECT_EQ(&dm->pFIBQueryFOTO.transaction(), &dm->pFIBTransactionFOTO);
    for (tdb::DataSet* ds : {&dm->pFIBDataSetPB, &dm->pFIBDataSet_HD}) {
        EXPECT_EQ(&ds->query().database(), &dm->pFIBDatabase1);
        EXPECT_EQ(ds->dateTimeFormat(), "yyyy-mm-dd  hh:mm:ss");
        EXPECT_EQ(ds->dateFormat(), "yyyy-mm-dd");
        EXPECT_EQ(ds->timeFormat(), "hh:mm:ss");
    }
    EXPECT_EQ(&dm->pFIBDataSetPB.transaction(), &dm->pFIBTransaction2);
    EXPECT_EQ(&dm->pFIBDataSet_HD.transaction(), &dm->pFIBTransaction3);

    // The start calls ran: user folder below the per-user data folder, title,
    // edit-panel dialogs, tray icon.
    EXPECT_EQ(cfg.A.path_user_folder, box->userFolder());
    EXPECT_EQ(cfg.A.Title, "Tandrel  ");
    EXPECT_TRUE(MultiEditFloatCalcHook && MultiEditIntCalcHook && MultiEditDateHook && MultiEditDateTimeHook);
    EXPECT_NE(cfg.QTrayIcon, nullptr);
}

TEST_F(DataModule, DictionaryTitles)
{
    const Titled titles[] = {
        {1, "Indeks form "},
        {2, "Indeks maszyn "},
        {3, "Maszyny - Lokalizacje "},
        {4, "Maszyny - System sterowania "},
        {5, "Maszyny - System mocowania "},
        {6, "Maszyny - Rodzaj napędu "},
        {7, "Maszyny - Rodzaj jednostki wtryskowej "},
        {8, "Maszyny - Oznaczenie jednostki wtryskowej "},
        {9, ""},
        {10, "NAzwy zleceń przeglądów"},
        {11, "Firma - Grupa towarów i usług"},
        {12, "Indeks normaliów "},
        {13, "Części - kategorie "},
        {14, "Części - grupa towarowa(indeks) "},
        {15, "Indeks zasobów dyskowych "},
        {16, "Kategorie czynności/ częsci / awarii "},
        {17, "Rodzaje dokumentów "},
        {18, "Przyczyny awarii "},
        {19, "Wydział "},
        {20, "Formuły formalnego potwierdzenia  "},
        {21, "Materiał konstrukcyjny "},
        {22, "Sposób obróbki powierzchni "},
        {23, "Sposób mocowania formy "},
        {24, "Rodzaj wlewu "},
        {25, "Umiejscowienie wlewu "},
        {26, "Sposób uwalniania wypraski "},
        {27, "Rodzaj wyrzutnika "},
        {28, "System gorąco-kanałowy "},
        {29, "Rodzaj chłodzenia "},
        {30, "Sposób podłączenia chłodzenia "},
        {31, "Podział formy "},
        {32, "Rodzaj tworzywa "},
    };
    const TNL_DICT_SET& s = LorkanPlus->DIC->S;
    for (const Titled& t : titles) {
        const TNL_DICT_SET_D& d = s.D[t.nr];
        EXPECT_EQ(d.name, t.text) << t.nr;
        // A title alone: the phrase column is captioned with it, code and remarks are not.
        EXPECT_EQ(d.c_name, t.text) << t.nr;
        EXPECT_TRUE(d.c_k_name.isEmpty() && d.c_u_name.isEmpty()) << t.nr;
    }
    for (int nr = 33; nr <= TNL_DICT_SET::SlotCount; ++nr)
        EXPECT_TRUE(s.D[nr].name.isEmpty()) << nr;
    EXPECT_EQ(LorkanPlus->USR->uset.w_sl, 19);
    EXPECT_EQ(s.D[LorkanPlus->USR->uset.w_sl].name, "Wydział ");
}

TEST_F(DataModule, LoggedEventTypes)
{
    struct Case {
        QString name;
        int32_t color;
    };
    const Case types[] = {
        {"Części - Dodawanie", 0xFFFFFF}, {"Cześci - Edycja", 0xFFFFFF}, {"Części - kasowanie", 13089279},
        {"Rozchód - nowy", 0xFFFFFF},     {"Rozchód - edycja", 0xFFFFFF}, {"Rozchód - kasowanie", 13089279},
    };
    const TLog1set& log = LorkanPlus->LOG->Log1Set;
    ASSERT_EQ(log.pozycji, 6);
    for (int t = 1; t <= 6; ++t) {
        EXPECT_EQ(log.name[t], types[t - 1].name) << t;
        EXPECT_EQ(log.color[t], types[t - 1].color) << t;
    }
    EXPECT_TRUE(log.name[7].isEmpty());
}

TEST_F(DataModule, ProfilesAndRights)
{
    const QString profiles[] = {"Administrator", "Szef",    "Pracownik 1",    "Pracownik 2",
                                "Ustawiacz",     "Audytor", "Szef produkcji", "Operator"};
    TLN_Usr& usr = *LorkanPlus->USR;
    EXPECT_TRUE(usr.uset.profil_pomocniczo);
    ASSERT_EQ(usr.uset.p_max, 8);
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(usr.uset.p_names[p], profiles[p - 1]) << p;
    EXPECT_TRUE(usr.uset.p_names[9].isEmpty());

    // Every right is registered with a name, and nobody logged in holds
    // exactly the restrictions.
    const std::set<int> restrictions = {rights::BlockPrintouts, rights::HideMouldBookkeeping, rights::HidePartPrices};
    usr.wyloguj();
    for (int n = 1; n <= rights::Count; ++n) {
        EXPECT_FALSE(usr.uset.lu_names[n].isEmpty()) << n;
        EXPECT_EQ(usr.uset.lu_mode[n], restrictions.count(n) == 1) << n;
        EXPECT_EQ(usr.TUNR(n), restrictions.count(n) == 1) << n;
    }
    for (int n = rights::Count + 1; n <= TLN_Usr::RightCount; ++n)
        EXPECT_TRUE(usr.uset.lu_names[n].isEmpty() && !usr.uset.lu_mode[n]) << n;
}

// The dialects preset by the module survive the link of the main window:
// a double-quoted text is a string in dialect 1 and a name in dialect 3.
TEST_F(DataModule, LinkKeepsEachDatabasesDialect)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    struct Case {
        tdb::Database* db;
        QString file;
        bool quotedIsText;
    };
    const Case cases[] = {
        {&dm->pFIBDatabase1, fresh.mainPath(), false},
        {&dm->pFIBDatabaseFOTO, fresh.photoPath(), true},
    };
    for (const Case& c : cases) {
        // A failed link shows the connection-error dialog; close it rather than hang.
        testsupport::answerNextModal(testsupport::rejectModal());
        ASSERT_TRUE(LorkanPlus->DBTools->DB_Link(*c.db, c.file)) << c.file.toStdString();
        testsupport::clearModalAnswers();
        tdb::Query q(*c.db);
        q.transaction().start();
        q.setSql("select \"x\" from rdb$database");
        bool isText = true;
        try {
            q.exec();
            EXPECT_EQ(q.field(0).asString(), "x");
        } catch (const tdb::Error&) {
            isText = false;
        }
        q.transaction().rollbackQuietly();
        EXPECT_EQ(isText, c.quotedIsText) << c.file.toStdString();
        EXPECT_FALSE(c.db->connectionLost());
    }
    dm->pFIBDatabase1.disconnect();
    dm->pFIBDatabaseFOTO.disconnect();
}

class DataModuleServer : public DataModule {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TANDREL_TEST_SERVER_SCRIPT"))
            GTEST_SKIP() << "no test server script (run scripts/test.sh)";
        ASSERT_TRUE(server.startWithMainDatabase());
        tdb::ConnectParams p = db().params();
        p.database = server.databaseName();
        p.user = "SYSDBA";
        p.password = server.password();
        try {
            db().connect(p);
        } catch (const tdb::Error& e) {
            if (e.hasCode(isc_charset_not_found))
                GTEST_SKIP() << "the test server has no WIN1250: " << e.message().toStdString();
            throw;
        }
        db().setAutoReconnect(false);
    }
    void TearDown() override
    {
        q().close();
        q().transaction().rollbackQuietly();
        db().disconnect();
        db().setAutoReconnect(false);
        DataModule::TearDown();
    }

    static tdb::Database& db() { return dm->pFIBDatabase1; }
    static tdb::Query& q() { return dm->pFIBQueryP1; }
    // Rows of log1 told apart by their event type.
    static bool write(int te)
    {
        return Vsys->myFib.CommandSQL(q(), QStringLiteral("insert into log1 (te) values (%1)").arg(te));
    }
    static bool written(int te) { return Vsys->myFib.IsIntInTable(q(), te, "log1", "te"); }

    testsupport::OwnServer server;
};

// A statement that meets the lost connection fails as usual; with automatic
// reconnection on, the next one reconnects and succeeds.
TEST_F(DataModuleServer, LostConnectionFailsTheStatementThenReconnects)
{
    enum { A = 1, B, C, X, D };
    LorkanPlus->CFG->DB.AutoReconnect = true;
    ASSERT_TRUE(write(A)) << Vsys->myFib.lastError().toStdString();

    // A write in progress when the server goes away.
    q().transaction().start();
    q().setSql(QStringLiteral("insert into log1 (te) values (%1)").arg(B));
    q().exec();
    server.stop();
    q().setSql(QStringLiteral("insert into log1 (te) values (%1)").arg(C));
    try {
        q().exec();
        q().transaction().commit();
        FAIL() << "a write on a stopped server read as done";
    } catch (const tdb::Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
    }
    q().transaction().rollbackQuietly();
    EXPECT_TRUE(db().connectionLost());

    // The server is still down: the helper reports its failure.
    EXPECT_FALSE(write(X));
    EXPECT_FALSE(Vsys->myFib.lastError().isEmpty());

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(write(D)) << Vsys->myFib.lastError().toStdString();
    EXPECT_FALSE(db().connectionLost());
    struct Case {
        int te;
        bool there;
    };
    for (const Case c : {Case{A, true}, Case{B, false}, Case{C, false}, Case{X, false}, Case{D, true}})
        EXPECT_EQ(written(c.te), c.there) << c.te;
}

// Before the start-up has switched automatic reconnection on, a lost
// connection stays lost and every statement fails.
TEST_F(DataModuleServer, WithoutAutoReconnectTheConnectionStaysLost)
{
    enum { A = 1, B, C };
    ASSERT_TRUE(write(A)) << Vsys->myFib.lastError().toStdString();
    ASSERT_TRUE(server.restart());
    EXPECT_FALSE(write(B));
    EXPECT_TRUE(db().connectionLost());
    EXPECT_FALSE(db().autoReconnect());
    EXPECT_FALSE(write(C));
    db().reconnect();
    EXPECT_TRUE(written(A));
    EXPECT_FALSE(written(B));
    EXPECT_FALSE(written(C));
}

// The server restarts twice while an editor's, a register's and a report's
// data sets are open: after the first restart each reads again through the
// automatic reconnect; after the second they are closed with the old
// attachment's handles still in them.
TEST_F(DataModuleServer, OpenDataSetsSurviveServerRestarts)
{
    LorkanPlus->CFG->DB.AutoReconnect = true;
    db().setAutoReconnect(true);
    for (int te = 1; te <= 5; ++te)
        ASSERT_TRUE(write(te)) << Vsys->myFib.lastError().toStdString();
    auto editor = std::make_unique<TIUC>(db());
    auto list = std::make_unique<tdb::DataSet>(db());
    tdb::DataSet& report = dm->pFIBDataSetPB;
    struct Open {
        tdb::DataSet* ds;
        const char* sql;
    };
    const Open sets[] = {{&editor->DS, "select te from log1 where te = 2"},
                         {list.get(), "select te from log1 order by te"},
                         {&report, "select te from log1 order by te desc"}};
    auto openAll = [&] {
        for (const Open& o : sets) {
            o.ds->setSql(QString::fromLatin1(o.sql));
            o.ds->open(1);
            ASSERT_EQ(o.ds->rowCount(), 1) << o.sql;
        }
    };
    openAll();
    ASSERT_TRUE(server.restart());
    openAll();
    EXPECT_EQ(editor->DS.field(0, "te").asInt(), 2);
    list->fetchAll();
    EXPECT_EQ(list->rowCount(), 5);
    EXPECT_EQ(report.field(0, "te").asInt(), 5);
    EXPECT_TRUE(write(6)) << Vsys->myFib.lastError().toStdString();

    ASSERT_TRUE(server.restart());
    editor.reset();
    list.reset();
    report.close();
    report.transaction().rollbackQuietly();
    EXPECT_TRUE(write(7)) << Vsys->myFib.lastError().toStdString();
    for (int te = 1; te <= 7; ++te)
        EXPECT_TRUE(written(te)) << te;
}

// --- Several workstations --------------------------------------------------------------------

// One workstation of the run below: this test binary as a child process
// (TANDREL_WORKSTATION=n, the server's database and password in the
// environment). Its data module is attached with the program's automatic
// reconnection and keeps a list data set open; it writes its rows of a phase
// with the data module's helper, says so on stdout and waits for the
// parent's word on stdin.
TEST_F(DataModule, WorkstationOfTheServerRestartRun)
{
    const int n = qEnvironmentVariableIntValue("TANDREL_WORKSTATION");
    if (n <= 0)
        GTEST_SKIP() << "a child of SeveralWorkstationsOutliveAServerRestart";
    tdb::Database& db = dm->pFIBDatabase1;
    tdb::ConnectParams p = db.params();
    p.database = qEnvironmentVariable("TANDREL_WORKSTATION_DATABASE");
    p.user = QStringLiteral("SYSDBA");
    p.password = qEnvironmentVariable("TANDREL_WORKSTATION_PASSWORD");
    db.connect(p);
    LorkanPlus->CFG->DB.AutoReconnect = true;
    db.setAutoReconnect(true);
    tdb::Query& q = dm->pFIBQueryP1;
    auto write = [&](int k) {
        return Vsys->myFib.CommandSQL(q, QStringLiteral("insert into log1 (te) values (%1)").arg(n * 1000 + k));
    };
    auto say = [](const char* word) { std::cout << "workstation: " << word << std::endl; };
    auto heard = [](const char* word) {
        std::string line;
        return std::getline(std::cin, line) && line == word;
    };
    const QString mine = QStringLiteral("select te from log1 where te between %1 and %2 order by te").arg(n * 1000).arg(n * 1000 + 999);
    tdb::DataSet list(db);
    list.setSql(mine);
    list.open(1);

    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(write(k)) << k << Vsys->myFib.lastError().toStdString();
    say("written");
    ASSERT_TRUE(heard("down"));
    // The server is gone: the save fails and says so; the open list stays.
    EXPECT_FALSE(write(99));
    EXPECT_FALSE(Vsys->myFib.lastError().isEmpty());
    say("refused");
    ASSERT_TRUE(heard("up"));
    // Back: the next save reconnects, the list reads again.
    for (int k = 6; k <= 10; ++k)
        EXPECT_TRUE(write(k)) << k << Vsys->myFib.lastError().toStdString();
    list.close();
    list.setSql(mine);
    list.open();
    list.fetchAll();
    EXPECT_EQ(list.rowCount(), 10);
    list.close();
    say("written");
    db.disconnect();
    LorkanPlus->CFG->DB.AutoReconnect = false;
}

// Workstations in processes of their own write rows, the server stops while
// each holds an open list and starts again: every one refuses its save
// while the server is down, then goes on; every row saved is there once,
// the refused ones are not. Each step waits for every workstation's word.
TEST_F(DataModuleServer, SeveralWorkstationsOutliveAServerRestart)
{
    constexpr int kStations = 4;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int n = 1; n <= kStations; ++n) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TANDREL_WORKSTATION", QString::number(n));
        env.insert("TANDREL_WORKSTATION_DATABASE", server.databaseName());
        env.insert("TANDREL_WORKSTATION_PASSWORD", server.password());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=DataModule.WorkstationOfTheServerRestartRun"});
        ASSERT_TRUE(p->waitForStarted()) << n;
        stations.push_back(std::move(p));
    }
    // Output of every station kept for the failure message.
    std::vector<QByteArray> output(kStations);
    // Reads station i's lines until "workstation: word"; false when it ended first.
    auto awaitWord = [&](int i, const char* word) {
        const QByteArray line = QByteArray("workstation: ") + word;
        QProcess& p = *stations[i];
        for (;;) {
            while (p.canReadLine()) {
                const QByteArray l = p.readLine();
                output[i] += l;
                if (l.trimmed() == line)
                    return true;
            }
            // A bound for a station that hangs, not a pace: each waits on the word.
            if (p.state() == QProcess::NotRunning || !p.waitForReadyRead(180000)) {
                output[i] += p.readAll();
                return false;
            }
        }
    };
    auto everyStation = [&](const char* word) {
        for (int i = 0; i < kStations; ++i)
            ASSERT_TRUE(awaitWord(i, word)) << "station " << i + 1 << " before \"" << word << "\":\n"
                                            << output[i].toStdString();
    };
    auto tellEveryStation = [&](const char* word) {
        for (auto& p : stations)
            p->write(QByteArray(word) + '\n');
    };

    everyStation("written");
    server.stop();
    tellEveryStation("down");
    everyStation("refused");
    ASSERT_TRUE(server.start());
    tellEveryStation("up");
    everyStation("written");
    for (int i = 0; i < kStations; ++i) {
        QProcess& p = *stations[i];
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(180000)) << i + 1;
        output[i] += p.readAll();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << i + 1;
        EXPECT_EQ(p.exitCode(), 0) << "station " << i + 1 << ":\n" << output[i].toStdString();
    }

    db().setAutoReconnect(true);
    QStringList expected;
    for (int n = 1; n <= kStations; ++n)
        for (int k = 1; k <= 10; ++k)
            expected << QString::number(n * 1000 + k);
    EXPECT_EQ(testsupport::firstColumn(db(), "select te from log1 where te >= 1000 order by te"), expected);
}

} // namespace

TEST(DictionarySlots, SetDictFillsOneSlotAndRefusesOthers)
{
    TLN_DICTIONARY dic;
    EXPECT_TRUE(dic.SetDict(50, "Tytuł", "Fraza", "Uwagi", "Kod"));
    const TNL_DICT_SET_D& d = dic.S.D[50];
    EXPECT_EQ(d.name, "Tytuł");
    EXPECT_EQ(d.c_name, "Fraza");
    EXPECT_EQ(d.c_u_name, "Uwagi");
    EXPECT_EQ(d.c_k_name, "Kod");
    EXPECT_TRUE(d.old_c_name.isEmpty());
    for (int nr : {-1, 0, 51}) {
        EXPECT_FALSE(dic.SetDict(nr, "X")) << nr;
        if (nr == 0) {
            EXPECT_TRUE(dic.S.D[0].name.isEmpty());
        }
    }
    for (int nr = 1; nr < 50; ++nr)
        EXPECT_TRUE(dic.S.D[nr].name.isEmpty()) << nr;
}
