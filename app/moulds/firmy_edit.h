#pragma once
// TFIRMY_EDIT: the modal dialog that adds, edits and clones one company of
// table firmy. The caller sets mode (0 add, 1 edit, 2 clone) and idd (the
// company to edit or clone), exec()s it and reads idd: the saved company's
// id (a new row's from the insert), 0 after "Anuluj" and when the company
// could not be read; Tag is 10 after a save. Name, short name, country,
// postal code, city and street must not be empty; a new company's country
// is "Polska". A failed save is reported and the dialog stays open.
#include "framework/core/iuc.h"
#include "framework/dataui/formbase.h"

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TFIRMY_EDIT : public TFormBase {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TFIRMY_EDIT(QWidget* parent);
    TFIRMY_EDIT(QWidget* parent, tdb::Database& db);
    ~TFIRMY_EDIT() override;

    TIUC IU;
    int idd = 0;        // in: the company (edit, clone); out: the saved id, 0 when cancelled
    uint8_t mode = 0;   // 0 add, 1 edit, 2 clone
    bool first = false;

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
    TXiButton* XiButton1;      // "OK"
    TXiButton* XiButton2;      // "Anuluj"

    // Runs the first activation before the dialog shows; a company that
    // cannot be read is reported and ends the dialog as cancelled.
    int exec() override;
    bool ReadFailed() const { return readFailed_; }
    void FormActivate();
    void XiButton1Click();
    void XiButton2Click();
    void MultiEdit11ButtonClick();

private:
    bool readFailed_ = false;
    QString readMessage_;
};
