#pragma once
// Year view picker (export QDLLdialog_get_year): a day or a range of days
// selected in a year planner.
#include "dialogs_library/dll_common.h"

class QLabel;
class TYearPlanner;

class TLN_DLL_D_YEAR : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_YEAR();

    void Build(int year, bool rangeMode);

    TYearPlanner* yp1;
    QLabel* Label1;
};

// Runs the year view in-process; false when cancelled, else the selected days.
bool pickInYear(int year, bool rangeMode, QDate& start, QDate& end);
