#pragma once
// TDSARRAY: the data controller of a register or pane window. Up to ten
// numbered slots (1..10), each a buffered data set DS with its own read-only,
// read-committed transaction T (restarted at every open), a grid model DSR
// over it, a query Q with its own read-write transaction TQ for single
// statements, the table the slot edits, its sort texts and the bookkeeping of
// scrolling. On top of the slots: navigation, the row-count label, typed field
// readers, locate by id, deleting the current row, marker toggles, the
// dictionary keywords of a row, local sorting by the grid's order and the sort
// texts of the local INI file.
//
// The owner sets DB before the first CreateDS, sets and opens the data sets'
// SQL itself and calls CloseAll when its window closes.
//
// Scroll hook of slot n, after every move of its data set's cursor (and when
// replayed): onScrollName "master scroll:n"; a beep with Beep_BeforeScroll;
// Scroll_Count + 1, OldID := IDx, IDx := column "ID"; then the owner's handler
// sa[n] (traced "scroll A:n lp:<count> ID<id>"); then the slot's delayed
// handler is re-armed. Timer1 (100 ms, off until ScrollTimerSet) ticks the
// delayed handlers: each fires once, ScrollTimerSet ticks after the last
// scroll of a burst.
//
// A slot that is not used (never created, or freed by CloseAll) gives the
// readers' empty values. Readers throw tdb::Error for a column the data set
// does not have; ID() gives 0 for a set without "ID". Names pasted into SQL
// (table, marker field, link table and columns, procedure) pass
// TmyFibDataBase::checkedName; values are bound. Database text put into
// markup is escaped.
#include "framework/dataui/datasetmodel.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class THTMLabel;
class TVXDBGrid;
namespace tdb { class Database; }

// One slot of the array, fields in the order of the array's contract.
struct TDSARRAYI {
    TDSARRAYI() = default;
    ~TDSARRAYI();
    TDSARRAYI(const TDSARRAYI&) = delete;
    TDSARRAYI& operator=(const TDSARRAYI&) = delete;

    bool use = false;                     // slot created
    std::unique_ptr<tdb::DataSet> DS;     // named "ADS" + slot number
    std::unique_ptr<tdb::Query> Q;        // single statements, in TQ
    tdb::Transaction* T = nullptr;        // the read transaction of DS (its own)
    std::unique_ptr<tdb::Transaction> TQ;
    std::unique_ptr<DataSetModel> DSR;    // the grid's model over DS
    int LockId = 0;                       // id to return to after a change
    bool SelectDisable = false;           // the slot's loaders return at once while set
    int IDx = 0;                          // id of the current row, set on every scroll
    int OldID = 0;                        // id current before the last scroll
    int Scroll_Count = 0;
    QString table;                        // table the slot deletes from and updates
    QString SortString;                   // INI "order1A"
    QString OrderString;                  // INI "order1B"
    std::vector<int> LocalOrdrFields;     // field indexes of the last local sort
    std::vector<bool> LocalOrderDirect;   // their directions (true = descending)
    bool ScrollTimerEnable = false;       // reserved
    bool ScrollTimerFlag = false;         // a delayed handler is pending
    int ScrollTimerSet = 0;               // delay in timer ticks
    int ScrollTimerCount = 0;             // ticks since the last scroll
    std::function<void(QObject* sender)> OnScrollTimer;
    bool norec = false;                   // reserved
    bool flag_norec = false;              // reserved
    bool fl_beof = false;                 // jumped to the first or last row, or a replayed scroll

    // Frees the components in the order DS (T with it), Q, TQ, DSR; false
    // when a step failed (the later steps are then left undone).
    bool freeParts();
};

class TDSARRAY : public QObject {
    Q_OBJECT
public:
    static constexpr int Slots = 10;
    using ScrollHandler = std::function<void(tdb::DataSet* ds)>;
    using NotifyEvent = std::function<void(QObject* sender)>;
    using StrEvent = std::function<void(const QString& s)>;

    explicit TDSARRAY(QObject* parent = nullptr);
    ~TDSARRAY() override;

    std::array<TDSARRAYI, Slots + 1> A;   // slots 1..10; entry 0 unused
    tdb::Database* DB = nullptr;
    StrEvent onScrollName;
    bool Beep_BeforeScroll = false;
    std::array<ScrollHandler, Slots + 1> sa;   // the owner's scroll handler of each slot
    QTimer* Timer1;
    bool flag = false;   // the owner's queries return at once while set

    // --- Slots ---------------------------------------------------------------
    void CreateDS(int nr, ScrollHandler AScroll, TVXDBGrid* xdbgrid, const QString& table);
    // Never raises; a failing step abandons that slot's remaining steps.
    void CloseAll();

    // --- Scroll control ------------------------------------------------------
    void D_SEvent(int nr);
    void DSE(int nr);
    void ESE(int nr);
    void E_SEvent(int nr, bool scroll_after);
    void ScrollEvent(int nr);
    void ScrollTimerSet(int nr, NotifyEvent AScroll, int aDelay);
    // The tick of Timer1.
    void Timer1Timer();

    // --- Navigation and ids ---------------------------------------------------
    // 1 first (sets fl_beof), 2 prior, 3 next, 4 last (sets fl_beof).
    void DSNawigate(int nr, int nrc);
    int ID(int nr) const;
    int GetID(int nr, const QString& aName) const;
    void LockId(int nr);
    // Database errors reach the caller (tdb::Error).
    bool LocateId(int nr, int idd);
    bool LocateLockId(int nr);
    bool NoRecord(int nr) const;

    // --- Field readers of the current row ---------------------------------------
    QString FBN(int nr, const QString& name) const;
    int FBNI(int nr, const QString& name) const;
    QString FBNIasS(int nr, const QString& name) const;
    bool FBNL(int nr, const QString& name) const;
    QString FBNDate(int nr, const QString& name) const;
    QString FBNDateTime(int nr, const QString& name) const;
    QString FBNFloat(int nr, const QString& name, const QString& aformat) const;

    // --- Formats and the count label ----------------------------------------------
    void NumericFormat(int nr, const QString& field, const QString& format);
    // 0 "yyyy-mm-dd  hh:mm:ss", 1 "yyyy-mm-dd", 2 "hh:mm:ss".
    void TimeFormat(int nr, int mode, const QString& field);
    void LabelCount(int nr, THTMLabel* hl, int idx);
    // The same with the count the caller already has (e.g. from an aggregate).
    void LabelCount(int nr, THTMLabel* hl, int idx, qint64 count);

    // --- Deleting -------------------------------------------------------------------
    // inside, when given, runs in the delete's own transaction before its
    // commit (a log line that commits with the delete).
    bool RecordDelete(int nr, const QString& question_field, const std::function<void(tdb::Transaction&)>& inside = {});
    bool RecordDeleteProcedure(int nr, const QString& procedure_name, const QString& question_field,
                               const QString& guestion2, const std::function<void(tdb::Transaction&)>& inside = {});

    // --- Markers ----------------------------------------------------------------------
    void MarkerChange_before(int nr, const QString& afield);
    void MarkerChange_end(int nr);
    void MarkerReset_before(int nr, const QString& afield);

    // --- Dictionary keywords of a row ---------------------------------------------------
    bool Indeks_SetD(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                     const QString& htmlname);
    bool Indeks_Set(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                    const QString& htmlname);
    bool Indeks_SetDK(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                      const QString& htmlname);

    // --- Sorting and sort texts ---------------------------------------------------------
    // Fetches every row, then orders them stably by the grid's order fields.
    void LocalSort(int nr, TVXDBGrid* Grid);
    void OrderStringsLoad(int nr, const QString& inikey);
    void OrderStringsSave(int nr, const QString& inikey);
    static QString OrderStringRemoveUpper(const QString& OldS, const QString& aField);

    // --- Text of several columns ------------------------------------------------------------
    void HTML_FIELD_LIST(int nr, uint8_t mode, QString& result, const QStringList& labels, const QStringList& fields,
                         uint8_t indent) const;

private:
    struct KeywordList;
    TDSARRAYI* slot(int nr);
    const TDSARRAYI* slot(int nr) const;
    // The current row's field, or nothing for an unused slot or no current row.
    std::optional<tdb::Field> currentField(int nr, const QString& name) const;
    void scrollHook(int nr);
    // remove gives the error text of a failed delete, nothing when done.
    bool deleteCurrent(int nr, const QString& question_field, const QString* question2,
                       const std::function<std::optional<QString>(TDSARRAYI& s, int id)>& remove);
    bool keywords(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                  const QString& htmlname, const KeywordList& list);
};
