/*
 * Tests that TLNConfig::Start, run inside a sandboxed program folder, derives the user folder, INI
 * file names, temporary folder, server INI settings, title and test mode, fills an existing
 * project-info file, and opens the debug window only when it is switched on. StartFixture gives
 * each test a sandbox with no deployed settings or databases and a program named "X". It also
 * resets the login switch and key on the global LorkanPlus->DBTools, because Start writes them and
 * they outlive each test. Most tests are tables: each case builds a fresh TLNConfig, sets its S or
 * DB inputs, calls Start, then checks the A fields and the config_info lines. The remaining tests
 * cover per-folder caching of deployment settings, the lazy password read in DB_Link, tray
 * restore, and opening the user folder through a captured file-URL handler.
 */
#include "framework/core/lnconfig.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_f_datam.h"
#include "framework/core/ln_qdebug_form.h"
#include "framework/util/vsys.h"
#include "framework/core/xlndebug.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/memostyler.h"
#include "platform/db/database.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/specialfolders.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "support/fresh_databases.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"

#include <qpa/qplatformwindow.h>

#include <sys/stat.h>

namespace {

// Returns the permission bits of the path (st_mode masked with 07777, so setuid, setgid and sticky
// are kept too), or -1 when stat fails. The path is converted with QFile::encodeName into the
// local file-system encoding, so the result compares directly with octal literals such as 0700.
int modeOf(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// WriteOnly truncates any existing file, so each call replaces the whole content. The file is
// closed when f leaves scope. ASSERT_TRUE inside this void helper only returns from the helper,
// not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Registers itself as the handler for the "file" scheme, so QDesktopServices::openUrl records the
// URL instead of launching anything. The destructor removes the handler so later tests see the
// default behaviour again. The slot is named by the string "take", which needs the moc output
// included at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "take"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void take(const QUrl& url) { urls.append(url); }
};

// A program "X" in the sandbox's program folder; its own per-user data and cache folders.
// The title a platform window shows for a caption.
struct PlatformTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

class StartFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp skips the test body when the sandbox could not be prepared.
        ASSERT_TRUE(box.ok());
        setProgram("X");
        // change_login and its key live on the global DBTools object and are set by Start when a
        // server INI asks for it, so each test starts from "off".
        LorkanPlus->DBTools->change_login = false;
        LorkanPlus->DBTools->change_login_key.clear();
    }
    void setProgram(const QString& name) { box.setProgramName(name); }
    QString beside(const QString& name) const { return box.beside(name); }
    QString programFolder() const { return box.programFolder() + "/"; }
    // Builds a path under the sandbox data home; for example, data("u/") gives dataHome + "/u/".
    QString data(const QString& path) const { return box.dataHome() + "/" + path; }

    // deploySettings=false leaves no tandrel_deploy.ini beside the program, so only files a test
    // writes itself are present.
    testsupport::ProgramSandbox box{{.deploySettings = false, .databases = false}};
};

} // namespace

TEST_F(StartFixture, UserFolder)
{
    const QString absolute = box.beside("elsewhere/ustawienia");
    struct Case {
        QString setting;
        QString folder;
        bool privateFolder;
    };
    // A relative setting, written with backslashes or with forward slashes, lands under the data
    // home with forward slashes and a trailing slash. An absolute path is kept and given a
    // trailing slash. An empty setting falls back to the program folder.
    const Case cases[] = {
        {"varlensoft\\tandrel\\", data("varlensoft/tandrel/"), true},
        {"varlensoft/tandrel", data("varlensoft/tandrel/"), true},
        {absolute, absolute + "/", true},
        {"", programFolder(), false},
    };
    for (const Case& c : cases) {
        TLNConfig cfg;
        cfg.S.path_user_folder = c.setting;
        cfg.Start();
        EXPECT_EQ(cfg.A.path_user_folder, c.folder) << c.setting.toStdString();
        EXPECT_TRUE(QFileInfo(c.folder).isDir());
        // Only folders that Start creates are checked for mode 0700; the program folder belongs to
        // the sandbox.
        if (c.privateFolder) {
            EXPECT_EQ(modeOf(c.folder), 0700) << c.setting.toStdString();
        }
        // The local database folder is always the user folder plus "bazy/".
        EXPECT_EQ(cfg.DB.Local_Database_path, c.folder + "bazy/");
        EXPECT_TRUE(cfg.config_info.contains("path_user: " + c.folder));
        EXPECT_TRUE(cfg.config_info.contains("local_database_path: " + c.folder + "bazy/"));
    }
}

TEST_F(StartFixture, IniFilesAndTemporaryFolder)
{
    struct Case {
        const char* program;
        const char* base;
    };
    // The base name drops the extension, so program "X.bin" gives base "X" and a settings file
    // named "XSets.ini".
    const Case cases[] = {{"X", "X"}, {"tandrel", "tandrel"}, {"X.bin", "X"}};
    for (const Case& c : cases) {
        setProgram(c.program);
        const QString uf = data("u/");
        QDir().mkpath(uf);
        // Written before Start, so reading dxsk back proves that AppIniFile opened this existing
        // file rather than a new one.
        writeFile(uf + c.base + "Sets.ini", "[spec_sys_set]\ndxsk=abc\n");
        TLNConfig cfg;
        cfg.S.path_user_folder = "u";
        cfg.Start();
        EXPECT_EQ(cfg.A.FileNameNoExt, c.base);
        EXPECT_EQ(cfg.A.SetIniFile, uf + c.base + "Sets.ini");
        // The local file name appends "LSets.ini" to the whole "<base>Sets" name. For example, "X"
        // gives "XSetsLSets.ini". SetLIniFileEx holds the same name without the folder.
        EXPECT_EQ(cfg.A.SetLIniFile, uf + c.base + "SetsLSets.ini");
        EXPECT_EQ(cfg.A.SetLIniFileEx, QString(c.base) + "SetsLSets.ini");
        ASSERT_TRUE(cfg.A.AppIniFile && cfg.A.AppLIniFile);
        EXPECT_EQ(cfg.A.AppIniFile->fileName(), cfg.A.SetIniFile);
        EXPECT_EQ(cfg.A.AppIniFile->readString("spec_sys_set", "dxsk"), "abc");
        EXPECT_EQ(cfg.A.AppLIniFile->fileName(), cfg.A.SetLIniFile);
        EXPECT_TRUE(cfg.config_info.contains("setini: " + cfg.A.SetIniFile));
    }

    // With no user-folder setting, the temporary folder still lies under the cache home, not the
    // user folder, and is private.
    TLNConfig cfg;
    cfg.Start();
    EXPECT_EQ(cfg.A.path_temp_directory, box.cacheHome() + "/varlensoft/tmp/varlen_temporary/");
    EXPECT_EQ(modeOf(cfg.A.path_temp_directory), 0700);
    EXPECT_TRUE(cfg.config_info.contains("temp: " + cfg.A.path_temp_directory));
}

TEST_F(StartFixture, ServerIni)
{
    struct Case {
        const char* name;          // DB.serwer_ini_name
        const char* setServerPath; // DB.set_serwer_path
        const char* fileName;      // written beside the program, nullptr for none
        QString expectedPrefix;
        bool opened;
        bool changeLogin;
        const char* key;
    };
    const QByteArray content = "[SQL]\nbaza=srv/3050:\nuse_key=1\nkey=dXNlciRwYXNz\n";
    // Case one: the default name with the file present takes the prefix from baza and the login
    // key from key, because use_key=1. Case two: with no file, the INI object is still created but
    // yields no prefix and no login change. Case three: a custom name is honoured. Case four:
    // set_serwer_path wins, and the INI is not opened even though the file exists.
    const Case cases[] = {
        {"", "", "serwer.ini", "srv/3050:", true, true, "dXNlciRwYXNz"},
        {"", "", nullptr, "", true, false, ""},
        {"inny.ini", "", "inny.ini", "srv/3050:", true, true, "dXNlciRwYXNz"},
        {"", "127.0.0.1/3051:", "serwer.ini", "127.0.0.1/3051:", false, false, ""},
    };
    for (const Case& c : cases) {
        // Removes both candidate files so that each case sees only the file it writes.
        QFile::remove(beside("serwer.ini"));
        QFile::remove(beside("inny.ini"));
        if (c.fileName)
            writeFile(beside(c.fileName), content);
        LorkanPlus->DBTools->change_login = false;
        LorkanPlus->DBTools->change_login_key.clear();

        TLNConfig cfg;
        cfg.DB.serwer_ini_name = c.name;
        cfg.DB.set_serwer_path = c.setServerPath;
        cfg.Start();
        // An empty DB.serwer_ini_name is replaced by "serwer.ini" and stored back in the config.
        const QString iniName = *c.name ? c.name : "serwer.ini";
        EXPECT_EQ(cfg.DB.serwer_ini_name, iniName);
        EXPECT_EQ(cfg.A.path_SerwerDataBase, c.expectedPrefix);
        EXPECT_EQ(cfg.A.SerwerIni != nullptr, c.opened);
        EXPECT_EQ(cfg.A.SerwerIniFileName, c.opened ? beside(iniName) : QString());
        EXPECT_EQ(LorkanPlus->DBTools->change_login, c.changeLogin);
        EXPECT_EQ(LorkanPlus->DBTools->change_login_key, c.key);
        // The INI path is logged in config_info even when the file is not opened.
        EXPECT_TRUE(cfg.config_info.contains("serwerini: " + beside(iniName)));
        EXPECT_TRUE(cfg.config_info.contains("serwer: " + c.expectedPrefix));
    }
}

TEST_F(StartFixture, TitleTestModeAndFormats)
{
    struct Case {
        bool testFile;
        const char* title;
    };
    // The mere presence of testemode.txt beside the program, even when empty, switches on TestMode
    // and prefixes the title with "[CM!]".
    const Case cases[] = {{false, "Tandrel"}, {true, "[CM!]Tandrel"}};
    for (const Case& c : cases) {
        QFile::remove(beside("testemode.txt"));
        if (c.testFile)
            writeFile(beside("testemode.txt"), "");
        TLNConfig cfg;
        cfg.S.AppName = "Tandrel";
        cfg.S.dm_caption = "LN DataM";
        const double before = Tmytime::Now();
        cfg.Start();
        EXPECT_EQ(cfg.A.TestMode, c.testFile);
        EXPECT_EQ(cfg.A.Title, c.title);
        // A window's title reaches the platform as the caption alone.
        EXPECT_EQ(PlatformTitle::formatWindowTitle(QStringLiteral("Rejestr części"), QStringLiteral(" \u2014 ")),
                  QStringLiteral("Rejestr części"));
        // TimeProgramStart is taken during Start, so it lies between the two Tmytime::Now
        // readings.
        EXPECT_GE(cfg.A.TimeProgramStart, before);
        EXPECT_LE(cfg.A.TimeProgramStart, Tmytime::Now());
        // The application name is the first line that Start adds to config_info.
        EXPECT_EQ(cfg.config_info.value(0), "appname: Tandrel");
        // Start creates the global data-module form, titled with dm_caption and kept hidden.
        ASSERT_TRUE(LN_F_DataM);
        EXPECT_EQ(LN_F_DataM->windowTitle(), "LN DataM");
        EXPECT_FALSE(LN_F_DataM->isVisible());
    }
    // These checks expect that, after Start, the default locale prints a point and no group
    // separator, and that the tooltip base colour is pure green.
    EXPECT_EQ(QLocale().toString(1234.5), "1234.5");
    EXPECT_EQ(QString::asprintf("%.1f", 2.5), "2.5");
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 255, 0));
}

TEST_F(StartFixture, ProjectInfoOnlyWhenPresent)
{
    TLNConfig absent;
    absent.Start();
    // Start never creates the project-info file; it only fills one that already exists.
    EXPECT_FALSE(QFileInfo::exists(beside("__projekt_info.ini")));

    writeFile(beside("__projekt_info.ini"), "; start facts\n[dane]\nstart=old\n");
    TLNConfig cfg;
    cfg.S.AppName = "Tandrel";
    cfg.S.w_sieciowa = true;
    cfg.S.path_user_folder = "varlensoft/tandrel";
    const double before = Tmytime::Now();
    cfg.Start();
    TMemIniFile info(beside("__projekt_info.ini"));
    // The file's leading comment line survives the rewrite.
    EXPECT_TRUE(info.text().startsWith("; start facts\n"));
    // The stored start time is text with '-', ' ' and ':' separators. Stripping them and keeping
    // 12 characters gives the compact code that decode_date_time reads. Passing before through
    // date_time_code puts both sides at that same precision.
    const double written = Vsys->myTime.decode_date_time(
        info.readString("dane", "start").remove('-').remove(' ').remove(':').left(12));
    EXPECT_GE(written, Vsys->myTime.decode_date_time(Vsys->myTime.date_time_code(before)));
    EXPECT_EQ(info.readString("dane", "appname"), "Tandrel");
    EXPECT_EQ(info.readString("dane", "exename"), "X");
    // ver/s mirrors S.w_sieciowa.
    EXPECT_TRUE(info.readBool("ver", "s", false));
    EXPECT_EQ(info.readString("path", "fu"), cfg.A.path_user_folder);
    EXPECT_EQ(info.readString("path", "localdb"), cfg.A.path_user_folder + "bazy/");
}

TEST_F(StartFixture, DebugWindowOnlyWhenSwitchedOn)
{
    // Uses the global config because the debug form and LorkanPlus->QDebug read LorkanPlus->CFG.
    TLNConfig& cfg = *LorkanPlus->CFG;
    cfg.S.AppName = "Tandrel";
    // Each of these leaves debugging off: no file, no use key, use=0, or use=1 in another section.
    // The enabling file later uses "[SET]" and "Use", so section and key match regardless of case.
    const char* const off[] = {nullptr, "[set]\n", "[set]\nuse=0\n", "[inne]\nuse=1\n"};
    for (const char* text : off) {
        QFile::remove(beside("_debug.ini"));
        if (text)
            writeFile(beside("_debug.ini"), text);
        cfg.Start();
        EXPECT_FALSE(cfg.A.Use_Debug) << (text ? text : "no file");
        // With debugging off, messages and counters must not create the form.
        LorkanPlus->QDebug->SMessage("m", false);
        LorkanPlus->QDebug->IncCount(1);
        EXPECT_TRUE(LN_QDEBUG_FORM == nullptr) << (text ? text : "no file");
    }

    writeFile(beside("_debug.ini"), "[SET]\nUse=1\n");
    cfg.Start();
    ASSERT_TRUE(cfg.A.Use_Debug);
    ASSERT_TRUE(LN_QDEBUG_FORM);
    TLN_QDEBUG_FORM* f = LN_QDEBUG_FORM;
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->parentWidget());
    EXPECT_EQ(f->Panel1->text(), "Tandrel");
    EXPECT_EQ(f->Memo1->toPlainText(), cfg.config_info.join('\n'));
    // The message memo is styled and keeps its own menu.
    EXPECT_NE(f->AdvMemo1->document()->findChild<TMemoStyler*>(), nullptr);
    EXPECT_NE(f->AdvMemo1->contextMenuPolicy(), Qt::CustomContextMenu);
    // The form sits flush with the right edge of the primary screen, measured by its frame width.
    EXPECT_EQ(f->x(), QGuiApplication::primaryScreen()->geometry().width() - f->frameGeometry().width());

    LorkanPlus->QDebug->SMessage("first", false);
    LorkanPlus->QDebug->SMessage("second", false);
    // Each new message goes on top, so the newest line comes first.
    EXPECT_EQ(f->AdvMemo1->toPlainText(), "second\nfirst");
    LorkanPlus->QDebug->SMessageTime("third", true);
    EXPECT_TRUE(f->AdvMemo1->toPlainText().endsWith(">> third"));
    // The length equals the "hh:nn:ss>> third" pattern alone, so passing true cleared the earlier
    // lines before adding the timed one.
    EXPECT_EQ(f->AdvMemo1->toPlainText().size(), QString("hh:nn:ss>> third").size());
    QTest::mouseClick(f->ButtonClear, Qt::LeftButton);
    EXPECT_EQ(f->AdvMemo1->toPlainText(), "");

    // Counter 1 is raised twice and counter 3 once. Numbers 4 and 0 change none of the first three
    // panels, which show counters 1 to 3 with a leading space.
    for (int nr : {1, 1, 3, 4, 0})
        LorkanPlus->QDebug->IncCount(nr);
    EXPECT_EQ(f->PanelCount[0]->text(), " 2");
    EXPECT_EQ(f->PanelCount[1]->text(), " 0");
    EXPECT_EQ(f->PanelCount[2]->text(), " 1");
    // The first X button zeroes only counter 1 and its panel.
    QTest::mouseClick(f->ButtonX[0], Qt::LeftButton);
    EXPECT_EQ(f->count1, 0);
    EXPECT_EQ(f->PanelCount[0]->text(), " 0");
    EXPECT_EQ(f->PanelCount[2]->text(), " 1");

    // Hidden again, the next message shows it.
    f->hide();
    LorkanPlus->QDebug->SMessage("again", false);
    EXPECT_TRUE(f->isVisible());
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // SBMP puts the pixmap into Image1 at its own size.
    LorkanPlus->QDebug->SBMP(red);
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(8, 8));

    // Use_Debug is checked on every message, not only during Start.
    cfg.A.Use_Debug = false;
    LorkanPlus->QDebug->SMessage("ignored", false);
    EXPECT_FALSE(f->AdvMemo1->toPlainText().contains("ignored"));
    f->hide();
}

TEST_F(StartFixture, RootObjectAndDatabaseLogin)
{
    ASSERT_TRUE(LorkanPlus);
    const TXLorkanPlus& L = *LorkanPlus;
    EXPECT_TRUE(L.CFG && L.D && L.Tools && L.DBTools && L.DIC && L.USR && L.LOG && L.PH && L.WF && L.Filtry
        && L.VCL && L.FOTOId && L.QDebug && L.Users);
    // Default connection parameters have the "key=value" form that is passed to the database
    // driver.
    EXPECT_EQ(L.DBTools->dbc_login, "user_name=SYSDBA");
    EXPECT_EQ(L.DBTools->dbc_charset, "lc_ctype=WIN1250");

    // The database password is read from the deployment file beside the
    // program when the first link needs it: settings written after the
    // program has loaded count. Each case is a program folder of its own.
    const testsupport::FreshDatabases dbs;
    ASSERT_TRUE(dbs.ok());
    // An empty server prefix keeps mainPath, an absolute path, unchanged when DB_Link resolves it.
    LorkanPlus->CFG->A.path_SerwerDataBase.clear();
    struct Case {
        const char* folder;
        const char* deploy;   // nullptr: no file
        const char* password;
    };
    const Case cases[] = {{"a", "[db]\npassword=z-pliku\n", "password=z-pliku"}, {"b", nullptr, "password="}};
    for (const Case& c : cases) {
        QDir().mkpath(beside(c.folder));
        // Each case uses its own program folder because deployment settings are cached per folder,
        // as the next test shows.
        setProgram(QString::fromLatin1(c.folder) + "/X");
        if (c.deploy)
            writeFile(beside(QString::fromLatin1(c.folder) + "/tandrel_deploy.ini"), c.deploy);
        TLN_DBTools tools;
        // A fresh TLN_DBTools has no password yet; the first DB_Link fills it from the deployment
        // file, or leaves "password=" when there is none.
        EXPECT_TRUE(tools.dbc_password.isEmpty());
        tdb::Database db;
        ASSERT_TRUE(tools.DB_Link(db, dbs.mainPath()));
        EXPECT_EQ(tools.dbc_password, c.password);
        // Read once: the link in use keeps it.
        writeFile(beside(QString::fromLatin1(c.folder) + "/tandrel_deploy.ini"), "[db]\npassword=inne\n");
        ASSERT_TRUE(tools.DB_Link(db, dbs.mainPath()));
        EXPECT_EQ(tools.dbc_password, c.password);
    }
    setProgram("X");

    // The set-up's file carries the deployment's default.
    TMemIniFile deploy(testsupport::sourceDir() + "/config/tandrel_deploy.ini");
    EXPECT_FALSE(deploy.readString("db", "password").isEmpty());
}

TEST_F(StartFixture, DeploymentSettingsAreReadOncePerProgramFolder)
{
    struct Case {
        const char* folder;
        QByteArray first, second;   // the file when first asked, and after it was rewritten
        const char* value;          // both times
    };
    // Cases: a rewritten file is ignored; a UTF-8 BOM with CRLF line ends is read; a file that is
    // not UTF-8 is read as CP1250; a file missing on the first read gives the default "brak" even
    // after it appears.
    const Case cases[] = {
        {"p1", "[about]\nwww=pierwszy\n", "[about]\nwww=drugi\n", "pierwszy"},
        {"p2", "\xEF\xBB\xBF[about]\r\nwww=z BOM\r\n", "", "z BOM"},
        {"p3", "[about]\nwww=Gda\xf1sk\n", "[about]\nwww=inny\n", "Gdańsk"},   // CP1250
        {"p4", {}, "[about]\nwww=po starcie\n", "brak"},                          // missing when first asked
    };
    for (const Case& c : cases) {
        QDir().mkpath(beside(c.folder));
        setProgram(QString::fromLatin1(c.folder) + "/X");
        const QString file = beside(QString::fromLatin1(c.folder) + "/tandrel_deploy.ini");
        // A default-constructed QByteArray is null, which marks "no file" as distinct from empty
        // content.
        if (!c.first.isNull())
            writeFile(file, c.first);
        // The deployment file name follows the current program folder.
        EXPECT_EQ(TLNConfig::DeployFileName(), file);
        EXPECT_EQ(TLNConfig::DeploySetting("about", "www", "brak"), QString::fromUtf8(c.value)) << c.folder;
        writeFile(file, c.second);
        EXPECT_EQ(TLNConfig::DeploySetting("about", "www", "brak"), QString::fromUtf8(c.value)) << c.folder;
    }
    // Each folder keeps its own file.
    setProgram("p1/X");
    // Returns p1's first value although its file was rewritten to "drugi".
    EXPECT_EQ(TLNConfig::DeploySetting("about", "www"), "pierwszy");
}

TEST_F(StartFixture, TrayRestoreAndUserFolder)
{
    TLNConfig cfg;
    cfg.S.path_user_folder = "varlensoft/tandrel";
    cfg.Start();
    // The simple tray icon becomes the current one.
    cfg.SetSimplyTrayIcon();
    ASSERT_TRUE(cfg.QTrayIcon);
    EXPECT_EQ(cfg.QTrayIcon, cfg.Current_TrayIcon);

    QMainWindow main;
    main.show();
    QWidget other;
    other.show();
    // App_Restore un-minimizes every top-level window, not only the main window.
    main.setWindowState(Qt::WindowMinimized);
    other.setWindowState(Qt::WindowMinimized);
    cfg.App_Restore();
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(other.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());

    UrlCatcher catcher;
    // The user folder is opened as a file URL, which UrlCatcher records; exactly one open is
    // expected.
    cfg.Open_Path_User_Folder();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(data("varlensoft/tandrel/")));
}

#include "test_config.moc"
