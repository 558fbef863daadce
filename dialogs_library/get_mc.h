#pragma once
// Month picker (export QDLLdialog_get_mc): the row under the mouse is
// selected, a click picks it and closes.
#include "dialogs_library/dll_common.h"

class QListWidget;

class TLN_DLL_D_MC : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_MC();

    int mc = 0;
    QListWidget* HTMListBox1;
};
