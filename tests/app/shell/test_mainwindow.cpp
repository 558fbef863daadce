// The main window's start-up, login states and occupancy grid, in-process on
// fresh embedded databases, with the program's own data module and windows.
#include "app/parts/mmail.h"
#include "app/parts/mmail_edit.h"
#include "app/shell/actiontable.h"
#include "app/shell/unittd.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_info.h"
#include "app/shell/utd_planboard.h"
#include "app/shell/utd_tools.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/dataui/yearplanner.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/window_slots.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/register_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// The text of a message window, then its first button (OK / Tak) clicked.
struct Messages {
    // One entry per answered dialog: the text of its label HTMLabel1 (empty when there is none),
    // or "#password" for the password dialog.
    QStringList texts;
    // Kept in step with `texts`: whether the splash was visible when each dialog came up.
    QList<bool> splashVisible;
    Ttd_INFO* splash = nullptr;

    // Returns a handler that records the message and then presses `button`; the question dialogs
    // are answered with "Tak" or "Nie".
    ModalAnswer record(const QString& button = QStringLiteral("OK"))
    {
        return [this, button](QWidget* w) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            texts << (label ? label->text() : QString());
            splashVisible << (splash && splash->isVisible());
            clickButton(button)(w);
        };
    }
    // Returns a handler that types `pass` into the field Edit1 and presses OK.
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
    // Counts the recorded texts that contain `part`. A text that contains it twice still counts
    // once.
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
        // Both databases are disconnected and reconnection is turned off before `renewDatabases`
        // replaces their files. The found version is reset, so each test sees the version from its
        // own start-up.
        c.DB.BaseDataBase->disconnect();
        c.DB.FOTODataBase->disconnect();
        c.DB.AutoReconnect = false;
        c.A.nr_wersji_bazy = 0;
        ASSERT_TRUE(box().renewDatabases());
        LorkanPlus->USR->wyloguj();
        // The two local settings are given fixed values for every test; one test switches
        // close_afl off.
        setLocal(QStringLiteral("close_afl"), true);
        setLocal(QStringLiteral("al"), false);
        // The start-up registers every module's windows again.
        testsupport::resetWindowSlots();
        // Answers queued by a test that failed early are dropped, so they cannot answer the next
        // test's dialogs.
        clearModalAnswers();
    }
    void TearDown() override
    {
        // The window goes before the splash that it was given.
        window.reset();
        info.reset();
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        LorkanPlus->CFG->DB.FOTODataBase->disconnect();
        // Any answer still queued means that an expected dialog never appeared.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    static ProgramSandbox& box() { return *programEnv->box; }

    static void setLocal(const QString& key, bool value)
    {
        LorkanPlus->CFG->A.AppLIniFile->writeBool(QStringLiteral("gs"), key, value);
    }

    // Runs statements on the fresh main database before the program links it.
    static void sql(const QStringList& statements) { box().runOnMain(statements); }

    // Inserts a user row with a plain password and a 1 in each listed right column. For example,
    // `addUser(7, 2, "SIEDEM", {14})` runs `insert into ln_users (id, nazwisko, imie, profil,
    // pass, status, u14) values (7, 'Kowalski7', 'Jan', 2, 'SIEDEM', 0, 1)`.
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
        // Every call makes a new splash and a new window. `msgs.splash` follows the new splash, so
        // the handlers check the one now shown.
        info = std::make_unique<Ttd_INFO>();
        msgs.splash = info.get();
        window = std::make_unique<TFormTD>();
        window->setInfoWindow(info.get());
        window->show();
        // The start-up runs here and synchronously, and its dialogs are answered by the handlers
        // queued beforehand.
        window->FormActivate();
    }

    // Starts up with the password typed at the login ("" nobody, "pelmo4217" the emergency login).
    void startTyping(const char* password)
    {
        // The answers are queued in the order the dialogs appear: the password first, then the
        // message that follows it.
        const QString typed = QString::fromUtf8(password);
        answerNextModal(msgs.password(typed));
        if (typed.isEmpty())
            answerNextModal(msgs.record());   // wrong password
        if (typed == QLatin1String("pelmo4217"))
            answerNextModal(msgs.record());   // the emergency-login notice
        start();
    }

    Messages msgs;
    std::unique_ptr<Ttd_INFO> info;
    std::unique_ptr<TFormTD> window;
};

// --- Version check ---------------------------------------------------------------

struct VersionCase {
    const char* name;
    // `found` is the expected version number; `stops` is how many version-stop messages are
    // expected, 0 or 1.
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
    // The version-stop message comes before the login, so its answer is queued first.
    if (c.stops)
        answerNextModal(msgs.record());
    answerNextModal(msgs.password(QString()));   // the login goes on: cancelled with nothing typed
    answerNextModal(msgs.record());              // "Hasło nieprawidłowe ! "
    start();
    // With the row deleted, the found version is -1.
    EXPECT_EQ(LorkanPlus->CFG->A.nr_wersji_bazy, c.found);
    EXPECT_EQ(msgs.count(kVersionStop), c.stops);
    EXPECT_EQ(msgs.count(QStringLiteral("#password")), 1);
    // The splash gives way to every start-up dialog.
    for (bool visible : msgs.splashVisible)
        EXPECT_FALSE(visible);
    EXPECT_TRUE(LorkanPlus->CFG->DB.FOTODataBase->isConnected());
    EXPECT_TRUE(LorkanPlus->CFG->DB.AutoReconnect);
    // The label carries the found version. For example, "older" gives "Program ID: 1.6" and
    // "missingRow" gives "Program ID: -1.6".
    EXPECT_EQ(info->Label4->text(), QStringLiteral("Program ID: %1.6").arg(c.found));
    // Once linked, the splash shows no connection text, nor does the about window later.
    EXPECT_TRUE(info->Label1->text().isEmpty());
    // `ViewInfo(false)` shows the same splash again as an information window, where XiButton1 must
    // not be hidden.
    window->ViewInfo(false);
    EXPECT_TRUE(info->Label1->text().isEmpty());
    EXPECT_FALSE(info->XiButton1->isHidden());
}

// One case runs per version state; the template's own row holds version 2.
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
    // Without its main database file the program cannot link, and it shows exactly one dialog.
    QFile::remove(box().mainPath());
    bool splashHidden = false;
    answerNextModal([&](QWidget* w) {
        // Records whether the splash was already hidden when the error dialog came up.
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
    // The guard ends the event loop with 99 after 120 s, so that a start-up that hangs fails the
    // test rather than blocking it.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(120000);
    const int rc = QApplication::exec();
    // Code 1 is the status that the failed start-up gave the event loop.
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(window->startFailed());
    EXPECT_TRUE(splashHidden);
    EXPECT_FALSE(LorkanPlus->CFG->DB.FOTODataBase->isConnected());
    // Reconnection stays off, as `SetUp` left it.
    EXPECT_FALSE(LorkanPlus->CFG->DB.AutoReconnect);
}

TEST_F(MainWindow, BadStoredServerLoginIsAFailedLink)
{
    TLN_DBTools& tools = *LorkanPlus->DBTools;
    // A stored login key that cannot be decoded makes the link fail with one dialog.
    tools.change_login = true;
    tools.change_login_key = QStringLiteral("not base64 !");
    int dialogs = 0;
    answerNextModal([&](QWidget* w) {
        ++dialogs;
        w->close();
    });
    start();
    // The tools object is shared, so its login fields are cleared as soon as the start-up is done.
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
    // `sections` covers the eight buttons checked in the first loop of the test.
    bool sections;           // Tandrel, Historia, Harmonogram, Części, Maszyny, Dokumenty, Firmy
    bool alarms, normalia, statistics, settings, counters;
    const char* button14;
};

class LoginRights : public MainWindow, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginRights, AfterLoginEnablesTheSectionsByRights)
{
    const LoginCase& c = GetParam();
    // With -1 no user row is inserted, so only the empty password or the emergency password is
    // typed.
    if (c.storedProfil >= 0)
        addUser(7, c.storedProfil, QStringLiteral("TAJNE7"), c.rights);
    startTyping(c.password);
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
    EXPECT_EQ(w.isAllowed(w.HistoriaLicznikow), c.counters);
    // The event editors of menu "Historia" need a real login.
    for (const QAction* a : {w.NowaAwaria, w.NowaEksploatacja, w.NoweOstrzezenie})
        EXPECT_EQ(a->isEnabled(), c.sections) << a->objectName().toStdString();
    // Login, logout, communication and help stay usable in every state.
    for (const QObject* b : {static_cast<QObject*>(w.AdvGlowButton12), static_cast<QObject*>(w.AdvGlowButton14),
                             static_cast<QObject*>(w.AdvGlowButton15), static_cast<QObject*>(w.AdvGlowButton17)})
        EXPECT_TRUE(w.isAllowed(b)) << b->objectName().toStdString();
    // The caption is "Zaloguj" while nobody is logged in or only the emergency login is, and
    // "Zmień użytkownika" after a real login.
    EXPECT_EQ(w.AdvGlowButton14->text(), QString::fromUtf8(c.button14));
    // A control whose action does not exist yet is never enabled.
    EXPECT_FALSE(w.GeneratorDokumentow->isEnabled());
    EXPECT_EQ(w.AdvGlowButton5->isEnabled(), c.alarms);
    EXPECT_EQ(w.AdvGlowButton1->isEnabled(), c.sections);
    EXPECT_EQ(w.AdvGlowButton2->isEnabled(), c.sections);
    EXPECT_EQ(w.AdvGlowButton11->isEnabled(), c.statistics);   // opens the statistics
    EXPECT_TRUE(w.AdvGlowButton14->isEnabled());
    EXPECT_TRUE(w.isVisible());
    // A logged-in window shows six status panels, not the simple panel mode.
    ASSERT_EQ(w.statusPanelCount(), 6);
    EXPECT_FALSE(w.simplePanelMode());
    if (c.storedProfil >= 0) {
        // Panel 0 names the user as surname and first name, "Kowalski7 Jan" for the row that
        // `addUser(7, ...)` inserted.
        EXPECT_TRUE(w.statusPanel(0)->property("markup").toString().contains(QStringLiteral("Kowalski7 Jan")));
    }
}

// A stored profile of 0 logs in as profile 1 and gets every section. The ordinary users (stored
// profile 2) differ only in their rights: with 5, 17 and 24 they get statistics and counters, with
// 1 and 14 they do not.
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
    // With close_afl off, the wrong-password message is followed by a hidden window.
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
    // AdvGlowButton15 is the logout.
    window->AdvGlowButton15->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isAllowed(window->AdvGlowButton1));
    EXPECT_EQ(window->AdvGlowButton14->text(), QStringLiteral("Zaloguj"));
    // Activating the window again does not repeat the start-up.
    window->FormActivate();
    EXPECT_EQ(pendingModalAnswers(), 0);
}

// The dictionary menu lists the application's dictionaries; each opens for
// picking, with the edit bar only for a user with right 1.
TEST_F(MainWindow, DictionaryMenuOpensEveryDefinedDictionaryAndEditingFollowsRightOne)
{
    // User 3 logs in as profile 1 with right 1, which the test expects to switch master editing
    // on.
    addUser(3, 0, QStringLiteral("EDYTOR"), {1});
    answerNextModal(msgs.password(QStringLiteral("edytor")));
    start();
    ASSERT_EQ(LorkanPlus->USR->CU.id, 3);
    TLN_DICTIONARY& dic = *LorkanPlus->DIC;
    EXPECT_TRUE(dic.S.master_edit);

    // Triggering the menu item builds DpopMenu; the data of each action is its dictionary number.
    window->Slowniki->trigger();
    ASSERT_NE(dic.DpopMenu, nullptr);
    QList<int> numbers;
    for (QAction* a : dic.DpopMenu->actions())
        numbers << a->data().toInt();
    dic.DpopMenu->hide();
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_FALSE(numbers.contains(9));
    // The loop checks every slot: a dictionary is listed exactly when its slot has a name.
    for (int nr = 1; nr <= TNL_DICT_SET::SlotCount; ++nr)
        EXPECT_EQ(numbers.contains(nr), !dic.S.D[size_t(nr)].name.isEmpty()) << nr;

    // Opens dictionary `nr` from the menu and reports whether a visible "Dodaj" button was in its
    // dialog, which is then cancelled. A pending count of 0 confirms that the dialog did open.
    const auto editBar = [&](int nr) {
        bool shown = false;
        answerNextModal([&shown](QWidget* w) {
            for (auto* b : w->findChildren<QAbstractButton*>())
                shown = shown || (b->text() == QStringLiteral("Dodaj") && b->isVisibleTo(w));
            clickButton(QStringLiteral("Anuluj"))(w);
        });
        window->Slowniki->trigger();
        for (QAction* a : dic.DpopMenu->actions())
            if (a->data().toInt() == nr)
                a->trigger();
        dic.DpopMenu->hide();
        EXPECT_EQ(pendingModalAnswers(), 0) << nr;
        return shown;
    };
    EXPECT_TRUE(editBar(numbers.first()));
    EXPECT_TRUE(editBar(numbers.last()));

    // An emergency login may open the menu and pick, but not edit.
    LorkanPlus->USR->wyloguj();
    // The flag is cleared before logging in with the emergency password from the configuration.
    LorkanPlus->USR->uset.close_em_pass = false;
    ASSERT_TRUE(LorkanPlus->USR->logowanie_s(LorkanPlus->CFG->S.a_pass));
    // Calling `AfterLogin` directly shows the emergency login's notice, so its answer is queued
    // first.
    answerNextModal(msgs.record());   // the emergency login's notice
    window->AfterLogin();
    EXPECT_FALSE(dic.S.master_edit);
    EXPECT_FALSE(editBar(numbers.first()));

    // A logout takes the editing away.
    window->AdvGlowButton15->click();
    EXPECT_FALSE(dic.S.master_edit);
    EXPECT_FALSE(dic.EditAllowed());
}

TEST_F(MainWindow, UnreadMessagesShowTheIndicatorAfterLogin)
{
    // Judging by the expectations, `id_o` is the recipient and mode 0 means unread. User 7 has the
    // three unread rows a, b and c; user 8 has only a read one.
    addUser(7, 2, QStringLiteral("SIEDEM"));
    addUser(8, 2, QStringLiteral("OSIEM"));
    sql({
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (8, 7, 'a', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (8, 7, 'b', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (1, 7, 'c', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (7, 8, 'read', 1)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (7, 9, 'other', 0)"),
    });
    answerNextModal(msgs.password(QStringLiteral("siedem")));
    start();
    ASSERT_EQ(LorkanPlus->USR->CU.id, 7);
    ASSERT_NE(window->statusPanel(2), nullptr);
    // The unread indicator is the pixmap of status panel 2.
    EXPECT_FALSE(window->statusPanel(2)->pixmap().isNull());

    // The next user has nothing unread: the indicator goes.
    answerNextModal(msgs.password(QStringLiteral("osiem")));
    // AdvGlowButton14 changes the user, so a password dialog follows.
    window->AdvGlowButton14->click();
    ASSERT_EQ(LorkanPlus->USR->CU.id, 8);
    ASSERT_NE(window->statusPanel(2), nullptr);
    EXPECT_TRUE(window->statusPanel(2)->pixmap().isNull());
}

// Reading the last unread message in ViveVeru, opened from the menu, takes the
// indicator away; the other rows of "Personel i komunikacja" open their windows.
TEST_F(MainWindow, TheCommunicationMenuOpensItsWindowsAndTheIndicatorFollowsWhatWasRead)
{
    // Only the message windows: the module's docked panes would take window slots.
    TD_FO->RegisterFormClass(QStringLiteral("TMMAIL"), formClassOf<TMMAIL>());
    TD_FO->RegisterFormClass(QStringLiteral("TMMAIL_EDIT"), formClassOf<TMMAIL_EDIT>());
    TD_FO->RegisterFormClass(QStringLiteral("TKOMUNIKATY"), formClassOf<TFormBase>());
    TD_FO->RegisterFormClass(QStringLiteral("TLPK"), formClassOf<TFormBase>());
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (8, 7, 'jedyna', 0)")});
    answerNextModal(msgs.password(QStringLiteral("siedem")));
    start();
    ASSERT_EQ(LorkanPlus->USR->CU.id, 7);
    EXPECT_TRUE(window->AdvGlowButton12->isEnabled());
    ASSERT_NE(window->statusPanel(2), nullptr);
    EXPECT_FALSE(window->statusPanel(2)->pixmap().isNull());

    QStringList opened;
    for (QAction* item : {window->Kontakty, window->Notatki}) {
        EXPECT_TRUE(item->isEnabled());
        // Each handler records the class of the window that opened and closes it.
        answerNextModal([&](QWidget* w) {
            opened << w->metaObject()->className();
            w->close();
        });
        item->trigger();
    }
    EXPECT_EQ(opened.size(), 2);

    answerNextModal([](QWidget* w) {
        auto* m = qobject_cast<TMMAIL*>(w);
        ASSERT_NE(m, nullptr);
        // The handler clicks and then double-clicks the "mode" cell of row 0, which holds the only
        // message. The indicator check afterwards shows that this marked it read.
        const QModelIndex idx = m->XDBGrid1->model()->index(0, m->XDBGrid1->columnIndex(QStringLiteral("mode")));
        const QPoint at = m->XDBGrid1->visualRect(idx).center();
        QTest::mouseClick(m->XDBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m->XDBGrid1->viewport(), Qt::LeftButton, {}, at);
        m->close();
    });
    window->ViveVeru->trigger();
    EXPECT_TRUE(window->statusPanel(2)->pixmap().isNull());
    TD_FO->RegisterFormClass(QStringLiteral("TKOMUNIKATY"), {});
    TD_FO->RegisterFormClass(QStringLiteral("TLPK"), {});
}

// --- Fitting the screen -------------------------------------------------------------

struct ScreenCase {
    const char* name;
    QSize screen;
    bool loggedIn;
    bool oneRow;
};

class ScreenFit : public MainWindow, public ::testing::WithParamInterface<ScreenCase> {};

// On common screens every section button lies inside the window, whole; where
// one row is too narrow the right-hand group takes a second one.
TEST_P(ScreenFit, EverySectionButtonLiesInsideTheWindow)
{
    const ScreenCase& c = GetParam();
    // The logged-in case uses a profile 1 user; the other case types nothing and answers the
    // wrong-password message.
    if (c.loggedIn) {
        addUser(3, 0, QStringLiteral("ADM"));
        answerNextModal(msgs.password(QStringLiteral("adm")));
    } else {
        answerNextModal(msgs.password(QString()));
        answerNextModal(msgs.record());
    }
    start();
    ASSERT_EQ(window->AdvGlowButton14->text(), c.loggedIn ? QStringLiteral("Zmień użytkownika") : QStringLiteral("Zaloguj"));
    // The window's minimum width fits on the smallest screen tried.
    EXPECT_LE(window->minimumSizeHint().width(), 1280);

    window->resize(c.screen);
    // Posted events are delivered first, so the layout reflects the new size before anything is
    // measured.
    QApplication::sendPostedEvents();
    ASSERT_EQ(window->size(), c.screen);
    const QRect inside = window->rect();
    const QList<TXiButton*> buttons = window->findChildren<TXiButton*>(QRegularExpression(QStringLiteral("^AdvGlowButton")));
    ASSERT_EQ(buttons.size(), 17);
    for (const TXiButton* b : buttons) {
        // The button's rectangle is mapped into window coordinates, so that it can be compared
        // with the window's own rectangle.
        const QRect r(b->mapTo(window.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(inside.contains(r)) << b->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                        << r.width() << "x" << r.height();
        // No button is squeezed: each has its hinted width, capped only by its maximum width.
        EXPECT_EQ(r.width(), std::min(b->sizeHint().width(), b->maximumWidth())) << b->objectName().toStdString();
    }
    // Logged in, "Pomoc", "Zmień użytkownika" and "W" stand right of "Personel i komunikacja".
    EXPECT_LT(window->AdvGlowButton12->x(), window->AdvGlowButton17->x());
    EXPECT_LT(window->AdvGlowButton17->x(), window->AdvGlowButton14->x());
    EXPECT_LT(window->AdvGlowButton14->x(), window->AdvGlowButton15->x());
    // Only the 1920-pixel screen keeps the right-hand group on the first row.
    EXPECT_EQ(window->AdvGlowButton15->y() == window->AdvGlowButton1->y(), c.oneRow);
    // The pages keep most of the height.
    EXPECT_GE(window->AdvPageControl1->height(), c.screen.height() / 2);
}

const ScreenCase kScreenCases[] = {
    {"loggedOut1280", {1280, 720}, false, false},
    {"loggedIn1280", {1280, 720}, true, false},
    {"loggedOut1366", {1366, 768}, false, false},
    {"loggedIn1366", {1366, 768}, true, false},
    {"loggedIn1920", {1920, 1080}, true, true},
};
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::ValuesIn(kScreenCases),
                         [](const auto& i) { return std::string(i.param.name); });

// --- Action rules ------------------------------------------------------------------

// Every rule in every login state, on controls of their own: a control whose
// rule does not hold stays disabled, and its action does nothing even when
// its signal is emitted directly.
TEST_F(MainWindow, ActionRulesFollowTheLoginAndAreCheckedWhenTheActionRuns)
{
    using R = TActionRule;
    // `rules`, `names` and each state's `holds` are parallel, one entry per rule.
    const TActionRule rules[] = {R::always(), R::anyLogin(), R::realLogin(), R::right(5), R::profile(3),
                                 R::administerUsers()};
    const char* const names[] = {"always", "anyLogin", "realLogin", "right5", "profile3", "administerUsers"};
    struct State {
        const char* name;
        QString password;   // empty: nobody logged in
        bool holds[6];
    };
    // A stored profile of 2 logs in as profile 3. That is why user 5 holds profile3 and right5,
    // and user 6 holds only profile3. The emergency login passes anyLogin and administerUsers but
    // not realLogin, and nobody passes only `always`.
    const State states[] = {
        {"administrator", QStringLiteral("admin"), {true, true, true, true, false, true}},
        {"profile3Right5", QStringLiteral("prawo5"), {true, true, true, true, true, false}},
        {"profile3", QStringLiteral("bez"), {true, true, true, false, true, false}},
        {"emergency", LorkanPlus->CFG->S.a_pass, {true, true, false, false, false, true}},
        {"nobody", QString(), {true, false, false, false, false, false}},
    };
    addUser(5, 2, QStringLiteral("PRAWO5"), {5});
    addUser(6, 2, QStringLiteral("BEZ"));
    // The administrator that the first state logs in as must exist before the loop.
    ASSERT_TRUE(box().loginAdministrator(QStringLiteral("admin")));

    for (const State& s : states) {
        TLN_Usr& u = *LorkanPlus->USR;
        u.wyloguj();
        if (!s.password.isEmpty()) {
            ASSERT_TRUE(u.logowanie_s(s.password)) << s.name;
        }
        // Each state gets a fresh host, menu and table. The buttons belong to `host` and are
        // deleted with it at the end of the iteration.
        QWidget host;
        QMenu menu(&host);
        int runs[6] = {};
        QList<TMainAction> rows;
        QList<TXiButton*> buttons;
        QList<QAction*> items;
        for (int i = 0; i < 6; ++i) {
            buttons << new TXiButton(&host);
            items << menu.addAction(QString::fromLatin1(names[i]));
            // A rule's button and its menu item share one counter.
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
            // When the rule holds, the click, the trigger and `table.run` each run the action
            // once, which gives 3. When it does not hold, signals emitted directly run nothing and
            // the count stays 0.
            EXPECT_EQ(runs[i], s.holds[i] ? 3 : 0) << what;
        }
    }
    LorkanPlus->USR->wyloguj();
}

// --- Occupancy grid -----------------------------------------------------------------

TEST_F(MainWindow, OccupancyGridRowsInSymbolOrderWithEscapedNames)
{
    // Machine 1 carries mould 11 and an install time, machine 3 points at mould 99, which does not
    // exist, and machines 2 and 4 are free. The angle brackets in the names test the escaping.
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
    // Column 4 holds the machine id, by which the sort order is checked.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.item(r, 4)->text().toInt(), ids[r]) << r;
    // Not installed.
    EXPECT_EQ(g.html(0, 2), QStringLiteral("Forma nie zainstalowana"));
    EXPECT_EQ(g.html(0, 3), QStringLiteral("<img src=\"idx:3\"><A href=\"FORMAI\">Zainstaluj</a><br>"));
    // Column 5 holds the installed mould's id, "0" for a free machine.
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
    // The rows alternate: even rows are white and odd rows are (255, 255, 240).
    EXPECT_EQ(g.item(1, 1)->background().color(), QColor(255, 255, 240));
    EXPECT_EQ(g.item(2, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g.columnWidth(4), 0);
    EXPECT_EQ(g.columnWidth(5), 0);
    // Rows keep at least the grid's default height.
    EXPECT_GE(g.rowHeight(1), 44);

    // The rows come from slot 1 of the window's array, which stays open until the next fill.
    ASSERT_TRUE(window->DSA && window->DSA->A[1].DS);
    EXPECT_TRUE(window->DSA->A[1].DS->isOpen());
    EXPECT_EQ(window->DSA->A[1].DS->rowCount(), 4);

    // "Odśwież" reads again.
    sql({QStringLiteral("delete from maszyny")});
    // After the delete, "Odśwież" empties the grid.
    window->XiButton_refresh->click();
    EXPECT_EQ(g.rowCount(), 0);
}

// A link answers a click where it is drawn and nowhere else in its cell, the
// row under the mouse takes the hover colour, and a wheel notch scrolls one row.
TEST_F(MainWindow, OccupancyGridLinksHoverAndWheel)
{
    QStringList machines;
    // The symbols are zero-padded, so the symbol order matches the ids: i = 7 gives 'M7' and
    // 'S07'.
    for (int i = 1; i <= 30; ++i)
        machines << QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (%1, 'M%1', 'S%2', 0)")
                        .arg(i)
                        .arg(i, 2, 10, QLatin1Char('0'));
    sql(machines);
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    window->resize(1280, 720);
    window->AdvPageControl1->setCurrentIndex(2);
    // The window must be exposed and laid out before pixels are grabbed and clicks are hit-tested.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    THtmlGrid& g = *window->sg1;
    ASSERT_EQ(g.rowCount(), 30);

    // Across the first line of "Zainstaluj" (picture, then the link text).
    QSignalSpy clicks(&g, &THtmlGrid::anchorClicked);
    const QRect cell = g.visualRect(g.model()->index(0, 3));
    // Ten pixels below the top of the cell lies its first line.
    const int line = cell.top() + 10;
    QList<int> hitX;
    // Clicks every second pixel across the cell and keeps the x of each click that emitted
    // `anchorClicked`.
    for (int x = cell.left() + 1; x < cell.right(); x += 2) {
        const qsizetype before = clicks.size();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(x, line));
        if (clicks.size() > before)
            hitX << x;
    }
    ASSERT_FALSE(hitX.isEmpty());
    for (const QList<QVariant>& c : clicks) {
        // Every answering click reports row 0, column 3 and the anchor "FORMAI".
        EXPECT_EQ(c.at(0).toInt(), 0);
        EXPECT_EQ(c.at(1).toInt(), 3);
        EXPECT_EQ(c.at(2).toString(), QStringLiteral("FORMAI"));
    }
    // The clicks that answer are those on the drawn link text (blue), in one stretch.
    const QImage drawn = g.viewport()->grab().toImage();
    int textLeft = -1, textRight = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y < cell.top() + 20; ++y) {
            const QColor p = drawn.pixelColor(x, y);
            // A pixel counts as link text when its blue exceeds both its red and its green by more
            // than 80.
            if (p.blue() > p.red() + 80 && p.blue() > p.green() + 80) {
                if (textLeft < 0)
                    textLeft = x;
                textRight = x;
            }
        }
    ASSERT_GT(textLeft, cell.left() + 16);   // after the picture
    EXPECT_GE(hitX.first(), textLeft - 3);
    EXPECT_LE(hitX.last(), textRight + 3);
    // The hits cover at least 90% of the text's width. For example, 100 pixels of text need at
    // least 45 hits at a 2-pixel step.
    EXPECT_GE(2 * hitX.size(), (textRight - textLeft) * 9 / 10);
    // The hits form one unbroken run: 45 hits starting at x = 130 must end at 218.
    EXPECT_EQ(hitX.last() - hitX.first(), 2 * (hitX.size() - 1));
    // Below the text (the cell's second line is empty) nothing answers.
    clicks.clear();
    // The same x near the bottom of the cell lies on its empty second line.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(hitX.first(), cell.bottom() - 3));
    EXPECT_EQ(clicks.size(), 0);

    // Hover: the row under the mouse is drawn in the hover colour, the others not.
    const QRect row2 = g.visualRect(g.model()->index(2, 1));
    QTest::mouseMove(g.viewport(), QPoint(row2.right() - 5, row2.center().y()));
    EXPECT_EQ(g.hoverRow(), 2);
    const QImage shot = g.viewport()->grab().toImage();
    // The hovered row is drawn in (255, 128, 0), while row 1 keeps its alternating colour.
    EXPECT_EQ(shot.pixelColor(row2.right() - 5, row2.bottom() - 2), QColor(255, 128, 0));
    const QRect row1 = g.visualRect(g.model()->index(1, 1));
    EXPECT_EQ(shot.pixelColor(row1.right() - 5, row1.bottom() - 2), QColor(255, 255, 240));

    // One wheel notch, one row; the way back the same.
    const auto wheel = [&g](int delta) {
        const QPointF at(20, 20);
        QWheelEvent ev(at, g.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.viewport(), &ev);
        return g.rowAt(1);
    };
    ASSERT_EQ(g.rowAt(1), 0);
    EXPECT_EQ(wheel(-120), 1);
    EXPECT_EQ(wheel(-120), 2);
    // Three notches at once move three rows, from 2 to 5.
    EXPECT_EQ(wheel(-360), 5);
    EXPECT_EQ(wheel(120), 4);
}

// --- Installing and removing moulds ----------------------------------------------------

enum class Answer { None, Pick, Cancel, Yes, No };

struct AnchorCase {
    const char* name;
    const char* password;   // "siedem" holds right 14, "osiem" not, "pelmo4217" the emergency login
    const char* anchor;
    int row;                // 0: machine 1, free; 1: machine 2, mould 11
    Answer answer;
    const char* formaz;     // machines 1, 2 and 3 afterwards
    const char* events;     // "e_typ id_m" of the recorded events
    const char* message;    // the one message shown, "" none
};

// Parameterised test output prints the case by its name.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class MouldAnchors : public MainWindow, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(MouldAnchors, InstallAndRemoveFromTheOccupancyGrid)
{
    const AnchorCase& c = GetParam();
    // User 7 holds right 14 and user 8 does not.
    addUser(7, 2, QStringLiteral("SIEDEM"), {14});
    addUser(8, 2, QStringLiteral("OSIEM"));
    sql({
        QStringLiteral("insert into formy (id, nazwa, kod1) values (11, 'Kubek', 'K-11')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (12, 'Pokrywa', 'P-12')"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (1, 'Prasa', 'A1', 0)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (2, 'Wtryskarka', 'B2', 11)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Nowa', 'C3', 0)"),
    });
    const MouldRegisterInstalled reg(false);
    // The real exploitation editor is put back when the test ends, even after an ASSERT returns
    // early.
    struct Restore {
        std::function<void(int)> editor = TD_Tools->ExploatacjaEdit;
        ~Restore() { TD_Tools->ExploatacjaEdit = editor; }
    } restore;
    QList<int> edited;
    // The editor is replaced by one that records the event ids it is given.
    TD_Tools->ExploatacjaEdit = [&edited](int id) { edited << id; };
    startTyping(c.password);
    // Only the messages caused by the click are compared; those from the start-up are dropped.
    msgs.texts.clear();
    THtmlGrid& g = *window->sg1;
    ASSERT_EQ(g.rowCount(), 3);
    // Row 2 is selected first, so the checks below can tell whether the grid selected the clicked
    // row again.
    g.selectRow(2);

    int shownOn = -1;
    // Exactly one answer is queued for each case.
    switch (c.answer) {
    case Answer::None: answerNextModal(msgs.record()); break;   // any window takes this
    case Answer::Pick: answerNextModal(pickMould(12, &shownOn)); break;
    case Answer::Cancel: answerNextModal(pickMould(0, &shownOn)); break;
    case Answer::Yes: answerNextModal(msgs.record(QStringLiteral("Tak"))); break;
    case Answer::No: answerNextModal(msgs.record(QStringLiteral("Nie"))); break;
    }
    // After the emergency login the click opens nothing. The queued answer is left over and is
    // cleared, so that `TearDown` does not count it.
    const bool inert = QLatin1String(c.password) == QLatin1String("pelmo4217");
    emit g.anchorClicked(c.row, 3, QString::fromLatin1(c.anchor));
    if (inert) {
        EXPECT_EQ(pendingModalAnswers(), 1);
        clearModalAnswers();
    }

    QStringList formaz, events;
    tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
    q.transaction().start();
    q.setSql(QStringLiteral("select formaz from maszyny order by id"));
    for (q.exec(); !q.eof(); q.next())
        formaz << q.field(0).asString();
    q.close();
    q.setSql(QStringLiteral("select id, e_typ, id_m from ev order by id"));
    QList<int> ids;
    for (q.exec(); !q.eof(); q.next()) {
        ids << q.field(0).asInt();
        events << q.field(1).asString() + QLatin1Char(' ') + q.field(2).asString();
    }
    q.close();
    q.transaction().commit();
    // "installChosen" leaves machine 1 with mould 12 and records event "0 12". "removeAnsweredYes"
    // frees machine 2 and records "1 11".
    EXPECT_EQ(formaz.join(u','), QLatin1String(c.formaz));
    EXPECT_EQ(events.join(u','), QLatin1String(c.events));
    // The new event goes to the exploitation editor.
    EXPECT_EQ(edited, ids);
    EXPECT_EQ(msgs.texts.join(u'|'), QString::fromUtf8(c.message));
    if (c.answer == Answer::Pick || c.answer == Answer::Cancel) {
        EXPECT_EQ(shownOn, 0);
    }   // the register stands on no mould
    EXPECT_EQ(TestMouldRegister::seen.size(), c.answer == Answer::Pick || c.answer == Answer::Cancel ? 1 : 0);

    // After a change the grid shows it and the clicked row is selected again.
    if (!ids.isEmpty()) {
        const bool installed = c.answer == Answer::Pick;
        // After an install the clicked row offers removal ("FORMAD"); after a removal it no longer
        // does.
        EXPECT_EQ(g.html(c.row, 3).contains(QStringLiteral("FORMAD")), installed);
        EXPECT_EQ(g.currentRow(), c.row);
        ASSERT_EQ(g.selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(g.selectionModel()->selectedRows().first().row(), c.row);
    } else {
        EXPECT_EQ(g.currentRow(), 2);
    }
}

const AnchorCase kAnchorCases[] = {
    {"installChosen", "siedem", "FORMAI", 0, Answer::Pick, "12,11,0", "0 12", ""},
    {"installCancelled", "siedem", "FORMAI", 0, Answer::Cancel, "0,11,0", "", ""},
    {"installWithoutRight14", "osiem", "FORMAI", 0, Answer::None, "0,11,0", "", "Nie masz uprawnień !!! "},
    {"removeAnsweredNo", "siedem", "FORMAD", 1, Answer::No, "0,11,0", "", "Odinstalować formę z maszyny ?"},
    {"removeAnsweredYes", "siedem", "FORMAD", 1, Answer::Yes, "0,0,0", "1 11", "Odinstalować formę z maszyny ?"},
    {"removeWithoutRight14", "osiem", "FORMAD", 1, Answer::None, "0,11,0", "", "Nie masz uprawnień !!! "},
    {"installAfterEmergencyLogin", "pelmo4217", "FORMAI", 0, Answer::None, "0,11,0", "", ""},
    {"removeAfterEmergencyLogin", "pelmo4217", "FORMAD", 1, Answer::None, "0,11,0", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Anchors, MouldAnchors, ::testing::ValuesIn(kAnchorCases),
                         [](const ::testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

// --- Opening the mould register ---------------------------------------------------------

struct OpenCase {
    const char* name;
    const char* password;   // "pelmo4217" the emergency login
    bool anchor;            // "FORM" of machine 2's row; else the "Tandrel" button
    const char* seen;       // what the register was opened with, "" not opened
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class MouldRegisterOpens : public MainWindow, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MouldRegisterOpens, TandrelAndFormOpenTheRegisterForARealLogin)
{
    const OpenCase& c = GetParam();
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({
        QStringLiteral("insert into formy (id, nazwa, kod1) values (11, 'Kubek', 'K-11')"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (1, 'Prasa', 'A1', 0)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (2, 'Wtryskarka', 'B2', 11)"),
    });
    const MouldRegisterInstalled reg(false);
    startTyping(c.password);
    // The register is expected to open only when `seen` is non-empty.
    const bool opens = *c.seen != 0;
    int shownOn = -1;
    if (opens)
        answerNextModal(pickMould(0, &shownOn));
    if (c.anchor)
        emit window->sg1->anchorClicked(1, 2, QStringLiteral("FORM"));
    else
        emit window->AdvGlowButton1->clicked();
    // Either the queued answer was used or none was queued.
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(TestMouldRegister::seen.join(u'|'), QString::fromUtf8(c.seen));
    if (opens) {
        EXPECT_EQ(shownOn, c.anchor ? 11 : 0);
    }
}

const OpenCase kOpenCases[] = {
    {"tandrel", "siedem", false, "find 0 select 0 "},
    {"formAnchor", "siedem", true, "find 11 select 0 "},
    {"tandrelAfterEmergencyLogin", "pelmo4217", false, ""},
    {"formAfterEmergencyLogin", "pelmo4217", true, ""},
};
INSTANTIATE_TEST_SUITE_P(Logins, MouldRegisterOpens, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// --- Opening the machine register ------------------------------------------------------

// The two items of menu "Liczniki" open windows 5 and 6 (test windows stand in for them).
TEST_F(MainWindow, TheCounterItemsOpenTheSettingAndTheHistoryWindows)
{
    addUser(7, 2, QStringLiteral("SIEDEM"), {5});
    // The records of windows 5 and 6 are cleared before and after the test, so the test neither
    // sees nor leaves a registration.
    for (int nr : {5, 6})
        LorkanPlus->WF->L[nr] = TWindowsArrayRecord{};
    for (const char* cls : {"TCOUNTER_SET", "TCOUNTER_HIST"})
        TD_FO->RegisterFormClass(QLatin1String(cls), formClassOf<TestMouldRegister>());
    startTyping("siedem");
    QList<int> shown;
    for (QAction* a : {window->AktualizacjaLicznikow, window->HistoriaLicznikow}) {
        answerNextModal([&shown](QWidget* w) {
            shown << static_cast<TFormBase*>(w)->Tag;
            clickButton(QStringLiteral("Anuluj"))(w);
        });
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger();
    }
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(shown, (QList<int>{5, 6}));
    for (const char* cls : {"TCOUNTER_SET", "TCOUNTER_HIST"})
        TD_FO->RegisterFormClass(QLatin1String(cls), {});
    for (int nr : {5, 6})
        LorkanPlus->WF->L[nr] = TWindowsArrayRecord{};
}

// "Maszyny" opens window 4 at no machine, "MAS" on the row's machine (column
// 4); neither acts after the emergency login. The test register stands in
// for window 4.
class MachineRegisterOpens : public MainWindow, public ::testing::WithParamInterface<OpenCase> {
protected:
    void TearDown() override
    {
        TD_FO->RegisterFormClass(QStringLiteral("TMASZYNY"), {});
        LorkanPlus->WF->L[4] = TWindowsArrayRecord{};
        MainWindow::TearDown();
    }
};

TEST_P(MachineRegisterOpens, MaszynyAndMasOpenTheRegisterForARealLogin)
{
    const OpenCase& c = GetParam();
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (1, 'Prasa', 'A1', 0)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (2, 'Wtryskarka', 'B2', 0)"),
    });
    LorkanPlus->WF->L[4] = TWindowsArrayRecord{};
    // Only this test's openings are compared.
    TestMouldRegister::seen.clear();
    TD_FO->RegisterFormClass(QStringLiteral("TMASZYNY"), formClassOf<TestMouldRegister>());
    startTyping(c.password);
    const bool opens = *c.seen != 0;
    if (opens)
        answerNextModal(pickMould(0));
    if (c.anchor)
        emit window->sg1->anchorClicked(1, 2, QStringLiteral("MAS"));
    else
        emit window->AdvGlowButton7->clicked();
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(TestMouldRegister::seen.join(u'|'), QString::fromUtf8(c.seen));
    // AdvGlowButton7 is enabled only after a real login.
    EXPECT_EQ(window->AdvGlowButton7->isEnabled(), opens);
}

const OpenCase kMachineOpenCases[] = {
    {"maszyny", "siedem", false, "find 0 select 0 "},
    {"masAnchor", "siedem", true, "find 2 select 0 "},
    {"maszynyAfterEmergencyLogin", "pelmo4217", false, ""},
    {"masAfterEmergencyLogin", "pelmo4217", true, ""},
};
INSTANTIATE_TEST_SUITE_P(Logins, MachineRegisterOpens, ::testing::ValuesIn(kMachineOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// --- Plan board ----------------------------------------------------------------------

// An event of today at the given hour, as another workstation would commit it.
QString todaysEvent(int id, int mode, int hour)
{
    // For example, `todaysEvent(1, 0, 8)` inserts id 1, mode 0, ok 0, e_typ -1, gorder 5, label
    // 'Etykieta 1' and today's date at 08:00:00. The tests expect mode 0 to show "Awaria w toku"
    // and mode 2 "Ostrzeżenie".
    return QStringLiteral("insert into ev (id, mode, ok, e_typ, gorder, glabel, timea) values (%1, %2, 0, -1, 5, "
                          "'Etykieta %1', '%3 %4:00:00')")
        .arg(id).arg(mode).arg(QDate::currentDate().toString(Qt::ISODate)).arg(hour, 2, 10, QLatin1Char('0'));
}

// A point of a cell of the month grid where its link "szczegóły" lies.
QPoint linkOf(THtmlGrid& g, int row, int col)
{
    // Scans the cell row by row for the first pixel whose anchor is "S", and returns (-1, -1) when
    // there is none.
    const QRect cell = g.visualRect(g.model()->index(row, col));
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (g.anchorAt(QPoint(x, y)) == QLatin1String("S"))
                return {x, y};
    return {-1, -1};
}

// Started on the occupancy page, the board reads nothing until one of its
// pages (here the year) is first shown; it reads once.
TEST_F(MainWindow, BoardReadsItsPlanWhenItsPageIsFirstShown)
{
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({todaysEvent(1, 0, 8)});
    TMemIniFile& local = *LorkanPlus->CFG->A.AppLIniFile;
    // The stored page index 2 makes the window start on the occupancy page.
    local.writeInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), 2);
    // The later tests start on the first page again.
    const std::unique_ptr<void, std::function<void(void*)>> firstPageAgain(&local, [&local](void*) {
        local.writeInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), 0);
    });
    answerNextModal(msgs.password(QStringLiteral("siedem")));
    start();
    const QDate today = QDate::currentDate();
    TTD_PlanBoard& board = *window->planBoard();
    ASSERT_EQ(window->AdvPageControl1->currentIndex(), 2);
    // Before the board's page is shown, it has no month text and no columns.
    EXPECT_EQ(window->Panel18->text(), QString());
    EXPECT_EQ(window->sgplan->columnCount(), 0);
    // The year strip is made with its page, in the place kept for it.
    QWidget* yearPage = window->AdvPageControl1->widget(1);
    const QSize yearMinimum = yearPage->minimumSizeHint();
    EXPECT_EQ(window->findChild<THtmlGrid*>(QStringLiteral("sgplan2")), nullptr);
    window->AdvPageControl1->setCurrentIndex(1);
    EXPECT_EQ(window->Panel18->text(), Vsys->myTime.MiesiacAsString(today.month()) + QLatin1Char(' ')
                                           + QString::number(today.year()));
    // `pb_rows` is indexed by day of the month and holds today's one event.
    EXPECT_EQ(board.pb_rows[size_t(today.day())], 1);
    EXPECT_TRUE(window->yp1->dateColor(today).isValid());
    EXPECT_EQ(window->findChild<THtmlGrid*>(QStringLiteral("sgplan2")), window->sgplan2());
    EXPECT_TRUE(window->sgplan2()->isVisible());
    // Creating the strip does not change the page's minimum size.
    EXPECT_EQ(yearPage->minimumSizeHint(), yearMinimum);
    EXPECT_EQ(window->sgplan2()->rowCount(), 2);
    // Going back and forth reads no more: a row committed meanwhile waits for "Odczytaj".
    sql({todaysEvent(2, 2, 9)});
    window->AdvPageControl1->setCurrentIndex(2);
    window->AdvPageControl1->setCurrentIndex(0);
    EXPECT_EQ(board.pb_rows[size_t(today.day())], 1);
}

TEST_F(MainWindow, StartUpAndOdczytajReadTheBoardSeeingOtherWorkstations)
{
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({todaysEvent(1, 0, 8)});
    answerNextModal(msgs.password(QStringLiteral("siedem")));
    start();
    const QDate today = QDate::currentDate();
    TTD_PlanBoard& board = *window->planBoard();
    THtmlGrid& g = *window->sgplan;
    // For example, March gives 31 columns and a track-bar maximum of 31.
    EXPECT_EQ(g.columnCount(), today.daysInMonth());
    EXPECT_EQ(window->AdvTrackBar1->maximum(), today.daysInMonth());
    EXPECT_EQ(window->Panel18->text(), Vsys->myTime.MiesiacAsString(today.month()) + QLatin1Char(' ')
                                           + QString::number(today.year()));
    ASSERT_EQ(board.pb_rows[size_t(today.day())], 1);
    // Today's column is `day() - 1`, and its row 1 shows the mode 0 event.
    EXPECT_TRUE(g.html(1, today.day() - 1).contains(QStringLiteral("Awaria w toku")));
    EXPECT_TRUE(window->yp1->dateColor(today).isValid());

    // Another attachment commits a row: it shows after "Odczytaj".
    sql({todaysEvent(2, 2, 9)});
    EXPECT_EQ(board.pb_rows[size_t(today.day())], 1);
    // XiButton1 is "Odczytaj".
    window->XiButton1->click();
    EXPECT_EQ(board.pb_rows[size_t(today.day())], 2);
    EXPECT_TRUE(g.html(2, today.day() - 1).contains(QStringLiteral("Ostrzeżenie")));

    // A day clicked in the planner fills the strip.
    window->AdvPageControl1->setCurrentIndex(1);
    // The planner is laid out before its day rectangle is clicked.
    QCoreApplication::processEvents();
    QTest::mouseClick(window->yp1, Qt::LeftButton, {}, window->yp1->dayRect(today).center());
    // `pd2` holds the clicked day's events by row, ids 1 and 2 in hour order.
    EXPECT_EQ(board.pd2[0][0].id, 1);
    EXPECT_EQ(board.pd2[1][0].id, 2);
    EXPECT_TRUE(window->sgplan2()->html(1, 0).contains(QStringLiteral("Ostrzeżenie")));

    // The track bar moves the current column.
    window->AdvTrackBar1->setValue(5);
    // Track-bar value 5 selects column 5. After setting the month's last day, the test still
    // expects column 5.
    EXPECT_EQ(g.currentColumn(), 5);
    window->AdvTrackBar1->setValue(today.daysInMonth());
    EXPECT_EQ(g.currentColumn(), 5);
}

struct CardCase {
    const char* name;
    const char* password;   // "" nobody, "pelmo4217" the emergency login
    bool opens;
};

class PlanBoardCards : public MainWindow, public ::testing::WithParamInterface<CardCase> {};

TEST_P(PlanBoardCards, ALinkOpensItsCardsEventOnlyForARealLogin)
{
    const CardCase& c = GetParam();
    addUser(7, 2, QStringLiteral("SIEDEM"));
    sql({todaysEvent(41, 0, 8), todaysEvent(42, 3, 9)});
    startTyping(c.password);
    window->AdvPageControl1->setCurrentIndex(0);   // the month's links
    QList<std::pair<int, int>> opened;
    // The recorder stands in for opening the card, and keeps the (mode, id) pairs.
    window->planBoard()->openWindow = [&opened](int mode, int id) {
        opened.append({mode, id});
        return false;
    };
    THtmlGrid& g = *window->sgplan;
    const int col = QDate::currentDate().day() - 1;
    // The grid is laid out before the links are looked up.
    QCoreApplication::processEvents();
    for (int row : {1, 2}) {
        const QPoint link = linkOf(g, row, col);
        ASSERT_GE(link.x(), 0) << row;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, link);
        // Only the link opens: a click beside it does nothing.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(row, col)).bottomRight()
                                                                 - QPoint(3, 3));
    }
    using Opened = QList<std::pair<int, int>>;
    // Rows 1 and 2 hold events 41 (mode 0) and 42 (mode 3), in hour order.
    const Opened expected = c.opens ? Opened{{0, 41}, {3, 42}} : Opened{};
    EXPECT_EQ(opened, expected);
}

const CardCase kCardCases[] = {
    {"realLogin", "siedem", true},
    {"nobody", "", false},
    {"emergency", "pelmo4217", false},
};
INSTANTIATE_TEST_SUITE_P(Logins, PlanBoardCards, ::testing::ValuesIn(kCardCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MainWindow, OccupancyRowsFitTheirContentOnceInView)
{
    // Sixty machines whose names wrap to a third line.
    sql({QStringLiteral("execute block as declare n integer = 1; begin while (n <= 60) do begin"
                        " insert into maszyny (id, nazwa, symbol1, formaz) values (:n,"
                        " 'Wtryskarka hydrauliczna dwupłytowa z robotem odbierającym nr ' || :n,"
                        " 'M' || lpad(:n, 3, '0'), 0); n = n + 1; end end")});
    // The start page is 0, so the occupancy grid is filled while it is hidden.
    LorkanPlus->CFG->A.AppLIniFile->writeInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), 0);
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    THtmlGrid& g = *window->sg1;
    ASSERT_EQ(g.rowCount(), 60);
    // Filled on another page: no cell's text is converted yet.
    EXPECT_EQ(g.conversions(), 0);
    // The fitted height is the largest of the default row height and the content heights of
    // columns 1 to 3.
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
    // The repaint lays out the rows now in view.
    g.viewport()->repaint();
    EXPECT_EQ(g.rowHeight(0), fitted(0));
    EXPECT_EQ(g.rowHeight(59), g.verticalHeader()->defaultSectionSize());
    // Only the rows in view are converted (three text columns each).
    const int inView = g.rowAt(g.viewport()->height() - 1) < 0 ? 60 : g.rowAt(g.viewport()->height() - 1) + 1;
    // Three conversions per row in view, plus three for one partly visible row.
    EXPECT_LE(g.conversions(), 3 * inView + 3);
    // Rows that grow push the last ones out again; the scroll range follows.
    const auto showLastRow = [&] {
        // Two passes are needed: the rows that grow during the first pass push the last row out of
        // view again.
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
    // With its short new name, row 59 falls back to the default height, while row 58 is fitted
    // afresh.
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
    EXPECT_EQ(window->DSA->A[1].DS, nullptr);   // the array's data sets are freed
    // The settings are read back from the file written at closing.
    TMemIniFile saved(LorkanPlus->CFG->A.SetLIniFile);
    EXPECT_EQ(saved.readInteger(QStringLiteral("pset"), QStringLiteral("pgc1"), -1), 2);
    EXPECT_TRUE(saved.readBool(QStringLiteral("gop"), QStringLiteral("podsw"), false));
}

TEST_F(MainWindow, ClosingKeepsThePositionAndTheNextStartRestoresIt)
{
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    // Larger than the window's own minimum.
    const QRect placed(QPoint(120, 130), window->size() + QSize(40, 30));
    window->setGeometry(placed);
    window->close();
    TMemIniFile saved(LorkanPlus->CFG->A.SetLIniFile);
    // The size is stored as left, top, right, bottom. For example, a window of 1000×600 is placed
    // at 1040×630 and saved as "120,130,1160,760".
    EXPECT_EQ(saved.readString(QStringLiteral("10"), QStringLiteral("FormSize")),
              QStringLiteral("120,130,%1,%2").arg(120 + placed.width()).arg(130 + placed.height()));
    EXPECT_EQ(saved.readInteger(QStringLiteral("10"), QStringLiteral("FormState"), -1), 0);

    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    // The second start-up restores the saved geometry and the full status panels.
    start();
    EXPECT_EQ(window->geometry(), placed);
    EXPECT_FALSE(window->simplePanelMode());
    EXPECT_EQ(window->statusPanelCount(), 6);
}

// --- Windows of the modules ---------------------------------------------------------

TEST_F(MainWindow, TheStartUpRegistersTheWindowsOfTheModules)
{
    TLN_WF& wf = *LorkanPlus->WF;
    wf.L[4] = TWindowsArrayRecord{};
    TD_FO->RegisterFormClass(QStringLiteral("TMASZYNY"), formClassOf<TFormBase>());
    answerNextModal(msgs.password(QString()));
    answerNextModal(msgs.record());
    start();
    TD_FO->RegisterFormClass(QStringLiteral("TMASZYNY"), {});
    EXPECT_TRUE(wf.L[4].use);
    // The start-up fills window 4's record with its ini id 400 and its caption, and leaves window
    // 1 unused.
    EXPECT_EQ(wf.L[4].window_ini_id, 400);
    EXPECT_EQ(wf.L[4].Caption, QStringLiteral("Maszyny"));
    EXPECT_FALSE(wf.L[1].use);
    wf.L[4] = TWindowsArrayRecord{};
}

} // namespace
