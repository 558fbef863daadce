#include "app/shell/mainblock.h"

#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_log.h"
#include "framework/core/xlorkanplus.h"

#include <QApplication>
#include <QStyle>

TFormTD* CreateMainBlockForms()
{
    QApplication::setApplicationName(QStringLiteral("tandrel"));
    QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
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
