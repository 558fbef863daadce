#pragma once
// Both sides of the start-up benchmark end alike: once ready() holds and the
// watched widget has painted since, the process writes "idle" to its standard
// output when the event loop is next about to wait for events, and quits.
// Qt only, so that the floor program links nothing else.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace bench {

class IdleReport : public QObject {
public:
    IdleReport(QWidget* painted, std::function<bool()> ready) : QObject(painted), ready_(std::move(ready))
    {
        painted->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!paintedReady_ || reported_)
                return;
            reported_ = true;
            std::fputs("idle\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !paintedReady_ && ready_())
            paintedReady_ = true;
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool()> ready_;
    bool paintedReady_ = false;
    bool reported_ = false;
};

} // namespace bench
