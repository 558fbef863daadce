#pragma once
// TCZESCI_LOAD "Import rekordów części": up to 200 parts pasted from a
// spreadsheet through the clipboard into the grid sg1 (row 0 the titles,
// row 1 the pasted header, rows 2 to 201 the items) and inserted into table
// czesci, each marked (M = 1), in use, without a photo.
//
// "Wykonaj" inserts the rows 2 to 201 that have a name, each in its own
// transaction (INSERT ... RETURNING ID; with "ID jako głowny BarKod (EAN13) "
// its bar code is the EAN-13 code of that id, written in the same
// transaction). The paste, the row loop and its reports are the clipboard
// import window's.
#include "app/shell/clipboardimport.h"

#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class TMultiEdit;
namespace tdb { class Database; }

class TCZESCI_LOAD : public TClipboardImportForm {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TCZESCI_LOAD(QWidget* parent);
    TCZESCI_LOAD(QWidget* parent, tdb::Database& db);
    ~TCZESCI_LOAD() override;

    TMultiEdit* MultiEdit1;   // "Domyślna kategoria", Tag = category id
    QCheckBox* CheckBox1;     // "ID jako głowny BarKod (EAN13) "
    QLabel* Label_warning;

    void MultiEdit1ButtonClick();

protected:
    // A default category must be chosen; the known categories are read.
    bool PrepareRun() override;
    // One row in its own transaction.
    bool InsertRow(int row, QString& error) override;

private:
    QSet<int> categoryIds(QString& error) const;

    tdb::Database& db_;
    QSet<int> categories_;
};
