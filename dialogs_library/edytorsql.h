#pragma once
// SQL console (export QDLLEdytorSQL): two statement boxes, each with its
// "Wykonaj", two date-time parameters pdt1 and pdt2, "Lista tabel", a result
// grid and a message box.
//
// The console reads: each statement runs in a read-only transaction of its
// own, ended when the next one runs or the window closes, so a statement that
// would change data fails with the engine's message. A parameter is bound
// only where the statement really holds it (not inside a literal or comment).
#include "dialogs_library/dll_common.h"
#include "platform/db/database.h"

#include <memory>

class QPlainTextEdit;
class TMultiEdit;
class TVXDBGrid;
namespace Firebird { class IAttachment; }
namespace tdb { class DataSet; }

class TLN_DLL_EdytorSQL : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_EdytorSQL();
    ~TLN_DLL_EdytorSQL() override;

    void Build(Firebird::IAttachment* att);
    // Runs sql into the grid; an error goes into the message box and empties the grid.
    void Run(const QString& sql);
    void ListTables();

private:
    void showError(const QString& message);

    tdb::Database db_;
    std::unique_ptr<tdb::DataSet> ds_;
    QPlainTextEdit* AdvMemo1;
    QPlainTextEdit* AdvMemo2;
    TMultiEdit* MultiEdit1;
    TMultiEdit* MultiEdit2;
    TVXDBGrid* XDBGrid1;
    QPlainTextEdit* Memo_msg;
};
