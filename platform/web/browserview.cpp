#include "platform/web/browserview.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace web {

namespace {

// A page that gives no new window: window.open() and target links get none.
class NoPopupPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

const QUrl& blank()
{
    static const QUrl u(QStringLiteral("about:blank"));
    return u;
}

} // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent), view_(new QWebEngineView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPage(new NoPopupPage(view_));
    connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) { emit progress(percent, 100); });
    connect(view_, &QWebEngineView::loadFinished, this, &BrowserView::finished);
}

BrowserView::~BrowserView() = default;

bool BrowserView::IsWebAddress(const QUrl& url)
{
    if (url == blank())
        return true;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void BrowserView::navigate(const QUrl& url) { view_->load(IsWebAddress(url) ? url : blank()); }

void BrowserView::stop() { view_->stop(); }

QUrl BrowserView::url() const { return view_->url(); }

} // namespace web
