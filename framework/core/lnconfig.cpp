/*
 * Handles the smaller TLNConfig jobs besides Start. It puts up a tray icon whose double-click
 * restores the application's windows, opens the user folder through Vsys, and passes
 * deployment-setting lookups on to the deploy helpers.
 */
#include "framework/core/lnconfig.h"

#include "framework/util/deploysettings.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"

#include <QApplication>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QWidget>

TLNConfig::TLNConfig() = default;
TLNConfig::~TLNConfig() = default;

void TLNConfig::SetSimplyTrayIcon()
{
    // Parenting to qApp ties the icon's lifetime to the application, not to this object.
    auto* icon = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
    QObject::connect(icon, &QSystemTrayIcon::activated, icon, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            App_Restore();
    });
    icon->setVisible(true);
    // Both pointers hold the same icon.
    QTrayIcon = icon;
    Current_TrayIcon = icon;
}

void TLNConfig::App_Restore()
{
    const auto windows = QApplication::topLevelWidgets();
    // Every minimized top-level window is un-minimized first. After that, only the first
    // QMainWindow found is shown, raised and activated.
    for (QWidget* w : windows)
        if (w->isWindow() && (w->windowState() & Qt::WindowMinimized))
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    for (QWidget* w : windows) {
        if (qobject_cast<QMainWindow*>(w)) {
            w->show();
            w->raise();
            w->activateWindow();
            break;
        }
    }
}

void TLNConfig::Open_Path_User_Folder()
{
    Vsys->mySystem.odpal(A.path_user_folder);
}

QString TLNConfig::DeployFileName()
{
    return deploy::fileName();
}

QString TLNConfig::DeploySetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return deploy::setting(section, key, defaultValue);
}
