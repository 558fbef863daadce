/*
 * Asks the filter's custom range through QDLLdialog_get_dtz and keeps nothing between runs.
 */
#include "dialogs_library/dtselector_dll.h"

#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"

#include <QByteArray>

void TDTSelector_dll::DTSave(const QString&, int) {}

bool TDTSelector_dll::DTLoad(const QString&, int) { return false; }

bool TDTSelector_dll::askRange(const QString& caption, double& start, double& stop)
{
    // Kept until the call returns because p.s[0] points into it.
    const QByteArray text = caption.toUtf8();
    TDLL_Params p{};
    DLLClearTexts(p);
    p.s[0] = text.constData();
    p.b[0] = !DateOnly;   // with times
    p.d[4] = start;
    p.d[5] = stop;
    TDLL_DTR r{};
    QDLLdialog_get_dtz(&r, p);
    // On abort, start and stop are left unchanged.
    if (r.abort)
        return false;
    start = r.startdt;
    stop = r.stopdt;
    return true;
}
