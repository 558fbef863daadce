#pragma once
// TWYPOSAZENIE_EDIT ("Wyposażenie formy"): adds, edits and clones one item of
// a mould's equipment (table wyposazenie). The caller sets mode (0 add, 1
// edit, 2 clone), idd (the item to edit or clone) and idf (the mould of a
// new item), exec()s it and reads idd: the saved id, 0 after "Anuluj". A new
// item belongs to mould idf, is built in and counts 1; it may be copied from
// the standard-parts register, sharing the catalogue item's photo.
#include "framework/core/iuc_edit_dialog.h"

#include <QString>

class QLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TWYPOSAZENIE_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    explicit TWYPOSAZENIE_EDIT(QWidget* parent);
    TWYPOSAZENIE_EDIT(QWidget* parent, tdb::Database& db);
    ~TWYPOSAZENIE_EDIT() override;

    static QStringList SelectLines();

    bool no_set = false;
    int foto_id = 0;
    int firma_id = 0;
    int idf = 0;

    QLabel* Label1;             // heading
    QLabel* Label_BF;
    TMultiEdit* MultiEdit1;     // nazwa
    TMultiEdit* MultiEdit2;     // symbol
    TMultiEdit* MultiEdit3;     // wf
    TMultiEdit* MultiEdit4;     // szt
    TMultiEdit* MultiEdit5;     // nrreferencyjny
    TMultiEdit* MultiEdit6;     // nrzamowieniowy
    TMultiEdit* MultiEdit7;     // opis
    TMultiEdit* MultiEdit8;     // producent, Tag = its company
    TMultiEdit* MultiEdit9;     // www
    TMultiEdit* MultiEdit10;    // cena
    TXiButton* XiButton_import; // "Importuj z rejestru norrmalia"

    void FormActivate() override;
    void XiButton_importClick();
    void MultiEdit8ButtonClick();
    void MultiEdit9ButtonClick();
    void XiButton1Click() override;
};
