#pragma once
// TCZESCI_LOAD "Import rekordów części": up to 200 parts pasted from a
// spreadsheet through the clipboard into the grid sg1 (row 0 the titles,
// row 1 the pasted header, rows 2 to 201 the items) and inserted into table
// czesci, each marked (M = 1), in use, without a photo.
//
// "Wykonaj" inserts the rows 2 to 201 that have a name, each in its own
// transaction (INSERT ... RETURNING ID; with "ID jako głowny BarKod (EAN13) "
// its bar code is the EAN-13 code of that id, written in the same
// transaction). A failing row is rolled back and skipped; the failures are
// reported at the end with their row numbers. While the loop runs, "Wykonaj"
// and the paste are disabled and closing the window acts as "Przerwij".
// Tag is 10 after "Wykonaj" ran its loop, 0 after "Anuluj".
#include "framework/dataui/formbase.h"

#include <QSet>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;
class THTMLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TCZESCI_LOAD : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kGridRows = 202;

    // On the configuration's main database; tdb::Error when it has none.
    explicit TCZESCI_LOAD(QWidget* parent);
    TCZESCI_LOAD(QWidget* parent, tdb::Database& db);
    ~TCZESCI_LOAD() override;

    bool first = false;
    int idx = 0;              // rows with a name among rows 2 to 201
    bool insert_exit = false; // set by "Przerwij"
    int inserted = 0;         // rows inserted by the last "Wykonaj"
    // Hook of the loop, after each row (tests press "Przerwij" here).
    std::function<void(int processed)> OnRowDone;

    TMultiEdit* MultiEdit1;   // "Domyślna kategoria", Tag = category id
    QCheckBox* CheckBox1;     // "ID jako głowny BarKod (EAN13) "
    QCheckBox* CheckBox2;     // "po wykonaniu zamknij okno"
    TXiButton* XiButton_paste;   // "wpisz dane ze schowka"
    TXiButton* XiButton_titles;  // "Nazwy kolumn do schowka"
    TXiButton* XiButton_run;     // "Wykonaj"
    TXiButton* XiButton_stop;    // "Przerwij"
    TXiButton* XiButton_cancel;  // "Anuluj"
    QLabel* Label_warning;
    THTMLabel* HTMLabel1;     // instructions
    QTableWidget* sg1;
    QLabel* Panel3;           // status

    // Pastes text at the current cell (row 1, column 0 when none) and counts idx.
    void Paste(const QString& text);
    void XiButton_pasteClick();
    void XiButton_titlesClick();
    void XiButton_runClick();
    void XiButton_stopClick();
    void XiButton_cancelClick();
    void MultiEdit1ButtonClick();
    void CountRows();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // One row in its own transaction; false with the reason.
    bool insertRow(int row, const QSet<int>& categories, QString& error);
    QSet<int> categoryIds(QString& error) const;

    tdb::Database& db_;
    bool running_ = false;
};
