#pragma once
// The contract between web::BrowserView and the web library that carries Qt
// WebEngine (libtandrel_web.so, loaded when the first browser is made): the
// library's one export makes a pane, a widget whose page follows load() and
// reports through the callbacks. Plain C++ over Qt Widgets only, so that the
// program links nothing of Qt WebEngine.
#include <QUrl>
#include <QWidget>

#include <functional>

namespace web {

class WebPane : public QWidget {
public:
    struct Callbacks {
        std::function<void(int percent)> progress;
        std::function<void(bool ok)> finished;
    };

    using QWidget::QWidget;
    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    virtual QUrl address() const = 0;
};

// The export: a pane, a child of parent.
using CreateWebPane = WebPane* (*)(QWidget* parent, WebPane::Callbacks callbacks);
inline constexpr char kCreateWebPane[] = "tandrel_create_web_pane";
inline constexpr char kWebLibrary[] = "tandrel_web";

} // namespace web
