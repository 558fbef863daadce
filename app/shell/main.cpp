// The program tandrel: one instance per account, the long-lived windows,
// then the event loop.
#include "app/maintenance/maintenance.h"
#include "app/moulds/moulds.h"
#include "app/parts/parts.h"
#include "app/shell/mainblock.h"
#include "app/shell/unittd.h"
#include "app/shell/utd_fo.h"
#include "app/statistics/statistics.h"
#include "platform/crash/termination.h"
#include "platform/db/client.h"
#include "platform/shell/programfont.h"
#include "platform/shell/singleinstancelock.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char** argv)
{
    // A second start ends here: no window, no tray icon, no file written.
    shell::SingleInstanceLock instance(QStringLiteral("TANDREL Varlen 2012"));
    if (!instance.tryLock())
        return 0;

    // The web library, loaded later, shares its contexts with the windows'.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    shell::applyProgramFont();
    // Each application module's registration function fills the form classes
    // the navigation object opens, before the main window registers them.
    TD_FO->RegisterModules({MaintenanceModule, MouldsModule, PartsModule, StatisticsModule});
    // SIGTERM and SIGINT close the program as its user does: through the main
    // window, whose close writes the settings. Every event loop then ends,
    // modal dialogs' included, and a loop started afterwards returns at once.
    tdb::leaveSignalsToProgram();
    QPointer<TFormTD> FormTD = CreateMainBlockForms();
    termination::install([FormTD](int) {
        if (FormTD)
            FormTD->close();
        QCoreApplication::quit();
    });
    const int rc = QApplication::exec();
    const bool failed = FormTD && FormTD->startFailed();
    // Statements, transactions and attachments go before the database client
    // shuts down, here and not in a static destructor.
    tdb::shutdownClient();
    return failed ? 1 : rc;
}
