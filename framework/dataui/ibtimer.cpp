/*
 * Counts ticks since the last reset() and, once the count passes Delay, ends the wait and fires
 * OnAfterScroll unless Disable is set.
 */
#include "framework/dataui/ibtimer.h"

Tibtimer::Tibtimer(QObject* parent) : QObject(parent) {}

void Tibtimer::reset()
{
    ti = 0;
    fp = true;
}

void Tibtimer::testing()
{
    if (!fp)
        return;
    if (ti < fdelay) {
        ++ti;
        return;
    }
    fp = false;
    if (!fdisable)
        DoAfterScroll();
}

void Tibtimer::DoAfterScroll()
{
    if (OnAfterScroll)
        OnAfterScroll(this);
}
