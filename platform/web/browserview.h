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
//
// Qt WebEngine lives in the web library beside the program (libtandrel_web.so,
// else the build tree's): the first browser made loads it. Without it the
// view shows why and every navigation finishes as failed.
#include <QUrl>
#include <QWidget>

class QLabel;

namespace web {

class WebPane;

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
    // Why the web library could not be loaded; empty once it is.
    static QString LibraryError();

signals:
    void progress(int value, int maximum);
    void finished(bool ok);

private:
    WebPane* pane_ = nullptr;
    QLabel* missing_ = nullptr;
};

} // namespace web
