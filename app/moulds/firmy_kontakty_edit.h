#pragma once
// TFIRMY_KONTAKTY_EDIT ("Edytuj kontakt"): edits contact slot k_numer (1..3)
// of company idd: the six columns kNname, kNn2, kNtel, kNmail, kNgg, kNskeyp
// and nothing else of the row. Tag is 10 after a save; "Anuluj" gives 0. A
// failed save is reported and the dialog stays open.
#include "framework/core/iuc_edit_dialog.h"

class TMultiEdit;
namespace tdb { class Database; }

class TFIRMY_KONTAKTY_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    explicit TFIRMY_KONTAKTY_EDIT(QWidget* parent);
    TFIRMY_KONTAKTY_EDIT(QWidget* parent, tdb::Database& db);
    ~TFIRMY_KONTAKTY_EDIT() override;

    int k_numer = 1;

    TMultiEdit* MultiEdit1;   // "Kontakt"
    TMultiEdit* MultiEdit2;   // "Uwagi"
    TMultiEdit* MultiEdit3;   // "Telefon"
    TMultiEdit* MultiEdit4;   // "E-Mail"
    TMultiEdit* MultiEdit5;   // "GG"
    TMultiEdit* MultiEdit6;   // "Skype"

    // A slot outside 1..3 or no company ends the dialog as cancelled, unshown.
    int exec() override;
    // Binds slot k_numer and reads the row; a row that cannot be read is
    // reported and ends the dialog as cancelled.
    void FormActivate() override;
    void XiButton1Click() override;
};
