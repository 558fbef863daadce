#pragma once
// THARMONOGRAM_EDIT_B: the modal editor of one formal activity (EV mode 8):
// a certification, inspection or legal obligation of a mould with its date.
// On the editor road of TEV_EDIT_ROAD; mode 0 add, 1 edit, 2 copy.
//
// A new activity draws its id from GEN_EV_ID at the first activation; a
// copy reads its source and draws its own id only at "OK", so a cancelled
// copy draws none. A draw of -1 is reported: at the first activation the
// editor closes as cancelled, at "OK" it stays open. Finished ("Zakończone")
// is p_status 2 with ok 1, planned p_status 0 with ok 0. An edit leaves
// p_podmiot, p_cm and the checklist alone.
#include "app/maintenance/ev_edit_road.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class TMultiEdit;
class TXiButton;

class THARMONOGRAM_EDIT_B : public TEV_EDIT_ROAD {
    Q_OBJECT
public:
    explicit THARMONOGRAM_EDIT_B(QWidget* parent = nullptr);
    ~THARMONOGRAM_EDIT_B() override;

    void FormActivate() override;
    void XiButton1Click();   // OK
    void XiButton2Click();   // Anuluj
    void MultiEdit2ButtonClick();
    void MultiEdit5ButtonClick();
    void MultiEdit13ButtonClick();
    void MultiEdit13ChangeV();
    void XiButton3Click();

    QStringList Errors() const;
    static QStringList ReadLines();
    static QStringList InsertLines();

    QLabel* Label22;
    QLabel* Label23;
    TMultiEdit* MultiEdit2;    // "Obiekt", Tag = the mould id
    TMultiEdit* MultiEdit1;    // "Czynność"
    TMultiEdit* MultiEdit6;    // "Data realizacji "
    TMultiEdit* MultiEdit3;    // "Status"
    TMultiEdit* MultiEdit5;    // "Osoba odpowiedzialna", Tag = the user id
    TMultiEdit* MultiEdit12;   // "Wykonawca zewnętrzny"
    TMultiEdit* MultiEdit13;   // the company, Tag = its id
    QLabel* Label51;           // "BF"
    QPlainTextEdit* AdvMemo1;  // "Opis"
    QPlainTextEdit* AdvMemo2;  // "Uwagi  końcowe"
    TXiButton* XiButton3;      // quick help 9
    TXiButton* XiButton1;
    TXiButton* XiButton2;

private:
    bool readRow(QString& message);
    QVariantMap values(bool update) const;
    bool save();
    static int drawId();
};
