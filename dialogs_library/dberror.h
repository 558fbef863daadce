#pragma once
// The dialog shown when a database cannot be reached (export QDLLDBError1).
#include "dialogs_library/dll_common.h"
#include "dialogs_library/inimemotext.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TLN_DLL_D_DBERROR1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_DBERROR1();

    void Build(const QString& caption, const QString& baseName, const QString& error, const QString& iniFile);
    // The report both report buttons produce, one entry per line.
    QStringList Report() const;

private:
    void okClicked();
    void reportToFile();
    void reportToClipboard();

    TDllGradient* gradient;
    QLineEdit* Edit1;
    QLabel* Label6;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QPlainTextEdit* AdvMemo1;
    QString iniPath_;
    bool zmiana = false;
    bool loaded_ = false;
    TIniMemoText text_;
};
