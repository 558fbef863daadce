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
    ds.setSql(text());
    for (const auto& [name, value] : params)
        ds.query().setParam(name, value);
}

bool RegisterHandlerGuard(const std::function<void()>& f)
{
    QString message;
    bool lost = false;
    try {
        f();
        return true;
    } catch (const tdb::Error& e) {
        message = e.message();
        lost = e.isConnectionLost();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    LorkanPlus->D->SQLError(message, lost);
    return false;
}

void RegisterRelocateAfterDelete(TDSARRAY& dsa, const std::function<void()>& requery)
{
    requery();
    dsa.D_SEvent(1);
    RegisterHandlerGuard([&] { dsa.LocateLockId(1); });
    dsa.ESE(1);
    dsa.ScrollEvent(1);
}
