#pragma once
// TSTAT_B1: the report window (key "4998") of the parts issue report: the
// spare parts issued in a date range (the current month at every opening,
// never stored), optionally of one mould picked in the filter "Obiekt"; one
// row per part with the number of issues, the quantity and the value, and a
// "Suma" row. Opened directly: preset mode 1 sets it up for that report
// (BuildReport_rc) before it shows. Until then range and filter changes
// query nothing. A failing read is shown once; the window then lists no rows.
#include "app/shell/utd_fo.h"
#include "framework/core/dtselector.h"
#include "framework/dataui/formbase.h"

#include <cstdint>
#include <memory>

class QCheckBox;
class QWidget;
class TDSARRAY;
class THTMLComboBox;
class TMultiFiltr;
class TXiButton;
namespace report {
class DataSource;
class PreviewWidget;
class Report;
}

class TSTAT_B1 : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    explicit TSTAT_B1(QWidget* parent);
    ~TSTAT_B1() override;

    // Mode 1: BuildReport_rc.
    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override { return {}; }

    TDTSelector DTSelect1;
    TDSARRAY* DSA;
    int id_maszyny = 0;      // the mould of the filter, 0 all
    uint8_t report_nr = 0;   // 1 the parts issue report
    bool no_set = true;
    bool first = false;

    TXiButton* XiButton_print;
    QCheckBox* CheckBox1;    // "ZOOM"
    TXiButton* XiButton_export;
    TXiButton* XiButton_close;
    TXiButton* XiButton_wdefault;
    QWidget* Panel_filter;
    THTMLComboBox* HTMLComboBox_dt;
    TMultiFiltr* MultiFiltr1;
    report::PreviewWidget* frxPreview1;
    std::unique_ptr<report::Report> frxReport_rc;

    void BuildReport_rc();
    void UpdateReport();
    void GetData_RC();

    void FormActivate();
    void FormClose();
    void HTMLComboBox_dtChange();
    void MultiFiltr1B1Click();
    void MultiFiltr1B2Click();
    void XiButton_printClick();
    void XiButton_exportClick();
    void XiButton_closeClick();
    void XiButton_wdefaultClick();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void PrepareExport();
    std::unique_ptr<report::DataSource> source_;
    bool closed_ = false;
};
