#pragma once
// Centring of the settings dialogs.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Centres the form on the screen it will be shown on.
inline void dll_CenterOnScreen(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = form->frameGeometry();
    r.moveCenter(screen->geometry().center());
    form->move(r.topLeft());
}
