/*
 * Declares the single-date picker form. Build must run before the form is shown, and chosen
 * returns the value in the form selected by Build's withTime.
 */
#pragma once
// Date or date-time picker (export QDLLdialog_get_dt).
#include "dialogs_library/dll_common.h"

class QAbstractButton;
class QLabel;
class TDateHalf;

class TLN_DLL_D_DTF1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_DTF1();

    void Build(const QString& label, bool withTime, double start);
    double chosen() const;

    bool no_change = false;
    bool with_time = true;
    TDllGradient* gradient;
    QLabel* Label1;
    TDateHalf* half;

private:
    void pickInYearView();

    QAbstractButton* m_zero;
};
