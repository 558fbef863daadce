#pragma once
// THARMONOGRAM: the schedule register "Harmonogram zadań" (direct variant,
// window key 160): every EV row of a mode above 6 (orders, formal
// activities, tool and measuring-equipment orders). The template gives the
// window and TEvRegister what every register over EV shares; this class
// fills in the status, subject, mould, index, person, date-range and alarm
// filters, the calculated columns and their colours, the card, the lower
// tabs (checklist, descriptions, confirmation), the editors of orders
// (THARMONOGRAM_EDIT) and formal activities (THARMONOGRAM_EDIT_B), single
// and serial copies of orders, the formal confirmation, the parts issued
// against an order (the issue dialog of the parts module), the list, the
// export, the order sheet and the summary.
//
// Rights, each checked when its action runs: adding, copying and the serial
// copy need right 10, editing 11, deleting 12, confirming 13 (profile 1
// always), issuing parts 19. Costs of parts are hidden as in the parts
// register (cena_rc_hide). The present comes from clock (days and copies).
//
// Alarm days: XiButton4 sets the range today .. today + alarm_dni and is
// marked (Tag 10) until any filter changes; the range is saved at close only
// while unmarked.
#include "app/maintenance/ev_register.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace report { class Report; class DataSetSource; }
namespace harmonogram_reports { struct OrderData; }

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class THTMLComboBox;
class THTMLabel;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;

class THARMONOGRAM : public TEvRegister {
    Q_OBJECT
public:
    explicit THARMONOGRAM(QWidget* parent);
    ~THARMONOGRAM() override;


    // The copy label of order row (current row of slot 1) planned at newDate.
    QString CopyLabel(double newDate) const;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    TRegisterQuery CountQuery(const TRegisterQuery& list) override;
    void ResetFilters() override;
    int RunEditor(int mode, int id) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    void CardFill() override;
    // "PO", "PW": the user card of the person; "FZ": the outside company.
    void sgvgAnchorClick(const QString& anchor) override;
    void FillImmediateTabs() override;
    void AfterBuild() override;
    void BeforeClose() override;
    QList<TVDOPrintColumn> PrintColumns() override;
    void ExportColumns() override;

    // command 0 add, 1 edit, 2 copy; kind 0 order, 1 formal activity; id the
    // row (commands 1 and 2). The id the editor saved, 0 when none.
    int DodajEdytuj(int command, int kind, int id);
    void Dodajzlecenie1Click(int tag);   // the pop-up's items of "Dodaj ": 0 order, 1 formal activity
    void XiButton_CloneClick();          // "Klonuj"
    void CloneClick() override { XiButton_CloneClick(); }
    void XiButton1Click();               // "Klonowanie seryjne zleceń"
    void XiButton5Click();               // "Potwierdź"
    void XiButton4Click();               // alarm days
    // The shared handler of the filters: the alarm mark goes, the list is read again.
    void FilterChanged() override;
    void GetData_c();
    // "ZLECENIE": the order sheet of the current order or activity with its
    // checklist read again; usable under right 2. OrderSheet() is the report
    // the preview shows (null without a current row of mode 7 or 8).
    void XiButton6Click();
    std::unique_ptr<report::Report> OrderSheet();
    // "Podsumowanie": the summary of the current order or activity with its
    // checklist and parts issues read again; page 2 lists the issues, and
    // "v_p2v" is 'Y', only when there are any. Summary() is the report the
    // preview shows.
    void XiButton7Click();
    std::unique_ptr<report::Report> Summary();
    void Potwierdzenie();
    void MultiFiltr7B1Click();
    void MultiFiltr8B1Click();           // "Pracownik": the user picker
    // The parts issued against the current row (slot 3), their cost's sum.
    void GetData_rc();
    // "Dodaj" (tag 0) and "Edytuj" (tag 1) of the issues: orders only; the
    // issue dialog, then the list re-read and positioned on the saved issue.
    void XiButton11Click(int tag);
    // "Usuń" of the issues: the issue row goes (the stock stays), logged.
    void XiButton13Click();

    // --- Controls -------------------------------------------------------------------------
    QCheckBox* CheckBox_anulowane;
    QCheckBox* CheckBox_zaplanowane;
    QCheckBox* CheckBox_realizacja;
    QCheckBox* CheckBox_zakonczone;
    QCheckBox* CheckBox_ogolne;
    QCheckBox* CheckBox_fz;
    TMultiFiltr* MultiFiltr3;        // "Forma"
    TMultiFiltr* MultiFiltr1;        // "Indeks"
    TMultiFiltr* MultiFiltr8;        // "Pracownik"
    TXiButton* XiButton4;            // alarm days
    TXiButton* XiButton_Alarmy;      // "Alarmy"
    QMenu* PopupMenu_add;
    TXiButton* XiButton1;            // "Klonowanie seryjne zleceń"
    TXiButton* XiButton17;           // quick help 17
    TXiButton* XiButton7;            // "Podsumowanie"
    QWidget* AdvTabSheet_c;
    TMultiFiltr* MultiFiltr7;        // "kategoria"
    TVXDBGrid* XDBGrid_c;            // checklist (slot 4)
    TXiButton* XiButton6;            // "ZLECENIE"
    QWidget* AdvTabSheet_opis1;
    QPlainTextEdit* AdvMemo1;
    QWidget* AdvTabSheet_fp;
    THTMLabel* HTMLabel3;
    TXiButton* XiButton5;            // "Potwierdź"
    TXiButton* XiButton15;           // quick help 16

    // Slot of the checklist (slot 2 is the template's index list).
    static constexpr int kChecklistSlot = 4;

private:
    // The statuses the boxes let through, 100 (no row's) first.
    QList<int> shownStatuses() const;
    // The filters after the statuses.
    void addOtherFilters(TRegisterQuery& q);
    void checklist_calcfields(tdb::DataSet& ds, int row);
    // The parts issues of the current row, read again, for the summary's second page.
    void summaryIssues(harmonogram_reports::OrderData& d);
    // Report r of the current row with its headings, footer and checklist source, or null.
    std::unique_ptr<report::Report> orderReport(bool summary);
    // The current row is an order or activity that may be copied; the refusal shown otherwise.
    bool copyAllowed(int requiredStatus);
    void setAlarmMark(bool on);
    int addKind_ = 0;
    std::unique_ptr<report::DataSetSource> checklistSource_;
    enum CalcColumn {
        colMode, colPrior, colStatus, colSubject, colForma, colGindex, colCm, colCount, colCounter, colFp, colTimea,
        colSPrior, colSPriorHT, colSStatus, colSPodmiot, colSICO, colSZa, colACCount, colACMax, colSPTW
    };
    CalcColumns calc_{"mode",     "p_prior", "p_status", "p_podmiot", "forma",   "gindex",   "p_cm",
                      "p_count",  "f_counter", "fp",     "timea",     "sPrior",  "sPriorHT", "sstatus",
                      "spodmiot", "sICO",    "sZa",      "aCCount",   "aCMax",   "sPTW"};
    double now_ = 0;   // the clock as the list's first row was read
};
