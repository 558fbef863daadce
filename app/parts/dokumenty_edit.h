#pragma once
// TDOKUMENTY_EDIT: the modal dialog that adds, edits and clones one document
// of table dokumenty. The caller sets mode (0 add, 1 edit, 2 clone) and idd
// (the document to edit or clone), exec()s it and reads idd: the saved
// document's id (a new row's from the insert), 0 when the dialog ends any
// other way or the row could not be read; Tag is 10 after a save.
//
// The name may be a phrase of dictionary 17 or typed by hand; the mould is
// picked from the mould register (its id in the box's Tag). A document
// whose mould is gone reads with Tag 0, so it must be given a mould before
// it is saved. Name and mould are required. A failed save is reported and
// the dialog stays open.
#include "framework/core/iuc_edit_dialog.h"

#include <QStringList>

class QLabel;
class TMultiEdit;
namespace tdb { class Database; }

class TDOKUMENTY_EDIT : public TIucEditDialog {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TDOKUMENTY_EDIT(QWidget* parent);
    TDOKUMENTY_EDIT(QWidget* parent, tdb::Database& db);
    ~TDOKUMENTY_EDIT() override;

    // The statement reading document :id with its mould.
    static QStringList SelectLines();

    bool no_set = false;

    QLabel* Label1;            // heading
    TMultiEdit* MultiEdit1;    // nazwa, with the dictionary button
    TMultiEdit* MultiEdit2;    // jest
    TMultiEdit* MultiEdit3;    // forma, read-only, Tag = id_m, with the mould button
    TMultiEdit* MultiEdit4;    // lokalizacja
    TMultiEdit* MultiEdit5;    // lokalizacja2
    TMultiEdit* MultiEdit6;    // uwagi

    void FormActivate() override;
    void MultiEdit1ButtonClick();
    void MultiEdit3ButtonClick();
    void XiButton1Click() override;

protected:
    // A dialog that ends without a save hands back no id.
    void done(int r) override;

private:
    bool readRow(QString& message);
};
