#pragma once
// Person editor of the personnel list (TQ_DLL_User_Edit): names, function,
// department, status, contact data, remarks and the login password. "OK"
// inserts or updates the PERSONEL row; an update writes only the columns the
// form changed (the password only when set here). A failed write, or one
// refused because a changed column was changed or the row deleted by another
// workstation meanwhile, is shown and the form stays open with what was typed.
//
// The password is set, never shown: "..." asks a new one twice; it is stored
// as its H and refused when any person already holds it as a password or a
// bar code.
#include "dialogs_library/usr_editform.h"

#include <QVariant>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TXiButton;
namespace Firebird { class IAttachment; }

class TQ_DLL_User_Edit : public TUsrEditForm {
    Q_OBJECT
public:
    TQ_DLL_User_Edit();

    bool adding = true;

    // An empty form for a new person (id 0), or the form of row id.
    void Build(Firebird::IAttachment* att, int id);

    void passClick();   // "..."
    void okClick() override;

    bool hasPass() const { return !pass_.isEmpty(); }

    QLineEdit* Edit_nazwisko;
    QLineEdit* Edit_imie;
    QLineEdit* Edit_funkcja;
    QLineEdit* Edit_wydzial;
    QComboBox* ComboBox_status;
    QPlainTextEdit* Memo_kontakty;
    QPlainTextEdit* Memo_uwagi;
    QLabel* Label_pass;
    TXiButton* XiButton_pass;

private:
    void readRow(int id);
    bool write();
    // The columns of an update as the form would store them now.
    std::vector<std::pair<QString, QVariant>> columns() const;

    QString pass_;   // stored value ("" none)
    std::vector<std::pair<QString, QVariant>> opened_;  // columns() when the form opened
};
