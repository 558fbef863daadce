#pragma once
// Program side of the records passed to LRV_Forms.
#include "lrv_api/dll_records.h"

#include <QString>

// Every slot of r neutral: texts "", integers 0, booleans false, colours
// $FFFFFF, 64-bit integers 0, doubles the current date-time.
void InitDLLParamsEx(TDLL_ParamsEx& r);

// A text slot of a record (UTF-8; null is empty). It takes the pointer by
// value: the slots of the packed records are not aligned for a reference.
QString DLLText(const char* slot);
