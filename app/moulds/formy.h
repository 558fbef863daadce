#pragma once
// TFORMY: the mould register, registered window 1 (key 100) of the window
// registry. The register template gives the window; this class fills in the
// moulds of table formy with their owner companies, the seven filters, the
// single-record mode SF1R reached through the bar-code search, the guarded
// delete through ID_FORMY_IN_USE and DELETE_FORMY, the index tab of
// dictionary 1, the machines tab over maszyny_lf and the edit dialog
// TFORMY_EDIT.
//
// Right 4 ("Rejestr form - ukryj dane księgowe") leaves the bookkeeping
// columns out of grid, card, export, find and print; right 3 is the edit
// right. In SF1R mode only the find id's mould is queried and every other
// filter is switched off until "wyłącz".
#include "framework/core/registerform.h"

#include <QString>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
class THtmlGrid;
namespace report { class Report; class DataSource; }
class QLabel;
class QLineEdit;
class QTextEdit;
class TMultiEdit;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;

class TFORMY : public TRegisterForm {
    Q_OBJECT
public:
    explicit TFORMY(QWidget* parent);
    ~TFORMY() override;

    // Always true: the bookkeeping columns and buttons are present.
    bool ceny = true;
    TVarlenDataObject* DO_FORMY;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    int RunEditor(int mode, int id) override;
    // "Edytuj parametry": the current mould's technical parameters.
    void XiButton_paramsClick();
    bool DeleteCheck(int id) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    QString RowDisplayText() override;
    void sgvgAnchorClick(const QString& anchor) override;
    void AfterBuild() override;
    void SF1RFiltersEnabled(bool on) override;

    // "X" beside the text boxes.
    void XiButton_TxtResetClick();
    // Scroll of the machines list (slot 3).
    void ds_indexM_scroll(tdb::DataSet* ds);
    // The machines tab: the mould's machines, "Dodaj" and "Usuń".
    void GetData_IndeksM();
    void XiButton_AddMClick();
    void XiButton_DelMClick();
    // "Edytuj" of the machines tab: the set-up procedure of the current pair.
    void XiButton_SmedEditClick();
    // "IMPORT" (profile 1): clears every marker and imports moulds from the clipboard.
    void XiButton_importClick();
    // "kalkulator produkcyjny" with the current mould's cycle time and cavities.
    void XiButton_pcalcClick();
    // "Linki lokalne": the local file links of the current mould.
    void XiButton_MarkOpClick();

    // --- Parameter tab (lower tab 1) -------------------------------------------------------
    // The six pages of the current mould, while the window is open and the tab is current.
    void FillImmediateTabs() override;
    void zakladki2_params();
    // One page's lines of the current row: caption and value.
    struct ParamLine {
        QString caption;
        QString value;
    };
    static QList<ParamLine> ParameterPage(const tdb::DataSet& ds, int row, int page);

    // --- Printouts and export (formy_reports.cpp) ---------------------------------------------
    void XiButton19Click();   // "Parametry", "Podgląd / wydruk": the data sheet
    void XiButton4Click();    // "E. Księgowa"
    void XiButton23Click();   // the bookkeeping export
    void XiButton25Click();   // "Ewidencja"
    void XiButton15Click();   // the set-up printout of the machines tab
    QWidget* AdvTabSheet_params;
    QTabWidget* AdvPageControl3;
    // The five pages' grids: null until the tab is first shown.
    THtmlGrid* sg1 = nullptr;
    THtmlGrid* sg2 = nullptr;
    THtmlGrid* sg3 = nullptr;
    THtmlGrid* sg4 = nullptr;
    THtmlGrid* sg5 = nullptr;
    QPlainTextEdit* AdvMemo1;     // uwagi
    TXiButton* XiButton_pp;       // "Podgląd / wydruk" of the parameter tab
    TXiButton* XiButton4;         // "E. Księgowa"
    TXiButton* XiButton23;        // its export
    TXiButton* XiButton25;        // "Ewidencja"
    TXiButton* XiButton19;        // "Parametry"
    TXiButton* XiButton15;        // "Podgląd / wydruk" of the machines tab
    std::unique_ptr<report::Report> frxReport_pf, frxReport_ek, frxReport_ew, frxReport_smed;

    // Status texts by code; an empty text for any other code.
    static QString StatusText(int code);
    static QString CountModeText(int code);

    // --- Controls of the mould register --------------------------------------------------
    TMultiEdit* MultiEdit1;        // status list: "WSZYSTKIE", then the ten statuses
    QCheckBox* CheckBox_FP;        // "Formy produkcyjne"
    TMultiFiltr* MultiFiltr1;      // "Firma"
    QLineEdit* Edit1;              // name
    QLineEdit* Edit2;              // code
    TXiButton* XiButton_TxtReset;  // "X" beside the boxes
    TXiButton* XiButton3;          // the template's bar-code search button
    TXiButton* XiButton_params;    // "Edytuj parametry"
    TXiButton* XiButton_MarkOp;    // "Linki lokalne"
    TXiButton* XiButton_import;    // "IMPORT"
    TXiButton* XiButton_pcalc;     // "kalkulator produkcyjny"
    QWidget* AdvTabSheet_maszyny;  // "Maszyny"
    TVXDBGrid* XDBGrid_IndeksM;    // machines of the mould (slot 3)
    TXiButton* XiButton_AddM;      // "Dodaj"
    TXiButton* XiButton_DelM;      // "Usuń"
    TXiButton* XiButton_SmedEdit;  // "Edytuj": the set-up text
    TXiButton* XiButton_SmedPrint; // "Podgląd / wydruk": waits for the set-up printout
    QTextEdit* RichEdit1;          // set-up text of the current machine

private:
    void buildParametersTab();
    // Makes the five parameter grids once.
    void paramGrids();
    QWidget* paramPages_[5] = {};
    void buildReportButtons();
    // The common road of a printout: buttons, headings, footer, the list's
    // scroll events off around the preview.
    void showReport(report::Report* r, const QString& header, const QString& header2);
    std::unique_ptr<report::DataSource> reportRows_;
    QBoxLayout* paramButtons_ = nullptr;
    bool hideBooks_ = false;
    // The columns the calculated fields read and write, in the open data set.
    struct CalcColumns {
        const tdb::DataSet* data = nullptr;
        int fields = -1;
        int status = -1, kod1 = -1, k_doc = -1, countmode = -1;
        int cStatus = -1, cNumery = -1, cKsiega = -1, cCMode = -1;
    };
    CalcColumns calcColumns_;
};
