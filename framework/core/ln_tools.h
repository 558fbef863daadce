#pragma once
// Alert window and stopwatch service of the root object (LorkanPlus->Tools).
//
// Alerts: messages go to the data module's alert window (AdvAlertWindow2);
// without the data module they go nowhere.
//
// Stopwatch: pomiar_start() takes the tick counter (milliseconds), pomiar_stop()
// gives the milliseconds since then. The tick source is the monotonic clock of
// the process unless a test sets its own.
#include <QString>
#include <QtGlobal>

#include <functional>

class TLN_Tools {
public:
    using TickSource = std::function<qint64()>;

    TLN_Tools();

    qint64 tick_start = 0;
    qint64 tick_stop = 0;

    // Adds a message (mini-HTML, picture iconnr of the window's image list);
    // shows the window when shw.
    void AlertWindow(const QString& sHtml, int iconnr, bool shw);
    void AlertWindowShow();

    void pomiar_start();
    // tick_stop := ticks since pomiar_start(); returns it.
    int pomiar_stop();
    // As pomiar_stop(), formatted "# ###".
    QString pomiar_stop_txt();

    // An empty source restores the monotonic clock.
    void setTickSource(TickSource source);
    qint64 ticks() const { return tickSource_(); }

private:
    TickSource tickSource_;
};
