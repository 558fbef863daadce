#pragma once
// Crash-report settings (export QDLLLOG_EUREKASET): the nine keys of section
// "EurekaSets" of the INI file the host names. "OK" asks, then writes all
// nine (the lists as their indexes) and confirms with Tag 10; "Anuluj"
// writes nothing. A missing file reads as the defaults and is made on save;
// the file holds the mail password, so it is owner-only once saved.
#include "dialogs_library/dll_common.h"
#include "platform/ini/meminifile.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TLN_DLL_LOG_EurekaSet : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_LOG_EurekaSet();

    std::unique_ptr<TMemIniFile> AppSetIniFile;

    // Opens the file and fills the controls.
    void Load(const QString& iniPath);
    // Asks, then writes; false (the form stays open) on no or a failed write.
    bool Save();

private:
    QLabel* Image_logo;
    QComboBox* lmode;
    QLineEdit* userpath;
    QComboBox* mailmode;
    QLineEdit* mail;
    QLineEdit* smail;
    QLineEdit* host;
    QSpinBox* port;
    QLineEdit* login;
    QLineEdit* pass;
};
