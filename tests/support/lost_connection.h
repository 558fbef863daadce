#pragma once
// The engine's error for a server that cannot be reached, as the database
// layer raises it.
#include "platform/db/dberror.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <iberror.h>

#include <cstdint>

namespace testsupport {

inline tdb::Error lostConnectionError()
{
    Firebird::IStatus* st = Firebird::fb_get_master_interface()->getStatus();
    const ISC_STATUS v[] = {isc_arg_gds, isc_network_error, isc_arg_string, ISC_STATUS(intptr_t("serwer1")),
                            isc_arg_end};
    st->setErrors(v);
    tdb::Error e = tdb::Error::fromStatus(st);
    st->dispose();
    return e;
}

} // namespace testsupport
