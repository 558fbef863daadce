#pragma once
// TIUC: the insert/update controller of an edit dialog. The dialog binds its
// controls to the columns of one row of `tabela` (bindings 0..100); the
// controller builds the SELECT that reads the row by id into the controls,
// the UPDATE of that row or the INSERT of a new one, fills the parameters
// from the controls and checks the required boxes.
//
// Column of binding i in the statements: i = 0 always `field`; i >= 1
// `fieldj` when joined, else `field`. Binding 0 must be a plain column.
// Table and column names pass the identifier check, values are always bound.
//
// Writing is honest: OK gives 0 when the insert or the update failed or the
// row is gone, the reason in lastError(). An update writes only the columns
// whose controls changed since GetData and runs through rowguard::Guard: a column
// another workstation changed meanwhile is kept when the dialog did not
// change it, and refuses the save (naming the fields) when it did; the
// controls keep what was typed.
#include "framework/dataui/boundwidget.h"
#include "framework/util/rowguard.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class TMultiEdit;
namespace tdb { class Database; class Transaction; }

// One binding.
struct TCg {
    bool use = false;
    uint8_t mode = 0;        // 0 multi-mode edit, 1 memo, 2 combo box, 3 fixed integer, 4 rich memo
    QString field;           // column shown (and written unless joined)
    QString fieldj;          // joined id column
    bool join = false;
    bool notnull = false;    // reserved: the edit panel's own flag decides
    int vint = 0;            // value of a fixed-integer binding
    int sl = 0;              // dictionary number of the edit
    bool slistid = false;    // a list edit stores the chosen entry's position
    std::unique_ptr<TBoundWidget> w;   // the control; none for a fixed integer
};

// A statement text with the reason when none could be built.
struct TIUCSql {
    QStringList lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
    QString text() const { return lines.join(u'\n'); }
};

class TIUC {
public:
    static constexpr int kBindings = 101;   // 0..100

    // Q writes in its own read-write, read-committed transaction; DS reads
    // in its own read-only one, restarted for every read.
    explicit TIUC(tdb::Database& db);
    ~TIUC();
    TIUC(const TIUC&) = delete;
    TIUC& operator=(const TIUC&) = delete;

    std::array<TCg, kBindings> C;
    tdb::Query Q;
    tdb::DataSet DS;
    uint8_t mode = 0;          // 0 add, 1 edit, 2 clone
    QString tabela;
    bool use_ln_dialog = false;   // reserved
    int g_id = 0;                 // reserved
    QString g_name;               // reserved
    int idd = 0;               // the row (edit, clone); the new id when use_g
    bool use_g = false;        // a new row's id is idd, written explicitly
    int id_key = 0;            // owner id written on insert and clone
    QString id_key_field;

    // All bindings free, mode 0, no column, not joined; the controller is
    // whole again.
    void create();

    // --- Binding: each takes the index and advances it by 1 ---------------------------
    // A multi-mode edit for column field; no advance when no_inc.
    void As_me(int& idx, const QString& field, TMultiEdit* ME, bool no_inc = false);
    // The edit shows text column field and writes its Tag to column fieldj.
    // At index 0 it marks the controller broken: GetData and OK then fail.
    void As_me_join(int& idx, const QString& field, const QString& fieldj, TMultiEdit* ME, bool no_inc = false);
    // A list edit that stores the chosen entry's position.
    void As_me_slid(int& idx, const QString& field, TMultiEdit* ME);
    void As_memo(int& idx, const QString& field, QPlainTextEdit* MEMO);
    void As_advmemo(int& idx, const QString& field, QPlainTextEdit* MEMO);
    // A fixed integer: the dialog then puts the value into C[i].vint.
    void As_vInt(int& idx, const QString& field);
    // A combo box has no operation of its own: the dialog fills the entry,
    // the adapter being TComboBinding.

    // --- Statements, built from the bindings alone ----------------------------------------
    // The column of binding i in the statements.
    QString columnName(int i) const;
    // "select <binding 0>,<used 1..100, joined ones with their id column>
    // from <tabela> where id=:id".
    TIUCSql SelectSQL() const;
    // "update <tabela> set a = :a,b = :b" / "WHERE id = :id": every bound
    // column; an update writes the changed ones of them.
    TIUCSql UpdateSQL() const;
    // "insert into <tabela> ( a, b[, id_key_field])" / "VALUES ( :a, :b[, :id_key_field])",
    // with use_g " ( ID," and "VALUES (:ID, :"; without use_g a third line
    // " RETURNING ID" gives the new row's id.
    TIUCSql InsertSQL() const;

    // --- Reading and writing -----------------------------------------------------------------
    // Edit and clone: reads row idd into the controls (with external_select
    // from the row DS already holds, which must carry the bound columns).
    // Add: nothing. False with lastError() when the row or a column is
    // missing, the statement cannot be built or the read fails.
    bool GetData(bool external_select = false);
    // Edit and clone: reads row idd by the caller's statement (parameter
    // "id"; it must give the bound columns) into DS
    // and the controls, as GetData(true) does. Add: nothing. False with
    // lastError() when the row is missing or the read fails.
    bool GetDataFrom(const QStringList& select);
    // Opens DS on row id by the caller's statement (parameter "id"), the
    // controls left alone; false with lastError() when the read fails.
    bool OpenFrom(const QStringList& select, int id);
    // Edit: Update, the row's id; add and clone: Insert, the new id. 0 on
    // failure. Without tra in Q's own transaction, committed (rolled back on
    // failure); with tra inside the caller's transaction (started when not
    // active), neither committed nor rolled back.
    int OK(tdb::Transaction* tra = nullptr);
    // The caller rolled back the transaction OK(tra) wrote in: the next
    // update compares with the row as it was before that write.
    void WriteRolledBack() { guard_.rolledBack(); }
    // The update of row idd in Q's own transaction: idd, or 0.
    int Update();
    // The insert in Q's own transaction: the new id, or 0.
    int Insert();
    // True when some required multi-mode edit is empty (meString without
    // text, meDate or meDateTime 0); each such box turns light red.
    bool ME_NotNullTest();
    // The dictionary picker of the last binding whose control is me (or has
    // its object name), with that binding's dictionary number; the chosen
    // entry's id lands in me's Tag. The id, 0 when cancelled.
    int slownik(TMultiEdit* me);
    // The dictionary number slownik uses for me: that of the last binding
    // whose control is me or has its object name; 0 when none.
    int slownikNr(const TMultiEdit* me) const;

    // The message of the last failed GetData or OK; empty after a success.
    const QString& lastError() const { return lastError_; }
    // Why the bindings are unusable; empty while they are whole.
    const QString& brokenReason() const { return broken_; }

private:
    // The lines of a statement; a broken controller or a bad name gives the reason instead.
    TIUCSql statement(const std::function<QStringList()>& lines) const;
    TCg* bind(int& idx, const QString& field, uint8_t mode, bool no_inc);
    void fillParams(tdb::Query& q, bool withKey) const;
    int write(tdb::Transaction* tra, bool update);
    // The columns the dialog writes: columnName of binding 0 and of the used bindings.
    QStringList boundColumns() const;
    // What the controls would write: column -> value.
    QVariantMap controlValues() const;
    int runUpdate(tdb::Query& q);
    int runInsert(tdb::Query& q);
    bool fail(const QString& message);

    tdb::Database& db_;
    rowguard::Guard guard_;   // the row as GetData read it
    QString lastError_;
    QString broken_;
};
