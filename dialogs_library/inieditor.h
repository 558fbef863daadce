#pragma once
// Plain-text editor of one INI file (export QDLLinieditor).
#include "dialogs_library/dll_common.h"
#include "dialogs_library/inimemotext.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TLN_DLL_D_IniEdit : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_IniEdit();

    // Loads the file (or shows the not-found text); read-only keeps the memo locked.
    void Build(const QString& info, const QString& caption, const QString& fileName, bool readOnly);

    // Form point 10 pixels right of the left edge and 10 above the top of "OK".
    QPoint cursorPoint() const;

private:
    void okClicked();

    TDllGradient* gradient;
    QLabel* HTMLabel1;
    QLineEdit* Edit1;
    QPlainTextEdit* AdvMemo1;
    QAbstractButton* ok_;
    QString inifilename;
    bool edch = false;
    bool readOnly_ = false;
    bool loaded_ = false;
    TIniMemoText text_;
};
