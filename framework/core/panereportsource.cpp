/*
 * Looks up the form held in a TLN_WF window slot. When that form implements IPaneReportSource, it
 * is asked for the report source of the given name; in every other case the result is null.
 */
#include "framework/core/panereportsource.h"

#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"

report::DataSource* PaneReportSource(int nr, const QString& name)
{
    if (!TLN_WF::validSlot(nr) || !LorkanPlus->WF->L[nr].use)
        return nullptr;
    auto* pane = dynamic_cast<IPaneReportSource*>(LorkanPlus->WF->L[nr].aF.data());
    return pane ? pane->ReportSource(name) : nullptr;
}
