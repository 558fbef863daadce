// A second shared library built like LRV_Forms (hidden visibility, records
// by value), so that a test can see a record cross a library boundary whole.
#include "lrv_api/dll_records.h"

#include <cstring>

#define PROBE_EXPORT __attribute__((visibility("default")))

extern "C" {

PROBE_EXPORT void lrv_probe_params_ex(TDLL_ParamsEx p, TDLL_ParamsEx* seen)
{
    std::memcpy(seen, &p, sizeof p);
}

PROBE_EXPORT void lrv_probe_params(TDLL_Params p, TDLL_Params* seen)
{
    std::memcpy(seen, &p, sizeof p);
}

} // extern "C"
