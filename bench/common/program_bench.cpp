/*
 * Starts the program for the register benchmarks. The constructor prepares the sandbox's user
 * folder, starts the TWFDM data module under appWindow_ and registers the given modules and their
 * windows. attach then connects the program's base database to a benchmark's database and adds and
 * logs in an administrator.
 */
#include "common/program_bench.h"

#include "app/setup/firstadmin.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"

#include <QDir>

namespace bench {

namespace {
const QString kPassword = QStringLiteral("admin");
}

Program::Program(std::initializer_list<TTD_FO_Module> modules)
{
    // ok_ stays false, and nothing is started, when the sandbox failed or its user folder cannot
    // be made.
    ok_ = box_.ok() && QDir().mkpath(box_.userFolder());
    if (!ok_) {
        std::fprintf(stderr, "cannot prepare the program folder\n");
        return;
    }
    box_.startDataModule<TWFDM>(&appWindow_);
    TD_FO->RegisterModules(modules);
    TD_FO->WindowRegister();
}

void Program::attach(tdb::Database& db)
{
    tdb::Database& base = *LorkanPlus->CFG->DB.BaseDataBase;
    base.connect(db.params());
    const QString error = firstadmin::addAdministrator(db.params().database, QStringLiteral("Administrator"),
                                                       kPassword, QStringLiteral("SYSDBA"), QString());
    // A failed add or login only prints a message; attach goes on regardless.
    if (!error.isEmpty() || !LorkanPlus->USR->logowanie_s(kPassword))
        std::fprintf(stderr, "no administrator logged in %s\n", qPrintable(error));
}

} // namespace bench
