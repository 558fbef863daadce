#pragma once
// THISTORIA: the history register "Rejestr Historii" (direct variant, window
// key 140): the EV rows of failures, exploitation events and warnings, and
// the finished orders and formal activities. The template gives the window
// and TEvRegister what every register over EV shares; this class fills in
// the kind, state, mould, index, category, cause, person, type, weight,
// text and date-range filters, the calculated columns and their colours,
// the card, the lower tabs (description with the times and the summary of
// the listed rows, closing summary, parts issues, formal confirmation,
// outside report), the event editors by mode, the switch between failure
// and exploitation, the confirmation, the parts issues, the list, the
// export and the event sheet.
//
// Rights, each checked when its action runs: adding needs right 7, editing
// (the double click and the mode switch too) 8, deleting 9, parts issues 19,
// confirming 13 (profile 1 always).
//
// The summary of the listed rows and their count come from one aggregate
// with the list's conditions, so the grid fetches its rows in batches. The
// list carries no wide texts: the memos and the sheet read txt1 and txt2 by
// the row's id.
#include "app/maintenance/ev_register.h"
#include "app/maintenance/historia_query.h"

#include <QString>

#include <functional>
#include <memory>

namespace report { class Report; class DataSetSource; }
namespace historia_reports { class DetailSource; }

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class THTMLComboBox;
class THTMLabel;
class TMultiEdit;
class TMultiFiltr;
class TVXDBGrid;
class TXiButton;

class THISTORIA : public TEvRegister {
    Q_OBJECT
public:
    explicit THISTORIA(QWidget* parent);
    ~THISTORIA() override;

    historia::Summary Podsumowanie;
    // 1: the next edit opens the failure editor, 2: the exploitation editor.
    int flaga_korekty = 0;

    // The filter controls as the query reads them.
    historia::Filters FilterState() const;

    void DeclareColumns(TVarlenDataObject& d) override;
    void AddFilters(TRegisterQuery& q) override;
    int RunEditor(int mode, int id) override;
    bool DeleteCheck(int id) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    void CardFill() override;
    void FillImmediateTabs() override;
    void sgvgAnchorClick(const QString& anchor) override;
    void AfterBuild() override;
    void BeforeClose() override;
    void AfterQuery(tdb::DataSet& ds) override;
    QList<TVDOPrintColumn> PrintColumns() override;
    void PrintTitles(QString& header, QString& header2) override;
    void ExportColumns() override;

    // The items of the menu of "Dodaj" and the header "+": 0 failure, 1 exploitation, 2 warning.
    void Daodajinformacjoawarii1Click(int tag);
    void XDBGrid1DblClick() override;
    void XiButton4Click();                    // "Awaria<>Eksploatacja"
    void XiButton1Click();                    // "Potwierdź"
    void XiButton11Click(int tag);            // parts issue: 0 add, 1 edit
    void XiButton13Click();                   // parts issue: delete
    void GetData_rc();
    void Zgloszenie();
    void Potwierdzenie();
    // "Szczegółowy": every listed row into source, the descriptions read in one
    // statement with the list's conditions; the report reads source.
    std::unique_ptr<report::Report> DetailedList(historia_reports::DetailSource& source);
    void XiButton7Click();
    // "Pozycja": the sheet of the current row by its mode, null without one.
    std::unique_ptr<report::Report> PositionSheet();
    void XiButton8Click();

    // --- Controls -------------------------------------------------------------------------
    TMultiFiltr* MultiFiltr1;        // "Indeks"
    TMultiFiltr* MultiFiltr3;        // "Forma"
    TMultiFiltr* MultiFiltr5;        // "Kategoria"
    TMultiFiltr* MultiFiltr6;        // "Przyczyna awarii"
    TMultiFiltr* MultiFiltr10;       // "Pracownik"
    TMultiEdit* MultiEdit1;          // "Typ eksploatacji"
    THTMLComboBox* HTMLComboBox1;    // weight
    QLineEdit* Edit1;                // "w nazwie"
    QLineEdit* Edit2;                // "w opisie"
    TXiButton* XiButton_X1;
    TXiButton* XiButton_X2;
    QCheckBox* CheckBox_awarie;
    QCheckBox* CheckBox_eksploatacja;
    QCheckBox* CheckBox_ostrzezenia;
    QCheckBox* CheckBox_przeglady;   // "Zakończone przeglądy"
    QCheckBox* CheckBox_niezakonczone;
    QCheckBox* CheckBox_fz;
    QCheckBox* CheckBox_bw;          // "Baza Wiedzy"
    QMenu* PopupMenu_add;
    TXiButton* XiButton4;            // "Awaria<>Eksploatacja"
    QLineEdit* Edit3;                // "nazwa dla wydruków"
    TXiButton* XiButton7;            // "Szczegółowy"
    TXiButton* XiButton8;            // "Pozycja"
    QWidget* AdvTabSheet_opis1;
    THTMLabel* HTMLabel1;
    QPlainTextEdit* AdvMemo1;
    QWidget* AdvTabSheet_fp;
    THTMLabel* HTMLabel3;
    TXiButton* XiButton1;            // "Potwierdź"
    TXiButton* XiButton10;           // quick help 16
    QWidget* AdvTabSheet_ex;
    THTMLabel* HTMLabel2;
    TXiButton* XiButton15;           // quick help 11

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The row's wide text column (txt1, txt2) read by its id.
    QString wideText(const char* column) const;
    void requeryKeeping(int id);
    // Opens q in slot 1's transaction (started when it is not).
    void openOnList(tdb::Query& query, const TRegisterQuery& q);
    int addKind_ = 0;
    enum CalcColumn { colMode, colWaga, colOk, colFp, colSMode, colSWaga, colSWagaHtml, colSWagaT, colSOk, colSPtw, colSTyp };
    CalcColumns calc_{"mode",   "a_waga",    "ok",     "fp",  "sMode", "sWaga",
                      "sWagaHTML", "sWagaT", "sOK", "sPTW", "sTeksploatacji"};
};
