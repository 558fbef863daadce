#pragma once
// TDTSelector: the time filter of a register or statistics window
// (framework/dataui/dtselectorbase.h) whose custom range is asked through the
// program's dialog service, and whose range can be kept in the local INI file
// under the window's section.
//
// The window creates it, sets DateOnly and hideRes, calls Setup, then DTLoad
// or one of SetBR, SetBM, SetZ, SetOff, SetNone; at close usually DTSave.
#include "framework/dataui/dtselectorbase.h"

#include <QString>

class TDTSelector : public TDTSelectorBase {
public:
    // Keys "dts_dtstart" + no, "dts_dtstop" + no, "dt_index" + no of section.
    void DTSave(const QString& section, int no);
    // False, nothing changed, when either stored time is missing or damaged.
    bool DTLoad(const QString& section, int no);

protected:
    bool askRange(const QString& caption, double& start, double& stop) override;
};
