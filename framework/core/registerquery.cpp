/*
 * Builds and applies a register's SELECT and keeps database errors inside window handlers.
 * TRegisterQuery collects SQL lines and named parameter values and hands both to a data set.
 * RegisterHandlerGuard turns a thrown error into one dialog message and a false result.
 * RegisterRelocateAfterDelete uses that guard to move to a neighbouring row after a delete.
 */
#include "framework/core/registerquery.h"

#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/richtext/richtext.h"

#include <exception>

void TRegisterQuery::applyTo(tdb::DataSet& ds) const
{
    // The SQL text is set before any parameter is bound. Values are bound in the order bind() was
    // called.
    ds.setSql(text());
    for (const auto& [name, value] : params)
        ds.query().setParam(name, value);
}

bool RegisterHandlerGuard(const std::function<void()>& f, bool* lost)
{
    QString message;
    bool connectionLost = false;
    try {
        f();
        return true;
    } catch (const tdb::Error& e) {
        connectionLost = e.isConnectionLost();
        message = connectionLost ? e.engineMessage() : e.message();   // shown under the Polish line
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    // *lost is written only when f threw; on success the caller's flag is left untouched.
    if (lost)
        *lost = connectionLost;
    LorkanPlus->D->SQLError(message, connectionLost);
    return false;
}

void RegisterRelocateAfterDelete(TDSARRAY& dsa, const std::function<void()>& requery)
{
    requery();
    dsa.D_SEvent(1);
    // The locate runs inside the guard, so if it fails, ESE(1) and ScrollEvent(1) still run.
    RegisterHandlerGuard([&] { dsa.LocateLockId(1); });
    dsa.ESE(1);
    dsa.ScrollEvent(1);
}
