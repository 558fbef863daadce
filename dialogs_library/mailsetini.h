#pragma once
// Editor of three SMTP mail accounts kept in an INI file (export QDLLMAILSETINI).
#include "dialogs_library/dll_common.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TLN_Mail_SetForm : public TDllForm {
    Q_OBJECT
public:
    TLN_Mail_SetForm();

    // Fills the tabs from sections "mail1".."mail3" of the file.
    void Load(const QString& iniFile);

private:
    struct Account {
        QLineEdit* account;
        QLineEdit* serverName;
        QLineEdit* serverUser;
        QLineEdit* serverPassword;
        QLineEdit* fromAdress;
        QSpinBox* serverPort;
        QCheckBox* smtpAuth;
    };
    QWidget* accountPage(Account& a);
    // Writes the 21 keys; false (and a message) when the file cannot be written.
    bool Save();

    QLabel* info_;
    QString iniFile_;
    Account acc_[3];
};
