#pragma once
// Auto-login password form (export QDLLUSER_AUTOLSET, "Hasło autologowania"):
// a "#"-masked box for the password that the host turns into the stored key.
// The form only tells whether a secret is stored; it never reads its value.
#include "dialogs_library/dll_common.h"

class QLabel;
class TxiEdit;
class TXiButton;

class TLN_DLL_USR_SETAUTOLOGIN : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_USR_SETAUTOLOGIN();

    // The state passed in and the settings file that holds the secret.
    void Build(bool autoLogin, const QString& iniPath);

    QString outpass;   // the password typed, after "OK"
    bool secretStored = false;

    QLabel* Label_p;        // "P", its hint the settings file's path
    QLabel* Label_head;
    QLabel* Label_note;
    TxiEdit* Edit_pass;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_anuluj;

protected:
    void showEvent(QShowEvent* e) override;
};
