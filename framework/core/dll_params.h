#pragma once
// Program side of the records passed to LRV_Forms.
#include "lrv_api/dll_records.h"

// Every slot of r neutral: texts "", integers 0, booleans false, colours
// $FFFFFF, 64-bit integers 0, doubles the current date-time.
void InitDLLParamsEx(TDLL_ParamsEx& r);
