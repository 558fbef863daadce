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

#include <functional>

class TRegisterQuery;
class QWidget;

class TDTSelector : public TDTSelectorBase {
public:
    // The filter's box on parent: "HTMLComboBox_dt", width wide (0: its size hint).
    static THTMLComboBox* NewBox(QWidget* parent, int width = 0);
    // Takes box over with the calendar pictures 26 and 27; changed runs on each choice.
    void Attach(THTMLComboBox* box, std::function<void()> changed);
    // The range kept under section (number 0), else the current month.
    void LoadOrMonth(const QString& section);
    // While the filter is on: sql, naming :day and :day2, added to q with
    // DTStart and the end of DTStop's day (dtrange::day2) bound.
    void AddCondition(TRegisterQuery& q, const QString& sql) const;

    // Keys "dts_dtstart" + no, "dts_dtstop" + no, "dt_index" + no of section.
    void DTSave(const QString& section, int no);
    // False, nothing changed, when either stored time is missing or damaged.
    bool DTLoad(const QString& section, int no);

protected:
    bool askRange(const QString& caption, double& start, double& stop) override;
};
