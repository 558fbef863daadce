#pragma once
// Snippet editor of the memo snippet dictionary: a name box (at most 200
// characters) and a text box (at most 30000), as their columns hold. "OK"
// confirms (Tag 10) once a name is given; "Anuluj" cancels.
#include "dialogs_library/dll_common.h"

class QLineEdit;
class QPlainTextEdit;

class TLN_DLL_SlownikMemo_Edit : public TDllForm {
    Q_OBJECT
public:
    static constexpr int NameSize = 200;
    static constexpr int TextSize = 30000;

    TLN_DLL_SlownikMemo_Edit();

    // Opens an editor titled title with name and text; true when confirmed,
    // the two then hold the boxes.
    static bool Edit(const QString& title, QString& name, QString& text);

    QLineEdit* Edit_name;
    QPlainTextEdit* Memo_sx;

private:
    void confirm();
};
