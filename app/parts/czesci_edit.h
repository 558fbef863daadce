#pragma once
// TCZESCI_EDIT: the modal dialog that adds, edits and clones one part of
// table czesci. The caller sets mode (0 add, 1 edit, 2 clone) and idd (the
// part to edit or clone), exec()s it and reads idd: the saved part's id, 0
// after "Anuluj"; Tag is 10 after a save, and TTD_FO::RV.rName1 then holds
// the log text nazwa + " " + symbol + "  ilość:" + ile ("0.##"). The dialog
// clears RV.rName1 when it opens.
//
// A new part (add, clone) takes its id from GEN_CZESCI_ID before the dialog
// opens; a failed draw is reported and the dialog does not open. The edit
// fields are bound through TIUC, which writes an edited part only over the
// version it read: a save after another workstation changed the part (an
// issue lowering the stock) is refused with the dialog left open, typing kept.
// An empty main bar code becomes the EAN-13 code of the row id; any other
// text there must be a valid EAN-13 code.
#include "framework/core/iuc_edit_dialog.h"

#include <QString>

class QLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TCZESCI_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TCZESCI_EDIT(QWidget* parent);
    TCZESCI_EDIT(QWidget* parent, tdb::Database& db);
    ~TCZESCI_EDIT() override;

    // The dialog's statement reading part :id with its category and file names.
    static QStringList SelectLines();
    // The converter's caption for the settings: "" when it is off.
    static QString ConverterCaption(bool on, bool divide, double factor);
    // Price 2 from price 1 by the factor; price 2 unchanged for factor 0.
    static double Convert(double price1, double price2, bool divide, double factor);
    // A quantity as "0.##": at most two decimals, none when whole.
    static QString Quantity(double v);
    // The log text of a part.
    static QString LogText(const QString& nazwa, const QString& symbol, double ile);

    bool no_set = false;
    // The part's log text before an edit: the edit's log line (type 2) ends
    // with it. A save writes its log line (1 added or cloned, 2 edited) in
    // its own transaction.
    QString logBefore;

    QLabel* Label1;           // heading
    QLabel* Label2;           // "Części, materiały eksploatacyjne etc."
    TMultiEdit* MultiEdit1;   // nazwa
    TMultiEdit* MultiEdit2;   // symbol
    TMultiEdit* MultiEdit3;   // opis
    TMultiEdit* MultiEdit4;   // kategoria, Tag = id_k
    TMultiEdit* MultiEdit5;   // ile
    TMultiEdit* MultiEdit6;   // jm
    TMultiEdit* MultiEdit7;   // imin
    TMultiEdit* MultiEdit8;   // iopt
    TMultiEdit* MultiEdit9;   // cena
    TMultiEdit* MultiEdit14;  // cena2
    TMultiEdit* MultiEdit10;  // kodz
    TMultiEdit* MultiEdit11;  // barkod
    TMultiEdit* MultiEdit18;  // barkod2
    TMultiEdit* MultiEdit12;  // lokalizacja
    TMultiEdit* MultiEdit13;  // dostawca
    TMultiEdit* MultiEdit15;  // lplik, Tag = file_id
    TMultiEdit* MultiEdit16;  // www
    TMultiEdit* MultiEdit17;  // ME
    TMultiEdit* MultiEdit19;  // not_use
    QLabel* Label14;          // after price 1
    QLabel* Label15;          // after price 2
    QLabel* Label16;          // price 2's name
    TXiButton* XiButton3;     // "ID"
    TXiButton* XiButton_calc; // the converter

    // A part that cannot be read, or a new id that cannot be drawn, is
    // reported and the dialog does not open (idd 0).
    void FormActivate() override;
    void XiButton1Click() override;
    void XiButton3Click();
    void XiButton_calcClick();
    void MultiEdit4ButtonClick();
    void MultiEdit6ButtonClick();
    void MultiEdit13ButtonClick();
    void MultiEdit16ButtonClick();
    // The file link: a resource picked in the disk-resources register.
    void MultiEdit15ButtonClick();

private:
    void build();
    void bind();

    tdb::Database& db_;
};
