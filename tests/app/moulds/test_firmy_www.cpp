// The "WWW" tab of the company register: the company's page in the embedded
// browser, against a loopback HTTP server of the test, on fresh embedded
// databases with the program's data module, offscreen.
#include "app/moulds/firmy.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/web/browserview.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/program_sandbox.h"
#include "support/register_open.h"
#include "support/web_support.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Upper bound in milliseconds for one page load, used by loaded() and by the wait for the tab's
// own load; a loopback server answers long before it, so reaching it means a load never ended.
constexpr int kWaitMs = 30000;

// Takes the web addresses handed to the system's browser.
class HttpCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices::openUrl sends every "http" URL to take on this object for as long as it
    // lives, so a test sees the address instead of a real browser starting; the destructor removes
    // the handler, so the catcher must outlive any click that opens a URL.
    HttpCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "take"); }
    ~HttpCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    // Each URL received, in the order the handler got them.
    QList<QUrl> urls;
public slots:
    void take(const QUrl& url) { urls.append(url); }
};

class FirmyWww : public MouldsTest {
protected:
    static void SetUpTestSuite()
    {
        // The web engine is prepared once per suite, before the base suite's own set-up runs.
        prepareWebEngine();
        MouldsTest::SetUpTestSuite();
    }

    // Addresses as users type them: without "http://".
    QList<QStringList> Fixture() const override
    {
        // Companies 5 and 6 point at pages /a and /b of this test's server; the addresses carry
        // its port, so they differ between runs.
        return {{
            QStringLiteral("insert into firmy (id, nazwa, www) values (5, 'Plast', '%1')").arg(address("/a")),
            QStringLiteral("insert into firmy (id, nazwa, www) values (6, 'Narzędziownia', '%1')").arg(address("/b")),
        }};
    }
    void SetUp() override
    {
        // Nothing can load without a listening server; the fatal failure stops SetUp before any
        // database work.
        ASSERT_TRUE(server.listening());
        server.setPage(QStringLiteral("/a"), QStringLiteral("<html><body>Plast</body></html>"));
        server.setPage(QStringLiteral("/b"), QStringLiteral("<html><body>Narzędziownia</body></html>"));
        MouldsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Section "120" holds the tab's remembered auto-preview box under key "www", as a later
        // test reads it; erasing it starts each test with the box unticked.
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("120"));
    }

    QString address(const char* path) const
    {
        return QStringLiteral("127.0.0.1:%1%2").arg(server.url(QString()).port()).arg(QLatin1String(path));
    }

    // The register positioned on company id, its "WWW" tab shown.
    static void open(int id, const std::function<void(TFIRMY&)>& work)
    {
        // The register's Timer1 is stopped and the WWW tab shown before work runs, so the
        // register's own timed refreshes stay out of the test.
        const auto prepared = [&](TFIRMY& reg) {
            reg.Timer1->stop();
            reg.AdvPageControl2->setCurrentWidget(reg.AdvTabSheet_www);
            work(reg);
        };
        // openRegisterModal fails with the given text when the window opened is not a TFIRMY;
        // FirmaFind(id) opens it positioned on that company.
        openRegisterModal<TFIRMY>("not the company register", [&] { TD_FO->FirmaFind(id); }, prepared);
    }

    // Runs action, which starts a loading, and waits for its end: its result.
    static bool loaded(TFIRMY& r, const std::function<void()>& action)
    {
        // The spy is attached before action runs, so a finished signal emitted during action
        // itself is still caught.
        QSignalSpy done(r.WebBrowser1, &web::BrowserView::finished);
        action();
        // The lamp must light as soon as action starts a load and go out once finished arrives.
        EXPECT_TRUE(r.LampLit());
        if (!done.wait(kWaitMs)) {
            ADD_FAILURE() << "no end of loading";
            return false;
        }
        EXPECT_FALSE(r.LampLit());
        // The first argument of the first finished emission: true for a successful load.
        return done.first().first().toBool();
    }

    // Positions the register's first dataset on the company id; the WWW field follows the current
    // row.
    static void moveTo(TFIRMY& r, int id) { ASSERT_TRUE(Vsys->myFib.LocateTable(*r.DSA->A[1].DS, id)); }

    // Serves the pages set in SetUp and records each requested path in `requested`, in order.
    LoopbackHttpServer server;
};

TEST_F(FirmyWww, WithoutAutoPreviewARowChangeLoadsNothingAndOdswierzLoadsThePage)
{
    open(5, [&](TFIRMY& r) {
        EXPECT_FALSE(r.CheckBox2->isChecked());
        ASSERT_NE(r.WebBrowser1, nullptr);
        EXPECT_EQ(r.WWW->text(), address("/a"));
        moveTo(r, 6);
        EXPECT_EQ(r.WWW->text(), address("/b"));
        // With the box unticked, a row change only updates the address field: no request and no
        // lamp.
        EXPECT_TRUE(server.requested.isEmpty());
        EXPECT_FALSE(r.LampLit());
        // XiButton40 loads the current row's page, here /b after the move to company 6.
        EXPECT_TRUE(loaded(r, [&] { r.XiButton40->click(); }));
        EXPECT_EQ(server.requested, QStringList{QStringLiteral("/b")});
    });
}

TEST_F(FirmyWww, AutoPreviewLoadsAtOnceAndOnEveryRowAndIsKept)
{
    open(5, [&](TFIRMY& r) {
        // Ticking the box loads the current row's page (/a) at once; the move to company 6 then
        // loads /b.
        EXPECT_TRUE(loaded(r, [&] { r.CheckBox2->click(); }));
        EXPECT_TRUE(loaded(r, [&] { moveTo(r, 6); }));
        EXPECT_EQ(server.requested, (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    });
    // The ticked box is stored in section 120, key "www", and read back by the next opening.
    EXPECT_TRUE(LorkanPlus->CFG->A.AppLIniFile->readBool(QStringLiteral("120"), QStringLiteral("www"), false));
    open(6, [&](TFIRMY& r) {
        EXPECT_TRUE(r.CheckBox2->isChecked());
        // Shown with the box ticked, the tab loads the page itself.
        ASSERT_NE(r.WebBrowser1, nullptr);
        QSignalSpy done(r.WebBrowser1, &web::BrowserView::finished);
        // The load may already be running or finished when work starts, so the wait repeats only
        // while the lamp is lit.
        while (r.LampLit())
            ASSERT_TRUE(done.wait(kWaitMs));
        // The third request overall, after /a and /b of the first opening.
        EXPECT_EQ(server.requested.value(2), QStringLiteral("/b"));
    });
}

TEST_F(FirmyWww, AddressesThatAreNoWebPagesAndFailingLoadsPutTheLampOut)
{
    struct Case {
        QString www;
        bool ok;
        QString shown;   // the page's address, "" when it is not checked
    };
    // Empty, javascript: and data: addresses leave the view on about:blank and count as a
    // successful load; the loopback address on a closed port makes the load fail, so its result is
    // false.
    const Case cases[] = {
        {QString(), true, QStringLiteral("about:blank")},
        {QStringLiteral("javascript:alert(1)"), true, QStringLiteral("about:blank")},
        {QStringLiteral("data:text/html,<b>x</b>"), true, QStringLiteral("about:blank")},
        {QStringLiteral("127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.www.toStdString());
        // Company 5's address is rewritten before each fresh opening, so each case starts from its
        // own row value.
        box().runOnMain({QStringLiteral("update firmy set www = '%1' where id = 5").arg(c.www)});
        open(5, [&](TFIRMY& r) {
            EXPECT_EQ(loaded(r, [&] { r.XiButton40->click(); }), c.ok);
            // The closed-port case has no expected URL, so only its load result is compared.
            if (!c.shown.isEmpty()) {
                EXPECT_EQ(r.WebBrowser1->url(), QUrl(c.shown));
            }
        });
    }
    // A local file's name opens no local file.
    box().runOnMain({QStringLiteral("update firmy set www = 'file:///etc/passwd' where id = 5")});
    open(5, [&](TFIRMY& r) {
        // The load result is not compared here; only the view's URL scheme counts.
        loaded(r, [&] { r.XiButton40->click(); });
        EXPECT_NE(r.WebBrowser1->url().scheme(), QStringLiteral("file"));
    });
    // None of the cases, including the failed one, reached the test server.
    EXPECT_TRUE(server.requested.isEmpty());
}

TEST_F(FirmyWww, GoOpensTheAddressInTheSystemsBrowser)
{
    HttpCatcher catcher;
    open(5, [&](TFIRMY& r) { r.XiButton7->click(); });
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("http://") + address("/a"))});
    EXPECT_TRUE(server.requested.isEmpty());
}

} // namespace

#include "test_firmy_www.moc"
