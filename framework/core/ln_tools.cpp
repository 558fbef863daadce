/*
 * Implements TLN_Tools. Alert calls go to the data module's alert window only while LN_F_DataM
 * exists. The stopwatch reads the installed tick source, which by default is a process-wide
 * monotonic clock in milliseconds.
 */
#include "framework/core/ln_tools.h"

#include "framework/core/ln_f_datam.h"
#include "framework/dataui/alertwindow.h"

#include "platform/db/dataset.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicMs()
{
    // Started on the first call as a function-local static, so every later reading counts
    // milliseconds since that first use.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

TLN_Tools::TLN_Tools() : tickSource_(monotonicMs) {}

void TLN_Tools::setTickSource(TickSource source)
{
    tickSource_ = source ? std::move(source) : TickSource(monotonicMs);
}

void TLN_Tools::AlertWindow(const QString& sHtml, int iconnr, bool shw)
{
    if (!LN_F_DataM)
        return;
    LN_F_DataM->alertWindow()->addMessage(sHtml, iconnr);
    if (shw)
        AlertWindowShow();
}

void TLN_Tools::AlertWindowShow()
{
    if (LN_F_DataM)
        LN_F_DataM->alertWindow()->showAlert();
}

void TLN_Tools::pomiar_start() { tick_start = tickSource_(); }

int TLN_Tools::pomiar_stop()
{
    tick_stop = tickSource_() - tick_start;
    // The value is narrowed to int for the return; tick_stop keeps the full qint64.
    return int(tick_stop);
}

QString TLN_Tools::pomiar_stop_txt() { return tdb::formatFloat(double(pomiar_stop()), QStringLiteral("# ###")); }
