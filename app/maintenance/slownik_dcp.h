#pragma once
// TSLOWNIK_DCP: the register of activity definitions (table slownik_dcp), a
// direct register in the compact layout: header, the navigation panel with
// the category filter, the name box and the edit panel, the grid and the
// selection panel.
//
// Editing (Panel_Edit, its buttons and the editing double click) follows
// the dictionary service's EditAllowed(), read again when an action runs.
//
// Picking (mode_select): the marks are the window's own, not the table's
// column, so two windows picking at once keep apart. "M" toggles a row's
// mark, "X" clears them, "MARK" lists the marked rows; "OK" puts the marked
// ids of the rows still listed, in list order, into LorkanPlus->WF->ID_LIST
// and ends with Tag 10. A double click off "M" does nothing while picking.
#include "app/shell/directregister.h"

#include <QList>

class QLineEdit;
class TMultiFiltr;
class TWinXP;
struct TDcpFields;

class TSLOWNIK_DCP : public TDirectRegister {
    Q_OBJECT
public:
    explicit TSLOWNIK_DCP(QWidget* parent = nullptr);
    ~TSLOWNIK_DCP() override;

    static QString Title();

    void BuildForm() override;
    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    bool EditRefused() const override;
    int RunEditor(int mode, int id) override;
    void AfterBuild() override;
    void XDBGrid1DblClick() override;
    void XiButton_MResetClick() override;
    void XiButton_yesClick() override;
    void XiButton_wdefaultClick() override;

    void MultiFiltr1B1Click();
    void MultiFiltr1B2Click();
    void MultiEdit1ChangeV();

    // The ids marked in this window while picking, in marking order.
    const QList<int>& PickMarks() const { return marks_; }

    QWidget* Panel_Edit;
    TWinXP* WinXP1;             // the form's theme component, one per form
    TMultiFiltr* MultiFiltr1;   // category
    QLineEdit* MultiEdit1;      // name

private:
    // The pick-mode SELECT: the window's marks as column M.
    void setPickSelect();
    void requeryOn(int id);

    QList<int> marks_;
};

// The dictionary while it is open (the last one opened), else null.
extern TSLOWNIK_DCP* SLOWNIK_DCP;
