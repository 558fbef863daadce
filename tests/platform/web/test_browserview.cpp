// The embedded browser offscreen against a loopback HTTP server: a page
// loads, a refused address shows the empty page, a closed port fails and a
// page's window.open gets no window.
#include "platform/web/browserview.h"
#include "support/web_support.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;

namespace {

constexpr int kWaitMs = 30000;

int shownWindows()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return int(std::count_if(all.begin(), all.end(), [](QWidget* w) { return w->isVisible(); }));
}

// Whether a library of that name is mapped into this process.
bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

class BrowserView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareWebEngine(); }

    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        server.setPage(QStringLiteral("/a"), QStringLiteral("<html><body>Strona A</body></html>"));
        view.resize(400, 300);
        view.show();
    }

    // Navigates and waits for the end of the loading: its result.
    bool load(const QUrl& url)
    {
        QSignalSpy done(&view, &web::BrowserView::finished);
        view.navigate(url);
        if (!done.wait(kWaitMs)) {
            ADD_FAILURE() << "no end of loading for " << url.toString().toStdString();
            return false;
        }
        return done.first().first().toBool();
    }

    LoopbackHttpServer server;
    web::BrowserView view;
};

// Qt WebEngine comes with the web library, which the first browser loads
// (here from the build tree, as the program finds it beside itself).
// Before any other test of the process makes one.
TEST(BrowserViewLibrary, QtWebEngineIsLoadedWithTheFirstBrowser)
{
    prepareWebEngine();
    EXPECT_FALSE(mapped("libQt6WebEngineCore"));
    EXPECT_FALSE(mapped("libQt6Quick"));
    web::BrowserView view;
    EXPECT_EQ(web::BrowserView::LibraryError(), QString());
    EXPECT_TRUE(mapped("libtandrel_web.so"));
    EXPECT_TRUE(mapped("libQt6WebEngineCore"));
}

TEST_F(BrowserView, APageLoadsWithItsProgressToTheEnd)
{
    QSignalSpy progress(&view, &web::BrowserView::progress);
    EXPECT_TRUE(load(server.url(QStringLiteral("/a"))));
    EXPECT_EQ(view.url(), server.url(QStringLiteral("/a")));
    EXPECT_EQ(server.requested, QStringList{QStringLiteral("/a")});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    EXPECT_EQ(progress.last().at(1).toInt(), 100);
}

TEST_F(BrowserView, AddressesThatAreNoWebPagesShowTheEmptyPage)
{
    ASSERT_TRUE(load(server.url(QStringLiteral("/a"))));
    for (const char* address :
         {"javascript:document.title='x'", "file:///etc/passwd", "data:text/html,<b>x</b>", "ftp://127.0.0.1/", ""}) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(load(QUrl(QString::fromLatin1(address))));
        EXPECT_EQ(view.url(), QUrl(QStringLiteral("about:blank")));
    }
    EXPECT_EQ(server.requested, QStringList{QStringLiteral("/a")});
}

TEST_F(BrowserView, AClosedPortEndsTheLoadingAsFailed)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    EXPECT_FALSE(load(url));
}

TEST_F(BrowserView, APageGetsNoWindowOfItsOwn)
{
    server.setPage(QStringLiteral("/pop"),
                   QStringLiteral("<html><body><script>window.open('/popup', '_blank');"
                                  "location.href = '/after';</script></body></html>"));
    server.setPage(QStringLiteral("/after"), QStringLiteral("<html><body>po</body></html>"));
    server.setPage(QStringLiteral("/popup"), QStringLiteral("<html><body>okno</body></html>"));
    const int windows = shownWindows();
    QSignalSpy done(&view, &web::BrowserView::finished);
    view.navigate(server.url(QStringLiteral("/pop")));
    // The page goes on to "/after" by itself: wait until that page has loaded.
    while (view.url().path() != QLatin1String("/after") || done.isEmpty() || !done.last().first().toBool()
           || !server.requested.contains(QStringLiteral("/after")))
        ASSERT_TRUE(done.wait(kWaitMs)) << server.requested.join(u' ').toStdString();
    EXPECT_FALSE(server.requested.contains(QStringLiteral("/popup"))) << server.requested.join(u' ').toStdString();
    EXPECT_EQ(shownWindows(), windows);
}

} // namespace
