#include "app/shell/mainblock.h"

#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_log.h"
#include "framework/core/xlorkanplus.h"
#include "platform/shell/qtpolish.h"

#include <QApplication>
#include <QIcon>

TFormTD* CreateMainBlockForms()
{
    QApplication::setApplicationName(QStringLiteral("tandrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tandrel/tandrel.svg")));
    // Qt's own dialogs and questions speak the program's language.
    shell::installQtPolish();
    // The statistics host and its pages are made by TTD_FO::Statystyki when
    // they open, none at start.
    auto* FormTD = new TFormTD;
    new TWFDM(FormTD);
    LorkanPlus->LOG->Eureka_StartBuiltIn();
    auto* td_INFO = new Ttd_INFO;
    td_INFO->setAttribute(Qt::WA_QuitOnClose, false);
    FormTD->setInfoWindow(td_INFO);
    FormTD->show();
    return FormTD;
}
