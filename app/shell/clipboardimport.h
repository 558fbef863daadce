#pragma once
// TClipboardImportForm: the window of a clipboard import. Up to 200 rows of
// a spreadsheet or tab-separated text are pasted into the grid sg1 (row 0
// the column titles, row 1 the pasted header line, rows 2 to 201 the items)
// and inserted one by one by the subclass.
//
// The rows imported are the rows counted: those of rows 2 to 201 whose
// column 0 is not empty (idx). "Wykonaj" asks "Dodać rekordy do bazy części
// ?", lets the subclass prepare (PrepareRun) and calls InsertRow for each
// counted row; a row that fails is skipped and the failures are reported at
// the end with their row numbers and the first error. While the loop runs,
// "Wykonaj" and the paste are disabled and closing the window acts as
// "Przerwij"; "Przerwij" keeps its flag for the window's life. A completed
// run leaves "Wykonaj" disabled until the next paste, so the same rows are
// not added twice; a stopped run leaves it enabled. Tag is 10 after "Wykonaj" ran
// its loop, 0 after "Anuluj".
#include "framework/dataui/formbase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class THTMLabel;
class TXiButton;

class TClipboardImportForm : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kGridRows = 202;
    static constexpr int kFirstItemRow = 2;

    ~TClipboardImportForm() override;

    // Tab-separated cells, one line per row (CRLF or LF); no row for a final
    // line break.
    static QList<QStringList> ParseClipboard(const QString& text);

    bool first = false;
    int idx = 0;              // rows with column 0 filled among rows 2 to 201
    bool insert_exit = false; // set by "Przerwij"
    int inserted = 0;         // rows inserted by the last "Wykonaj"
    // Hook of the loop, after each row (tests press "Przerwij" here).
    std::function<void(int processed)> OnRowDone;

    QCheckBox* CheckBox2;         // "po wykonaniu zamknij okno"
    TXiButton* XiButton_paste;    // "wpisz dane ze schowka"
    TXiButton* XiButton_titles;   // "Nazwy kolumn do schowka"
    TXiButton* XiButton_run;      // "Wykonaj"
    TXiButton* XiButton_stop;     // "Przerwij"
    TXiButton* XiButton_cancel;   // "Anuluj"
    THTMLabel* HTMLabel1;         // instructions, the same for every import
    QTableWidget* sg1;
    QLabel* Panel3;               // status

    // Pastes text at the current cell (row 1, column 0 when none) and counts idx.
    void Paste(const QString& text);
    void XiButton_pasteClick();
    void XiButton_titlesClick();
    void XiButton_runClick();
    void XiButton_stopClick();
    void XiButton_cancelClick();
    void CountRows();
    // The text of a cell, empty when it has none.
    QString Cell(int row, int col) const;
    // A cell as a whole number; 0 when its text is not one.
    int CellInt(int row, int col) const;

protected:
    // The grid's columns with their titles and widths in pixels.
    TClipboardImportForm(QWidget* parent, const QString& caption, const QStringList& titles, const QList<int>& widths);

    // Called once "Wykonaj" was confirmed; false ends it before the first row.
    virtual bool PrepareRun() { return true; }
    // Inserts one grid row; false with the reason.
    virtual bool InsertRow(int row, QString& error) = 0;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    QVBoxLayout* TopArea;        // the subclass's controls above the buttons
    QVBoxLayout* BelowButtons;   // and between the buttons and the grid

private:
    QStringList titles_;
    bool running_ = false;
    bool done_ = false;   // a completed run waits for the next paste
};
