#pragma once
// TCZESCI: the spare-parts register (direct variant, window key 150) over
// table czesci with the category phrase of dictionary 13 and the linked
// disk resource. The template gives the window; this class fills in the
// filters (category, index, mould, stock level, withdrawn parts), the card
// and the one-pass summary of the rows shown, the bar-code search with the
// single-record mode SF1R, the mould links of a part, the edit dialog
// TCZESCI_EDIT with its log lines and the delete through DELETE_CZESCI.
//
// Prices (grid, card, summary, export) are shown only to profiles 1 and 2
// without restriction right 16, never when nobody is logged in. Right 15 is
// the edit right; the mould-link buttons follow it and check it again when
// they run. In selection mode "OK" hands back the chosen part's id, its
// name with the symbol, its stock and its price 1; nothing is saved at close.
#include "app/shell/directregister.h"
#include "app/shell/mouldlinkstab.h"
#include "framework/core/dtselector.h"

#include <QString>

#include <memory>

namespace report { class Report; }

class QCheckBox;
class QLabel;
class QMenu;
class THTMLComboBox;
class THTMLabel;
class TMultiFiltr;
class TPhotoSlot;
class TVXDBGrid;
class TXiButton;

class TCZESCI : public TDirectRegister {
    Q_OBJECT
public:
    explicit TCZESCI(QWidget* parent);
    ~TCZESCI() override;

    // Selection results besides id_out and name_out.
    double ile_out = 0;
    double cena_out = 0;
    bool cena1_hide = false;
    bool cena2_hide = false;
    bool cena_rc_hide = false;

    // Counts and sums of the rows of the last query.
    struct Summary {
        int rows = 0;
        int withdrawn = 0;
        int belowMinimum = 0;
        int zero = 0;
        int negative = 0;
        double value1 = 0;
        double value2 = 0;
    };
    const Summary& summary() const { return summary_; }
    // The summary label's text of s (prices left out when hidden).
    QString SummaryText(const Summary& s) const;

    TFoResult FO_Result() const override;
    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    void ResetFilters() override;
    int RunEditor(int mode, int id) override;
    bool DeleteCheck(int id) override;
    void RowDeleted(int id, tdb::Transaction& tra) override;
    void AfterQuery(tdb::DataSet& ds) override;
    void CardFill() override;
    QString RowDisplayText() override;
    void sgvgAnchorClick(const QString& anchor) override;
    void AfterBuild() override;
    void BeforeClose() override;
    QList<TVDOPrintColumn> PrintColumns() override;
    void ExportColumns() override;

    // "Ustaw filtr kategorii": the current row's category as the filter.
    void SetCategoryFilterFromRow();
    // The index phrases and the moulds of the current part.
    void GetData_Indeks() override;
    // The moulds of the current part (slot 3).
    void GetData_IndeksM();
    // "Dodaj ", "Usuń" and "Zastosuj jako filtr" of the mould list.
    void XiButton_MAddClick();
    void XiButton_MDelClick();
    void XiButton_MFilterClick();
    // The issues of the current part (slot 4) in the range of DTSelect1.
    void GetData_RC();
    void rc_calcfields(tdb::DataSet& ds, int row);
    // "Dodaj" (tag 0) and "Edytuj" (tag 1) of the issues: the issue dialog,
    // then the list re-read and positioned on the saved issue.
    void XiButton_RCAddClick(int tag);
    // "Usuń" of the issues: the issue row goes (the stock stays), logged.
    void XiButton_RCDelClick();
    // A printout of the list with its headers and the footer stopka1, previewed.
    void PrintReport(std::unique_ptr<report::Report> r, const QString& header = QString(),
                     const QString& header2 = QString());
    // "IMPORT" (profile 1): markers cleared, then the clipboard import.
    void XiButton_importClick();

    // --- Controls -------------------------------------------------------------------------
    TMultiFiltr* MultiFiltr1;        // "Kategoria"
    TMultiFiltr* MultiFiltr3;        // "Forma"
    THTMLComboBox* HTMLComboBox1;    // stock level
    QCheckBox* CheckBox_wycofane;    // "Pokaż wycofane"
    TXiButton* XiButton_import;      // "IMPORT"
    TXiButton* XiButton_labels;      // "Etykiety"
    QMenu* PopupMenu_labels;         // its five formats
    TVXDBGrid* XDBGrid_IndeksM;      // moulds of the part (slot 3)
    TXiButton* XiButton_MAdd;
    TXiButton* XiButton_MDel;
    TXiButton* XiButton_MFilter;
    TDTSelector DTSelect1;
    QWidget* AdvTabSheet_rc;         // "Rozchód części"; its controls are null until rcPage
    TVXDBGrid* XDBGrid_RC = nullptr;           // issues (slot 4)
    THTMLComboBox* HTMLComboBox_dt = nullptr;  // the issues' date range
    TXiButton* XiButton_RCAdd = nullptr;       // "Dodaj"
    TXiButton* XiButton_RCEdit = nullptr;      // "Edytuj"
    TXiButton* XiButton_RCDel = nullptr;       // "Usuń"
    QLabel* Panel4 = nullptr;                  // the issue costs' sum
    QWidget* AdvTabSheet_sum;        // "Podsumowanie i zdjęcie"
    TPhotoSlot* Photo;               // the part's photo, column ID_FOTO
    THTMLabel* HTMLabel1;            // the summary

protected:
    // F4 anywhere in the window is the bar-code search ("Szukaj  [F4]");
    // the issues' page showing fills it (rcPage).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMouldLinksTab MouldLinks;     // the moulds of the row (slot 3)
    bool mayEdit() const;
    // The issues' page: its controls, slot 4 and the date range read from
    // the INI file, made when it first shows (or the list is first read).
    void rcPage();
    // The log text of the current row: nazwa + sep + symbol + "  ilość:" + ile.
    QString rowLogText(const QString& sep) const;
    QString priceText(double v, const QString& suffix) const;
    Summary summary_;
    QString deletedText_;
};
