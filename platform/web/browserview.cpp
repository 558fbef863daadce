/*
 * Embeds a web page in a plain widget without linking the browser engine. The first BrowserView
 * made resolves the pane factory from the web library, and every later view reuses that one
 * result. With a factory, the view fills itself with the pane and turns the pane's percent and
 * finished callbacks into its own progress(percent, 100) and finished(ok) signals. Without one, it
 * shows a wrapped, centred label giving the load error. navigate() sends addresses through
 * IsWebAddress and falls back to about:blank; stop() and url() forward to the pane when there is
 * one.
 */
#include "platform/web/browserview.h"

#include "platform/shell/programlibrary.h"
#include "platform/web/webpane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace web {

namespace {

const QUrl& blank()
{
    static const QUrl u(QStringLiteral("about:blank"));
    return u;
}

struct Loaded {
    CreateWebPane create = nullptr;
    QString error;
};

// The web library, loaded once and kept for the process: beside the program,
// else in the build tree.
const Loaded& library()
{
    // The lambda runs on the first call only, because a function-local static is initialised once.
    // A failed load is therefore never retried, and its error stays in l.error for LibraryError().
    static const Loaded loaded = [] {
        Loaded l;
        l.create = reinterpret_cast<CreateWebPane>(shell::programLibraryExport(
            QLatin1String(kWebLibrary), QStringLiteral(TANDREL_WEB_BUILD_DIR), kCreateWebPane, &l.error));
        return l;
    }();
    return loaded;
}

} // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Loaded& lib = library();
    if (lib.create) {
        // The lambdas capture this. The pane is made a child of this view, so it and the callbacks
        // it holds go away together with the view.
        pane_ = lib.create(this, {[this](int percent) { emit progress(percent, 100); },
                                  [this](bool ok) { emit finished(ok); }});
        layout->addWidget(pane_);
    } else {
        missing_ = new QLabel(QStringLiteral("Przeglądarka stron jest niedostępna: ") + lib.error, this);
        missing_->setWordWrap(true);
        missing_->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing_);
    }
}

BrowserView::~BrowserView() = default;

QString BrowserView::LibraryError() { return library().error; }

bool BrowserView::IsWebAddress(const QUrl& url)
{
    // about:blank is accepted before the scheme test, which would otherwise refuse it for having
    // neither http(s) nor a host.
    if (url == blank())
        return true;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void BrowserView::navigate(const QUrl& url)
{
    // Without a pane the caller still gets finished, as false, so a caller waiting on it is not
    // left waiting.
    if (pane_)
        pane_->load(IsWebAddress(url) ? url : blank());
    else
        emit finished(false);
}

void BrowserView::stop()
{
    if (pane_)
        pane_->stop();
}

QUrl BrowserView::url() const { return pane_ ? pane_->address() : QUrl(); }

} // namespace web
