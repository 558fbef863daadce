/*
 * Gives the process-wide Firebird master and util interfaces, fetched once, and a Status that
 * throws tdb::Error on failure.
 */
#include "platform/db/fbapi.h"

#include "platform/db/dberror.h"

namespace tdb {

Firebird::IMaster* fbMaster()
{
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* fbUtil()
{
    static Firebird::IUtil* const u = fbMaster()->getUtilInterface();
    return u;
}

Status::Status() : wrapper_(fbMaster()->getStatus()) {}

Status::~Status() { wrapper_.dispose(); }

void Status::check()
{
    if (!failed())
        return;
    // Built before init() empties the vector, so the Status stays usable after the throw.
    Error e = Error::fromStatus(&wrapper_);
    wrapper_.init();
    throw e;
}

} // namespace tdb
