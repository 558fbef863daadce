#pragma once
// TCZESCI_D: the parts pane of the mould register (window 13, key 1300),
// read-only. Tab "Części" lists the parts linked to the mould (czesci_lf,
// slot 1), tab "Rozchód części" the issues booked on the mould (slot 2)
// with their kind and what they were issued for. Both lists sort by a title
// click; their orders are "order" and "order2" of the window key. Costs
// show to every user.
#include "framework/core/registerpane.h"

#include <memory>

class QTabWidget;

class TCZESCI_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TCZESCI_D(QWidget* parent);
    ~TCZESCI_D() override;

    TVarlenDataObject* DO_C = nullptr;    // the parts list (the template's data object)
    TVarlenDataObject* DO_RC = nullptr;   // the issues list
    QTabWidget* PageControl1;
    TVXDBGrid* XDBGrid2;

    void DeclareColumns(TVarlenDataObject& d) override;
    void BuildForm() override;
    // Command 10: both lists of mould n2; 0.
    int CommandGetSet(int n1, int n2) override;
    // The issues of mould detail_id (returns while slot 2 is blocked).
    void GetData_rc();
    void ds1_calcfields_rc(tdb::DataSet& ds, int row);
    void FormClose() override;

private:
    std::unique_ptr<TVarlenDataObject> rcDO_;
};
