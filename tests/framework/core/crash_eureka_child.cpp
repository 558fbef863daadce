// Child process of test_crash_eureka: the framework's crash log started as a
// program starts it, then a crash on purpose.
//   crash_eureka_child USERFOLDER MODE
// MODE "start": crashes right after the start. "later": changes the comment,
// lets the event loop run, then crashes.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_log.h"
#include "framework/util/myfibdatabase.h"
#include "framework/core/xlorkanplus.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

volatile int* nullTarget = nullptr;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    LorkanPlus->CFG->A.path_user_folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    LorkanPlus->CFG->A.FileNameNoExt = QStringLiteral("tandrel");
    LastSQLText = QStringLiteral("UPDATE formy set nazwa= :ss \nWHERE id = :id");
    LastComment = QStringLiteral("Podłaczenie bazy formy_db.fdb");
    LorkanPlus->eureka_info << QStringLiteral("Tandrel  ") << QStringLiteral("Użytkownik: Łucja");
    LorkanPlus->LOG->Eureka_Set.PathMode = 1;
    LorkanPlus->LOG->Eureka_Start();

    if (!std::strcmp(argv[2], "start")) {
        *nullTarget = 1;
        return 1;
    }
    // The crash log follows the comment without being told.
    LastComment = QStringLiteral("Filtr: nazwa like 'Ż%'");
    QTimer::singleShot(1500, [] { *nullTarget = 1; });
    return app.exec();
}
