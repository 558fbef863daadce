#pragma once
// TFIRMY_EDIT: the modal dialog that adds, edits and clones one company of
// table firmy. The caller sets mode (0 add, 1 edit, 2 clone) and idd (the
// company to edit or clone), exec()s it and reads idd: the saved company's
// id (a new row's from the insert), 0 after "Anuluj" and when the company
// could not be read; Tag is 10 after a save. Name, short name, country,
// postal code, city and street must not be empty; a new company's country
// is "Polska". A failed save is reported and the dialog stays open.
#include "framework/core/iuc_edit_dialog.h"

class QLabel;
class QPlainTextEdit;
class TMultiEdit;
namespace tdb { class Database; }

class TFIRMY_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TFIRMY_EDIT(QWidget* parent);
    TFIRMY_EDIT(QWidget* parent, tdb::Database& db);
    ~TFIRMY_EDIT() override;

    QLabel* Label1;            // heading
    TMultiEdit* MultiEdit1;    // nazwa
    TMultiEdit* MultiEdit2;    // nazwas
    TMultiEdit* MultiEdit4;    // kraj
    TMultiEdit* MultiEdit5;    // kod
    TMultiEdit* MultiEdit6;    // miasto
    TMultiEdit* MultiEdit7;    // ulica
    TMultiEdit* MultiEdit8;    // tel
    TMultiEdit* MultiEdit9;    // fax
    TMultiEdit* MultiEdit10;   // mail
    TMultiEdit* MultiEdit11;   // www, its button takes a browser address
    TMultiEdit* MultiEdit12;   // nip
    TMultiEdit* MultiEdit13;   // regon
    TMultiEdit* MultiEdit14;   // sopis
    QPlainTextEdit* AdvMemo1;  // opis

    void FormActivate() override;
    void XiButton1Click() override;
    void MultiEdit11ButtonClick();
};
