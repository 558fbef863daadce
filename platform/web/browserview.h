#pragma once
// web::BrowserView: an embedded browser for web pages. It loads http and
// https addresses and "about:blank" only: navigate() shows "about:blank" for
// any other address (a "javascript:" text would run in the page shown, a
// "file:" one would show a local file). Pages cannot open windows of their
// own: a pop-up or a link to a new window is refused.
//
// progress(value, maximum) follows the loading; finished(ok) comes once per
// navigation, false when the page could not be loaded (a closed port, an
// unknown host) or the loading was stopped.
#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace web {

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    // Whether navigate() loads url as it is (else it shows "about:blank").
    static bool IsWebAddress(const QUrl& url);

    void navigate(const QUrl& url);
    void stop();
    // The address of the page shown (or being loaded).
    QUrl url() const;

signals:
    void progress(int value, int maximum);
    void finished(bool ok);

private:
    QWebEngineView* view_;
};

} // namespace web
