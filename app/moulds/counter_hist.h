#pragma once
// TCOUNTER_HIST: registered window 6 (key 600), the history of cycle-counter
// changes (table FORMY_LICZNIKI) on the register template without card,
// lower panel, edit or reports tab, markers or index filter. Filtered by
// the time range of HTMLComboBox_dt and the mould of MultiFiltr1 "FORMA";
// command 33 (before the window shows) locks the filter on one mould, its
// text the slot's OutText. Selection "OK" gives the history row's id.
#include "framework/core/dtselector.h"
#include "framework/core/registerform.h"

class THTMLComboBox;
class TMultiFiltr;

class TCOUNTER_HIST : public TRegisterForm {
    Q_OBJECT
public:
    explicit TCOUNTER_HIST(QWidget* parent);

    TVarlenDataObject* DO_CH;
    TDTSelector DTSelect1;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    bool EditRefused() const override { return true; }
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    void AfterBuild() override;
    void BeforeClose() override;
    // 33: the mould filter := OutText of the slot and mould n2, disabled. 0.
    int CommandGetSet(int n1, int n2) override;
    void MultiFiltr1B1Click();
    void MultiFiltr1B2Click();

    THTMLComboBox* HTMLComboBox_dt;
    TMultiFiltr* MultiFiltr1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
