// The main window's start-up, login states and occupancy grid, in-process on
// fresh embedded databases, with the program's own data module and windows.
#include "app/shell/actiontable.h"
#include "app/shell/htmlgrid.h"
#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// One data module for the whole run, as in the program, in one program
// sandbox; each test gets fresh databases in it.
class ProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        box = std::make_unique<ProgramSandbox>();
        ASSERT_TRUE(box->ok());
        appWindow = std::make_unique<QWidget>();
        box->startDataModule<TWFDM>(appWindow.get());
    }
    void TearDown() override
    {
        box.reset();
        appWindow.reset();
    }
    std::unique_ptr<ProgramSandbox> box;
    std::unique_ptr<QWidget> appWindow;
};

ProgramEnvironment* env = nullptr;
const auto registered = ::testing::AddGlobalTestEnvironment(env = new ProgramEnvironment);

// The text of a message window, then its first button (OK / Tak) clicked.
struct Messages {
    QStringList texts;
    QList<bool> splashVisible;
    Ttd_INFO* splash = nullptr;

    ModalAnswer record(const QString& button = QStringLiteral("OK"))
    {
        return [this, button](QWidget* w) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            texts << (label ? label->text() : QString());
            splashVisible << (splash && splash->isVisible());
            clickButton(button)(w);
        };
    }
    ModalAnswer password(const QString& pass)
    {
        return [this, pass](QWidget* w) {
            texts << QStringLiteral("#password");
            splashVisible << (splash && splash->isVisible());
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_NE(edit, nullptr);
            edit->setText(pass);
            clickButton(QStringLiteral("OK"))(w);
        };
    }
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& t : texts)
            n += t.contains(part) ? 1 : 0;
        return n;
    }
};

const QString kVersionStop = QStringLiteral("Niezgodny numer wersjii bazy danych !");
const QString kWrongPassword = QStringLiteral("Hasło nieprawidłowe !");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLNConfig& c = *LorkanPlus->CFG;
        c.DB.BaseDataBase->disconnect();
        c.DB.FOTODataBase->disconnect();
        c.DB.AutoReconnect = false;
        c.A.nr_wersji_bazy = 0;
        ASSERT_TRUE(box().renewDatabases());
        LorkanPlus->USR->wyloguj();
        setLocal(QStringLiteral("close_afl"), true);
        setLocal(QStringLiteral("al"), false);
        clearModalAnswers();
    }
    void TearDown() override
    {
        window.reset();
        info.reset();
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        LorkanPlus->CFG->DB.FOTODataBase->disconnect();
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    static ProgramSandbox& box() { return *env->box; }

    static void setLocal(const QString& key, bool value)
    {
        LorkanPlus->CFG->A.AppLIniFile->writeBool(QStringLiteral("gs"), key, value);
    }

    // Runs statements on the fresh main database before the program links it.
    static void sql(const QStringList& statements) { box().runOnMain(statements); }

    void addUser(int id, int storedProfil, const QString& pass, const std::vector<int>& rights = {})
    {
        QString cols = QStringLiteral("id, nazwisko, imie, profil, pass, status");
        QString vals = QStringLiteral("%1, 'Kowalski%1', 'Jan', %2, '%3', 0").arg(id).arg(storedProfil).arg(pass);
        for (int r : rights) {
            cols += QStringLiteral(", u%1").arg(r);
            vals += QStringLiteral(", 1");
        }
        sql({QStringLiteral("insert into ln_users (%1) values (%2)").arg(cols, vals)});
    }

    // A new main window with its splash, started up once.
    void start()
    {
        info = std::make_unique<Ttd_INFO>();
        msgs.splash = info.get();
        window = std::make_unique<TFormTD>();
        window->setInfoWindow(info.get());
        window->show();
        window->FormActivate();
    }

    Messages msgs;
    std::unique_ptr<Ttd_INFO> info;
    std::unique_ptr<TFormTD> window;
};

// --- Version check ---------------------------------------------------------------

struct VersionCase {
    const char* name;
    const char* statement;   // null: the template's row (version 2)
    int found;
    int stops;
};

class VersionCheck : public MainWindow, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, OneStopMessageForAnotherVersionThenTheLogin)
{
    const VersionCase& c = GetParam();
    if (c.statement)
        sql({QString::fromLatin1(c.statement)});
    if (c.stops)
        answerNextModal(msgs.record());
    answerNextModal(msgs.password(QString()));   // the login goes on: cancelled with nothing typed
    answerNextModal(msgs.record());              // "Hasło nieprawidłowe ! "
    start();
    EXPECT_EQ(LorkanPlus->CFG->A.nr_wersji_bazy, c.found);
    EXPECT_EQ(msgs.count(kVersionStop), c.stops);
    EXPECT_EQ(msgs.count(QStringLiteral("#password")), 1);
    // The splash gives way to every start-up dialog.
    for (bool visible : msgs.splashVisible)
        EXPECT_FALSE(visible);
    EXPECT_TRUE(LorkanPlus->CFG->DB.FOTODataBase->isConnected());
    EXPECT_TRUE(LorkanPlus->CFG->DB.AutoReconnect);
    EXPECT_EQ(info->Label4->text(), QStringLiteral("Program ID: %1.6").arg(c.found));
}

const VersionCase kVersionCases[] = {
    {"expected", nullptr, 2, 0},
    {"older", "update qver set nrv = 1 where id = 1", 1, 1},
    {"missingRow", "delete from qver", -1, 1},
};
INSTANTIATE_TEST_SUITE_P(Versions, VersionCheck, ::testing::ValuesIn(kVersionCases),
                         [](const auto& i) { return std::string(i.param.name); });

// --- Connection failure --------------------------------------------------------

TEST_F(MainWindow, MissingMainDatabaseShowsTheConnectionErrorAndEndsWithFailure)
{
    QFile::remove(box().mainPath());
    bool splashHidden = false;
    answerNextModal([&](QWidget* w) {
        splashHidden = !info->isVisible();
        w->close();
    });
    info = std::make_unique<Ttd_INFO>();
    window = std::make_unique<TFormTD>();
    window->setInfoWindow(info.get());
    // As in the program: the start-up runs inside the event loop, whose status it sets.
    QTimer::singleShot(0, window.get(), [this] { window->FormActivate(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(120000);
    const int rc = QApplication::exec();
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(window->startFailed());
    EXPECT_TRUE(splashHidden);
    EXPECT_FALSE(LorkanPlus->CFG->DB.FOTODataBase->isConnected());
    EXPECT_FALSE(LorkanPlus->CFG->DB.AutoReconnect);
}

TEST_F(MainWindow, BadStoredServerLoginIsAFailedLink)
{
    TLN_DBTools& tools = *LorkanPlus->DBTools;
    tools.change_login = true;
    tools.change_login_key = QStringLiteral("not base64 !");
    int dialogs = 0;
    answerNextModal([&](QWidget* w) {
        ++dialogs;
        w->close();
    });
    start();
    tools.change_login = false;
    tools.change_login_key.clear();
    tools.change_login_error.clear();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(window->startFailed());
    EXPECT_FALSE(LorkanPlus->CFG->DB.BaseDataBase->isConnected());
}

// --- Login states ---------------------------------------------------------------------

struct LoginCase {
    const char* name;
    const char* password;    // typed in the password dialog
    int storedProfil;        // -1: no user row
    std::vector<int> rights;
    bool sections;           // Tandrel, Historia, Harmonogram, Części, Maszyny, Dokumenty, Firmy
    bool alarms, normalia, statistics, settings, counters;
    const char* button14;
};

class LoginRights : public MainWindow, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginRights, AfterLoginEnablesTheSectionsByRights)
{
    const LoginCase& c = GetParam();
    if (c.storedProfil >= 0)
        addUser(7, c.storedProfil, QStringLiteral("TAJNE7"), c.rights);
    const QString typed = QString::fromUtf8(c.password);
    answerNextModal(msgs.password(typed));
    if (typed.isEmpty())
        answerNextModal(msgs.record());   // wrong password
    if (typed == QLatin1String("pelmo4217"))
        answerNextModal(msgs.record());   // the emergency-login notice
    start();
    const TFormTD& w = *window;
    for (const QObject* b : {static_cast<QObject*>(w.AdvGlowButton1), static_cast<QObject*>(w.AdvGlowButton2),
                             static_cast<QObject*>(w.AdvGlowButton3), static_cast<QObject*>(w.AdvGlowButton4),
                             static_cast<QObject*>(w.AdvGlowButton6), static_cast<QObject*>(w.AdvGlowButton7),
                             static_cast<QObject*>(w.AdvGlowButton9), static_cast<QObject*>(w.AdvGlowButton10)})
        EXPECT_EQ(w.isAllowed(b), c.sections) << b->objectName().toStdString();
    EXPECT_EQ(w.isAllowed(w.AdvGlowButton5), c.alarms);
    EXPECT_EQ(w.isAllowed(w.AdvGlowButton8), c.normalia);
    EXPECT_EQ(w.isAllowed(w.AdvGlowButton11), c.statistics);
    EXPECT_EQ(w.isAllowed(w.AdvGlowButton16), c.settings);
    EXPECT_EQ(w.isAllowed(w.AdvGlowButton18), c.counters);
    EXPECT_EQ(w.isAllowed(w.AktualizacjaLicznikow), c.counters);
    // Login, logout, communication and help stay usable in every state.
    for (const QObject* b : {static_cast<QObject*>(w.AdvGlowButton12), static_cast<QObject*>(w.AdvGlowButton14),
                             static_cast<QObject*>(w.AdvGlowButton15), static_cast<QObject*>(w.AdvGlowButton17)})
        EXPECT_TRUE(w.isAllowed(b)) << b->objectName().toStdString();
    EXPECT_EQ(w.AdvGlowButton14->text(), QString::fromUtf8(c.button14));
    // A control whose action does not exist yet is never enabled.
    EXPECT_FALSE(w.AdvGlowButton1->isEnabled());
    EXPECT_TRUE(w.AdvGlowButton14->isEnabled());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(w.statusPanelCount(), 6);
    EXPECT_FALSE(w.simplePanelMode());
    if (c.storedProfil >= 0) {
        EXPECT_TRUE(w.statusPanel(0)->property("markup").toString().contains(QStringLiteral("Kowalski7 Jan")));
    }
}

const LoginCase kLoginCases[] = {
    {"nobody", "", -1, {}, false, false, false, false, false, false, "Zaloguj"},
    {"emergency", "pelmo4217", -1, {}, false, false, false, false, true, false, "Zaloguj"},
    {"profile1", "tajne7", 0, {}, true, true, true, true, true, true, "Zmień użytkownika"},
    {"ordinaryWithRights", "tajne7", 2, {5, 17, 24}, true, true, true, true, false, true, "Zmień użytkownika"},
    {"ordinaryWithout", "tajne7", 2, {1, 14}, true, true, false, false, false, false, "Zmień użytkownika"},
};
INSTANTIATE_TEST_SUITE_P(States, LoginRights, ::testing::ValuesIn(kLoginCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MainWindow, WrongPasswordClosesTheWindowUnlessTheLocalSettingKeepsItOpen)
{
    setLocal(QStringLiteral("close_afl"), false);
    answerNextModal(msgs.password(QStringLiteral("zle")));
    answerNextModal(msgs.record());
    start();
    EXPECT_EQ(msgs.count(kWrongPassword), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, LogoutWithTheSettingOnKeepsTheWindowWithSectionsOff)
{
    addUser(3, 0, QStringLiteral("ADM"));
    answerNextModal(msgs.password(QStringLiteral("adm")));
    start();
    ASSERT_TRUE(window->isAllowed(window->AdvGlowButton1));
    window->AdvGlowButton15->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isAllowed(window->AdvGlowButton1));
    EXPECT_EQ(window->AdvGlowButton14->text(), QStringLiteral("Zaloguj"));
    // Activating the window again does not repeat the start-up.
    window->FormActivate();
    EXPECT_EQ(pendingModalAnswers(), 0);
}

// --- Action rules ------------------------------------------------------------------

// Every rule in every login state, on controls of their own: a control whose
// rule does not hold stays disabled, and its action does nothing even when
// its signal is emitted directly.
TEST_F(MainWindow, ActionRulesFollowTheLoginAndAreCheckedWhenTheActionRuns)
{
    using R = TActionRule;
    const TActionRule rules[] = {R::always(), R::anyLogin(), R::realLogin(), R::right(5), R::profile(3),
                                 R::administerUsers()};
    const char* const names[] = {"always", "anyLogin", "realLogin", "right5", "profile3", "administerUsers"};
    struct State {
        const char* name;
        QString password;   // empty: nobody logged in
        bool holds[6];
    };
    const State states[] = {
        {"administrator", QStringLiteral("admin"), {true, true, true, true, false, true}},
        {"profile3Right5", QStringLiteral("prawo5"), {true, true, true, true, true, false}},
        {"profile3", QStringLiteral("bez"), {true, true, true, false, true, false}},
        {"emergency", LorkanPlus->CFG->S.a_pass, {true, true, false, false, false, true}},
        {"nobody", QString(), {true, false, false, false, false, false}},
    };
    addUser(5, 2, QStringLiteral("PRAWO5"), {5});
    addUser(6, 2, QStringLiteral("BEZ"));
    ASSERT_TRUE(box().loginAdministrator(QStringLiteral("admin")));

    for (const State& s : states) {
        TLN_Usr& u = *LorkanPlus->USR;
        u.wyloguj();
        if (!s.password.isEmpty()) {
            ASSERT_TRUE(u.logowanie_s(s.password)) << s.name;
        }
        QWidget host;
        QMenu menu(&host);
        int runs[6] = {};
        QList<TMainAction> rows;
        QList<TXiButton*> buttons;
        QList<QAction*> items;
        for (int i = 0; i < 6; ++i) {
            buttons << new TXiButton(&host);
            items << menu.addAction(QString::fromLatin1(names[i]));
            rows.append({buttons[i], rules[i], [&runs, i] { ++runs[i]; }});
            rows.append({items[i], rules[i], [&runs, i] { ++runs[i]; }});
        }
        TActionTable table;
        table.wire(rows);
        for (int i = 0; i < 6; ++i) {
            const std::string what = std::string(s.name) + " / " + names[i];
            EXPECT_EQ(buttons[i]->isEnabled(), s.holds[i]) << what;
            EXPECT_EQ(items[i]->isEnabled(), s.holds[i]) << what;
            EXPECT_EQ(table.allowed(buttons[i]), s.holds[i]) << what;
            emit buttons[i]->clicked();
            emit items[i]->triggered();
            EXPECT_EQ(table.run(buttons[i]), s.holds[i]) << what;
            EXPECT_EQ(runs[i], s.holds[i] ? 3 : 0) << what;
        }
    }
    LorkanPlus->USR->wyloguj();
}

// --- Occupancy grid -----------------------------------------------------------------

TEST_F(MainWindow, OccupancyGridRowsInSymbolOrderWithEscapedNames)
{
    sql({
        QStringLiteral("insert into formy (id, nazwa, kod1) values (11, 'Pokrywa <A>', 'F-11')"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz, formazdt) "
                       "values (1, 'Wtryskarka <b>', 'b2', 11, '2026-03-04 05:06:07')"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (2, 'Prasa', 'A1', 0)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Stara', 'ć3', 99)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (4, 'Nowa', 'c4', 0)"),
    });
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    THtmlGrid& g = *window->sg1;
    ASSERT_EQ(g.rowCount(), 4);
    // upper(symbol1) in Polish order: A1, B2, C4, Ć3.
    const int ids[] = {2, 1, 4, 3};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.item(r, 4)->text().toInt(), ids[r]) << r;
    // Not installed.
    EXPECT_EQ(g.html(0, 2), QStringLiteral("Forma nie zainstalowana"));
    EXPECT_EQ(g.html(0, 3), QStringLiteral("<img src=\"idx:3\"><A href=\"FORMAI\">Zainstaluj</a><br>"));
    EXPECT_EQ(g.item(0, 5)->text(), QStringLiteral("0"));
    // Installed, names shown literally.
    EXPECT_EQ(g.html(1, 1), QStringLiteral("<img src=\"idx:6\">  Wtryskarka &lt;b&gt;<br><b><font size=\"10\">"
                                           "<A href=\"MAS\">b2</a></font></b>"));
    EXPECT_EQ(g.html(1, 2), QStringLiteral("<img src=\"idx:29\">  Pokrywa &lt;A&gt;<br><b><font size=\"10\">"
                                           "<A href=\"FORM\">F-11</a></font></b>   <font size=\"8\">"
                                           "2026-03-04 05:06:07</font>"));
    EXPECT_EQ(g.html(1, 3), QStringLiteral("<img src=\"idx:2\"><A href=\"FORMAD\">Odinstaluj</a><br>"));
    EXPECT_EQ(g.item(1, 5)->text(), QStringLiteral("11"));
    // A dangling mould id still counts as installed, with empty mould texts and mould id 0.
    EXPECT_TRUE(g.html(3, 2).startsWith(QStringLiteral("<img src=\"idx:29\">  <br>")));
    EXPECT_TRUE(g.html(3, 3).contains(QStringLiteral("FORMAD")));
    EXPECT_EQ(g.item(3, 5)->text(), QStringLiteral("0"));
    // Alternating colours; hidden id columns.
    EXPECT_EQ(g.item(0, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g.item(1, 1)->background().color(), QColor(255, 255, 240));
    EXPECT_EQ(g.item(2, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g.columnWidth(4), 0);
    EXPECT_EQ(g.columnWidth(5), 0);
    // The anchors are found where the text shows them.
    EXPECT_GE(g.rowHeight(1), 44);

    // "Odśwież" reads again.
    sql({QStringLiteral("delete from maszyny")});
    window->XiButton_refresh->click();
    EXPECT_EQ(g.rowCount(), 0);
}

TEST_F(MainWindow, OccupancyRowsFitTheirContentOnceInView)
{
    // Sixty machines whose names wrap to a third line.
    sql({QStringLiteral("execute block as declare n integer = 1; begin while (n <= 60) do begin"
                        " insert into maszyny (id, nazwa, symbol1, formaz) values (:n,"
                        " 'Wtryskarka hydrauliczna dwupłytowa z robotem odbierającym nr ' || :n,"
                        " 'M' || lpad(:n, 3, '0'), 0); n = n + 1; end end")});
    LorkanPlus->CFG->A.AppLIniFile->writeInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), 0);
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    THtmlGrid& g = *window->sg1;
    ASSERT_EQ(g.rowCount(), 60);
    const auto fitted = [&g](int row) {
        int h = g.verticalHeader()->defaultSectionSize();
        for (int c = 1; c <= 3; ++c)
            h = std::max(h, g.contentHeight(row, c));
        return h;
    };
    ASSERT_GT(fitted(0), g.verticalHeader()->defaultSectionSize());
    QCoreApplication::processEvents();
    // Another page is shown: nothing is laid out.
    EXPECT_EQ(window->AdvPageControl1->currentIndex(), 0);
    EXPECT_EQ(g.rowHeight(0), g.verticalHeader()->defaultSectionSize());
    // Shown: the rows in view fit, the rows below wait until they come into view.
    window->AdvPageControl1->setCurrentIndex(2);
    g.viewport()->repaint();
    EXPECT_EQ(g.rowHeight(0), fitted(0));
    EXPECT_EQ(g.rowHeight(59), g.verticalHeader()->defaultSectionSize());
    // Rows that grow push the last ones out again; the scroll range follows.
    const auto showLastRow = [&] {
        for (int pass = 0; pass < 2; ++pass) {
            QCoreApplication::processEvents();
            g.scrollToBottom();
            g.viewport()->repaint();
        }
    };
    showLastRow();
    EXPECT_EQ(g.rowHeight(59), fitted(59));
    // Read again, the rows are laid out afresh.
    sql({QStringLiteral("update maszyny set nazwa = 'Prasa' where id = 60")});
    window->XiButton_refresh->click();
    showLastRow();
    EXPECT_EQ(g.rowHeight(59), g.verticalHeader()->defaultSectionSize());
    EXPECT_EQ(g.rowHeight(58), fitted(58));
}

// --- Closing ---------------------------------------------------------------------------

TEST_F(MainWindow, ClosingKeepsThePageAndTheAutoBox)
{
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    window->AdvPageControl1->setCurrentIndex(2);
    window->HTMLCheckBox1->setChecked(true);
    window->close();
    TMemIniFile saved(LorkanPlus->CFG->A.SetLIniFile);
    EXPECT_EQ(saved.readInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), -1), 2);
    EXPECT_TRUE(saved.readBool(QStringLiteral("gop"), QStringLiteral("podsw"), false));
}

} // namespace
