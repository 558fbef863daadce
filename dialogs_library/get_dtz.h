#pragma once
// Range picker of dates or date-times (export QDLLdialog_get_dtz), with the
// shift presets under "Zmiany".
#include "dialogs_library/dll_common.h"

class QAbstractButton;
class QMenu;
class TDateHalf;

class TLN_DLL_D_DTF2 : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_DTF2();

    void Build(const QString& title, bool withTime, double from, double to);
    double chosenFrom() const;
    double chosenTo() const;
    // Applies shift preset n (0-10) of the "Zmiany" menu.
    void applyShift(int n);

    // Mutes the list and year handlers while several controls are set.
    bool no_change = false;
    bool with_time = true;
    TDllGradient* gradient;
    TDateHalf* from;
    TDateHalf* to;
    QMenu* shiftMenu;

private:
    void pickInYearView();

    QAbstractButton* m_shifts;
};
