#pragma once
// Picker of a web address (export QDLLDGETIE). There is no list of browser
// windows to read here: a web address on the clipboard is the one row offered.
#include "dialogs_library/dll_common.h"

class QLineEdit;
class QTableWidget;

class TLN_DLL_D_GETIE : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_GETIE();

    void Build(const QString& caption);

    QString chosenAddress;
    QString chosenName;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void addRow(const QString& url, const QString& name);
    void fitColumns();

    QTableWidget* sg1;
    QLineEdit* Edit1;
};
