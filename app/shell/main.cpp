// The program tandrel: one instance per account, the long-lived windows,
// then the event loop.
#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_log.h"
#include "framework/core/xlorkanplus.h"
#include "platform/shell/singleinstancelock.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A second start ends here: no window, no tray icon, no file written.
    shell::SingleInstanceLock instance(QStringLiteral("TANDREL Varlen 2012"));
    if (!instance.tryLock())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tandrel"));

    // In the order of the main block: the main window, the data module (which
    // configures the framework), the splash and about window. The statistics
    // and mould-import windows join with their modules.
    auto* FormTD = new TFormTD;
    new TWFDM(FormTD);
    LorkanPlus->LOG->Eureka_StartBuiltIn();
    auto* td_INFO = new Ttd_INFO;
    td_INFO->setAttribute(Qt::WA_QuitOnClose, false);
    FormTD->setInfoWindow(td_INFO);

    FormTD->show();
    const int rc = QApplication::exec();
    return FormTD->startFailed() ? 1 : rc;
}
