// Child process of test_crash_eureka: the framework's crash log started as a
// program starts it, then a crash on purpose.
//   crash_eureka_child USERFOLDER MODE
// MODE "start": crashes right after the start. "handler": lets the event
// loop run; one handler sets a new statement text and comment and crashes.
#include "framework/core/lnconfig.h"
#include "framework/core/ln_log.h"
#include "framework/util/myfibdatabase.h"
#include "framework/core/xlorkanplus.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

volatile int* nullTarget = nullptr;

// A write through a null pointer: the fault itself, which the sanitizer
// build is not to stop beforehand.
extern "C" [[gnu::noinline, gnu::no_sanitize("undefined")]] void crash_null_write()
{
    *nullTarget = 1;
}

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
        crash_null_write();
        return 1;
    }
    // The crash log follows both texts without being told, and at once.
    QTimer::singleShot(0, [] {
        LastSQLText = QStringLiteral("delete from czesci where id = :id");
        LastComment = QStringLiteral("Filtr: nazwa like 'Ż%'");
        crash_null_write();
    });
    return app.exec();
}
