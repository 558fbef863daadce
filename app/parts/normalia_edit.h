#pragma once
// TNORMALIA_EDIT: adds, edits and clones one standard part of table normalia.
// The caller sets mode (0 add, 1 edit, 2 clone) and idd, exec()s it and reads
// idd: the saved id (the database draws a new one), 0 after "Anuluj". Tag is
// 10 after a save. The producer is a company from the register (its id kept
// in producent_id, "BF" shown) or a typed name (id 0). A save the database
// refuses is reported with the dialog left open.
#include "framework/core/iuc_edit_dialog.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TNORMALIA_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    explicit TNORMALIA_EDIT(QWidget* parent);
    TNORMALIA_EDIT(QWidget* parent, tdb::Database& db);
    ~TNORMALIA_EDIT() override;

    static QStringList SelectLines();

    bool no_set = false;
    int firma_id = 0;

    QLabel* Label1;             // heading
    QLabel* Label2;             // "Normalia - standardowe części do budowy form"
    QLabel* Label_BF;           // "BF": a company is linked
    QTabWidget* AdvPageControl1;
    TMultiEdit* MultiEdit1;     // nazwa
    TMultiEdit* MultiEdit2;     // symbol
    TMultiEdit* MultiEdit3;     // nrreferencyjny
    TMultiEdit* MultiEdit4;     // nrzamowieniowy
    TMultiEdit* MultiEdit5;     // opis
    TMultiEdit* MultiEdit6;     // producent, Tag = its company
    TMultiEdit* MultiEdit7;     // www
    TMultiEdit* MultiEdit8;     // cena
    TMultiEdit* MultiEdit9;     // lplik, Tag = file_id
    QPlainTextEdit* AdvMemo1;   // uwagi
    TXiButton* XiButton_help;

    void FormActivate() override;
    void MultiEdit6ButtonClick();
    void MultiEdit7ButtonClick();
    // The disk-resources register on the current link; a chosen file becomes the link.
    void MultiEdit9ButtonClick();
    void XiButton1Click() override;

private:
    tdb::Database& db_;
};
