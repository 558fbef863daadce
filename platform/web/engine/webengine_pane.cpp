// The web library: the pane of web::BrowserView over Qt WebEngine.
#include "platform/web/webpane.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page that gives no new window: window.open() and target links get none.
class NoPopupPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// The pane handed out by the export: a QWebEngineView filling it edge to edge, showing a page that
// opens no new windows.
class EnginePane : public web::WebPane {
public:
    EnginePane(QWidget* parent, Callbacks callbacks) : WebPane(parent), view_(new QWebEngineView(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        // The page is parented to the view, so it is destroyed with the view.
        view_->setPage(new NoPopupPage(view_));
        // Each callback is moved into a lambda owned by its connection. Using view_ as the context
        // object drops the connection when the view is destroyed.
        QObject::connect(view_, &QWebEngineView::loadProgress, view_,
                         [progress = std::move(callbacks.progress)](int percent) { progress(percent); });
        QObject::connect(view_, &QWebEngineView::loadFinished, view_,
                         [finished = std::move(callbacks.finished)](bool ok) { finished(ok); });
    }

    void load(const QUrl& url) override { view_->load(url); }
    void stop() override { view_->stop(); }
    QUrl address() const override { return view_->url(); }

private:
    QWebEngineView* view_;
};

} // namespace

// An unmangled C name with default visibility, so the loader can find it by the kCreateWebPane
// string. The new pane is a child of parent, which then owns it.
extern "C" __attribute__((visibility("default"))) web::WebPane* tandrel_create_web_pane(QWidget* parent,
                                                                                         web::WebPane::Callbacks callbacks)
{
    return new EnginePane(parent, std::move(callbacks));
}
