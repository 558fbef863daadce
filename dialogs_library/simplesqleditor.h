#pragma once
// Generic record editor (export SimpleSQLEditor): one row of the caller's
// table through up to four typed fields (text, yes/no, date-time, date) and
// one memo, all described by the caller. Only the rows whose caption is
// given are shown. "OK" checks the required fields (field 1 always), then
// updates the row (edit) or inserts one (add, with the master id when its
// column is given) and confirms (Tag 10) with the row's id.
//
// The table and column names pass the identifier check, values are bound.
// An edit writes through the row guard: only the fields changed since the
// row was read, refused when one was changed meanwhile by another
// workstation (a second "OK" then writes what was typed) or the row deleted.
// A failed write is reported and the form stays open with the values.
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"
#include "framework/util/rowguard.h"
#include "platform/db/database.h"

class QLabel;
class QPlainTextEdit;
class TMultiEdit;
class TXiButton;
namespace Firebird { class IAttachment; }

class TLN_DLL_SimpleSQLEditor : public TDllForm {
    Q_OBJECT
public:
    static constexpr int kFields = 4;
    static constexpr int kTextSize = 200;
    static constexpr int kMemoSize = 1200;

    TLN_DLL_SimpleSQLEditor();

    int mode = 0;           // 0 add a row, 1 edit row idd
    int idd = 0;
    int idd_Out = 0;        // id written
    int master_id = 0;
    QString tabela;
    QString field[kFields + 1];   // 1..4: columns; empty = not used
    QString field_m;        // memo column
    QString field_mid;      // master-id column of a new row
    int m[kFields + 1] = {};      // 1..4: kinds (0 text, 1 yes/no, 2 date-time, 3 date)
    QString s_select, s_insertA, s_insertB;

    // Sets the form up from the export's record; false (with the message
    // shown) when a name fails the check or the edited row cannot be read.
    bool Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p);
    // Checks, writes and confirms; false when nothing was written.
    bool Save();

private:
    void buildStatements();
    bool load();
    void pickDate(int k);
    QVariant fieldValue(int k) const;
    // Every shown field by column, as it is written.
    QVariantMap values() const;

    tdb::Database db_;
    QString caption_[kFields + 1];
    bool required_[kFields + 1] = {};
    QLabel* Label[kFields + 1] = {};
    TMultiEdit* Edit[kFields + 1] = {};
    QLabel* Label_m;
    TXiButton* XiButton_ok;
    TXiButton* XiButton_cancel;
    QPlainTextEdit* Memo1;
    rowguard::Guard guard_;
};
