#pragma once
// Empties every window slot, so that the next TD_FO->WindowRegister registers
// the windows of all registered modules afresh (a filled slot is refused as
// registered twice, with a modal message).
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"

namespace testsupport {

inline void resetWindowSlots()
{
    for (TWindowsArrayRecord& r : LorkanPlus->WF->L)
        r = TWindowsArrayRecord{};
}

} // namespace testsupport
