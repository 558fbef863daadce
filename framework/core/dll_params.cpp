#include "framework/core/dll_params.h"

#include "platform/db/daycount.h"

void InitDLLParamsEx(TDLL_ParamsEx& r)
{
    const double now = tdb::daysFromDateTime(QDateTime::currentDateTime());
    for (auto& s : r.s) s = "";
    for (auto& i : r.i) i = 0;
    for (auto& b : r.b) b = false;
    for (auto& c : r.c) c = 0xFFFFFF;
    for (auto& l : r.l) l = 0;
    for (auto& d : r.d) d = now;
}
