#pragma once
// TFORMY_EDIT: the modal dialog that adds, edits and clones one mould of
// table FORMY. The caller creates it, sets mode (0 add, 1 edit, 2 clone) and
// idd (the mould to edit or clone), exec()s it and reads idd: the saved
// mould's id, 0 after "Anuluj" and when the mould could not be read; Tag is
// 10 after a save. Closing by the frame leaves idd as the caller set it.
//
// The edit fields are bound through TIUC; an edited or cloned mould is read
// by the dialog's own statement, which joins the three company names.
//
// "OK" saves in one transaction: the row (insert or update), the status
// stamp when the status changed, the counter stamp and a FORMY_LICZNIKI row
// when the counter changed, and the mould's EAN-13 code, then one commit. A
// failure rolls all of it back, is reported, and the dialog stays open.
//
// Rights: without right 5 (counter changes) the counter is read-only, is
// written back unchanged and makes no history row; under restriction right 4
// the bookkeeping tab is hidden (its values are written back unchanged).
#include "framework/core/iuc_edit_dialog.h"

#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TFORMY_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TFORMY_EDIT(QWidget* parent);
    TFORMY_EDIT(QWidget* parent, tdb::Database& db);
    ~TFORMY_EDIT() override;

    // The ten status texts, by code.
    static QStringList StatusTexts();
    // The three counter modes, by code.
    static QStringList CountModeTexts();
    // The dialog's statement reading mould :id with its company names.
    static QStringList SelectLines();

    bool no_set = false;    // on while the fields are being filled
    int old_status = 0;
    int oldcounter = 0;

    QLabel* Label22;        // heading
    QFrame* Panel1;         // last status change
    QLabel* Panel1Text;
    QTabWidget* AdvPageControl1;
    QWidget* TabMain;
    QWidget* TabKsiega;     // "Dane księgowe"
    QWidget* TabOpis;       // "Opis / uwagi"
    TMultiEdit* MultiEdit1;   // nazwa
    TMultiEdit* MultiEdit2;   // kod1
    TMultiEdit* MultiEdit3;   // kod2
    TMultiEdit* MultiEdit4;   // nrf
    TMultiEdit* MultiEdit5;   // nre
    TMultiEdit* MultiEdit6;   // kopis
    TMultiEdit* MultiEdit7;   // status
    TMultiEdit* MultiEdit8;   // fp
    TMultiEdit* MultiEdit9;   // barcod
    TMultiEdit* MultiEdit10;  // owner company, Tag = firmaw_id
    TMultiEdit* MultiEdit11;  // holder company, Tag = firmap_id
    TMultiEdit* MultiEdit12;  // maker company, Tag = firmaprod_id
    TMultiEdit* MultiEdit13;  // dataprod
    TMultiEdit* MultiEdit14;  // k_data
    TMultiEdit* MultiEdit15;  // k_cena
    TMultiEdit* MultiEdit16;  // k_doc
    TMultiEdit* MultiEdit19;  // k_uwagi
    TMultiEdit* MultiEdit20;  // counter
    TMultiEdit* MultiEdit17;  // id_zorvan
    TMultiEdit* MultiEdit47;  // lokalizacja
    TMultiEdit* MultiEdit18;  // countmode
    QPlainTextEdit* AdvMemo1; // uwagi
    TXiButton* XiButton3;     // "X" of the owner company
    TXiButton* XiButton4;     // "X" of the holder company
    TXiButton* XiButton5;     // "X" of the maker company
    TXiButton* XiButton6;     // help 10
    TXiButton* XiButton7;     // help 11
    TXiButton* XiButton8;     // help 12
    TXiButton* XiButton9;     // "Parametry szczegółowe formy"

    void FormActivate() override;
    void XiButton1Click() override;   // OK
    void XiButton9Click();   // the technical parameters of the mould being edited
    void MultiEdit10ButtonClick(TMultiEdit* sender);
    void ClearCompany(TMultiEdit* me);   // XiButton3..5

private:
    void build();
    void bind();
    // The counter as read: the history row of a counter change starts from it.
    void RowFound(const tdb::DataSet& ds, int row) override;
    // The whole save in IU.Q's transaction; the saved id, 0 on failure with
    // the message.
    int save(QString& message);
    // Right 5: the counter may be changed here.
    static bool counterRight();
    // Restriction right 4: bookkeeping data are hidden.
    static bool bookkeepingHidden();

    tdb::Database& db_;
};
