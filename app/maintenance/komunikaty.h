#pragma once
// TKOMUNIKATY: the notes board ("KOMUNIKATY"), notes that users leave for
// each other (table komunikaty), newest first, with the text of the current
// note in the memo under the grid.
//
// The list is read by pFIBDataSet1 in its own transaction, notes are written
// by pFIBQuery1 in another. "dodaj", "edytuj" and "Kasuj" (Panel1) are for a
// logged-in user with a user row of profile 1 to 4, checked again when they
// run. An edit writes only the fields the editor changed. A failed write,
// or an edit refused because a changed field was changed or the note deleted
// by another workstation meanwhile, is rolled back and reported; a refused
// edit opens the editor again with what was typed.
#include "framework/dataui/formbase.h"
#include "framework/util/rowguard.h"

#include <QString>

#include <memory>
#include <vector>

class QPlainTextEdit;
class TVXDBGrid;
class TXiButton;
struct TNoteFields;
namespace tdb { class DataSet; class Query; class Transaction; }

class TKOMUNIKATY : public TFormBase {
    Q_OBJECT
public:
    explicit TKOMUNIKATY(QWidget* parent = nullptr);
    ~TKOMUNIKATY() override;

    bool first = false;

    // A logged-in user (with a user row) of profile 1 to 4.
    static bool MayEdit();

    void FormActivate();
    void GetData();
    void XiButton1Click();   // dodaj
    void XiButton2Click();   // edytuj
    void XiButton3Click();   // Kasuj

    QWidget* Panel1;
    TXiButton* XiButton1;
    TXiButton* XiButton2;
    TXiButton* XiButton3;
    TVXDBGrid* XDBGrid2;
    QPlainTextEdit* DBMemo1;   // OPIS of the current note

    std::unique_ptr<tdb::Transaction> pFIBTransaction1;   // writes
    std::unique_ptr<tdb::Query> pFIBQuery1;
    std::unique_ptr<tdb::Transaction> pFIBTransaction2;   // the list
    std::unique_ptr<tdb::DataSet> pFIBDataSet1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Inserts a note; its id, 0 when it failed (reported).
    int write(const TNoteFields& f);
    // The changed columns of note id, guarded; false when it failed or was
    // refused because a changed column was changed or the note deleted meanwhile (reported).
    bool update(int id, const std::vector<rowguard::Change>& changes);
    // The id of the current note, 0 without one.
    int currentId() const;
    void showCurrent();
    void locate(int id);
};

// The notes board while it is open, else null.
extern TKOMUNIKATY* KOMUNIKATY;
