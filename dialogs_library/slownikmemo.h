#pragma once
// Memo snippet dictionary (export QDLLSlMEMO): the named snippets of
// dictionary sl_nr of table sspec in name order, the current one's text
// beside the list, and, when the caller allows it, a bar that adds, edits
// and deletes snippets. "OK" confirms (Tag 10) with the current row's id
// (0 on an empty list).
//
// A failed write is reported; the editor then opens again with what was typed.
#include "dialogs_library/dll_common.h"
#include "platform/db/database.h"

#include <functional>
#include <memory>

class QPlainTextEdit;
class TVXDBGrid;
class QWidget;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TLN_DLL_SlownikMemo : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_SlownikMemo();
    ~TLN_DLL_SlownikMemo() override;

    int sl_nr = 0;    // dictionary number
    int id_out = 0;   // chosen id

    void Build(Firebird::IAttachment* att, const QString& caption, int nr, bool edit);
    void GetData();

    void add();
    void edit();
    void remove();
    void ok();

private:
    int rowId() const;
    QString rowText(const char* field) const;
    void rebuildOn(int id);
    void showCurrentText();
    // Opens the editor until the write succeeds or the editor is cancelled;
    // write returns the id to show, or -1 after a failure it has reported.
    void editLoop(const QString& title, QString name, QString text,
                  const std::function<int(const QString&, const QString&)>& write);

    bool edit_ = false;
    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
    TVXDBGrid* XDBGrid1;
    QPlainTextEdit* DBMemo1;
    QWidget* Panel_edit;
};
