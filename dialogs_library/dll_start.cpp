// Library start: the host's application window becomes the owner of every
// library form, so the forms stay with it in the task bar and in z-order.
#include "dialogs_library/dll_common.h"
#include "framework/dataui/vxdbgrid.h"
#include "lrv_api/lrv_exports.h"

LRV_EXPORT void DLL_Start(QWidget* host)
{
    dll_GuardVoid("DLL_Start", [&] {
        dll_SetOwner(host);
        // The library's grids scroll one row per wheel step (the program's three).
        TVXDBGrid::DefaultWheelRows = 1;
    });
}
