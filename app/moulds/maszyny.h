#pragma once
// TMASZYNY: the machine register, registered window 4 (key 400) of the window
// registry. The register template gives the window; this class fills in the
// machines of table maszyny with the mould installed on each, the location
// filter, the index tab of dictionary 2, the parameter tab shown at every row
// change and the moulds linked to the machine. Add, edit and clone use the
// generated editor of the data object; a clone gets the source's technical
// parameters through COPY_M_PARAMS. Right 6 is the edit right.
#include "framework/core/registerform.h"

#include <QString>

#include <memory>

namespace maszyny_report { class LinesSource; }
namespace report { class Report; }

class QPlainTextEdit;
class QTabWidget;
class THtmlGrid;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;

class TMASZYNY : public TRegisterForm {
    Q_OBJECT
public:
    explicit TMASZYNY(QWidget* parent);
    ~TMASZYNY() override;

    TVarlenDataObject* DO_M;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    int RunEditor(int mode, int id) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    QString RowDisplayText() override;
    void FillImmediateTabs() override;
    void AfterBuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The clamping force in kN and in tonnes: "981 kN [ 100 T ]"; "" for NULL.
    static QString ClampingForceText(const tdb::DataSet& ds, int row, int column);

    // The location filter: the phrase matched against the whole location text.
    void SetLocationFilter(const QString& phrase, int id);
    void MultiFiltr1B1Click();
    // "Edytuj parametry": the current machine's technical parameters.
    void XiButton_paramsClick();
    // "Dodaj " and "Usuń" of the linked moulds.
    void XiButton_AddFClick();
    void XiButton_DelFClick();
    void GetData_IndeksF();
    // "Parametry" and "Podgląd / wydruk": frxReport_pm of the current machine.
    void XiButton_pmClick();

    // --- Controls of the machine register ---------------------------------------------------
    TMultiFiltr* MultiFiltr1;          // "Lokalizacja"
    QWidget* AdvTabSheet_params;
    QTabWidget* AdvPageControl_params; // the four inner pages
    THtmlGrid* sg_p1;                  // "Ogólne"
    THtmlGrid* sg_p2;                  // "Jednostka mocująco - zamykająca"
    THtmlGrid* sg_p3;                  // "Jednostka wtryskowa (plastyfikująca)"
    QPlainTextEdit* Memo_opis;         // "Opis i uwagi"
    TXiButton* XiButton_params;        // "Edytuj parametry"
    TXiButton* XiButton_pm;            // "Parametry" (reports tab)
    TXiButton* XiButton_pm2;           // "Podgląd / wydruk" (parameter tab)
    std::unique_ptr<report::Report> frxReport_pm;
    QWidget* AdvTabSheet_formy;
    TVXDBGrid* XDBGrid_IndeksF;        // linked moulds (slot 3)
    TXiButton* XiButton_AddF;          // "Dodaj "
    TXiButton* XiButton_DelF;          // "Usuń"

private:
    void fillParameterGrid(THtmlGrid* grid, int page);
    QString location_;   // the phrase of the location filter
    std::unique_ptr<maszyny_report::LinesSource> pmLines_;
};
