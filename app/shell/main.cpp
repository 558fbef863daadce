// The program tandrel: one instance per account, the long-lived windows,
// then the event loop.
#include "app/shell/mainblock.h"
#include "app/shell/unittd.h"
#include "app/shell/utd_fo.h"
#include "platform/shell/singleinstancelock.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A second start ends here: no window, no tray icon, no file written.
    shell::SingleInstanceLock instance(QStringLiteral("TANDREL Varlen 2012"));
    if (!instance.tryLock())
        return 0;

    QApplication app(argc, argv);
    // Each application module's registration function fills the form classes
    // the navigation object opens, before the main window registers them.
    TD_FO->RegisterModules({});
    TFormTD* FormTD = CreateMainBlockForms();
    const int rc = QApplication::exec();
    return FormTD->startFailed() ? 1 : rc;
}
