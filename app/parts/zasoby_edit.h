#pragma once
// TZASOBY_EDIT: the modal dialog that adds or edits one disk resource of
// table zasoby. The caller sets mode (0 add, 1 edit) and idd (the resource
// to edit), exec()s it and reads idd: the saved resource's id (a new row's
// from the insert), 0 after "Anuluj" and when the row could not be read;
// Tag is 10 after a save. Name and path must not be empty. The path button
// picks a file (starting in the base folder) and stores its path relative
// to the base folder, the icon kind following its extension. A failed save
// is reported and the dialog stays open.
#include "framework/core/iuc_edit_dialog.h"

class QLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TZASOBY_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TZASOBY_EDIT(QWidget* parent);
    TZASOBY_EDIT(QWidget* parent, tdb::Database& db);
    ~TZASOBY_EDIT() override;

    bool no_set = false;
    int ico = 0;        // the icon kind being edited

    QLabel* Label2;            // "Pliki, katalogi z plikami, zdjecia, filmy, pdfy etc"
    QLabel* Label1;            // heading
    TMultiEdit* MultiEdit1;    // nazwa
    TMultiEdit* MultiEdit2;    // uwagi
    TMultiEdit* MultiEdit3;    // path, with the file picker
    TMultiEdit* MultiEdit4;    // ofolder
    TXiButton* XiButton3;      // "nazwa pliku jako nazwa"
    TXiButton* XiButton4;      // "Eksploruj katalog ZASOBY"
    TXiButton* XiButton5;      // help

    void FormActivate() override;
    void MultiEdit3ButtonClick();
    void XiButton1Click() override;
    void XiButton3Click();
    void XiButton4Click();
};
