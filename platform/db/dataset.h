#pragma once
// A buffered data set over a SELECT: rows are kept in their fetched form
// (long VARCHARs with their used bytes only) and converted on access,
// fetched incrementally, so that an item model can sit on it (row count so
// far, fetch more, value at row and column). One current
// row is shared by the views and the code; while code moves it with the
// controls disabled, no change is signalled until they are enabled again.
//
// Rows are addressed in the data set's row order: the fetch order, or a
// permutation set by sortRows()/setRowOrder(). field(), displayText(),
// locate() and the current row all read through it; rows fetched later are
// appended at the end of the order.
//
// Columns 0 .. dataFieldCount()-1 are the query's, the calculated columns
// follow them. Calculated columns are declared before open() and filled once
// per fetched row by the calculation handler; they are found by name like
// data columns.
//
// After-scroll: afterScroll() is emitted once for every move of the current
// row while scroll events are on (an open of a non-empty set counts as one
// move). Scroll events are a switch of their own, apart from disabled
// controls; switching them on replays nothing.
#include "platform/db/query.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tdb {

struct SortKey {
    int column = 0;
    bool descending = false;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultBatch = 100;
    static constexpr int kCalcTextSize = 100;
    using CalcHandler = std::function<void(DataSet& ds, int row)>;

    // Own transaction: read committed, read-only; a snapshot while the statement has a blob column.
    explicit DataSet(Database& db, QObject* parent = nullptr);
    DataSet(Database& db, Transaction& tra, QObject* parent = nullptr);
    ~DataSet() override;

    Query& query() { return query_; }
    Transaction& transaction() { return query_.transaction(); }
    void setSql(const QString& sql) { close(); query_.setSql(sql); }

    // Starts the transaction when it is not active, runs the query and fetches
    // the first rows; the current row becomes the first one (-1 for none).
    void open(int firstRows = kDefaultBatch);
    void close();
    bool isOpen() const { return open_; }
    // Runs the query again with the same parameters and stays on the row with
    // the same "ID" (or the same row number when there is no such column).
    // Counts as one scroll when the set is not empty.
    void refresh();

    // Rows of the statement with its bound parameters, counted by the server
    // in the data set's transaction (started when it is not active).
    qint64 serverCount();

    int rowCount() const { return rows_; }
    bool canFetchMore() const { return open_ && !atEnd_; }
    int fetchMore(int count = kDefaultBatch);   // rows added
    void fetchAll();

    int fieldCount() const { return dataFieldCount() + int(calc_.size()); }
    int dataFieldCount() const { return query_.fieldCount(); }
    QString fieldName(int col) const { return info(col).name; }
    int fieldIndex(const QString& name) const;   // case-blind; -1 when absent
    FieldKind fieldKind(int col) const { return info(col).kind; }
    bool isCalcField(int col) const { return col >= dataFieldCount() && col < fieldCount(); }

    Field field(int row, int col) const;
    Field field(int row, const QString& name) const;
    QVariant value(int row, int col) const { return field(row, col).asVariant(); }
    // Text as a grid shows it: the field's own display format, else the one of its type.
    QString displayText(int row, int col) const;

    int currentRow() const { return current_; }
    // A row not fetched yet is fetched up to; false (and no move) when it does not exist.
    bool setCurrentRow(int row);
    // Moves to the first row whose column equals value, fetching as needed.
    bool locate(const QString& column, const QVariant& value);
    // Navigation; false when the cursor did not move (empty set, already there).
    bool first();
    bool prior();
    bool next();
    bool last();   // fetches every row

    void disableControls() { ++disabled_; }
    // Views hear of the changes made while disabled and come to the cursor's row.
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    void setScrollEvents(bool on) { scrollEvents_ = on; }
    bool scrollEvents() const { return scrollEvents_; }

    // Display formats. Date-time letters: yyyy yy mm m dd d hh nn ss, where
    // "mm" right after "hh" and "nn" mean minutes; anything else is copied.
    // Number formats: "0" a required digit, "#" an optional one, "." starts
    // the decimals, "," turns on thousands grouping with the locale's
    // separator; without it a blank is a literal printed only between printed
    // digits, and integer digits beyond the placeholders go before the first
    // one (e.g. "#,##0.00", "### ##0", "# ###", "0.##").
    void setDateTimeFormat(const QString& f) { dateTimeFormat_ = f; }
    void setDateFormat(const QString& f) { dateFormat_ = f; }
    void setTimeFormat(const QString& f) { timeFormat_ = f; }
    void setFloatFormat(const QString& f) { floatFormat_ = f; }
    QString dateTimeFormat() const { return dateTimeFormat_; }
    QString dateFormat() const { return dateFormat_; }
    QString timeFormat() const { return timeFormat_; }
    QString floatFormat() const { return floatFormat_; }
    // A format of one field by name, over the one of its type; empty clears it.
    void setDisplayFormat(const QString& fieldName, const QString& format);
    QString displayFormat(const QString& fieldName) const;
    void clearDisplayFormats() { fieldFormats_.clear(); }
    // Text values compared for locate() and sortRows() by the locale's collation instead of exactly.
    void setLocaleCompare(bool on) { localeCompare_ = on; }
    bool localeCompare() const { return localeCompare_; }

    // Cursor shown while the data set runs its statement (open, fetch,
    // refresh, server count); Qt::ArrowCursor shows none. It goes up through
    // the process-wide wait hook, which the GUI side installs: hook(shape,
    // true) before and hook(shape, false) after, also when the statement fails.
    using WaitHook = std::function<void(Qt::CursorShape shape, bool running)>;
    static void setWaitHook(WaitHook hook);
    void setSqlWaitCursor(Qt::CursorShape shape) { sqlWaitCursor_ = shape; }
    Qt::CursorShape sqlWaitCursor() const { return sqlWaitCursor_; }

    // Calculated columns: Text (size characters), Integer, Float, Boolean or
    // DateTime; the declarations take effect at the next open().
    void addCalcField(const QString& name, FieldKind kind, int size = kCalcTextSize);
    void clearCalcFields() { calcDecl_.clear(); }
    void setCalcHandler(CalcHandler handler) { calcHandler_ = std::move(handler); }
    // Writes a calculated value of a row (NULL for an invalid QVariant); text is cut to its size.
    void setCalcValue(int row, int col, const QVariant& value);
    void setCalcValue(int row, const QString& name, const QVariant& value);
    // The same for a text, without a QVariant: a text column stores it cut to
    // its size, any other column as setCalcValue converts it.
    void setCalcText(int row, int col, QStringView text);

    // Row order. sortRows() fetches every row, then orders them by the keys
    // (stable; NULL first when ascending). setRowOrder() takes a permutation
    // of the rows fetched so far; an empty one returns to the fetch order.
    // The cursor stays on its row. open() returns to the fetch order.
    void sortRows(const std::vector<SortKey>& keys);
    bool setRowOrder(std::vector<int> order);   // false (nothing changes) when not a permutation
    bool isReordered() const { return !sortOrder_.empty(); }

    // Finding by text. From the row after (locatePrior: before) the current
    // one, in the row order, the rest fetched as needed: moves to the first row
    // whose display text of column matches text under the options. NULL never
    // matches. False and no move when none does; an unknown column throws.
    enum LocateOption : unsigned { CaseInsensitive = 1, PartialKey = 2, Wildcards = 4 };
    using LocateOptions = unsigned;
    bool locateNext(const QString& column, const QString& text, LocateOptions options);
    bool locatePrior(const QString& column, const QString& text, LocateOptions options);
    // The match locateNext uses: the whole value, its beginning (PartialKey),
    // "%" as any run of characters (Wildcards); case folded by Qt's
    // case-insensitive comparison.
    static bool textMatches(const QString& value, const QString& text, LocateOptions options);

    // Local filter: a predicate over the fetched rows with the text that
    // describes it. While it is on, the row order, the row count, finding,
    // sorting and later fetches see only the rows it keeps (fetchMore() adds
    // count kept rows); it stays on across open() and refresh(). Switching it
    // keeps the current row when it is still shown, else goes to the first.
    // The predicate reads a stored row through storedField() and does not throw.
    using RowFilter = std::function<bool(const DataSet& ds, int storedRow)>;
    void setFilter(const QString& text, RowFilter predicate);   // reapplied when on
    QString filterText() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filterOn_; }
    // Rows fetched, kept by the filter or not, and their fields in fetch order.
    int storedRowCount() const { return stored_; }
    Field storedField(int storedRow, int col) const;

signals:
    void reset();                                  // opened, closed, refreshed, reordered, or changes while disabled
    void rowsFetched(int first, int last);
    void currentRowChanged(int row);
    void afterScroll(int row);

private:
    class WaitScope;
    const FieldInfo& info(int col) const;
    const FieldInfo& calcSlot(int row, int col) const;   // throws for a row or column without one
    int physical(int row) const { return order_.empty() ? row : order_[size_t(row)]; }
    unsigned char* rowPtr(int physicalRow) const { return rowStarts_[size_t(physicalRow)]; }
    unsigned char* reserveRow(size_t bytes);
    void buildRowLayout();
    unsigned char* storeRow();
    // Bytes a stored row takes: its fixed part and the texts behind it.
    size_t usedBytes(int physicalRow) const;
    // Writes a calculated text of a row, cut to its size; the row may move.
    void storeCalcText(int physicalRow, const FieldInfo& f, QStringView text);
    void buildCalcLayout(unsigned messageSize);
    void notifyRows(int first, int last);
    void notifyCurrent();
    void notifyReset();
    void moveTo(int row);
    void resolveFieldFormats();
    bool keptByFilter(int storedRow) const;
    // order_ and rows_ again from sortOrder_ and the filter; the cursor stays on its stored row when shown.
    void applyRowOrder();
    int searchText(int from, int step, int col, const QString& text, LocateOptions options);

    Query query_;
    bool ownTransaction_;
    bool open_ = false;
    bool atEnd_ = true;
    int rows_ = 0;
    int current_ = -1;
    int disabled_ = 0;
    bool pending_ = false;
    bool scrollEvents_ = true;
    int quietScrolls_ = 0;   // inside refresh(): one scroll at the end
    struct FreeBlock {
        size_t bytes = 0;
        void operator()(unsigned char* p) const;
    };
    // A row keeps the fetched message without the unused room of its long
    // VARCHARs: their bytes follow the fixed part, which ends with the
    // calculated values (rowSize_ bytes); the bytes of calculated texts
    // follow as they are written.
    unsigned rowSize_ = 0;
    std::vector<FieldInfo> rowFields_;   // the query's columns as a row holds them
    struct Run { unsigned from, to, size; };
    std::vector<Run> runs_;           // message bytes copied as they are
    struct LongText { unsigned from, nullFrom, slot; };
    std::vector<LongText> texts_;
    std::vector<unsigned char> message_;
    std::vector<std::unique_ptr<unsigned char, FreeBlock>> blocks_;
    size_t blockSize_ = 0;   // bytes of the last block
    size_t blockUsed_ = 0;
    std::vector<unsigned char*> rowStarts_;   // physical row -> its bytes
    int tailRow_ = -1;       // the physical row stored last, at the end of the last block
    size_t tailBytes_ = 0;   // its used bytes
    std::vector<int> order_;   // row -> physical row; empty for the fetch order
    std::vector<int> sortOrder_;   // every stored row in sorted order; empty for the fetch order
    int stored_ = 0;               // rows fetched (rows_ counts those the filter keeps)
    bool filterOn_ = false;
    QString filterText_;
    RowFilter filter_;
    struct CalcDecl { QString name; FieldKind kind; int size; };
    std::vector<CalcDecl> calcDecl_;
    std::vector<FieldInfo> calc_;   // active calculated columns, offsets in the row
    CalcHandler calcHandler_;
    QString dateTimeFormat_, dateFormat_, timeFormat_, floatFormat_;
    QHash<QString, QString> fieldFormats_;   // upper-case field name -> format
    std::vector<QString> columnFormats_;     // the field formats by column of the open set
    bool localeCompare_ = false;
    Qt::CursorShape sqlWaitCursor_ = Qt::ArrowCursor;
};

// Display text of a date-time or a number in the formats described above.
QString formatDateTime(const QDateTime& dt, const QString& format);
QString formatFloat(double value, const QString& format);

} // namespace tdb
